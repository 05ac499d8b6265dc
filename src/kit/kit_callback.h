#pragma once

#include <string>

#include "base/diagnostics.h"
#include "pluconv_kit.h"

namespace pluconv::kit {

// The host's diagnostic callback, handed each finding in the header's form.
class HostCallback {
public:
    HostCallback(pluconv_diagnostic_callback callback, void* user)
        : callback_(callback), user_(user) {}

    // `path` names the file the finding is about; "" for memory.
    void Tell(const Diagnostic& diagnostic, Severity severity, const std::string& path) const;

private:
    pluconv_diagnostic_callback callback_;
    void* user_;
};

}  // namespace pluconv::kit
