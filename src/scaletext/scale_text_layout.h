#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "article/field_storage.h"

// The fixed-width lines of scale text: the templates each line starts from
// and where each value stands in it (characters counted from 0).
namespace pluconv {

struct LineField {
    std::size_t at;
    std::size_t width;
};

constexpr std::string_view FieldIn(std::string_view line, LineField f) {
    return line.substr(f.at, f.width);
}

// Whether a template holds only `c` over a field, so that writing the
// field over it can leave those characters alone.
constexpr bool HoldsOnly(std::string_view lineTemplate, LineField f, char c) {
    return FieldIn(lineTemplate, f).find_first_not_of(c) == std::string_view::npos;
}

// A line to write fields over, holding a copy of its template.
class FixedLine {
public:
    explicit FixedLine(std::span<char> chars) : chars_(chars) {}
    // A field of the width its layout gives, known where it is written.
    template <LineField kField>
    std::span<char, kField.width> At() const {
        return chars_.template subspan<kField.at, kField.width>();
    }

private:
    std::span<char> chars_;
};

// Every record line: a 16-character prefix, then the PLU number. Characters
// 2-5 of the prefix hold the record type, 6-9 the operation.
constexpr LineField kPluno{16, 6};
constexpr LineField kRecordType{2, 4};
constexpr LineField kOperation{6, 4};

// Fields 1 to 10 are digits of their columns' widths; 11 to 13 become flag bits.
constexpr StorageLayout ScaleTextStorage(std::array<LineField, 10> numbers, LineField text) {
    StorageLayout layout{};
    for (std::size_t i = 0; i < numbers.size(); ++i) layout.fields[i] = Digits(numbers[i].width);
    for (std::size_t i = numbers.size(); i < layout.fields.size(); ++i)
        layout.fields[i] = {Storage::kLowBit};
    layout.textWidth = text.width;
    return layout;
}

namespace type0 {

constexpr std::string_view kPluLine207 =
    "00020700000001010000010000000000000"
    "                             "                 // 29 spaces
    "0000000000000000000000000000000000000000000";  // 43
constexpr std::string_view kPluLine208 = "00020800000001010000010000000000000000000000000";
static_assert(kPluLine207.size() == 107 && kPluLine208.size() == 47);

constexpr LineField kItemCode{22, 13};
constexpr LineField kText{35, 28};
constexpr LineField kPrice{64, 8};
constexpr LineField kField7{72, 1};
constexpr LineField kField5{73, 2};
constexpr LineField kField10{79, 11};
constexpr LineField kField3{90, 4};
constexpr LineField kFlags{94, 4};
constexpr LineField kField9{98, 3};
constexpr LineField kField8{101, 3};
constexpr LineField kField6{104, 3};

// What the writer fills over the template's zeros and spaces.
static_assert(HoldsOnly(kPluLine207, kText, ' '));
static_assert(HoldsOnly(kPluLine207, kPrice, '0') && HoldsOnly(kPluLine207, kField7, '0') &&
              HoldsOnly(kPluLine207, kField5, '0') && HoldsOnly(kPluLine207, kField10, '0') &&
              HoldsOnly(kPluLine207, kField3, '0') && HoldsOnly(kPluLine207, kField9, '0') &&
              HoldsOnly(kPluLine207, kField8, '0') && HoldsOnly(kPluLine207, kField6, '0') &&
              HoldsOnly(kPluLine207, kFlags, '0'));

// The lines of a D command: these prefixes with the operation written in,
// then the PLU number (0 for all PLUs) as "%06d" in full; the first line
// ends in 23 spaces.
constexpr std::string_view kCommandPrefix207 = "0002070000000100";
constexpr std::string_view kCommandPrefix208 = "0002080000000100";
constexpr std::size_t kCommandSpaces207 = 23;

// A pass-through line is filled with spaces to this width ("%-895s").
constexpr std::size_t kPassThroughWidth = 895;

constexpr StorageLayout kStorage = ScaleTextStorage(
    {kPluno, kItemCode, kField3, kPrice, kField5, kField6, kField7, kField8, kField9, kField10},
    kText);

}  // namespace type0

namespace type1 {

// 176 template characters, then 14 "0" to make up the 190: field5's second
// digit and the flags are written over 176-180 for every article, and
// 181-189 stay "0".
constexpr std::string_view kPluLine207 =
    "00020700000001000000010000000000000"
    "                                                            "  // 60 spaces
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000"  // 81
    "00000000000000";
constexpr std::string_view kPluLine208 =
    "0002080000000100000001"
    "000000000000000000000000000000000000000000000000000000000000"  // 111 "0" in all
    "000000000000000000000000000000000000000000000000000";
static_assert(kPluLine207.size() == 190 && kPluLine208.size() == 133);

constexpr LineField kItemCode{22, 13};
constexpr LineField kText{35, 73};
constexpr LineField kPrice{109, 8};
constexpr LineField kField7{125, 1};
constexpr LineField kField3{171, 4};
constexpr LineField kField5{175, 2};
constexpr LineField kFlags{177, 4};
constexpr LineField kField6{42, 3};  // 208 line, as are the three below
constexpr LineField kField9{68, 3};
constexpr LineField kField8{71, 3};
constexpr LineField kField10{74, 11};

// What the writer fills over the template's zeros.
static_assert(HoldsOnly(kPluLine207, kPrice, '0') && HoldsOnly(kPluLine207, kField7, '0') &&
              HoldsOnly(kPluLine207, kField3, '0') && HoldsOnly(kPluLine207, kField5, '0') &&
              HoldsOnly(kPluLine207, kFlags, '0'));
static_assert(HoldsOnly(kPluLine208, kField6, '0') && HoldsOnly(kPluLine208, kField9, '0') &&
              HoldsOnly(kPluLine208, kField8, '0') && HoldsOnly(kPluLine208, kField10, '0'));

constexpr StorageLayout kStorage = ScaleTextStorage(
    {kPluno, kItemCode, kField3, kPrice, kField5, kField6, kField7, kField8, kField9, kField10},
    kText);

}  // namespace type1

}  // namespace pluconv
