// Any bytes, as UTF-8 and as Windows-1251. As UTF-8, Utf8ToCp1251 gives one
// byte per character or substitution, tells each substitution once and in
// order, and what it writes comes back through Cp1251ToUtf8 unchanged. As
// Windows-1251 source text spelled in UTF-8, every conversion with
// SourceEncoding::kUtf8 writes what the bytes themselves give, and the
// read-back writes the same texts in UTF-8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_pages.h"
#include "support/conversions.h"
#include "support/fuzz_check.h"
#include "support/output_checks.h"

namespace {

using namespace pluconv;
using fuzz::Require;

// The one Windows-1251 byte without a character, which reads back as '?'.
constexpr char kUnassigned = '\x98';

void CheckUtf8ToCp1251(std::string_view utf8) {
    std::string out = "kept";
    std::vector<EncodingProblem> problems;
    const std::size_t substituted = Utf8ToCp1251(utf8, out, &problems);
    Require(out.starts_with("kept"), "the conversion appends");
    out.erase(0, 4);
    Require(substituted == problems.size(), "each substitution is told");
    std::size_t end = 0;
    for (const EncodingProblem& p : problems) {
        Require(p.offset >= end && p.length > 0 && p.offset + p.length <= utf8.size(),
                "substitutions are told in order, each inside the input");
        end = p.offset + p.length;
    }
    std::string silent;
    Require(Utf8ToCp1251(utf8, silent) == substituted && silent == out,
            "the conversion is the same untold");
    std::string back;
    Require(Utf8ToCp1251(Cp1251ToUtf8(out), back) ==
                    static_cast<std::size_t>(std::count(out.begin(), out.end(), kUnassigned)) &&
                back.size() == out.size(),
            "Windows-1251 text spelled in UTF-8 reads back byte for byte");
    for (std::size_t i = 0; i < out.size(); ++i)
        Require(back[i] == (out[i] == kUnassigned ? '?' : out[i]),
                "Windows-1251 text spelled in UTF-8 reads back byte for byte");
}

void CheckUtf8Conversions(std::string_view cp1251) {
    using fuzz::Conversion;
    std::string plain(cp1251);
    std::replace(plain.begin(), plain.end(), kUnassigned, '?');
    const std::string utf8 = Cp1251ToUtf8(cp1251);
    const std::size_t stopAt = cp1251.size() % 5;
    for (const Conversion c : {Conversion::kToBinary, Conversion::kToScaleText1}) {
        const fuzz::Converted fromUtf8 = ConvertEveryWay(c, utf8, SourceEncoding::kUtf8, stopAt);
        const fuzz::Converted fromBytes = Convert(c, plain, SourceEncoding::kBytes, false);
        Require(fromUtf8.output == fromBytes.output,
                "a UTF-8 source converts as its Windows-1251 bytes do");
        if (c == Conversion::kToBinary)
            fuzz::CheckBinaryFile(*fromUtf8.output, fromUtf8.summary);
        else
            fuzz::CheckType1ScaleText(*fromUtf8.output, fromUtf8.summary);
    }
    const fuzz::Converted readBack =
        ConvertEveryWay(Conversion::kFromScaleText, cp1251, SourceEncoding::kUtf8, stopAt);
    const fuzz::Converted readBackBytes =
        Convert(Conversion::kFromScaleText, cp1251, SourceEncoding::kBytes, false);
    Require(readBack.output == Cp1251ToUtf8(*readBackBytes.output),
            "the read-back writes its texts in UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckUtf8ToCp1251(bytes);
    CheckUtf8Conversions(bytes);
    return 0;
}
