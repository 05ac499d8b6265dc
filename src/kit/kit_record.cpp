/*
 * Flattens a PLU record or a command into the host's pluconv_record, turning Windows-1251 texts
 * into UTF-8. Both fills zero the whole struct first, so nothing from an earlier record shows
 * through in fields they do not set.
 */
#include "kit/kit_record.h"

#include <cstring>
#include <string>

#include "base/code_pages.h"

namespace pluconv::kit {
namespace {

// Each Windows-1251 byte takes at most three bytes of UTF-8.
template <std::size_t N>
void CopyUtf8(char (&field)[N], std::string_view bytes) {
    const std::string utf8 = Cp1251ToUtf8(bytes);
    static_assert(N > 0);
    // A text of exactly N bytes is already too long: in a field of 8, 8 bytes keep 7 and the NUL
    // takes the last.
    const std::size_t size = utf8.size() < N ? utf8.size() : N - 1;
    std::memcpy(field, utf8.data(), size);
    field[size] = '\0';
}

}  // namespace

void FillRecord(const PluRecordValues& v, pluconv_record& r) {
    std::memset(&r, 0, sizeof r);
    r.kind = PLUCONV_RECORD_PLU;
    r.operation = 0;
    r.offset = static_cast<size_t>(v.offset);
    r.pluno = v.pluno;
    CopyUtf8(r.item_code, v.ItemCode());
    CopyUtf8(r.text, v.Text());
    r.price = v.price;
    r.field3 = v.field3;
    r.field5 = v.field5;
    r.field6 = v.field6;
    r.field7 = v.field7;
    r.field8 = v.field8;
    r.field9 = v.field9;
    r.field10 = v.field10;
    r.flags = v.flags;
}

// A command has no texts or prices, so those stay empty or zero.
void FillCommand(const CommandValues& c, pluconv_record& r) {
    std::memset(&r, 0, sizeof r);
    r.kind = PLUCONV_RECORD_COMMAND;
    r.operation = static_cast<int>(c.operation);
    r.offset = static_cast<size_t>(c.offset);
    r.pluno = c.pluNumber;
}

}  // namespace pluconv::kit
