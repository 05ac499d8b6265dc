/*
 * Flattens a diagnostic into name and text pairs, carried values first; the message is added as
 * "text" only when there is neither a field nor a value.
 */
#include "diagnostic_values.h"

namespace pluconv::web {

std::vector<std::pair<std::string, std::string>> ValuesOf(const Diagnostic& d) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const DiagnosticValue& value : d.values) values.emplace_back(value.name, value.text);
    if (!d.field.empty()) {
        values.emplace_back("field", d.field);
        values.emplace_back("expected", d.expected);
        values.emplace_back("found", d.found);
    } else if (d.values.empty()) {
        values.emplace_back("text", d.message);
    }
    return values;
}

}  // namespace pluconv::web
