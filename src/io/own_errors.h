#pragma once

namespace pluconv::platform {

// Reasons of the file layer's own, given where the system's errors are and
// told apart from them: far above any errno value, and marked as an
// application's own among Windows' error codes.
constexpr int kLinkNotFollowed = 0x2000F001;
constexpr int kTargetChanged = 0x2000F002;

// The text of one of these, or nullptr for a system error.
constexpr const char* OwnErrorText(int error) {
    switch (error) {
        case kLinkNotFollowed:
            return "is a symbolic link owned by another user in a shared directory: not followed";
        case kTargetChanged:
            return "was changed by another process while the new file was written: not replaced";
        default:
            return nullptr;
    }
}

}  // namespace pluconv::platform
