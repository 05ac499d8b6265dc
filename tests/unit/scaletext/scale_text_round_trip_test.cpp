#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/run_conversion.h"

namespace pluconv {
namespace {

// Source lines whose values fit the widths of the type-0 scale text: numbers
// no wider than their columns, prices that single precision holds to the
// hundredth, texts of at most 28 bytes without commas. Decimals, empty
// fields, flag fields beyond their low bit and non-ASCII bytes all occur.
class ArticleSource {
public:
    explicit ArticleSource(std::uint32_t seed) : random_(seed) {}

    std::string Line() {
        std::string line = Integer(999999) + "," + Integer(9999999999999) + "," + Integer(9999) +
                           "," + Decimal(9999, 3) + ",";
        line += Integer(99) + "," + Integer(999) + "," + Integer(9) + "," + Integer(999) + "," +
                Integer(999) + "," + Decimal(999999, 1) + ",";
        line += Integer(3) + "," + Integer(3) + "," + Integer(3) + "," + Text();
        return line;
    }

private:
    std::int64_t Up(std::int64_t max) {
        return std::uniform_int_distribution<std::int64_t>(0, max)(random_);
    }

    // Now and then empty, which reads as 0.
    std::string Integer(std::int64_t max) { return Up(9) == 0 ? "" : std::to_string(Up(max)); }

    // A whole part up to `maxWhole`, then up to `maxDecimals` decimals.
    std::string Decimal(std::int64_t maxWhole, int maxDecimals) {
        if (Up(9) == 0) return "";
        std::string number = std::to_string(Up(maxWhole));
        const std::int64_t decimals = Up(maxDecimals);
        if (decimals > 0) number += '.';
        for (std::int64_t i = 0; i < decimals; ++i) number += static_cast<char>('0' + Up(9));
        return number;
    }

    std::string Text() {
        static constexpr char kChars[] = "AZaz09 .-/\t\xC0\xE0\xFF\xA8\x98";
        std::string text(static_cast<std::size_t>(Up(28)), ' ');
        for (char& c : text) c = kChars[Up(sizeof kChars - 2)];
        return text;
    }

    std::mt19937 random_;
};

TEST(ScaleTextRoundTrip, SourceThroughType0ScaleTextGivesTheSameBinaryFile) {
    ArticleSource articles(20261222);
    std::vector<std::string> lines;
    std::string source;
    for (int i = 0; i < 400; ++i) {
        lines.push_back(articles.Line());
        source += lines.back() + (i % 2 == 0 ? "\r\n" : "\n");
    }

    const std::string back = test::ScaleTextToSource(test::ToScaleText(0, source));
    const std::vector<std::string> backLines = test::CrLfLines(back);
    ASSERT_EQ(backLines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(test::RecordOf(backLines[i]), test::RecordOf(lines[i]))
            << "source:    " << lines[i] << "\nread back: " << backLines[i];
    }
    EXPECT_EQ(test::ToBinary(back), test::ToBinary(source));
}

// Lines other than articles that type 0 carries whole: commands without
// white space before their argument, pass-through lines without trailing
// spaces, and the keyword.
std::string OtherLine(std::mt19937& random) {
    static const std::vector<std::string> kLines = {
        "D:A",        "d:a",          "D:0",
        "D:7",        "D:1234567",    "D:-5",
        "D:-1234567", "D:2147483647", "D:abc",
        "D",          "d:12",         "REPEAT_TRS",
        "0002600000", "0002600000 x", "0002600000,1,2,3,4,5,6,7,8,9,10,11,12,13,14"};
    return kLines[std::uniform_int_distribution<std::size_t>(0, kLines.size() - 1)(random)];
}

TEST(ScaleTextRoundTrip, CommandsAndCopiedLinesReadBackToTheSameBinaryFile) {
    for (const std::uint32_t seed : {1u, 2u, 3u, 20261226u}) {
        ArticleSource articles(seed);
        std::mt19937 random(seed);
        std::string source;
        for (int i = 0; i < 300; ++i)
            source += (random() % 3 == 0 ? OtherLine(random) : articles.Line()) + "\r\n";

        const std::string back = test::ScaleTextToSource(test::ToScaleText(0, source));
        EXPECT_EQ(test::ToBinary(back), test::ToBinary(source)) << "seed " << seed;
    }
}

}  // namespace
}  // namespace pluconv
