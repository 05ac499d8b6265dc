/*
 * Limits an option's text to decimal digits with an optional minus while CLI11 parses, then turns
 * such text into an int.
 */
#include "scale_type_option.h"

#include <charconv>
#include <climits>

namespace pluconv::cli {
namespace {

bool IsDecimalInteger(const std::string& text) {
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    // A lone "-" fails as "" does, since a digit must follow the sign; "+5" fails on its plus.
    return text.size() > digits &&
           text.find_first_not_of("0123456789", digits) == std::string::npos;
}

}  // namespace

CLI::Option* AddScaleTypeOption(CLI::App& command, const std::string& name, std::string& text,
                                const std::string& description) {
    return command.add_option(name, text, description)
        ->check(CLI::Validator(
            [](const std::string& value) {
                return IsDecimalInteger(value) ? std::string()
                                               : "not a decimal integer: '" + value + "'";
            },
            "INTEGER"));
}

int ScaleTypeOf(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On overflow from_chars leaves value at 0, which would pass for type 0, so the text's sign
    // picks the limit.
    if (error == std::errc::result_out_of_range) return text.starts_with('-') ? INT_MIN : INT_MAX;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace pluconv::cli
