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

}  // namespace
}  // namespace pluconv
