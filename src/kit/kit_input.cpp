/*
 * Opens a host's input by path or from a copied block of bytes and reads both through the same
 * InputFile, so the reading loop need not know which it has.
 */
#include "kit/kit_input.h"

#include "kit/kit_error.h"

namespace pluconv::kit {

bool KitInput::OpenPath(const char* path, pluconv_error* error) {
    path_ = path;
    if (file_.Open(path, platform::PathEncoding::kUtf8)) return true;
    SetError(error, PLUCONV_KIT_FILE_FAILED, path_, platform::ErrorText(file_.Error()), "open");
    return false;
}

// With size 0 `data` is not touched, so it may be null.
void KitInput::OpenCopy(const void* data, std::size_t size) {
    if (size > 0) copy_.assign(static_cast<const char*>(data), size);
    file_.OpenMemory(copy_);
}

std::ptrdiff_t KitInput::Read() {
    return file_.Read(buffer_.data(), buffer_.size());
}

// Returns false so that ReadAll can fill the error and end in one statement.
bool KitInput::ReadFailed(pluconv_error* error) const {
    SetError(error, PLUCONV_KIT_FILE_FAILED, path_, platform::ErrorText(file_.Error()), "read");
    return false;
}

}  // namespace pluconv::kit
