/*
 * Checks that a binary PLU file turned back into source lines or spreadsheet rows converts into
 * the same bytes again, and that a record no line can give is reported instead. ToBinary builds a
 * file, BinaryPluReader takes its bytes and drives a SourceFromBinary, and that appends to a
 * string of lines and a list of losses which the test then reads. Files are compared rather than
 * sources, since different sources can give the same file. The patching tests count on the layout:
 * 25 bytes of magic, 15 in front of a block and 68 for a PLU record.
 */
#include "binary/source_from_binary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/run_conversion.h"

namespace pluconv {
namespace {

using test::FromHex;
using test::ToBinary;

// A file can be valid and still lose records, so the verdict and the losses are kept apart.
struct SourceBack {
    bool valid;
    std::string lines;
    std::vector<Diagnostic> losses;
};

SourceBack SourceOf(const std::string& file) {
    SourceBack back;
    // The writer fills the members of `back`, so `back` is declared first and outlives it; the
    // reader is built on the writer in turn.
    SourceFromBinary writer(back.lines, back.losses);
    BinaryPluReader reader(writer);
    reader.Feed(file.data(), file.size());
    // Finish comes after the last bytes and before anyone looks at the lines or losses. It judges
    // the file as a whole: a record without a line does not make it false.
    back.valid = reader.Finish();
    return back;
}

// One line of text for each issue, in the order reported, so a single comparison covers count,
// order and wording, and no issues give "".
std::string Messages(const std::vector<Diagnostic>& issues) {
    std::string text;
    for (const Diagnostic& issue : issues) text += PlacedText(issue) + "\n";
    return text;
}

// A loss as the tables below state it.
struct Finding {
    // Where the record starts, not the byte that was patched: a price changed at 154 is expected
    // at 108.
    std::uint64_t offset;
    std::string field;
    std::string expected;
    std::string found;
};

// Puts the findings through BinaryFinding, so the tables state only the parts that differ. The
// tests that spell out a whole message pin down the wording around them.
std::string Messages(const std::vector<Finding>& findings) {
    std::vector<Diagnostic> issues;
    for (const Finding& f : findings)
        issues.push_back(
            BinaryFinding(DiagnosticKind::kBinaryLoss, f.offset, f.field, f.expected, f.found));
    return Messages(issues);
}

// Overwrites bytes in a copy and leaves the caller's file alone. The patch must end within the
// file: replace would otherwise make the file longer and no longer just change values.
std::string With(std::string file, std::size_t at, const std::string& bytes) {
    file.replace(at, bytes.size(), bytes);
    return file;
}

// Sources of PLU lines and D commands as the converter meets them: values
// empty, 0, small, wider than their bytes, beyond their type, with spaces
// inside or a sign that stops the scan; prices with 0 to 3 decimals or an
// exponent; texts empty, short, of 28 bytes and longer, with Windows-1251
// bytes, white space that the cut leaves at the end, or a comma that ends
// them early.
class RandomSource {
public:
    // A fixed seed repeats a failing run with the same standard library. Another library may draw
    // other sources, as the standard leaves the algorithm of uniform_int_distribution open.
    explicit RandomSource(std::uint32_t seed) : random_(seed) {}

    std::string Source() {
        std::string source;
        // From 0 to 40 lines, so an empty source is drawn too, with LF and CR LF mixed within one
        // source.
        for (std::int64_t i = Up(40); i > 0; --i) source += Line() + (Up(1) ? "\r\n" : "\n");
        return source;
    }

private:
    // Both ends are included: Up(9) == 0 is true one time in ten, and an index into N entries
    // needs Up(N - 1).
    std::int64_t Up(std::int64_t max) {
        return std::uniform_int_distribution<std::int64_t>(0, max)(random_);
    }

    template <std::size_t N>
    const char* OneOf(const char* const (&choices)[N]) {
        // The array may be a temporary of the call, but its entries point to string literals,
        // which outlive it.
        return choices[Up(N - 1)];
    }

