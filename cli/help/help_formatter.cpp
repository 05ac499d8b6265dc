/*
 * Supplies the value text and description of each option for --help, and shares the value text
 * with the completion script and the manual page.
 */
#include "help/help_formatter.h"

namespace pluconv::cli {

std::string ValueText(const CLI::Option& option) {
    // An argument that also has an option name passes this test and shows its type.
    if (option.get_positional() && !option.nonpositional()) return "";
    if (option.get_items_expected_max() == 0) return "";  // a flag
    return option.get_type_name();
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    const std::string value = ValueText(*option);
    return value.empty() ? "" : " " + value;
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
    std::string text = option->get_description();
    if (!option->get_default_str().empty()) text += " (default " + option->get_default_str() + ")";
    return text;
}

}  // namespace pluconv::cli
