/*
 * Encodes articles and D commands as fixed-size records, numbers low byte first. Every byte of a
 * record is written, fillers included, so the target may hold anything beforehand; the writer
 * relies on this when it passes raw room in the output's buffer.
 */
#include "binary/plu_record.h"

#include <algorithm>

#include "article/item_code_field.h"
#include "article/scaled_decimal.h"
#include "base/fixed_width.h"
#include "base/little_endian.h"

namespace pluconv {
namespace {

// Higher bits are dropped without a check: 65537 becomes 1 and -1 becomes 65535.
std::uint16_t Low16(std::int32_t v) {
    return static_cast<std::uint16_t>(v);
}

char Low8(std::int32_t v) {
    return static_cast<char>(v & 0xFF);
}

}  // namespace

void FillPluRecord(const PluFields& fields, PluRecord& record) {
    FillPluRecord(fields, std::span<char, kPluRecordSize>(record.bytes));
}

void FillPluRecord(const PluFields& f, std::span<char, kPluRecordSize> record) {
    using namespace plu_field;
    char* r = record.data();
    PutLE32(r + kPluno.at, static_cast<std::uint32_t>(f.pluno));
    PutItemCode({r + kItemCode.at, kItemCode.size}, f);
    PutText({r + kText.at, kText.size}, f.text);
    r[kSeparator.at] = kSeparatorValue;
    // Held in hundredths: 1.99 is stored as 199, and a price too large for 32 bits as the largest
    // value.
    PutLE32(r + kPrice.at, static_cast<std::uint32_t>(RoundScaled(f.price, 100)));
    r[kField7.at] = Low8(f.field7);
    r[kField5.at] = Low8(f.field5);
    PutLE16(r + kReserved.at, 0);
    // Scale 1 keeps whole numbers only, so 2.5 is stored as 3.
    PutLE32(r + kField10.at, static_cast<std::uint32_t>(RoundScaled(f.field10, 1)));
    PutLE16(r + kField3.at, Low16(f.field3));
    PutLE16(r + kFlags.at, PluFlags(f));
    PutLE16(r + kField9.at, Low16(f.field9));
    PutLE16(r + kField8.at, Low16(f.field8));
    PutLE16(r + kField6.at, Low16(f.field6));
}

void FillPluCommandRecord(std::int32_t pluNumber, PluCommandRecord& record) {
    using namespace command_field;
    PutLE32(record.bytes.data() + kPluNumber.at, static_cast<std::uint32_t>(pluNumber));
    std::fill_n(record.bytes.begin() + kFiller.at, kFiller.size, kFillerValue);
}

}  // namespace pluconv
