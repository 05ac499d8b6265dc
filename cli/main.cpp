#include <cstring>
#include <string>

#include "commands.h"
#include "console.h"
#include "convert/module_state.h"
#include "exit_status.h"
#include "pluconv.h"

namespace {

constexpr const char* kUsage =
    "usage: pluconv to-binary SOURCE BINARY\n"
    "       pluconv to-scale-text --type 0|1 SOURCE SCALETEXT\n"
    "       pluconv from-scale-text SCALETEXT SOURCE\n"
    "       pluconv check SOURCE [--for binary|0|1]\n"
    "       pluconv dump BINARY [--format table|source|json|csv] [--codepage 1251|866]\n"
    "       pluconv dump --diff A B | --scale-text SCALETEXT [--codepage 1251|866]\n"
    "       pluconv --help | --version\n";

constexpr const char* kFooter =
    "Exit status:\n"
    "  0   done\n"
    "  1   a file failed (cannot be opened, read or written), or the tool refused to\n"
    "      touch it (the same file twice, a binary file as source, a file of another kind\n"
    "      as output)\n"
    "  2   a scale type other than 0 or 1\n"
    "  3   check reported something, --strict met a warning, or dump found a fault (or,\n"
    "      with --format source, a record that no source line gives back)\n"
    "  4   dump --diff found differences\n"
    "  64  a usage error\n"
    "\n"
    "Examples:\n"
    "  pluconv to-binary articles.txt articles.plu\n"
    "  pluconv to-scale-text --type 0 articles.txt articles.scale.txt\n"
    "  pluconv from-scale-text articles.scale.txt articles.txt\n"
    "  pluconv check articles.txt --for 1\n"
    "  pluconv dump articles.plu --format csv > articles.csv\n"
    "  pluconv dump --diff old.plu new.plu\n";

constexpr const char* kCommands[] = {"to-binary", "to-scale-text", "from-scale-text", "check",
                                     "dump"};

// A console tool shows the library's message on standard error, on every
// platform, rather than in a window.
constexpr pluconv::ModuleState kConsole{&pluconv::cli::ShowMessageOnConsole, nullptr};

bool IsCommand(const char* word) {
    for (const char* name : kCommands)
        if (std::strcmp(word, name) == 0) return true;
    return false;
}

int UsageError(const std::string& what) {
    pluconv::cli::WriteError("pluconv: " + what + "\n" + kUsage);
    return pluconv::cli::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    const pluconv::ModuleStateGuard console(kConsole);
    if (argc > 1 && argv[1][0] != '-' && !IsCommand(argv[1]))
        return UsageError(std::string("unknown command '") + argv[1] + "'");

    CLI::App app{"Converts PLU source text for weighing scales.", "pluconv"};
    app.set_version_flag("--version", "pluconv " PLUCONV_VERSION_STRING);
    app.require_subcommand(1);

    int exitStatus = 0;
    pluconv::cli::AddToBinaryCommand(app, exitStatus);
    pluconv::cli::AddToScaleTextCommand(app, exitStatus);
    pluconv::cli::AddFromScaleTextCommand(app, exitStatus);
    pluconv::cli::AddCheckCommand(app, exitStatus);
    pluconv::cli::AddDumpCommand(app, exitStatus);
    // After the sub-commands, which would each take a copy of it.
    app.footer(kFooter);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);  // --help or --version
    } catch (const CLI::ParseError& error) {
        return UsageError(error.what());
    }
    return exitStatus;
}
