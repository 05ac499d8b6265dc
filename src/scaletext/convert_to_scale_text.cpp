/*
 * Converts to scale text of type 0 or 1, and turns down other types before the paths reach
 * RunLineConversion.
 */
#include <string_view>

#include "frame/line_conversion.h"
#include "frame/module_state.h"
#include "frame/plu_converter.h"
#include "frame/result_code.h"
#include "scaletext/type0_scale_text.h"
#include "scaletext/type1_scale_text.h"

namespace pluconv {
namespace {

// "ошибка в выборе типа весов!" in Windows-1251, the text the host shows.
constexpr std::string_view kWrongScaleType =
    "\xEE\xF8\xE8\xE1\xEA\xE0 \xE2 \xE2\xFB\xE1\xEE\xF0\xE5 \xF2\xE8\xEF\xE0 \xE2\xE5\xF1\xEE\xE2!";

}  // namespace

int CPluConverter::ConvertToScaleText(int scaleType) {
    // Has to come first: the choice below takes whatever is not 0 as type 1, so a 2 would be
    // written as type 1.
    if (scaleType != 0 && scaleType != 1) {
        ShowMessage(kWrongScaleType);
        return kUnsupportedScaleType;
    }
    return RunLineConversion(inputPath_, outputPath_, options_,
                             scaleType == 0 ? WriteType0ScaleText : WriteType1ScaleText);
}

}  // namespace pluconv
