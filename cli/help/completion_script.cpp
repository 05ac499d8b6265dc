/*
 * Builds shell completion scripts by walking the CLI11 definitions of the tool and its
 * sub-commands. Helpers collect the visible commands and options, read an option's value text for
 * a fixed list of choices, and quote words for the shell; the bash and fish builders then assemble
 * the script as one string. For zsh the bash script is reused behind a short prologue.
 */
#include "help/completion_script.h"

#include <vector>

#include "help/help_formatter.h"

namespace pluconv::cli {
namespace {

// What follows an option on the command line.
struct OptionValues {
    bool takesValue = false;
    std::vector<std::string> choices;  // none: a file name
};

// A type name of the form "a|b|c" lists the values; any other names a file
// or a free value, and file names are completed.
OptionValues ValuesOf(const CLI::Option& option) {
    OptionValues values;
    const std::string text = ValueText(option);
    values.takesValue = !text.empty();
    // A flag leaves here too: its text is empty, so it has neither a bar nor choices.
    if (text.find('|') == std::string::npos) return values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        // For "bash|zsh|fish" the bars are at 4 and 8. On the last part bar is npos, and npos -
        // start is a count past the end, which substr cuts to what is left.
        values.choices.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return values;
}

std::string Joined(const std::vector<std::string>& words, const char* between = " ") {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : between) + word;
    return text;
}

// CLI11 hides a sub-command whose group name is empty, and the filter keeps such a command out of
// the script as well.
std::vector<const CLI::App*> Commands(const CLI::App& app) {
    return app.get_subcommands(
        [](const CLI::App* command) { return !command->get_group().empty(); });
}

// Keeps options that have a short or long name and a non-empty group; a purely positional argument
// has nothing to offer after a dash.
std::vector<const CLI::Option*> ShownOptions(const CLI::App& command) {
    return command.get_options([](const CLI::Option* option) {
        return option->nonpositional() && !option->get_group().empty();
    });
}

// Single quotes for the shell.
std::string Quoted(const std::string& text) {
    // A quote in the text closes the string, adds an escaped quote and opens the string again:
    // it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::string> NamesOf(const CLI::Option& option) {
    std::vector<std::string> names;
    for (const std::string& name : option.get_snames()) names.push_back("-" + name);
    for (const std::string& name : option.get_lnames()) names.push_back("--" + name);
    return names;
}

std::vector<std::string> AllNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : ShownOptions(command))
        for (const std::string& name : NamesOf(*option)) names.push_back(name);
    return names;
}

// The script looks for a sub-command among the words before the cursor, then sets the option list
// that belongs to it. With none found yet, the command names are the values to offer. Within a
// sub-command, a previous word that takes a value completes that value and returns, so the general
// completion at the end is not reached.
std::string BashScript(const CLI::App& app) {
    std::vector<std::string> commandNames;
    for (const CLI::App* command : Commands(app)) commandNames.push_back(command->get_name());
    std::string s =
        "# bash completion for pluconv, written by `pluconv --completion bash`\n"
        "_pluconv() {\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    local command='' i\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        case ${COMP_WORDS[i]} in\n"
        "            " +
        Joined(commandNames, "|") +
        ") command=${COMP_WORDS[i]}; break ;;\n"
        "        esac\n"
        "    done\n"
        "    local options values=\n"
        "    case $command in\n"
        "        '')\n"
        "            options=" +
        Quoted(Joined(AllNames(app))) +
        "\n"
        "            [[ $cur == -* ]] || values=" +
        Quoted(Joined(commandNames)) + " ;;\n";
    for (const CLI::App* command : Commands(app)) {
        s += "        " + command->get_name() + ")\n";
        s += "            options=" + Quoted(Joined(AllNames(*command))) + "\n";
        s += "            case $prev in\n";
        for (const CLI::Option* option : ShownOptions(*command)) {
            const OptionValues values = ValuesOf(*option);
            // A flag gets no branch, so the word after it falls through to the general completion.
            if (!values.takesValue) continue;
            // All names of the option form one case pattern, such as -q|--quiet.
            s += "                " + Joined(NamesOf(*option), "|") + ")\n";
            if (values.choices.empty())
                s += "                    COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
            else
                s += "                    COMPREPLY=($(compgen -W " +
                     Quoted(Joined(values.choices)) + " -- \"$cur\")); return ;;\n";
        }
        s += "            esac ;;\n";
    }
    // Options are offered once the word starts with a dash; otherwise a filled list of values is
    // used, and file names are the fallback.
    s += "    esac\n"
         "    if [[ $cur == -* ]]; then\n"
         "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         "    elif [[ -n $values ]]; then\n"
         "        COMPREPLY=($(compgen -W \"$values\" -- \"$cur\"))\n"
         "    else\n"
         "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "    fi\n"
         "}\n"
         "complete -o filenames -F _pluconv pluconv\n";
    return s;
}

// Each completion is a line with its own condition: the tool's options and the command names apply
// until a sub-command is seen, a sub-command's options after that.
std::string FishScript(const CLI::App& app) {
    std::string s = "# fish completion for pluconv, written by `pluconv --completion fish`\n";
    // This turns file names off for the whole tool; the -F lines below turn them on again where a
    // file may stand.
    s += "complete -c pluconv -f\n";
    std::vector<std::string> commandNames;
    for (const CLI::App* command : Commands(app)) commandNames.push_back(command->get_name());
    // The whole condition is one single-quoted argument, so a command name must not contain a
    // quote.
    const std::string none = "'not __fish_seen_subcommand_from " + Joined(commandNames) + "'";
    auto optionLines = [](const CLI::Option& option, const std::string& condition) {
        std::string line = "complete -c pluconv -n " + condition;
        for (const std::string& name : option.get_snames()) line += " -s " + name;
        for (const std::string& name : option.get_lnames()) line += " -l " + name;
        const OptionValues values = ValuesOf(option);
        // -r requires a value and -F offers files for it; -x requires one without offering files,
        // so only the listed choices appear.
        if (values.takesValue && values.choices.empty()) line += " -r -F";
        if (!values.choices.empty()) line += " -x -a " + Quoted(Joined(values.choices));
        return line + " -d " + Quoted(option.get_description()) + "\n";
    };
    for (const CLI::Option* option : ShownOptions(app)) s += optionLines(*option, none);
    for (const CLI::App* command : Commands(app)) {
        s += "complete -c pluconv -n " + none + " -a " + command->get_name() + " -d " +
             Quoted(command->get_description()) + "\n";
        const std::string seen = "'__fish_seen_subcommand_from " + command->get_name() + "'";
        s += "complete -c pluconv -n " + seen + " -F\n";
        for (const CLI::Option* option : ShownOptions(*command)) s += optionLines(*option, seen);
    }
    return s;
}

}  // namespace

std::optional<std::string> CompletionScript(const CLI::App& app, std::string_view shell) {
    if (shell == "bash") return BashScript(app);
    if (shell == "fish") return FishScript(app);
    // The #compdef tag has to be the first line, because that is where zsh's compinit looks for
    // it.
    if (shell == "zsh")
        return "#compdef pluconv\n"
               "# zsh completion for pluconv, written by `pluconv --completion zsh`: the bash\n"
               "# completion through zsh's bashcompinit.\n"
               "autoload -U +X bashcompinit && bashcompinit\n" +
               BashScript(app);
    return std::nullopt;
}

}  // namespace pluconv::cli
