/*
 * Turns stored bytes and numbers into the text that a dump shows.
 */
#include "dump_text.h"

#include "base/code_pages.h"

namespace pluconv::cli {

std::string Utf8Of(std::string_view bytes, CodePage codePage) {
    return codePage == CodePage::k866 ? Cp866ToUtf8(bytes) : Cp1251ToUtf8(bytes);
}

std::string StoredText(std::string_view bytes, CodePage codePage) {
    // A field that is empty or all spaces has no such position and gives an empty text; leading
    // and inner spaces stay.
    const std::size_t end = bytes.find_last_not_of(' ');
    return Utf8Of(bytes.substr(0, end == std::string_view::npos ? 0 : end + 1), codePage);
}

std::string Hundredths(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    // Negating as unsigned keeps the smallest int64 value well defined; -5 has magnitude 5 and
    // gives "-0.05".
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                             : static_cast<std::uint64_t>(hundredths);
    const std::uint64_t cents = magnitude % 100;
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + (cents < 10 ? ".0" : ".") +
           std::to_string(cents);
}

}  // namespace pluconv::cli
