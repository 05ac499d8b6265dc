#include "console.h"

#include "base/code_pages.h"

namespace pluconv::cli {

void ShowMessageOnConsole(void* /*context*/, std::string_view text) {
    WriteError(Cp1251ToUtf8(text) + "\n");
}

std::string DisplayName(const std::string& path, bool isInput) {
    if (path == "-") return isInput ? "<stdin>" : "<stdout>";
    if (path.empty()) return "''";
    return path;
}

}  // namespace pluconv::cli