    std::string Line() {
        if (Up(9) == 0) return OneOf({"D:A", "d:a", "D:17", "d:-3", "D", "D:99999999999"});
        // The 14 fields in their order: four here, field5 to field9, the decimal field10, three
        // flags and the text. The number of commas must stay at 13, or the line is no PLU line.
        std::string line = Integer() + "," + ItemCode() + "," + Integer() + "," + Decimal();
        for (int i = 0; i < 5; ++i) line += "," + Integer();
        line += "," + Decimal();
        // A flag is 0 or 1; 2 and 3 are drawn to go beyond it.
        for (int i = 0; i < 3; ++i) line += "," + std::to_string(Up(3));
        return line + "," + Text();
    }

    std::string Integer() {
        switch (Up(7)) {
            case 0:
                return "";
            case 1:
                return "0";
            case 2:
                return std::to_string(Up(255));
            case 3:
                return std::to_string(Up(70000));
            case 4:
                return std::to_string(Up(std::numeric_limits<std::int32_t>::max()));
            case 5:
                // Eleven digits, beyond 32 bits.
                return "99999999999";
            case 6:
                return std::to_string(Up(99)) + " " + std::to_string(Up(99));
            default:
                return "-" + std::to_string(Up(99));
        }
    }

    std::string Digits(std::int64_t count) {
        std::string digits;
        for (std::int64_t i = 0; i < count; ++i) digits += static_cast<char>('0' + Up(9));
        return digits;
    }

    // One time in six empty, else 1 to 20 digits, so codes both shorter and longer than the 13
    // digits of a record turn up.
    std::string ItemCode() { return Up(5) == 0 ? "" : Digits(1 + Up(19)); }

    std::string Decimal() {
        if (Up(9) == 0) return "";
        static constexpr std::int64_t kWholeParts[] = {0, 9, 999, 99999, 99999999};
        // The inner draw picks a limit and the outer one a number up to it, so small numbers are
        // as common as large ones. A single draw up to 99999999 would hardly ever give one below
        // 1000. The largest, in hundredths, is 9999999900 and beyond 32 bits.
        std::string number = std::to_string(Up(kWholeParts[Up(4)]));
        if (Up(9) == 0) return number + "e" + std::to_string(Up(12));
        const std::int64_t decimals = Up(3);
        if (decimals > 0) number += "." + Digits(decimals);
        return number;
    }

    std::string Text() {
        static constexpr char kChars[] = "AZaz09 .-/\t\xC0\xE0\xFF\xA8\x98\x80";
        std::string text(static_cast<std::size_t>(Up(40)), ' ');
        // sizeof counts the NUL that ends the literal and Up includes its limit, so the last index
        // is sizeof - 2; with - 1 a NUL could get into the text.
        for (char& c : text) c = kChars[Up(sizeof kChars - 2)];
        switch (Up(9)) {
            case 0:
                return std::string(28, 'x');
            case 1:
                return "  " + text;
            case 2:
                return std::string(27, 'y') + "\t\r" + text;  // a tab at byte 28
            case 3:
                return text + ",after a comma";
            default:
                return text;
        }
    }

