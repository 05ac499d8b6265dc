#pragma once

#include <string_view>

#include "pluconv_kit.h"

namespace pluconv::kit {

// Fills a host's error, when it gave one: the code, and for a failure what
// failed where and why. Texts too long for their field are cut at a character.
void SetError(pluconv_error* error, int code, std::string_view path = {},
              std::string_view reason = {}, std::string_view operation = {});

// The result alone, for a call that completed: every text empty.
inline int Completed(pluconv_error* error, int code = PLUCONV_KIT_COMPLETED) {
    SetError(error, code);
    return code;
}

// Result 1 for a call that failed before or beside any file: an argument,
// the options, memory.
inline int Failed(pluconv_error* error, std::string_view reason) {
    SetError(error, PLUCONV_KIT_FILE_FAILED, {}, reason);
    return PLUCONV_KIT_FILE_FAILED;
}

}  // namespace pluconv::kit
