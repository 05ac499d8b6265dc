/*
 * Checks an article's thirteen numbers against a layout's limits in one pass, the two floats after
 * scaling, so that a price of 89.90 is compared as 8990. The first number that does not fit ends
 * the check.
 */
#include "article/field_storage.h"

#include "article/plu_fields.h"
#include "article/scaled_decimal.h"
#include "base/fixed_width.h"

namespace pluconv {

bool ArticleFits(const PluFields& f, const std::array<std::int64_t, kNumericFieldCount>& largest) {
    // Unsigned, so that one comparison also turns away negative values.
    const auto fits = [&largest](PluField field, std::int64_t value) {
        return static_cast<std::uint64_t>(value) <=
               static_cast<std::uint64_t>(largest[FieldIndex(field)]);
    };
    using F = PluField;
    // The 64-bit maximum is refused whatever the limit says, since a scan that overflowed may have
    // saturated to it.
    const bool itemCodeFits = f.itemCode < 0x7FFFFFFFFFFFFFFF && fits(F::kItemCode, f.itemCode);
    return fits(F::kPluno, f.pluno) && itemCodeFits && fits(F::kField3, f.field3) &&
           fits(F::kPrice, RoundScaled(f.price, 100)) && fits(F::kField5, f.field5) &&
           fits(F::kField6, f.field6) && fits(F::kField7, f.field7) && fits(F::kField8, f.field8) &&
           fits(F::kField9, f.field9) && fits(F::kField10, RoundScaled(f.field10, 1)) &&
           fits(F::kField11, f.field11) && fits(F::kField12, f.field12) &&
           fits(F::kField13, f.field13);
}

}  // namespace pluconv
