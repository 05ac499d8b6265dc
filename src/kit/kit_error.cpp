#include "kit/kit_error.h"

#include <cstring>

namespace pluconv::kit {
namespace {

// Copies as much of `text` as fits with its NUL, and no part of a UTF-8
// sequence that would not fit whole.
template <std::size_t N>
void CopyText(char (&field)[N], std::string_view text) {
    std::size_t size = text.size() < N ? text.size() : N - 1;
    if (size < text.size()) {
        while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    }
    if (size > 0) std::memcpy(field, text.data(), size);  // an empty view may hold no pointer
    field[size] = '\0';
}

}  // namespace

void SetError(pluconv_error* error, int code, std::string_view path, std::string_view reason,
              std::string_view operation) {
    if (error == nullptr) return;
    error->code = code;
    CopyText(error->operation, operation);
    CopyText(error->path, path);
    CopyText(error->reason, reason);
}

}  // namespace pluconv::kit