    std::mt19937 random_;
};

// The first conversion has already cut and trimmed whatever a record cannot hold, so from there on
// nothing more may be lost: no losses, and the same bytes after a second conversion.
TEST(SourceFromBinary, RandomSourcesComeBackByteForByte) {
    RandomSource sources(20261223);
    for (int i = 0; i < 300; ++i) {
        const std::string source = sources.Source();
        const std::string file = ToBinary(source);
        const SourceBack back = SourceOf(file);
        ASSERT_TRUE(back.valid) << source;
        ASSERT_EQ(Messages(back.losses), "") << source;
        // Compared with == so that a failure prints the two sources and not the bytes of two
        // binary files.
        ASSERT_TRUE(ToBinary(back.lines) == file) << "source:\n"
                                                  << source << "\nback:\n"
                                                  << back.lines;
    }
}

// The style holds the separator and whether decimals have a comma; the byte order mark stands
// apart because the test, not the writer, puts it in front.
struct Dialect {
    SpreadsheetStyle style;
    bool byteOrderMark;
};
// The last dialect has the comma in both roles, so a price such as 1,25 contains the separator.
constexpr Dialect kDialects[] = {
    {{',', false}, false}, {{';', true}, true}, {{'\t', true}, false}, {{',', true}, false}};

// The rows of a spreadsheet in `dialect` read back into a binary file by
// the conversion from CSV, told the decimal comma as a user would be.
std::string SpreadsheetToBinary(const std::string& rows, const Dialect& dialect) {
    ConversionOptions options;
    options.format = SourceFormat::kCsv;
    // Only the decimal comma is passed on. The separator is not, so the conversion has to find it
    // in the rows.
    options.csv.decimalComma = dialect.style.decimalComma;
    const test::Conversion done = test::Run(rows, [&](CPluConverter& c) {
        c.SetOptions(options);
        return c.ConvertToBinary(0);
    });
    // An ASSERT macro returns without a value and would not compile here. After a failure the
    // caller gets "" and its comparison with the file fails as well.
    EXPECT_EQ(done.result, 0);
    return done.output.value_or("");
}

TEST(SpreadsheetFromBinary, RandomFilesComeBackByteForByteInEveryDialect) {
    RandomSource sources(20261226);
    for (int i = 0; i < 100; ++i) {
        // The byte 0x98 has no character to write a text of it in UTF-8.
        std::string source = sources.Source();
        // One byte for one byte, so the place where a text is cut does not move.
        std::replace(source.begin(), source.end(), '\x98', '~');
        const std::string file = ToBinary(source);
        for (const Dialect& dialect : kDialects) {
            SourceBack back;
            // The writer adds rows only; the mark and the header have to be in the string before
            // it starts.
            back.lines =
                (dialect.byteOrderMark ? "\xEF\xBB\xBF" : "") + SpreadsheetHeader(dialect.style);
            SourceFromBinary writer(back.lines, back.losses, dialect.style);
            BinaryPluReader reader(writer);
            reader.Feed(file.data(), file.size());
            ASSERT_TRUE(reader.Finish());
            ASSERT_EQ(Messages(back.losses), "") << source;
            ASSERT_TRUE(SpreadsheetToBinary(back.lines, dialect) == file) << back.lines;
        }
    }
}

// The text is stored as "a", the byte 0x98 and 26 spaces, 28 bytes in all. The record gets no row,
// yet the file counts as valid, and the offset 40 is its start behind 25 bytes of magic and 15 of
// block header.
TEST(SpreadsheetFromBinary, LosesATextOfTheByteWithNoCharacter) {
    std::string rows;
    std::vector<Diagnostic> losses;
    SourceFromBinary writer(rows, losses, SpreadsheetStyle{});
    BinaryPluReader reader(writer);
    const std::string file = ToBinary("7,123,45,1.25,3,12,1,5,6,2,1,1,1,a\x98\n");
    reader.Feed(file.data(), file.size());
    ASSERT_TRUE(reader.Finish());
    EXPECT_EQ(rows, "");
    EXPECT_EQ(Messages(losses),
              "offset 40: PLU record: text: expected no white space in front, no line end and "
              "no byte 0x98, found \"a\\x98" +
                  std::string(26, ' ') + "\"\n");
}

// Goes from rows to a file and back to the same rows. The text holds the separator and quotes, so
// it has to be quoted with its quotes doubled. A command row leaves the 14 article columns empty
// and fills the 15th. The item code is given with all 13 digits, since it would come back padded.
TEST(SpreadsheetFromBinary, QuotesATextOfSeparatorsAndQuotes) {
    const Dialect dialect = kDialects[1];
    const std::string rows =
        "pluno;itemCode;field3;price;field5;field6;field7;field8;field9;field10;field11;"
        "field12;field13;text;command\r\n"
        ";;;;;;;;;;;;;;D:A\r\n"
        "7;0000000000123;45;1,25;3;12;1;5;6;3;1;1;1;\"Cheese \"\"Gouda\"\"; 45%\";\r\n"
        ";;;;;;;;;;;;;;D:7\r\n";
    const std::string file = SpreadsheetToBinary(rows, dialect);
    std::string back = SpreadsheetHeader(dialect.style);
    std::vector<Diagnostic> losses;
    SourceFromBinary writer(back, losses, dialect.style);
    BinaryPluReader reader(writer);
    reader.Feed(file.data(), file.size());
    ASSERT_TRUE(reader.Finish());
    EXPECT_EQ(back, rows);
    EXPECT_TRUE(losses.empty());
}

TEST(SourceFromBinary, WritesOneLinePerRecordAndCommand) {
    // Three things come back in another form than they went in: 123 padded to 13 digits, d:17 as
    // D:17, and LF as CR LF.
    const SourceBack back =
        SourceOf(ToBinary("7,123,45,1.25,3,12,1,5,6,250,1,1,1,Pears\nD:A\nd:17\n"));
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.lines,
              "7,0000000000123,45,1.25,3,12,1,5,6,250,1,1,1,Pears\r\n"
              "D:A\r\n"
              "D:17\r\n");
    EXPECT_EQ(Messages(back.losses), "");
}

TEST(SourceFromBinary, TheMagicAloneGivesNoLines) {
    const SourceBack back = SourceOf("ZARQ_PX27_BINFILE_V4.01  ");
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.lines, "");
}

