#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pluconv {

// Something found at one place in a binary PLU file: where, in which field
// ("block header: count"), and what was expected and found there, as text.
struct BinaryIssue {
    std::uint64_t offset = 0;
    std::string field;
    std::string expected;
    std::string found;

    // "offset 1234: block header: count: expected 1 to 8, found 9"
    std::string Message() const;

    bool operator==(const BinaryIssue&) const = default;
};

// Bytes as a quoted text for an issue, anything but printable ASCII as \xHH.
std::string QuotedBytes(std::string_view bytes);

}  // namespace pluconv
