#include <cstdio>
#include <string>

#include "base/code_pages.h"
#include "convert/module_state.h"

namespace pluconv {

void WriteMessageToStandardError(void* /*context*/, std::string_view text) {
    try {
        const std::string utf8 = Cp1251ToUtf8(text) + '\n';
        std::fwrite(utf8.data(), 1, utf8.size(), stderr);
        std::fflush(stderr);
    } catch (...) {
        // Out of memory: the message is lost; the result code still reports the failure.
    }
}

}  // namespace pluconv
