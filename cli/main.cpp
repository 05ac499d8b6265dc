#include <cstdio>

#include "commands.h"
#include "frame/module_state.h"
#include "pluconv.h"

namespace {

constexpr int kUsageError = 64;  // EX_USAGE

constexpr const char* kUsage =
    "usage: pluconv to-binary SOURCE BINARY\n"
    "       pluconv to-scale-text --type 0|1 SOURCE SCALETEXT\n"
    "       pluconv from-scale-text SCALETEXT SOURCE\n"
    "       pluconv --help | --version\n";

// A console tool shows the library's message on standard error, on every
// platform, rather than in a window.
constexpr pluconv::ModuleState kConsole{&pluconv::WriteMessageToStandardError, nullptr};

}  // namespace

int main(int argc, char** argv) {
    const pluconv::ModuleStateGuard console(kConsole);
    CLI::App app{"Converts PLU source text for weighing scales.", "pluconv"};
    app.set_version_flag("--version", "pluconv " PLUCONV_VERSION_STRING);
    app.require_subcommand(1);

    int exitStatus = 0;
    pluconv::cli::AddToBinaryCommand(app, exitStatus);
    pluconv::cli::AddToScaleTextCommand(app, exitStatus);
    pluconv::cli::AddFromScaleTextCommand(app, exitStatus);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);  // --help or --version
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "pluconv: %s\n%s", error.what(), kUsage);
        return kUsageError;
    }
    return exitStatus;
}
