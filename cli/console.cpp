#include "console.h"

#include "base/code_pages.h"

namespace pluconv::cli {

void ShowMessageOnConsole(void* /*context*/, std::string_view text) {
    WriteError(Cp1251ToUtf8(text) + "\n");
}

}  // namespace pluconv::cli
