#include "binary/binary_plu_writer.h"
#include "frame/line_conversion.h"
#include "frame/plu_converter.h"
#include "frame/result_code.h"
#include "source/d_command.h"
#include "source/line_kind.h"
#include "source/scan_plu_line.h"

namespace pluconv {

int CPluConverter::ConvertToBinary(int scaleType) {
    if (scaleType != 0) return kUnsupportedScaleType;
    const auto writeBlocks = [this](LineReader& reader, OutputFile& output) {
        BinaryPluWriter writer(output);
        PluRecord record;
        for (SourceLine line; reader.Next(line);) {
            const BinaryLineKind kind = ClassifyForBinary(line.text);
            if (kind == BinaryLineKind::kEndOfInput) break;
            if (kind == BinaryLineKind::kDCommand) {
                writer.AddCommand(ParseDCommand(line.text));
            } else if (BuildBinaryRecord(line.text, record) == 0) {
                writer.AddRecord(record);
            }
        }
        writer.WritePending();
    };
    return RunLineConversion(inputPath_, outputPath_, writeBlocks);
}

int CPluConverter::BuildBinaryRecord(std::string_view line, PluRecord& record) const {
    PluFields fields;
    if (!ScanPluLine(line, fields)) return -1;
    FillPluRecord(fields, record);
    return 0;
}

void CPluConverter::RewriteBlockHeader(OutputFile& file, std::int64_t offset, int count,
                                       BlockHeader& header) const {
    header.count = static_cast<std::uint16_t>(count);
    char bytes[kBlockHeaderSize];
    EncodeBlockHeader(header, bytes);
    const std::int64_t resume = file.Tell();
    file.Seek(offset);
    file.Write(bytes, kBlockHeaderSize);
    file.Seek(resume);
}

}  // namespace pluconv
