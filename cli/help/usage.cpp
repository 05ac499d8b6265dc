/*
 * Keeps the usage forms, exit statuses and examples in constant tables and formats them for usage
 * messages and --help. The tables are also handed out as spans, so that the manual page can lay
 * out the same text in its own way. The strings are literals and the tables static, so the spans
 * stay valid as long as the program runs.
 */
#include "help/usage.h"

#include "commands.h"

namespace pluconv::cli {
namespace {

// The lines are shown in this order. A sub-command may have several under one name, as dump has,
// and the filter in ShortUsage then keeps them all.
constexpr UsageLine kUsageLines[] = {
    {"to-binary", "to-binary SOURCE BINARY"},
    {"to-scale-text", "to-scale-text --type 0|1 SOURCE SCALETEXT"},
    {"from-scale-text", "from-scale-text SCALETEXT SOURCE"},
    {"import", "import SPREADSHEET SOURCE"},
    {"check", "check SOURCE [--for binary|0|1]"},
    {"dump", "dump BINARY [--format table|source|json|csv] [--codepage 1251|866]"},
    {"dump", "dump BINARY --format spreadsheet [--separator ,|;|tab] [--decimal-comma] [--bom]"},
    {"dump", "dump --diff A B | --scale-text SCALETEXT [--codepage 1251|866]"},
    {"", "--help | --version"},
};

// Line breaks in a meaning are placed for the width of --help. The manual page turns each into a
// space, so a break must stand between words.
constexpr ExitStatus kExitStatuses[] = {
    {kExitDone, "done"},
    {kExitFileFailed,
     "a file failed (cannot be opened, read or written), or the tool refused to\n"
     "touch it (the same file twice, a binary file as source, a file of another kind\n"
     "as output, binary data for a terminal), or a spreadsheet cannot be converted\n"
     "(no pluno or price column, an unclosed quote, an item code in scientific\n"
     "notation)"},
    {kExitWrongScaleType, "a scale type other than 0 or 1, given to --type or check --for"},
    {kExitReported,
     "check reported a warning or an error, --strict met a warning, a conversion\n"
     "gave nothing from an input of something, or dump found a fault (or, with\n"
     "--format source, a record that no source line gives back)"},
    {kExitDiffers, "dump --diff found differences"},
    {kExitUsage, "a usage error"},
};

// The quotes around the semicolon belong to the example: without them the shell would end the
// command there.
constexpr Example kExamples[] = {
    {"pluconv to-binary articles.txt articles.plu"},
    {"pluconv to-scale-text --type 0 articles.txt articles.scale.txt"},
    {"pluconv from-scale-text articles.scale.txt articles.back.txt"},
    {"pluconv check articles.txt --for 1"},
    {"pluconv to-binary --from csv articles.csv articles.plu"},
    {"pluconv dump articles.plu --format spreadsheet --separator ';' --decimal-comma --bom "
     "> articles.csv"},
    {"pluconv dump articles.plu --format csv > articles.csv"},
    {"pluconv dump --diff old.plu new.plu"},
};

}  // namespace

std::span<const UsageLine> UsageLines() {
    return kUsageLines;
}
std::span<const ExitStatus> ExitStatuses() {
    return kExitStatuses;
}
std::span<const Example> Examples() {
    return kExamples;
}

std::string ShortUsage(std::string_view command) {
    std::string text;
    for (const UsageLine& line : kUsageLines) {
        // An empty command lets every line through, the tool's own included; a name that matches
        // no line gives an empty text.
        if (!command.empty() && command != line.command) continue;
        // Later lines start with seven spaces, as wide as "usage: ", so that pluconv stands in one
        // column.
        text += text.empty() ? "usage: pluconv " : "       pluconv ";
        text += line.arguments;
        text += '\n';
    }
    return text;
}

std::string HelpFooter() {
    std::string text = "Exit status:\n";
    for (const ExitStatus& status : kExitStatuses) {
        std::string code = std::to_string(status.code);
        // Pads the code to four places after the two leading spaces, so 0 gets three spaces and 64
        // gets two. The meaning starts after six characters, the same indent its further lines get
        // below. A code must fit in four characters, or the unsigned subtraction would wrap.
        text += "  " + code + std::string(4 - code.size(), ' ');
        for (const char* c = status.meaning; *c; ++c)
            text += *c == '\n' ? std::string("\n      ") : std::string(1, *c);
        text += '\n';
    }
    text += "\nExamples:\n";
    for (const Example& example : kExamples) text += std::string("  ") + example.commandLine + "\n";
    return text;
}

}  // namespace pluconv::cli
