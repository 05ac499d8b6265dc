/*
 * Writes the roff source of the manual page as one string. Fixed prose is mixed with sections
 * generated from the CLI11 definitions and from the tables of usage lines, exit statuses and
 * examples. Text from those sources goes through an escaping step, while the fixed prose carries
 * its roff escapes in place. Each option becomes a .TP entry: a heading, then its description and
 * default.
 */
#include "help/manual_page.h"

#include "help/help_formatter.h"
#include "help/usage.h"

namespace pluconv::cli {
namespace {

// Text as roff shows it as it stands: a backslash and a minus written out,
// and no line that begins as a request.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // \e prints a backslash and \- a true minus; a bare - may come out as a typographic
        // hyphen, which spoils an option name when it is copied.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A dot or a quote at the start of a line marks a request, and the zero-width \& before it
    // makes it plain text. Only the start of the whole text is guarded, so the text should hold no
    // line breaks.
    if (out.starts_with('.') || out.starts_with('\'')) out.insert(0, "\\&");
    return out;
}

// Escaping is done first, so that the font changes put around the text are not escaped themselves.
std::string Bold(const std::string& text) {
    return "\\fB" + Escaped(text) + "\\fR";
}
std::string Italic(const std::string& text) {
    return "\\fI" + Escaped(text) + "\\fR";
}

// "\fB\-q\fR, \fB\-\-quiet\fR", then the value in italics.
std::string OptionHeading(const CLI::Option& option) {
    std::string heading;
    auto add = [&heading](const std::string& name) {
        heading += (heading.empty() ? "" : ", ") + Bold(name);
    };
    for (const std::string& name : option.get_snames()) add("-" + name);
    for (const std::string& name : option.get_lnames()) add("--" + name);
    if (heading.empty()) return Italic(option.get_name());  // a positional argument
    if (const std::string value = ValueText(option); !value.empty()) heading += " " + Italic(value);
    return heading;
}

std::string OptionDescription(const CLI::Option& option) {
    // The default is added before the escaping, so that a minus or a backslash in it is covered
    // too.
    std::string text = option.get_description();
    if (!option.get_default_str().empty()) text += " (default " + option.get_default_str() + ")";
    return Escaped(text);
}

std::string OptionList(const CLI::App& command) {
    // The arguments first, as the usage names them, then the options.
    std::string arguments;
    std::string options;
    for (const CLI::Option* option : command.get_options()) {
        // An empty group hides an option from CLI11's help, and here from the manual as well.
        if (option->get_group().empty()) continue;
        (option->nonpositional() ? options : arguments) +=
            ".TP\n" + OptionHeading(*option) + "\n" + OptionDescription(*option) + "\n";
    }
    return arguments + options;
}

// The meanings are broken into lines for --help; here each break becomes a space and roff fills
// the lines itself. This also gives Escaped a single line, as its guard needs.
std::string OneLine(const char* text) {
    std::string line;
    for (const char* c = text; *c; ++c) line += *c == '\n' ? ' ' : *c;
    return line;
}

}  // namespace

std::string ManualPage(const CLI::App& app, const std::string& version) {
    // Left-aligned and unhyphenated, so that option names are never split.
    std::string s =
        ".TH PLUCONV 1 \"\" \"pluconv " + version + "\" \"User Commands\"\n.ad l\n.nh\n";
    s += ".SH NAME\npluconv \\- convert PLU source text for weighing scales\n";
    // .nf stops roff from filling, so each usage form keeps a line of its own until .fi.
    s += ".SH SYNOPSIS\n.nf\n";
    for (const UsageLine& line : UsageLines())
        s += Bold("pluconv") + " " + Escaped(line.arguments) + "\n";
    s += ".fi\n";
    s += ".SH DESCRIPTION\n"
         "A PLU (price look\\-up) source text file has one comma\\-separated line per\n"
         "article \\(em the PLU number, the item code, the price, further numeric fields\n"
         "and the article's text \\(em plus D command lines, each for one PLU number or\n"
         "for all PLUs; an empty line or a line that starts with S ends it.\n"
         ".B to\\-binary\n"
         "turns it into the binary PLU file that a scale loads: blocks of fixed\\-size\n"
         "little\\-endian records behind a 25\\-byte magic.\n"
         ".B to\\-scale\\-text\n"
         "writes fixed\\-width scale text instead: two lines of digits and spaces per\n"
         "article, each ended by CR LF, of type 0 or type 1.\n"
         ".B from\\-scale\\-text\n"
         "reads type\\-0 scale text back into source text.\n"
         "Bytes of the article texts are carried through as they stand (usually\n"
         "Windows\\-1251).\n"
         ".PP\n"
         "A file name of\n"
         ".B \\-\n"
         "stands for standard input or standard output.\n";
    s += ".SH OPTIONS\n" + OptionList(app);
    // An empty filter makes CLI11 return every sub-command, hidden ones included, so the loop has
    // to skip those itself.
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_group().empty()) continue;
        // The full stop is added here, so a description that already ended with one would show
        // two.
        s += ".SS " + Escaped(command->get_name()) + "\n" + Escaped(command->get_description()) +
             ".\n" + OptionList(*command);
    }
    s += ".SH EXIT STATUS\n";
    for (const ExitStatus& status : ExitStatuses())
        s += ".TP\n.B " + std::to_string(status.code) + "\n" + Escaped(OneLine(status.meaning)) +
             "\n";
    s += ".SH FILES\n"
         "An output file is written under a temporary name beside it and moved into\n"
         "place only when it is complete: a conversion that fails leaves an existing\n"
         "file as it was, and a missing input never touches the output.\n";
    // Between .EX and .EE the lines are not filled, so each example stays one command line.
    s += ".SH EXAMPLES\n.PP\n.EX\n";
    for (const Example& example : Examples()) s += Escaped(example.commandLine) + "\n";
    s += ".EE\n";
    s += ".SH SEE ALSO\n"
         "The header\n"
         ".I pluconv.h\n"
         "describes the library's one exported function, which the tool's\n"
         ".B to\\-binary\n"
         "runs. The file\n"
         ".I README.md\n"
         "among pluconv's documentation describes every format byte for byte.\n";
    return s;
}

}  // namespace pluconv::cli
