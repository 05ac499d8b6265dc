#include "console.h"

#include <algorithm>
#include <cstdio>

#include "base/code_pages.h"

namespace pluconv::cli {

void ShowMessageOnConsole(void* /*context*/, std::string_view text) {
    WriteError(Cp1251ToUtf8(text) + "\n");
}

namespace {

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// A name that holds a line end or another control character could print as
// a line of its own that reads as a diagnostic: it is shown quoted, with
// escapes, as a shell would take it back.
std::string Quoted(const std::string& path) {
    std::string quoted = "'";
    for (const char c : path) {
        switch (c) {
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\\':
            case '\'':
                quoted += '\\';
                quoted += c;
                break;
            default:
                if (IsControl(c)) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\x%02X",
                                  static_cast<unsigned char>(c));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "'";
}

}  // namespace

std::string DisplayName(const std::string& path, bool isInput) {
    if (path == "-") return isInput ? "<stdin>" : "<stdout>";
    if (path.empty()) return "''";
    if (std::any_of(path.begin(), path.end(), IsControl)) return Quoted(path);
    return path;
}

}  // namespace pluconv::cli
