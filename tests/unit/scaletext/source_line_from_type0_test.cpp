#include "scaletext/source_line_from_type0.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scaletext/scale_text_layout.h"
#include "support/canonical_lines.h"

namespace pluconv {
namespace {

using test::kApples207;

// A column as atoi reads it, saturated to 32 bits: the reference for
// every number column.
std::int32_t AsAtoi(const std::string& column) {
    const long long value = std::strtoll(column.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The C runtime's printing of the source line a 207 line stands for, the
// columns read as atoi reads them; the item code and text as in the line.
std::string PrintfSourceLine(const std::string& line) {
    using namespace type0;
    const auto column = [&line](LineField f) { return line.substr(f.at, f.width); };
    const auto number = [&](LineField f) { return AsAtoi(column(f)); };
    const auto flags = static_cast<unsigned>(std::strtoul(column(kFlags).c_str(), nullptr, 16));
    constexpr const char* kWhiteSpace = " \t\n\v\f\r";
    const std::string text = column(kText);
    const std::size_t first = std::min(text.find_first_not_of(kWhiteSpace), text.size());
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    const float price = static_cast<float>(number(kPrice) / 100.0);
    const auto field10 = static_cast<float>(number(kField10));
    char out[256];
    const int size = std::snprintf(
        out, sizeof out, "%6d,%13s,%2d,%7.2f,%2d,%3d,%d,%3d,%3d,%8.3f,%d,%d,%d,%s", number(kPluno),
        column(kItemCode).c_str(), number(kField3), static_cast<double>(price), number(kField5),
        number(kField6), number(kField7), number(kField8), number(kField9),
        static_cast<double>(field10), (flags & kFlagField11) != 0, (flags & kFlagField12) != 0,
        (flags & kFlagField13) != 0, text.substr(first, last + 1 - first).c_str());
    return {out, static_cast<std::size_t>(size)};
}

// `value` zero-padded to `width`, as the writer fills a column.
std::string Padded(std::uint64_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    return std::string(width - std::min(width, digits.size()), '0') + digits;
}

// What a column of `width` may hold: every value near a power of ten and
// each limit a fast path stops at, zero-padded, and the forms atoi reads
// otherwise: spaces before, a sign, a letter after the digits, all spaces.
std::vector<std::string> ColumnsOf(std::size_t width) {
    std::vector<std::uint64_t> values = {4194303,    4194304,    4194305,    16777215,
                                         16777216,   16777217,   99999999,   100000000,
                                         2147483647, 2147483648, 99999999999};
    for (std::uint64_t power = 1; power <= 100000000000; power *= 10) {
        for (std::uint64_t near = power > 3 ? power - 3 : 0; near <= power + 3; ++near)
            values.push_back(near);
    }
    std::vector<std::string> columns;
    for (const std::uint64_t value : values) {
        const std::string digits = Padded(value, width);
        if (digits.size() != width) continue;
        columns.push_back(digits);
        const std::string bare = std::to_string(value);
        if (bare.size() < width) {
            columns.push_back(std::string(width - bare.size(), ' ') + bare);
            columns.push_back("-" + Padded(value, width - 1));
        }
        if (width > 1) columns.push_back(digits.substr(0, width - 1) + "x");
    }
    columns.push_back(std::string(width, ' '));
    return columns;
}

struct NumberColumn {
    const char* name;
    LineField where;
};

constexpr NumberColumn kNumberColumns[] = {
    {"pluno", kPluno},          {"field3", type0::kField3}, {"price", type0::kPrice},
    {"field5", type0::kField5}, {"field6", type0::kField6}, {"field7", type0::kField7},
    {"field8", type0::kField8}, {"field9", type0::kField9}, {"field10", type0::kField10},
};

TEST(SourceLineFromType0, PrintsEveryNumberColumnAsPrintfPrintsWhatAtoiReads) {
    std::string buffer;
    for (const NumberColumn& c : kNumberColumns) {
        for (const std::string& chars : ColumnsOf(c.where.width)) {
            std::string line = kApples207;
            line.replace(c.where.at, c.where.width, chars);
            EXPECT_EQ(SourceLineFromType0(line, buffer), PrintfSourceLine(line))
                << c.name << " \"" << chars << '"';
        }
    }
}

TEST(SourceLineFromType0, PrintsEveryValueBelowTwoToTheEighteenOfEachColumn) {
    // Every width a column's value and the price's whole part can print in.
    std::string buffer;
    for (const NumberColumn& c : kNumberColumns) {
        std::uint64_t count = 1;
        for (std::size_t digit = 0; digit < c.where.width && count < (1 << 18); ++digit)
            count *= 10;
        for (std::uint64_t value = 0; value < std::min<std::uint64_t>(count, 1 << 18); ++value) {
            std::string line = kApples207;
            line.replace(c.where.at, c.where.width, Padded(value, c.where.width));
            ASSERT_EQ(SourceLineFromType0(line, buffer), PrintfSourceLine(line))
                << c.name << " " << value;
        }
    }
}

TEST(SourceLineFromType0, CopiesTheTextTrimmedOfEachLength) {
    std::string buffer;
    const std::string full = "Fresh green apples, a box.  ";
    ASSERT_EQ(full.size(), type0::kText.width);
    for (std::size_t length = 0; length <= full.size(); ++length) {
        for (const std::size_t lead : {0, 1, 5}) {
            std::string text = std::string(lead, ' ') + full.substr(0, length);
            text.resize(type0::kText.width, ' ');
            std::string line = kApples207;
            line.replace(type0::kText.at, type0::kText.width, text);
            EXPECT_EQ(SourceLineFromType0(line, buffer), PrintfSourceLine(line))
                << length << " characters after " << lead << " spaces";
        }
    }
}

}  // namespace
}  // namespace pluconv
