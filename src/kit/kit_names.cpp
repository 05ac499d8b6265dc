#include "base/diagnostics.h"
#include "binary/binary_diff.h"
#include "pluconv_kit.h"

// The kit's version and the names of its numbers.
namespace {

using pluconv::DiagnosticKind;

// The header's kinds are the library's own, number for number.
static_assert(static_cast<int>(DiagnosticKind::kTooFewCommas) == PLUCONV_KIND_TOO_FEW_COMMAS);
static_assert(static_cast<int>(DiagnosticKind::kLineTooLong) == PLUCONV_KIND_LINE_TOO_LONG);
static_assert(PLUCONV_KIND_LINE_TOO_LONG + 1 == PLUCONV_KIND_COUNT);
static_assert(static_cast<int>(pluconv::PluField::kText) + 1 == PLUCONV_FIELD_COUNT);
static_assert(static_cast<int>(pluconv::DifferenceKind::kOrderChanged) ==
              PLUCONV_DIFF_ORDER_CHANGED);

constexpr const char* kResultTexts[] = {
    "completed", "a file failed", "wrong scale type",
    "reported: strict and warned, a check that found something, or a faulty binary file",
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
    if (kind < 0 || kind >= PLUCONV_KIND_COUNT) return nullptr;
    return pluconv::KindName(static_cast<DiagnosticKind>(kind));
}

PLUCONV_KIT_API const char* PLUCONV_KIT_CALL pluconv_field_name(int field) {
    if (field < 0 || field >= PLUCONV_FIELD_COUNT) return nullptr;
    // The names are literals: the view's data ends in their NUL.
    return pluconv::PluFieldName(static_cast<pluconv::PluField>(field)).data();
}

}  // extern "C"
