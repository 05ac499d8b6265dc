#include "article/field_storage.h"

#include "article/plu_fields.h"
#include "article/scaled_decimal.h"
#include "base/fixed_width.h"

namespace pluconv {

bool ArticleFits(const PluFields& f, const std::array<std::int64_t, kNumericFieldCount>& largest) {
    // Unsigned, so that one comparison also turns away negative values.
    const auto fits = [&largest](std::size_t field, std::int64_t value) {
        return static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(largest[field]);
    };
    const bool itemCodeFits = f.itemCode < 0x7FFFFFFFFFFFFFFF && fits(1, f.itemCode);
    return fits(0, f.pluno) && itemCodeFits && fits(2, f.field3) &&
           fits(3, RoundScaled(f.price, 100)) && fits(4, f.field5) && fits(5, f.field6) &&
           fits(6, f.field7) && fits(7, f.field8) && fits(8, f.field9) &&
           fits(9, RoundScaled(f.field10, 1)) && fits(10, f.field11) && fits(11, f.field12) &&
           fits(12, f.field13);
}

}  // namespace pluconv