// `sourceText` goes into the first conversion, and `lineText` is what the line written from the
// file must have after its last separating comma.
struct TextCase {
    std::string what;
    std::string sourceText;
    std::string lineText;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }
};

class SourceText : public ::testing::TestWithParam<TextCase> {};

// Checks the exact line as well as the file it gives, as a line that differs in trailing white
// space could still give the same file.
TEST_P(SourceText, KeepsWhatTheTrimAndTheCutLeave) {
    const TextCase& c = GetParam();
    const std::string file = ToBinary("1,2,3,4,5,6,7,8,9,10,1,0,1," + c.sourceText + "\n");
    const SourceBack back = SourceOf(file);
    EXPECT_EQ(back.lines, "1,0000000000002,3,4,5,6,7,8,9,10,1,0,1," + c.lineText + "\r\n");
    EXPECT_EQ(ToBinary(back.lines), file);
}

// The lengths are chosen around the 28 bytes of a text. "d", a CR and 26 spaces fill it exactly:
// without the point as byte 29 the trim would take the spaces and the CR with them, and byte 2
// would come back as a space.
INSTANTIATE_TEST_SUITE_P(
    Cases, SourceText,
    ::testing::Values(
        TextCase{"empty", "", ""}, TextCase{"short", " Apples\t", "Apples"},
        TextCase{"28 bytes", std::string(28, 'a'), std::string(28, 'a')},
        TextCase{"longer than 28 bytes", std::string(30, 'b'), std::string(28, 'b')},
        TextCase{"white space inside", "a \t\r\v\fb", "a \t\r\v\fb"},
        TextCase{"Windows-1251", "\xCF\xE5\xF0\xF1\xE8\xEA\xE8", "\xCF\xE5\xF0\xF1\xE8\xEA\xE8"},
        // The trimming would take white space at the end: the
        // line runs on past the 28 bytes for the cut to drop.
        TextCase{"a tab at byte 28", std::string(27, 'c') + "\tcut", std::string(27, 'c') + "\t."},
        TextCase{"a CR then filling spaces", "d\r" + std::string(26, ' ') + "cut",
                 "d\r" + std::string(26, ' ') + "."}),
    test::NamedByWhat());

