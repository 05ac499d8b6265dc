#include "content_kind.h"

#include <algorithm>

#include "base/digits.h"
#include "binary/plu_record_layout.h"
#include "scaletext/scale_text_layout.h"

namespace pluconv::web {

ContentKind KindOfContent(std::string_view start) {
    if (start.starts_with(kBinaryMagic)) return ContentKind::kBinary;
    // Every record line of either type starts with a prefix of digits,
    // "0002" and the record type; a PLU line never does, having commas.
    constexpr std::size_t kPrefix = 16;
    std::string_view line = start.substr(0, start.find('\n'));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line == "REPEAT_TRS") return ContentKind::kScaleText0;  // copied by type 0 alone
    const bool recordLine = line.size() >= kPrefix && line.starts_with("0002") &&
                            std::all_of(line.begin(), line.begin() + kPrefix, IsDecimalDigit);
    if (!recordLine) return ContentKind::kSourceText;
    const bool type1 =
        line.size() == type1::kPluLine207.size() || line.size() == type1::kPluLine208.size();
    return type1 ? ContentKind::kScaleText1 : ContentKind::kScaleText0;
}

}  // namespace pluconv::web
