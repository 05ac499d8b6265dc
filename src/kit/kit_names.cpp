#include "article/record_fields.h"
#include "base/diagnostics.h"
#include "binary/binary_diff.h"
#include "pluconv_kit.h"

// The kit's version and the names of its numbers.
namespace {

using pluconv::DiagnosticKind;

// The header's kinds are the library's own, number for number; a kind
// added to the library fails this until the header has it too.
static_assert(static_cast<int>(DiagnosticKind::kTooFewCommas) == PLUCONV_KIND_TOO_FEW_COMMAS);
static_assert(static_cast<int>(DiagnosticKind::kUtf8Recognised) + 1 == PLUCONV_KIND_COUNT);
static_assert(static_cast<int>(pluconv::PluField::kPluno) == PLUCONV_FIELD_PLUNO);
static_assert(static_cast<int>(pluconv::PluField::kText) + 1 == PLUCONV_FIELD_COUNT);
static_assert(static_cast<int>(pluconv::DifferenceKind::kOrderChanged) ==
              PLUCONV_DIFF_ORDER_CHANGED);

constexpr const char* kResultTexts[] = {
    "completed", "a file failed", "wrong scale type",
    "reported: strict and warned, nothing converted, a check that found something, or a faulty "
    "binary file",
    "the files differ"};

}  // namespace

extern "C" {

PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_version(void) {
    return PLUCONV_KIT_VERSION_NUMBER;
}

PLUCONV_KIT_API const char* PLUCONV_KIT_CALL pluconv_result_text(int result) {
    if (result < 0 || result >= static_cast<int>(std::size(kResultTexts))) return "unknown result";
    return kResultTexts[result];
}

PLUCONV_KIT_API const char* PLUCONV_KIT_CALL pluconv_kind_name(int kind) {
    const auto kinds = pluconv::DiagnosticKinds();
    if (kind < 0 || static_cast<std::size_t>(kind) >= kinds.size()) return nullptr;
    return kinds[static_cast<std::size_t>(kind)].name;
}

PLUCONV_KIT_API const char* PLUCONV_KIT_CALL pluconv_field_name(int field) {
    if (field < 0 || field >= PLUCONV_FIELD_COUNT) return nullptr;
    // The names are literals: the view's data ends in their NUL.
    return pluconv::kRecordFields[static_cast<std::size_t>(field)].name.data();
}

}  // extern "C"
