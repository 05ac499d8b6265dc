/*
 * Runs conversions through real files and hands back the result code and the output bytes. Run
 * does the work: it writes the input, points a new converter at both paths, calls the given
 * conversion and reads the output. The named conversions go through Expect0, which adds the check
 * of the result. RecordOf needs no files.
 */
#include "support/run_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "binary/plu_record.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pluconv::test {
namespace {

// A wrong result fails the test without stopping it; a missing output file comes back as an empty
// string.
std::string Expect0(const std::function<int(CPluConverter&)>& convert, const std::string& input) {
    const Conversion done = Run(input, convert);
    EXPECT_EQ(done.result, 0);
    return done.output.value_or("");
}

}  // namespace

Conversion Run(const std::string& input, const std::function<int(CPluConverter&)>& convert) {
    TempDir dir;
    const std::string inputPath = dir / "input.txt";
    const std::string outputPath = dir / "output.txt";
    WriteFileBytes(inputPath, input);
    CPluConverter converter;
    converter.SetInputPath(inputPath.c_str());
    converter.SetOutputPath(outputPath.c_str());
    Conversion done{convert(converter), std::nullopt};
    // Read before the return, because `dir` deletes the file when it goes out of scope.
    if (std::filesystem::exists(outputPath)) done.output = ReadFileBytes(outputPath);
    return done;
}

std::string ToScaleText(int scaleType, const std::string& source) {
    return Expect0([scaleType](CPluConverter& c) { return c.ConvertToScaleText(scaleType); },
                   source);
}

std::string ScaleTextToSource(const std::string& scaleText) {
    return Expect0([](CPluConverter& c) { return c.ConvertScaleTextToSource(); }, scaleText);
}

std::string ToBinary(const std::string& source) {
    return Expect0([](CPluConverter& c) { return c.ConvertToBinary(0); }, source);
}

std::string RecordOf(const std::string& line) {
    PluRecord record;
    EXPECT_EQ(CPluConverter().BuildBinaryRecord(line, record), 0) << line;
    return std::string(record.bytes.begin(), record.bytes.end());
}

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t lf = text.find('\n', at);
        // The test of lf == at comes before text[lf - 1], which would otherwise read before the
        // text when it starts with LF.
        if (lf == std::string::npos || lf == at || text[lf - 1] != '\r') {
            ADD_FAILURE() << "a line does not end in CR LF at offset " << at;
            break;
        }
        // For "ab\r\ncd\r\n" the first LF is at 3: the line is substr(0, 2), "ab", and the next
        // starts at 4.
        lines.push_back(text.substr(at, lf - 1 - at));
        at = lf + 1;
    }
    return lines;
}

}  // namespace pluconv::test
