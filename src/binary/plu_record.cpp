#include "binary/plu_record.h"

#include <algorithm>

#include "binary/fixed_width.h"
#include "binary/little_endian.h"

namespace pluconv {
namespace {

std::uint16_t Low16(std::int32_t v) {
    return static_cast<std::uint16_t>(v);
}

char Low8(std::int32_t v) {
    return static_cast<char>(v & 0xFF);
}

}  // namespace

void FillPluRecord(const PluFields& f, PluRecord& record) {
    char* r = record.bytes.data();
    PutLE32(r + 0, static_cast<std::uint32_t>(f.pluno));
    PutNumber({r + 4, 13}, f.itemCode);
    PutText({r + 17, 28}, f.text);
    r[45] = ' ';
    PutLE32(r + 46, static_cast<std::uint32_t>(RoundScaled(f.price, 100)));
    r[50] = Low8(f.field7);
    r[51] = Low8(f.field5);
    PutLE16(r + 52, 0);
    PutLE32(r + 54, static_cast<std::uint32_t>(RoundScaled(f.field10, 1)));
    PutLE16(r + 58, Low16(f.field3));
    PutLE16(r + 60, PluFlags(f));
    PutLE16(r + 62, Low16(f.field9));
    PutLE16(r + 64, Low16(f.field8));
    PutLE16(r + 66, Low16(f.field6));
}

void FillPluCommandRecord(std::int32_t pluNumber, PluCommandRecord& record) {
    PutLE32(record.bytes.data(), static_cast<std::uint32_t>(pluNumber));
    std::fill(record.bytes.begin() + 4, record.bytes.end(), ' ');
}

}  // namespace pluconv
