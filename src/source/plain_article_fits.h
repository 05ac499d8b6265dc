#pragma once

#include <cstddef>
#include <cstdint>

#include "article/field_storage.h"
#include "article/plu_fields.h"
#include "article/scaled_decimal.h"
#include "base/fixed_width.h"
#include "source/fast_plu_scan.h"

namespace pluconv {

// ArticleFits for an article of the single-pass scan, which has no value
// below 0 and decimals below kFastDecimalLimit, and a layout known where it
// is called: the limits are constants, the fields of 8, 16 or one bit are
// each put together and compared once, and there is no branch between them.
template <const StorageLayout& kLayout>
bool PlainArticleFits(const PluFields& f) {
    static constexpr auto kLargest = LargestStored(kLayout);
    std::uint64_t bits8 = 0;
    std::uint64_t bits16 = 0;
    std::uint64_t lowBit = 0;
    bool over = false;
    const auto add = [&]<PluField kField>(std::int64_t signedValue) {
        const auto value = static_cast<std::uint64_t>(signedValue);
        constexpr Storage kKind = kLayout.fields[FieldIndex(kField)].kind;
        if constexpr (kKind == Storage::kBits8) {
            bits8 |= value;
        } else if constexpr (kKind == Storage::kBits16) {
            bits16 |= value;
        } else if constexpr (kKind == Storage::kLowBit) {
            lowBit |= value;
        } else {
            over |= value > static_cast<std::uint64_t>(kLargest[FieldIndex(kField)]);
        }
    };
    add.template operator()<PluField::kPluno>(f.pluno);
    add.template operator()<PluField::kItemCode>(f.itemCode);
    add.template operator()<PluField::kField3>(f.field3);
    add.template operator()<PluField::kField5>(f.field5);
    add.template operator()<PluField::kField6>(f.field6);
    add.template operator()<PluField::kField7>(f.field7);
    add.template operator()<PluField::kField8>(f.field8);
    add.template operator()<PluField::kField9>(f.field9);
    add.template operator()<PluField::kField11>(f.field11);
    add.template operator()<PluField::kField12>(f.field12);
    add.template operator()<PluField::kField13>(f.field13);
    // Scaled, the decimals may not fit a layout narrower than they can grow.
    constexpr bool kDecimalsFit = kLargest[kPriceField] >= 100 * kFastDecimalLimit &&
                                  kLargest[kField10Field] >= kFastDecimalLimit;
    if constexpr (!kDecimalsFit) {
        add.template operator()<PluField::kPrice>(RoundScaled(f.price, 100));
        add.template operator()<PluField::kField10>(RoundScaled(f.field10, 1));
    }
    return !over && bits8 <= 0xFF && bits16 <= 0xFFFF && lowBit <= 1;
}

}  // namespace pluconv
