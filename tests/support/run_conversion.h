#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "convert/plu_converter.h"

namespace pluconv::test {

struct Conversion {
    int result;
    std::optional<std::string> output;  // none when no output file exists
};

// Runs one conversion from a file holding `input` to a fresh output path in
// a directory of its own.
Conversion Run(const std::string& input, const std::function<int(CPluConverter&)>& convert);

// The usual conversions; each expects result 0 and returns the output.
std::string ToScaleText(int scaleType, const std::string& source);
std::string ScaleTextToSource(const std::string& scaleText);
std::string ToBinary(const std::string& source);

// The 68 record bytes of one PLU line; the line must be accepted.
std::string RecordOf(const std::string& line);

// The lines of a text whose every line ends in CR LF; a line that does not
// fails the test.
std::vector<std::string> CrLfLines(const std::string& text);

}  // namespace pluconv::test
