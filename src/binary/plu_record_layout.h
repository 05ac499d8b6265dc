#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "article/record_codes.h"

// Where every value stands in the binary PLU file (bytes counted from 0 at
// the start of the header or record). The writer and the reader both work
// from these, so they cannot disagree.
namespace pluconv {

struct ByteField {
    std::size_t at;
    std::size_t size;
};

constexpr std::size_t kBlockHeaderSize = 15;
constexpr std::size_t kPluRecordSize = 68;
constexpr std::size_t kCommandRecordSize = 27;
constexpr int kRecordsPerBlock = 8;

namespace header_field {

constexpr ByteField kMarker{0, 1};
constexpr ByteField kLength{1, 2};
constexpr ByteField kCount{3, 2};
constexpr ByteField kRecordSize{5, 2};
constexpr ByteField kByte7{7, 1};
constexpr ByteField kRecordType{8, 2};
constexpr ByteField kOperation{10, 2};
constexpr ByteField kWord12{12, 2};
constexpr ByteField kByte14{14, 1};
static_assert(kByte14.at + kByte14.size == kBlockHeaderSize);

constexpr std::uint8_t kMarkerValue = 2;
constexpr std::uint16_t kWord12Value = 1;
// The length counts the bytes from this offset to the end of the block.
constexpr std::size_t kLengthCountsFrom = 7;

}  // namespace header_field

namespace plu_field {

constexpr ByteField kPluno{0, 4};
constexpr ByteField kItemCode{4, 13};   // ASCII digits
constexpr ByteField kText{17, 28};      // space-filled
constexpr ByteField kSeparator{45, 1};  // a space
constexpr ByteField kPrice{46, 4};      // hundredths
constexpr ByteField kField7{50, 1};
constexpr ByteField kField5{51, 1};
constexpr ByteField kReserved{52, 2};  // 0
constexpr ByteField kField10{54, 4};
constexpr ByteField kField3{58, 2};
constexpr ByteField kFlags{60, 2};
constexpr ByteField kField9{62, 2};
constexpr ByteField kField8{64, 2};
constexpr ByteField kField6{66, 2};
static_assert(kField6.at + kField6.size == kPluRecordSize);

constexpr char kSeparatorValue = ' ';

}  // namespace plu_field

namespace command_field {

constexpr ByteField kPluNumber{0, 4};  // 0 for all PLUs
constexpr ByteField kFiller{4, 23};    // spaces
static_assert(kFiller.at + kFiller.size == kCommandRecordSize);

constexpr char kFillerValue = ' ';

}  // namespace command_field

}  // namespace pluconv
