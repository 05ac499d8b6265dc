// A spreadsheet's CSV: what each kind of row and cell gives, told at the
// physical line and byte column of the cell, and the same output bytes as
// the source text it stands for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/recording_observer.h"
#include "support/run_conversion.h"

namespace pluconv {
namespace {

using test::RecordingObserver;

const std::string kHeader =
    "pluno,itemCode,field3,price,field5,field6,field7,field8,field9,field10,field11,field12,"
    "field13,text\n";
// The same header for the cases with semicolons. Those cases name no separator and no decimal
// comma, so they also check that both are found from the input: "9,99" must be read as 9.99.
const std::string kSemicolonHeader =
    "pluno;itemCode;field3;price;field5;field6;field7;field8;field9;field10;field11;field12;"
    "field13;text\n";

// One expected diagnostic. The line is needed here because an input has several rows, and a quoted
// cell can run over more than one physical line. A quoted cell is told at its opening quote: in
// 12,42,0,"9,99" the eight bytes before the price put it at column 9.
struct Told {
    std::uint64_t line;
    std::uint64_t column;
    DiagnosticKind kind;
    std::string message;
    bool operator==(const Told&) const = default;
};

// Prints a diagnostic as line:column, kind and message, so a failed comparison can be read against
// the table.
std::ostream& operator<<(std::ostream& out, const Told& t) {
    return out << t.line << ":" << t.column << " " << KindName(t.kind) << ": " << t.message;
}

// One CSV input, the source text it must match and what must be told. The members after told have
// defaults, so a case names them only when it needs them, and in this order: a case that sets
// decimalComma has to write out the result before it.
struct Case {
    const char* what;
    std::string csv;
    // The source text that gives the same bytes; empty when none does, or
    // when nothing is written.
    std::string source;
    std::vector<Told> told;
    // Anything but 0 means that the conversion fails and must leave no output at all.
    int result = 0;
    bool decimalComma = false;
    // Zero leaves the separator to be found from the input, as the cases with semicolons and tabs
    // show.
    char separator = 0;
};

// Some cases rest on a detail. Two line ends in one quoted cell become two spaces but are told
// once. The tab case has no source text, because the comma in "Apples, red" would end the text in
// a source line. In the row 13,1,Pears,d:x the command is written and the article is not. Of two
// price columns the first counts. The record over the limit is made of two physical lines of about
// 600,000 bytes, each short enough by itself, so it is the joined record that is measured. Header
// cells are told before the summary of missing columns.
const std::vector<Case> kCases = {
    {"quotes and doubled quotes",
     kHeader + "12,42,0,9.99,0,0,0,0,0,0,0,0,0,\"Say \"\"hi\"\"\"\n",
     "12,42,0,9.99,0,0,0,0,0,0,0,0,0,Say \"hi\"\n",
     {}},
    {"a line end inside quotes",
     kHeader + "12,42,0,9.99,0,0,0,0,0,0,0,0,0,\"two\n\nlines\"\n",
     "12,42,0,9.99,0,0,0,0,0,0,0,0,0,two  lines\n",
     {{2, 32, DiagnosticKind::kLineEndInQuotes,
       "a line end inside a quoted cell is read as a space"}}},
    {"an unclosed quote",
     kHeader + "12,42,0,9.99,0,0,0,0,0,0,0,0,0,\"open\n13,42,0,1,0,0,0,0,0,0,0,0,0,x\n",
     "",
     {{2, 32, DiagnosticKind::kLineEndInQuotes,
       "a line end inside a quoted cell is read as a space"},
      {2, 32, DiagnosticKind::kUnclosedQuote,
       "the quote opened here is not closed before the input ends"}},
     1},
    {"semicolons with decimal commas",
     kSemicolonHeader + "12;42;0;9,99;0;0;0;0;0;2,5;0;0;0;Apples\n",
     "12,42,0,9.99,0,0,0,0,0,2.5,0,0,0,Apples\n",
     {}},
    {"tabs with decimal commas",
     "pluno\titemCode\tfield3\tprice\tfield5\tfield6\tfield7\tfield8\tfield9\tfield10\tfield11\t"
     "field12\tfield13\ttext\n12\t42\t0\t9,99\t0\t0\t0\t0\t0\t0\t0\t0\t0\tApples, red\n",
     "",
     {}},
    {"a sep= line",
     "sep=;\n" + kSemicolonHeader + "12;42;0;9,99;0;0;0;0;0;0;0;0;0;Apples\n",
     "12,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\n",
     {}},
    {"decimal commas given for a comma separator",
     kHeader + "12,42,0,\"9,99\",0,0,0,0,0,0,0,0,0,Apples\n",
     "12,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\n",
     {},
     0,
     true},
    {"a decimal comma not given for a comma separator",
     kHeader + "12,42,0,\"9,99\",0,0,0,0,0,0,0,0,0,Apples\n",
     "12,42,0,9,0,0,0,0,0,0,0,0,0,Apples\n",
     {{2, 9, DiagnosticKind::kCellNotNumber,
       "column 'price': '9,99' is not a plain decimal: 9 is stored"}}},
    {"thousands separators",
     kSemicolonHeader + "12;42;0;1 142,50;0;0;0;0;0;0;0;0;0;a\n" +
         "13;42;0;1\xC2\xA0"
         "142;0;0;0;0;0;0;0;0;0;b\n",
     "12,42,0,1142.50,0,0,0,0,0,0,0,0,0,a\n13,42,0,1142,0,0,0,0,0,0,0,0,0,b\n",
     {{2, 9, DiagnosticKind::kCellFormatted, "column 'price': '1 142,50' is read as 1142.50"},
      {3, 9, DiagnosticKind::kCellFormatted, "column 'price': '1\\xC2\\xA0142' is read as 1142"}}},
    {"a currency after the price",
     kSemicolonHeader + "12;42;0;9,99 \xE2\x82\xBD;0;0;0;0;0;0;0;0;0;a\n" +
         "13;42;0;15 \xD1\x80\xD1\x83\xD0\xB1.;0;0;0;0;0;0;0;0;0;b\n",
     "12,42,0,9.99,0,0,0,0,0,0,0,0,0,a\n13,42,0,15,0,0,0,0,0,0,0,0,0,b\n",
     {{2, 9, DiagnosticKind::kCellFormatted,
       "column 'price': '9,99 \\xE2\\x82\\xBD' is read as 9.99"},
      {3, 9, DiagnosticKind::kCellFormatted,
       "column 'price': '15 \\xD1\\x80\\xD1\\x83\\xD0\\xB1.' is read as 15"}}},
    {"an item code in scientific notation",
     kSemicolonHeader + "12;4,6E+12;0;9,99;0;0;0;0;0;0;0;0;0;a\n",
     "",
     {{2, 4, DiagnosticKind::kItemCodeExponent,
       "column 'itemCode': '4,6E+12' is in scientific notation, which has lost the code's "
       "digits: format the column as text (or as a number without decimals) and export it "
       "again"}},
     1},
    {"a byte-order mark does not count in the columns",
     "\xEF\xBB\xBFpluno;price;colour;text\n12;9,99;red;\xD0\xAF\xD0\xB1\n",
     "12,0,0,9.99,0,0,0,0,0,0,0,0,0,\xDF\xE1\n",
     {{1, 13, DiagnosticKind::kColumnUnknown,
       "the column 'colour' names no field: its cells are ignored"},
      {1, 1, DiagnosticKind::kColumnMissing,
       "the header has no column for 'itemCode', 'field3', 'field5', 'field6', 'field7', "
       "'field8', 'field9', 'field10', 'field11', 'field12', 'field13': they read 0"}}},
    {"UTF-8 without a byte-order mark",
     kSemicolonHeader + "12;42;0;1;0;0;0;0;0;0;0;0;0;\xD0\xAF\xD0\xB1\n",
     "12,42,0,1,0,0,0,0,0,0,0,0,0,\xDF\xE1\n",
     {}},
    {"Windows-1251",
     kSemicolonHeader + "12;42;0;1;0;0;0;0;0;0;0;0;0;\xDF\xE1\n",
     "12,42,0,1,0,0,0,0,0,0,0,0,0,\xDF\xE1\n",
     {}},
    {"a header of aliases",
     "\xD0\x9F\xD0\x9B\xD0\xA3;\xD0\xA8\xD1\x82\xD1\x80\xD0\xB8\xD1\x85\xD0\xBA\xD0\xBE\xD0\xB4;"
     "\xD0\x9D\xD0\xB0\xD0\xB8\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xB8"
     "\xD0\xB5;\xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0;Field 3;FIELD5;field6;field7;field8;field9;"
     "field10;field11;field12;field13\n"
     "12;42;Apples;9,99;1;2;3;4;5;6;7;1;1;1\n",
     "12,42,1,9.99,2,3,4,5,6,7,1,1,1,Apples\n",
     {}},
    {"English aliases",
     "PLU,Item Code,Name,Price,field3,field5,field6,field7,field8,field9,field10,field11,"
     "field12,field13\n12,42,Apples,9.99,0,0,0,0,0,0,0,0,0,0\n",
     "12,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\n",
     {}},
    {"no price column",
     "pluno,itemCode,text\n12,42,Apples\n",
     "",
     {{1, 1, DiagnosticKind::kRequiredColumn,
       "the header has no 'price' column: nothing is converted, so that no price of 0 reaches "
       "a scale"}},
     1},
    {"no pluno column",
     "name,price\nApples,9.99\n",
     "",
     {{1, 1, DiagnosticKind::kRequiredColumn,
       "the header has no 'pluno' column: nothing is converted, as no article has a PLU "
       "number"}},
     1},
    {"no field7 column",
     "pluno,itemCode,field3,price,field5,field6,field8,field9,field10,field11,field12,field13,"
     "text\n12,42,1,9.99,2,3,5,6,7,1,1,1,Apples\n",
     "12,42,1,9.99,2,3,0,5,6,7,1,1,1,Apples\n",
     {{1, 1, DiagnosticKind::kColumnMissing, "the header has no column for 'field7': it reads 0"}}},
    {"an unknown and a repeated column",
     "pluno,price,colour,text,price\n12,9.99,red,Apples,5\n",
     "12,0,0,9.99,0,0,0,0,0,0,0,0,0,Apples\n",
     {{1, 13, DiagnosticKind::kColumnUnknown,
       "the column 'colour' names no field: its cells are ignored"},
      {1, 25, DiagnosticKind::kColumnUnknown,
       "the column 'price' names 'price' a second time: its cells are ignored"},
      {1, 1, DiagnosticKind::kColumnMissing,
       "the header has no column for 'itemCode', 'field3', 'field5', 'field6', 'field7', "
       "'field8', 'field9', 'field10', 'field11', 'field12', 'field13': they read 0"}}},
    {"commands in the pluno and the command column",
     "pluno,price,text,command\nD:A,,,\n12,9.99,Apples,\n,,,D:12\n13,1,Pears,d:x\n",
     "D:A\n12,0,0,9.99,0,0,0,0,0,0,0,0,0,Apples\nD:12\nd:x\n",
     {{1, 1, DiagnosticKind::kColumnMissing,
       "the header has no column for 'itemCode', 'field3', 'field5', 'field6', 'field7', "
       "'field8', 'field9', 'field10', 'field11', 'field12', 'field13': they read 0"},
      {5, 12, DiagnosticKind::kDCommandArgument,
       "the argument 'x' is neither A nor a number: it addresses PLU number 0"}}},
    {"a cell of no D command",
     "pluno,price,command\n12,1,X\n",
     "",
     {{1, 1, DiagnosticKind::kColumnMissing,
       "the header has no column for 'itemCode', 'field3', 'field5', 'field6', 'field7', "
       "'field8', 'field9', 'field10', 'field11', 'field12', 'field13', 'text': they read 0 "
       "(the text: empty)"},
      {2, 6, DiagnosticKind::kCommandIgnored,
       "the command 'X' is not a D command: the row is skipped"}}},
    {"a short and a long row",
     kHeader +
         "12,42,0,9.99\n13,42,0,1,0,0,0,0,0,0,0,0,0,b,extra\n14,42,0,1,0,0,0,0,0,0,0,0,0,c,,\n",
     "12,42,0,9.99,0,0,0,0,0,0,0,0,0,\n13,42,0,1,0,0,0,0,0,0,0,0,0,b\n"
     "14,42,0,1,0,0,0,0,0,0,0,0,0,c\n",
     {{2, 1, DiagnosticKind::kRowLength,
       "the row has 4 cells, the header 14: the missing cells read 0"},
      {3, 1, DiagnosticKind::kRowLength,
       "the row has 15 cells, the header 14: the cells past them are ignored"}}},
    {"an empty row does not end the input",
     kHeader + "12,42,0,1,0,0,0,0,0,0,0,0,0,a\n\n,,,,\n13,42,0,2,0,0,0,0,0,0,0,0,0,b\n\n",
     "12,42,0,1,0,0,0,0,0,0,0,0,0,a\n13,42,0,2,0,0,0,0,0,0,0,0,0,b\n",
     {}},
    {"a bad number in every field is read on its own",
     kHeader + "7x,7x,7x,7.5x,7x,7x,7x,7x,7x,7.5x,1x,1x,1x,t\n",
     "7,7,7,7.5,7,7,7,7,7,7.5,1,1,1,t\n",
     {{2, 1, DiagnosticKind::kCellNotNumber,
       "column 'pluno': '7x' is not a plain unsigned integer: 7 is stored"},
      {2, 4, DiagnosticKind::kCellNotNumber,
       "column 'itemCode': '7x' is not a plain unsigned integer: 7 is stored"},
      {2, 7, DiagnosticKind::kCellNotNumber,
       "column 'field3': '7x' is not a plain unsigned integer: 7 is stored"},
      {2, 10, DiagnosticKind::kCellNotNumber,
       "column 'price': '7.5x' is not a plain decimal: 7.5 is stored"},
      {2, 15, DiagnosticKind::kCellNotNumber,
       "column 'field5': '7x' is not a plain unsigned integer: 7 is stored"},
      {2, 18, DiagnosticKind::kCellNotNumber,
       "column 'field6': '7x' is not a plain unsigned integer: 7 is stored"},
      {2, 21, DiagnosticKind::kCellNotNumber,
       "column 'field7': '7x' is not a plain unsigned integer: 7 is stored"},
      {2, 24, DiagnosticKind::kCellNotNumber,
       "column 'field8': '7x' is not a plain unsigned integer: 7 is stored"},
      {2, 27, DiagnosticKind::kCellNotNumber,
       "column 'field9': '7x' is not a plain unsigned integer: 7 is stored"},
      {2, 30, DiagnosticKind::kCellNotNumber,
       "column 'field10': '7.5x' is not a plain decimal: 7.5 is stored"},
      {2, 35, DiagnosticKind::kCellNotNumber,
       "column 'field11': '1x' is not a plain unsigned integer: 1 is stored"},
      {2, 38, DiagnosticKind::kCellNotNumber,
       "column 'field12': '1x' is not a plain unsigned integer: 1 is stored"},
      {2, 41, DiagnosticKind::kCellNotNumber,
       "column 'field13': '1x' is not a plain unsigned integer: 1 is stored"}}},
    {"a sign and a number too large",
     kHeader + "-5,42,0,1,0,0,99999999999,0,0,0,0,0,0,t\n",
     "0,42,0,1,0,0,99999999999,0,0,0,0,0,0,t\n",
     {{2, 1, DiagnosticKind::kCellNotNumber,
       "column 'pluno': '-5' is not a plain unsigned integer: 0 is stored"},
      {2, 15, DiagnosticKind::kNumberCut, ""}}},
    {"a quoted record longer than a line may be",
     kHeader + "12,42,0,1,0,0,0,0,0,0,0,0,0,\"" + std::string(600'000, 'x') + "\n" +
         std::string(600'000, 'y') + "\"\n",
     "",
     {{2, 29, DiagnosticKind::kLineEndInQuotes,
       "a line end inside a quoted cell is read as a space"},
      {2, 1, DiagnosticKind::kLineTooLong,
       "the record is longer than 1048576 bytes, the most a line may have: the conversion "
       "fails"}},
     1},
    {"no header row",
     "12,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\nD:A\n",
     "12,42,0,9.99,0,0,0,0,0,0,0,0,0,Apples\nD:A\n",
     {}},
};

class SpreadsheetRows : public testing::TestWithParam<Case> {};

// Converts the CSV to binary and compares what was told. If the conversion is meant to succeed and
// the case has a source text, it then compares the output with that of the source text, in binary
// and as scale text. The expected bytes thus come from the converter's own reading of plain lines,
// not from bytes written by hand.
TEST_P(SpreadsheetRows, TellAndConvertAsTheirSourceLines) {
    const Case& c = GetParam();
    ConversionOptions options;
    // Only the format and the two CSV settings are given. No encoding is set, so the cases in
    // UTF-8 and in Windows-1251 also check that the texts come out right without being told which
    // one it is: both must give the bytes DF E1.
    options.format = SourceFormat::kCsv;
    options.csv.decimalComma = c.decimalComma;
    options.csv.separator = c.separator;
    RecordingObserver observer;
    const test::Conversion done = test::RunObserved(
        c.csv, [](CPluConverter& converter) { return converter.ConvertToBinary(0); }, observer,
        options);
    EXPECT_EQ(done.result, c.result);
    std::vector<Told> told;
    for (const Diagnostic& d : observer.diagnostics) {
        // A message of the source scan is that scan's own, tested with it.
        const bool scans = d.kind == DiagnosticKind::kNumberCut;
        // A number that is cut is compared by place and kind only, so its message is blanked here,
        // and the case lists an empty one. In the row with 99999999999 as field7, the 14 bytes
        // before it put it at column 15.
        told.push_back({d.line, d.column, d.kind, scans ? "" : d.message});
    }
    // This comes before the check for failure, so that a conversion that fails must also tell the
    // right reasons.
    EXPECT_EQ(told, c.told);
    // A failed conversion has no output to compare, so the test ends here after making sure that
    // nothing was handed out.
    if (c.result != 0) {
        EXPECT_FALSE(done.output.has_value());
        return;
    }
    // An assertion that ends the test, because the output is dereferenced below. It also holds for
    // cases without a source text, such as the skipped command X: their output must exist even
    // though its bytes are not compared.
    ASSERT_TRUE(done.output.has_value());
    if (!c.source.empty()) {
        EXPECT_EQ(*done.output, test::ToBinary(c.source));
        // The same rows must also match as scale text of both types. This reaches paths that the
        // binary output does not use.
        for (const int type : {0, 1}) {
            // Sources with a D command are compared in type 0 only. The search is case-sensitive:
            // the source that holds "d:x" is skipped because it also holds "D:A", and a source
            // with nothing but a small "d:" would not be.
            if (type == 1 && c.source.find("D:") != std::string::npos) continue;
            // The observer is used again and goes on recording, which does no harm to the check
            // above: the diagnostics were copied into told and compared before this loop. What
            // these runs tell is not checked.
            const test::Conversion scaleText = test::RunObserved(
                c.csv,
                [type](CPluConverter& converter) { return converter.ConvertToScaleText(type); },
                observer, options);
            // A missing output becomes an empty string, so it shows up as a failed comparison and
            // not as an exception. The type is added to the failure message because both types
            // share this line.
            EXPECT_EQ(scaleText.output.value_or(""), test::ToScaleText(type, c.source)) << type;
        }
    }
}

// gtest wants test names that are unique in the suite and made of letters, digits and underscores.
// Phrases such as "a sep= line" do not meet that as they stand, so a name generator is passed. A
// new case needs a phrase of its own.
INSTANTIATE_TEST_SUITE_P(Cases, SpreadsheetRows, testing::ValuesIn(kCases), test::NamedByWhat{});

// The 28 text bytes of the first record.
std::string FirstText(const std::string& binary) {
    // Offsets 57 to 84 of the output. A shorter output than 57 bytes makes substr throw, so
    // callers check first that the conversion succeeded.
    return binary.substr(25 + 15 + 17, 28);
}

// A comma inside a text cannot be written in a source line, where it would be the fourteenth and
// end the text. There is thus no source text to compare with, and the expected bytes are spelled
// out here instead of standing in the table.
TEST(SpreadsheetTexts, KeepTheirCommasAndQuotes) {
    ConversionOptions options;
    options.format = SourceFormat::kCsv;
    RecordingObserver observer;
    const test::Conversion done = test::RunObserved(
        kSemicolonHeader + "12;42;0;1;0;0;0;0;0;0;0;0;0;\"Cheese \"\"Gouda\"\", 45%\"\n",
        [](CPluConverter& converter) { return converter.ConvertToBinary(0); }, observer, options);
    // Ends the test on a failure, since an empty output would make FirstText throw.
    ASSERT_EQ(done.result, 0);
    // The outer quotes are gone and each doubled quote is a single one, which leaves 19 bytes, and
    // 9 spaces fill them up to 28.
    EXPECT_EQ(FirstText(done.output.value_or("")), "Cheese \"Gouda\", 45%" + std::string(9, ' '));
    // Quotes and commas that are part of a cell are no loss, so nothing may be told about them.
    EXPECT_TRUE(observer.diagnostics.empty());
}

}  // namespace
}  // namespace pluconv
