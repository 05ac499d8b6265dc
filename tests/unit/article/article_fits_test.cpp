// The check of the common line against each layout, made for the layout at
// compile time, against the general one: both must agree at every limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <variant>

#include "article/field_storage.h"
#include "binary/binary_storage.h"
#include "scaletext/scale_text_layout.h"
#include "source/plain_article_fits.h"

namespace pluconv {
namespace {

// Each integer field set in turn to values around its limit in the layout,
// the others 0, as far as the single pass reads (nine digits, eighteen for
// the item code); then decimals below the single pass's limit.
template <const StorageLayout& kLayout>
void ExpectAgreementAtTheLimits() {
    const auto largest = LargestStored(kLayout);
    for (std::size_t field = 0; field < kNumericFieldCount; ++field) {
        if (field == kPriceField || field == kField10Field) continue;
        for (const std::int64_t delta : {-1, 0, 1}) {
            const std::int64_t read =
                field == kItemCodeField ? 999'999'999'999'999'999 : 999'999'999;
            const std::int64_t value = std::min(largest[field], read) + delta;
            if (value < 0) continue;
            PluFields f;
            std::visit(
                [value](auto* slot) {
                    *slot = static_cast<std::remove_cvref_t<decltype(*slot)>>(value);
                },
                f.ScanSlots()[field]);
            EXPECT_EQ(PlainArticleFits<kLayout>(f), ArticleFits(f, largest))
                << kNumericFieldNames[field] << " = " << value;
        }
    }
    for (const float decimal : {0.0F, 9.99F, 99999.99F, 999999.9F, 9999999.0F}) {
        PluFields f;
        f.price = decimal;
        f.field10 = decimal;
        EXPECT_EQ(PlainArticleFits<kLayout>(f), ArticleFits(f, largest)) << decimal;
    }
}

TEST(PlainArticleFits, AgreesWithArticleFitsAtEveryLimit) {
    ExpectAgreementAtTheLimits<kBinaryStorage>();
    ExpectAgreementAtTheLimits<type0::kStorage>();
    ExpectAgreementAtTheLimits<type1::kStorage>();
}

}  // namespace
}  // namespace pluconv