// Stored values that no source line gives back, patched into a converted
// file of three PLU records (at 40, 108 and 176), a D:A (record at 259) and
// one more PLU record.
const std::string& ConvertedFile() {
    // Built once, on the first call, and shared by the cases, which patch copies. The offsets
    // follow from the layout: 25 + 15 = 40 for the first record, 68 more for each of the next two,
    // the end of the third at 244, and another 15 for the header of the command block gives 259.
    static const std::string file = ToBinary(
        "1,42,0,9.99,0,0,0,0,0,7,0,0,0,Apples\n2,42,0,9.99,0,0,0,0,0,7,0,0,0,Apples\n"
        "3,42,0,9.99,0,0,0,0,0,7,0,0,0,Apples\nD:A\n4,42,0,9.99,0,0,0,0,0,7,0,0,0,Pears\n");
    return file;
}

struct LossCase {
    std::string what;
    // Counted from the start of the file, mostly written as record plus position within it: 108 +
    // 46 is the price of the second record.
    std::size_t at;
    std::string bytes;
    std::vector<Finding> losses;
    friend void PrintTo(const LossCase& c, std::ostream* os) { *os << c.what; }
};

class SourceLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(SourceLoss, IsReportedAtTheRecordThatGetsNoLine) {
    const LossCase& c = GetParam();
    const SourceBack back = SourceOf(With(ConvertedFile(), c.at, c.bytes));
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(Messages(back.losses), Messages(c.losses));
    // Five lines went in and each case spoils one record, so four are left: a loss must not take
    // its neighbours along.
    EXPECT_EQ(test::CrLfLines(back.lines).size(), 4u);
}

// A number passes through a float on its way into a record. 16777217 is 2^24 + 1, the first whole
// number that a float cannot hold, so no source line leads to it.
const std::string kFromFloat = "a value that an unsigned single-precision decimal gives";

// Numbers are patched in with their lowest byte first, so FB FF FF FF is -5. The case with several
// losses covers 12 bytes, the price, the four bytes after it and field10, and expects both
// findings at the one record.
INSTANTIATE_TEST_SUITE_P(
    Cases, SourceLoss,
    ::testing::Values(
        LossCase{"negative PLU number",
                 108,
                 FromHex("FF FF FF FF"),
                 {{108, "PLU record: PLU number", "0 or more", "-1"}}},
        LossCase{"negative price",
                 108 + 46,
                 FromHex("FB FF FF FF"),
                 {{108, "PLU record: price", kFromFloat, "-5"}}},
        LossCase{"price between two floats",
                 108 + 46,
                 FromHex("01 94 35 77"),
                 {{108, "PLU record: price", kFromFloat, "2000000001"}}},
        LossCase{"field10 between two floats",
                 108 + 54,
                 FromHex("01 00 00 01"),
                 {{108, "PLU record: field10", kFromFloat, "16777217"}}},
        LossCase{"text with white space in front",
                 108 + 17,
                 "\tA",
                 {{108, "PLU record: text", "no white space in front, no comma and no LF",
                   "\"\\x09Aples" + std::string(22, ' ') + "\""}}},
        LossCase{"text with a comma",
                 108 + 17 + 1,
                 ",",
                 {{108, "PLU record: text", "no white space in front, no comma and no LF",
                   "\"A,ples" + std::string(22, ' ') + "\""}}},
        LossCase{"text with an LF",
                 108 + 17 + 6,
                 "\n",
                 {{108, "PLU record: text", "no white space in front, no comma and no LF",
                   "\"Apples\\x0a" + std::string(21, ' ') + "\""}}},
        LossCase{"several in one record",
                 108 + 46,
                 FromHex("FB FF FF FF 00 00 00 00 FF FF FF FF"),
                 {{108, "PLU record: price", kFromFloat, "-5"},
                  {108, "PLU record: field10", kFromFloat, "-1"}}},
        // What the reader warns about costs the record, named at its offset.
        LossCase{"item code",
                 108 + 4,
                 "x",
                 {{108, "PLU record: item code", "13 ASCII digits", "\"x000000000042\""}}},
        LossCase{"flags",
                 108 + 60,
                 FromHex("40"),
                 {{108, "PLU record: flags", "no bits but 0, 1 and 5", "0x0040"}}},
        LossCase{
            "command filler",
            259 + 4,
            "x",
            {{259, "command record: filler", "23 spaces", "\"x" + std::string(22, ' ') + "\""}}}),
    test::NamedByWhat());

