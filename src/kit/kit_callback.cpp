/*
 * Turns a finding into the C struct of the public header and passes it to the host's callback, if
 * there is one.
 */
#include "kit/kit_callback.h"

namespace pluconv::kit {

void HostCallback::Tell(const Diagnostic& d, Severity severity, const std::string& path) const {
    if (callback_ == nullptr) return;
    // `given` points into this string, so it must live until the callback returns.
    const std::string text = d.Text();
    pluconv_diagnostic given;
    given.severity = static_cast<int>(severity);
    given.kind = static_cast<int>(d.kind);
    given.kind_name = KindName(d.kind);
    given.line = static_cast<std::size_t>(d.line);
    given.column = static_cast<std::size_t>(d.column);
    given.offset = static_cast<std::size_t>(d.offset);
    given.field = d.field.c_str();
    given.message = text.c_str();
    given.path = path.c_str();
    callback_(&given, user_);
}

}  // namespace pluconv::kit
