/*
 * Gathers the conversions behind one object that holds the two paths and the options. The
 * conversion methods check the scale type where they take one and pass the stored paths on, so the
 * paths have to be set before the call. The record and header helpers use neither paths nor
 * options.
 */
#include "convert/plu_converter.h"

#include <string_view>

#include "binary/binary_conversion.h"
#include "binary/block_header.h"
#include "binary/plu_record.h"
#include "binary/source_from_spreadsheet.h"
#include "convert/module_state.h"
#include "io/output_file.h"
#include "io/result_code.h"
#include "scaletext/scale_text_conversion.h"
#include "source/scan_plu_line.h"

namespace pluconv {

namespace {

// "ошибка в выборе типа весов!" in Windows-1251, the text the host shows.
constexpr std::string_view kWrongScaleType =
    "\xEE\xF8\xE8\xE1\xEA\xE0 \xE2 \xE2\xFB\xE1\xEE\xF0\xE5 \xF2\xE8\xEF\xE0 \xE2\xE5\xF1\xEE\xE2!";

}  // namespace

int CPluConverter::ConvertToBinary(int scaleType) {
    // Refused without a message, unlike in ConvertToScaleText; the caller learns of it from the
    // result alone.
    if (scaleType != 0) return kUnsupportedScaleType;
    return ConvertSourceToBinary(inputPath_, outputPath_, options_);
}

int CPluConverter::ConvertToScaleText(int scaleType) {
    if (scaleType != 0 && scaleType != 1) {
        ShowMessage(kWrongScaleType);
        return kUnsupportedScaleType;
    }
    return ConvertSourceToScaleText(scaleType, inputPath_, outputPath_, options_);
}

int CPluConverter::ConvertScaleTextToSource() {
    return ConvertType0ToSource(inputPath_, outputPath_, options_);
}

int CPluConverter::ConvertSpreadsheetToSource() {
    // The qualifier is needed: inside the class the bare name finds this method, which takes no
    // arguments.
    return pluconv::ConvertSpreadsheetToSource(inputPath_, outputPath_, options_);
}

int CPluConverter::BuildBinaryRecord(std::string_view line, PluRecord& record) const {
    PluFields fields;
    if (!ScanPluLine(line, fields)) return -1;
    FillPluRecord(fields, record);
    return 0;
}

void CPluConverter::RewriteBlockHeader(OutputFile& file, std::int64_t offset, int count,
                                       BlockHeader& header) const {
    // The count is stored in 16 bits, and the caller's header keeps the new value too.
    header.count = static_cast<std::uint16_t>(count);
    char bytes[kBlockHeaderSize];
    EncodeBlockHeader(header, bytes);
    // Taken before the first Seek, which moves the position. With 500 bytes written and an offset
    // of 100, the header goes to 100 and writing resumes at 500.
    const std::int64_t resume = file.Tell();
    file.Seek(offset);
    file.Write(bytes, kBlockHeaderSize);
    file.Seek(resume);
}

}  // namespace pluconv