TEST(SourceLoss, AShortPluBlockBeforeAnotherIsReportedAndItsLinesWritten) {
    // Without the magic, a block of one record is 15 + 68 = 83 bytes, which puts the three copies
    // at 25, 108 and 191. The last one is not reported, as no PLU block follows it.
    const std::string block = ToBinary("1,42,0,9.99,0,0,0,0,0,7,0,0,0,Apples\n").substr(25);
    const SourceBack back = SourceOf("ZARQ_PX27_BINFILE_V4.01  " + block + block + block);
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(Messages(back.losses),
              "offset 25: PLU block: expected 8 records before another PLU block, found 1\n"
              "offset 108: PLU block: expected 8 records before another PLU block, found 1\n");
    EXPECT_EQ(test::CrLfLines(back.lines).size(), 3u);
}

// Every price and field10 that a float gives comes back; below 2^16
// (hundredths of a price) and 2^24 (field10) every value does.
TEST(SourceFromBinary, ScaledValuesComeBackWheneverAFloatGivesThem) {
    std::mt19937 random(20261224);
    std::string source;
    std::vector<std::pair<std::int32_t, std::int32_t>> values = {
        {0, 0},
        {1, 1},
        {267, 16777216},
        {6553600, 16777215},
        {1000000000, 100000000},
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()}};
    std::uniform_int_distribution<std::int32_t> any(0, std::numeric_limits<std::int32_t>::max());
    // Up to 65536.00 in hundredths, and doubled for field10 up to 13107200, below 2^24: in these
    // ranges no value may be lost.
    std::uniform_int_distribution<std::int32_t> dense(0, 6553600);
    for (int i = 0; i < 4000; ++i)
        values.emplace_back(i % 2 ? any(random) : dense(random),
                            i % 2 ? any(random) : dense(random) * 2);
    // These lines only lay out the records; the values are patched in afterwards, since a source
    // could not give those that a float misses.
    for (std::size_t i = 0; i < values.size(); ++i) source += "1,0,0,0,0,0,0,0,0,0,0,0,0,x\n";
    std::string file = ToBinary(source);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // One block header for every eight records begun: record 0 is at 25 + 15 = 40, record 8 at
        // 25 + 2 * 15 + 8 * 68 = 599.
        const std::size_t record = 25 + (i / 8 + 1) * 15 + i * 68;
        for (const auto& [at, value] :
             {std::pair{record + 46, values[i].first}, std::pair{record + 54, values[i].second}}) {
            // Lowest byte first, whatever the byte order of the machine that runs the test.
            for (int b = 0; b < 4; ++b)
                file[at + static_cast<std::size_t>(b)] = static_cast<char>(value >> (8 * b));
        }
    }
    const SourceBack back = SourceOf(file);
    ASSERT_TRUE(back.valid);
    const std::vector<std::string> lines = test::CrLfLines(back.lines);
    // Two positions move through the output side by side: each record either uses up its losses or
    // takes the next line.
    std::size_t line = 0;
    std::size_t loss = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t record = 25 + (i / 8 + 1) * 15 + i * 68;
        const auto [price, field10] = values[i];
        if (loss < back.losses.size() && back.losses[loss].offset == record) {
            // A loss is allowed only beyond the dense ranges. A record may have two, one for each
            // value, and all of them are passed over together.
            EXPECT_TRUE(price > 6553600 || field10 > 16777216) << PlacedText(back.losses[loss]);
            while (loss < back.losses.size() && back.losses[loss].offset == record) ++loss;
            continue;
        }
        ASSERT_LT(line, lines.size());
        EXPECT_EQ(test::RecordOf(lines[line]), file.substr(record, 68)) << lines[line];
        ++line;
    }
    EXPECT_EQ(line, lines.size());
    EXPECT_EQ(loss, back.losses.size());
    // Makes sure that values a float misses were drawn at all, or the branch for losses would have
    // gone untested.
    EXPECT_GT(loss, 0u);
}

}  // namespace
}  // namespace pluconv
