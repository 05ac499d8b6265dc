// The kit's C functions as a host calls them: the numbers and names of its
// header agree with the library's own lists, and every call that cannot run
// says why through its pluconv_error, leaving the host's output untouched.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "article/record_fields.h"
#include "base/diagnostics.h"
#include "binary/binary_diff.h"
#include "pluconv_kit.h"
#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace pluconv {
namespace {

// One row of the expected list: a constant's value as the header gives it, beside the name the
// library has to return for that value.
struct KindCase {
    int number;
    const char* name;
};

// The header's list, as a host that hard-codes it sees it.
constexpr KindCase kHeaderKinds[] = {
    {PLUCONV_KIND_TOO_FEW_COMMAS, "too-few-commas"},
    {PLUCONV_KIND_FIELD_STOPPED_SCAN, "field-stopped-scan"},
    {PLUCONV_KIND_NUMBER_CUT, "number-cut"},
    {PLUCONV_KIND_TEXT_CUT, "text-cut"},
    {PLUCONV_KIND_D_COMMAND_ARGUMENT, "d-command-argument"},
    {PLUCONV_KIND_INPUT_ENDED_EARLY, "input-ended-early"},
    {PLUCONV_KIND_READ_BACK_STOPPED, "read-back-stopped"},
    {PLUCONV_KIND_BYTE_ORDER_MARK, "byte-order-mark"},
    {PLUCONV_KIND_BINARY_SOURCE, "binary-source"},
    {PLUCONV_KIND_REPEATED_PLU, "repeated-plu"},
    {PLUCONV_KIND_ENCODING, "encoding"},
    {PLUCONV_KIND_FILE_FAILED, "file-failed"},
    {PLUCONV_KIND_LINE_TOO_LONG, "line-too-long"},
    {PLUCONV_KIND_BINARY_STRUCTURE, "binary-structure"},
    {PLUCONV_KIND_BINARY_CONTENT, "binary-content"},
    {PLUCONV_KIND_BINARY_LOSS, "binary-loss"},
    {PLUCONV_KIND_SCALE_TEXT_FIELD, "scale-text-field"},
    {PLUCONV_KIND_SCALE_TEXT_LINE, "scale-text-line"},
    {PLUCONV_KIND_SCALE_TEXT_PAIRING, "scale-text-pairing"},
    {PLUCONV_KIND_SCALE_TEXT_LINE_END, "scale-text-line-end"},
    {PLUCONV_KIND_STALE_TEMPORARY, "stale-temporary"},
    {PLUCONV_KIND_REQUIRED_COLUMN, "required-column"},
    {PLUCONV_KIND_COLUMN_MISSING, "column-missing"},
    {PLUCONV_KIND_COLUMN_UNKNOWN, "column-unknown"},
    {PLUCONV_KIND_UNCLOSED_QUOTE, "unclosed-quote"},
    {PLUCONV_KIND_LINE_END_IN_QUOTES, "line-end-in-quotes"},
    {PLUCONV_KIND_ROW_LENGTH, "row-length"},
    {PLUCONV_KIND_CELL_NOT_NUMBER, "cell-not-number"},
    {PLUCONV_KIND_CELL_FORMATTED, "cell-formatted"},
    {PLUCONV_KIND_ITEM_CODE_EXPONENT, "item-code-exponent"},
    {PLUCONV_KIND_COMMAND_IGNORED, "command-ignored"},
    {PLUCONV_KIND_TEXT_COMMA, "text-comma"},
    {PLUCONV_KIND_TEXT_DROPPED, "text-dropped"},
    {PLUCONV_KIND_CONTROL_BYTE, "control-byte"},
    {PLUCONV_KIND_VALUE_CHANGED, "value-changed"},
    {PLUCONV_KIND_SPACE_IN_NUMBER, "space-in-number"},
    {PLUCONV_KIND_UTF8_RECOGNISED, "utf-8-recognised"},
};

// Three lists are held together here: the header's constants, the names returned by
// pluconv_kind_name and the library's own DiagnosticKinds. A kind added, removed or moved in one
// of them alone makes the test fail, so kHeaderKinds has to change along with the others.
TEST(KitNames, TheHeadersKindsAreTheLibrarysNumberForNumber) {
    // Both sizes are asserted, not merely expected, because the loop indexes both lists up to
    // PLUCONV_KIND_COUNT and a shorter one would be read past its end.
    ASSERT_EQ(std::size(kHeaderKinds), static_cast<std::size_t>(PLUCONV_KIND_COUNT));
    ASSERT_EQ(DiagnosticKinds().size(), static_cast<std::size_t>(PLUCONV_KIND_COUNT));
    for (int number = 0; number < PLUCONV_KIND_COUNT; ++number) {
        SCOPED_TRACE(number);
        // Position and value must agree, which rules out gaps, duplicates and rows out of order in
        // the header's numbering.
        EXPECT_EQ(kHeaderKinds[number].number, number);
        ASSERT_NE(pluconv_kind_name(number), nullptr);
        EXPECT_STREQ(pluconv_kind_name(number), kHeaderKinds[number].name);
        EXPECT_STREQ(pluconv_kind_name(number), DiagnosticKinds()[number].name);
        EXPECT_EQ(static_cast<int>(DiagnosticKinds()[number].kind), number);
    }
    // The nearest numbers outside the range on either side, -1 and the count itself, must give
    // null and not a neighbouring name.
    EXPECT_EQ(pluconv_kind_name(-1), nullptr);
    EXPECT_EQ(pluconv_kind_name(PLUCONV_KIND_COUNT), nullptr);
}

// Unlike the kinds, the fields have no list written out here: the names are compared with
// kRecordFields by position, and each entry's own enum value must equal that position.
TEST(KitNames, FieldsAreTheComparisonsNamesInTheirOrder) {
    for (int field = 0; field < PLUCONV_FIELD_COUNT; ++field) {
        SCOPED_TRACE(field);
        // This has to stop the test on null, since the next line builds a string_view from the
        // pointer, which is undefined for a null one.
        ASSERT_NE(pluconv_field_name(field), nullptr);
        EXPECT_EQ(std::string_view(pluconv_field_name(field)), kRecordFields[field].name);
        EXPECT_EQ(static_cast<int>(kRecordFields[field].field), field);
    }
    // The loop works with bare positions and uses none of the header's constants for single
    // fields. These three lines tie such constants to the names a host expects of them.
    EXPECT_STREQ(pluconv_field_name(PLUCONV_FIELD_PLUNO), "pluno");
    EXPECT_STREQ(pluconv_field_name(PLUCONV_FIELD_PRICE), "price");
    EXPECT_STREQ(pluconv_field_name(PLUCONV_FIELD_OTHER_FLAGS), "other flags");
    EXPECT_EQ(pluconv_field_name(PLUCONV_FIELD_COUNT), nullptr);
}

// The texts are compared word for word, so rewording one in the library means changing it here
// too. The numbers 5 and -1 stand for codes outside the list, which still get a printable text and
// not null.
TEST(KitNames, EachResultHasItsText) {
    EXPECT_STREQ(pluconv_result_text(PLUCONV_KIT_COMPLETED), "completed");
    EXPECT_STREQ(pluconv_result_text(PLUCONV_KIT_FILE_FAILED), "a file failed");
    EXPECT_STREQ(pluconv_result_text(PLUCONV_KIT_WRONG_SCALE_TYPE), "wrong scale type");
    EXPECT_STREQ(pluconv_result_text(PLUCONV_KIT_NOTHING_CONVERTED),
                 "reported: strict and warned, nothing converted, a check that found something, "
                 "or a faulty binary file");
    EXPECT_STREQ(pluconv_result_text(PLUCONV_KIT_DIFFERS), "the files differ");
    EXPECT_STREQ(pluconv_result_text(5), "unknown result");
    EXPECT_STREQ(pluconv_result_text(-1), "unknown result");
    // The number compiled in from the header is compared with the one the library returns at run
    // time.
    EXPECT_EQ(pluconv_version(), PLUCONV_KIT_VERSION_NUMBER);
}

// Starts from all zeros and fills in the size, without which a call is refused, as the first case
// of kRefused shows. Left otherwise at zero, the options convert source text to the binary file,
// which the strict test below relies on when it adds up the output's size.
pluconv_options Options() {
    pluconv_options options{};
    options.size = sizeof options;
    return options;
}

// A complete PLU line: 13 commas, so 14 fields with the text last. A check of it reports nothing,
// so a diagnostic or refusal in a test that uses it comes from what the test adds or changes.
constexpr std::string_view kLine = "1,2000000000001,45,1.25,3,12,1,5,6,250,1,1,1,Apples\r\n";

// One call that has to be refused, with the result and the whole reason expected. The input
// defaults to the faultless kLine, so that the options alone cause the refusal; the case about a
// CSV given as source text brings its own input instead.
struct RefusedCase {
    const char* what;
    pluconv_options options;
    int result;
    const char* reason;
    std::string_view input = kLine;
};

// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace of
// RefusedCase. Without it a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.what;
}

// Applies one change to a fresh set of default options, so a table row shows just what differs.
// The parameter is a plain function pointer, which a lambda converts to only if it captures
// nothing.
pluconv_options With(void (*change)(pluconv_options&)) {
    pluconv_options options = Options();
    change(options);
    return options;
}

const RefusedCase kRefused[] = {
    {"a size of zero", With([](pluconv_options& o) { o.size = 0; }), PLUCONV_KIT_FILE_FAILED,
     "the options' size is too small to hold it"},
    {"no such conversion", With([](pluconv_options& o) { o.conversion = 7; }),
     PLUCONV_KIT_FILE_FAILED, "conversion 7 is no conversion"},
    {"CSV for the read-back", With([](pluconv_options& o) {
         // Neither setting is refused by itself: the read-back is a valid conversion and CSV a
         // valid format. The refusal is for the pair, so both must be set.
         o.conversion = PLUCONV_FROM_SCALE_TEXT;
         o.input_format = PLUCONV_FORMAT_CSV;
     }),
     PLUCONV_KIT_FILE_FAILED,
     "CSV input is read only by the conversions to binary and to scale text"},
    {"no such CSV separator", With([](pluconv_options& o) {
         // The separator is looked at for CSV input, hence the format is set as well. The message
         // gives the character by its code, and '|' is 124.
         o.input_format = PLUCONV_FORMAT_CSV;
         o.csv_separator = '|';
     }),
     PLUCONV_KIT_FILE_FAILED, "CSV separator 124 is none of ',', ';' and tab"},
    {"encoding auto of source text",
     With([](pluconv_options& o) { o.encoding = PLUCONV_ENCODING_AUTO; }), PLUCONV_KIT_FILE_FAILED,
     "encoding auto is for CSV input only"},
    {"a CSV given as source text", Options(), PLUCONV_KIT_FILE_FAILED,
     "is a spreadsheet's CSV, not PLU source text (PLUCONV_FORMAT_CSV reads it; force converts it "
     "as it is)",
     "pluno;itemCode;price;text\r\n1;2000000000001;1,25;Apples\r\n"},
    {"no such format", With([](pluconv_options& o) { o.input_format = 9; }),
     PLUCONV_KIT_FILE_FAILED, "input format 9 is no format"},
    {"no such encoding", With([](pluconv_options& o) { o.encoding = -2; }), PLUCONV_KIT_FILE_FAILED,
     "encoding -2 is no encoding"},
    {"scale type 2 of scale text", With([](pluconv_options& o) {
         // Types 0 and 1 are both converted to scale text by the KitCsv tests, so 2 is the first
         // number past the accepted ones.
         o.conversion = PLUCONV_TO_SCALE_TEXT;
         o.scale_type = 2;
     }),
     PLUCONV_KIT_WRONG_SCALE_TYPE, "ошибка в выборе типа весов!"},
    {"scale type 1 of the read-back", With([](pluconv_options& o) {
         // The same type 1 that the conversion to scale text accepts is refused in the opposite
         // direction: the valid types depend on the conversion.
         o.conversion = PLUCONV_FROM_SCALE_TEXT;
         o.scale_type = 1;
     }),
     PLUCONV_KIT_WRONG_SCALE_TYPE, "ошибка в выборе типа весов!"},
};

class KitRefused : public testing::TestWithParam<RefusedCase> {};

// Runs each refused case through the call from memory. The result is checked twice, as the return
// value and as error.code, because a host may look at either, and both outputs must be reset even
// though nothing was converted.
TEST_P(KitRefused, FromMemoryTheOutputStaysNullAndTheErrorSaysWhy) {
    const RefusedCase& c = GetParam();
    char* output = reinterpret_cast<char*>(&output);  // not null: the call must clear it
    // Any value but 0 would do: the 0 expected at the end can then come only from the call.
    std::size_t size = 99;
    // Deliberately holds no initial values, so whatever is compared below must have been written
    // by the call, the empty path included.
    pluconv_error error;
    const int result =
        pluconv_convert_buffer(&c.options, c.input.data(), c.input.size(), &output, &size, &error);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(error.code, c.result);
    EXPECT_STREQ(error.reason, c.reason);
    // Input from memory has no file to name, so the path is an empty string and not left unset.
    EXPECT_STREQ(error.path, "");
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(size, 0u);
}

INSTANTIATE_TEST_SUITE_P(Options, KitRefused, testing::ValuesIn(kRefused), test::NamedByWhat());

TEST(KitBuffer, AnOlderSmallerStructLeavesTheLaterFieldsAtTheirDefaults) {
    // A host of a header whose struct ended after scale_type; the bytes past
    // it are whatever the host's memory holds.
    struct {
        pluconv_options options;
    } memory;
    // Fills the whole struct, the older fields too, so each field before input_format has to be
    // set again below. Were the library to read past the given size, it would meet 0xFF bytes and
    // not the zeros that mean the defaults.
    std::memset(&memory, 0xFF, sizeof memory);
    // The offset of the first field the older host does not know equals the size its struct had.
    // This is how the library learns which fields it may read.
    memory.options.size = offsetof(pluconv_options, input_format);
    memory.options.conversion = PLUCONV_TO_SCALE_TEXT;
    memory.options.scale_type = 1;
    char* output = nullptr;
    std::size_t size = 0;
    pluconv_error error;
    // Must stop the test on failure, because the output would then be null and the next lines read
    // through it.
    ASSERT_EQ(
        pluconv_convert_buffer(&memory.options, kLine.data(), kLine.size(), &output, &size, &error),
        PLUCONV_KIT_COMPLETED)
        << error.reason;
    // One zero byte follows the output and is not counted in size, so a host can use the scale
    // text as a C string.
    EXPECT_EQ(output[size], '\0');
    EXPECT_NE(std::string_view(output, size).find("Apples"), std::string_view::npos);
    pluconv_free(output);
}

// The header row of every field, in the order of a source line.
constexpr std::string_view kCsvHeader =
    "pluno;itemCode;field3;price;field5;field6;field7;field8;field9;field10;field11;field12;"
    "field13;text\r\n";

// A CSV with the options to read it, paired with source text that holds the same records. The
// expected bytes are not written down: they come from converting the source text, so a case stays
// valid if the output's layout changes.
struct CsvCase {
    const char* what;
    std::string csv;
    int separator;
    int decimalComma;
    int encoding;
    // The source text of the same records, and the encoding it is read in.
    std::string source;
    // Encoding auto is refused for source text, so each case has to name a definite encoding here
    // even where the CSV's own encoding is to be found.
    int sourceEncoding;
};

void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.what;
}

// Replaces every comma without regard to quotes, so it suits only lines that have no comma inside
// a field. The price keeps its point: 1.25 stays 1.25 between semicolons.
std::string Semicolons(std::string_view line) {
    std::string csv(line);
    for (char& c : csv)
        if (c == ',') c = ';';
    return csv;
}

// The same record as kLine with a Cyrillic text. It must be defined before kCsvCases, which copies
// it: both are built at start-up, in the order they stand in the file.
const std::string kUtf8Line = "1,2000000000001,45,1.25,3,12,1,5,6,250,1,1,1,Груши\r\n";

// The last three cases hold the same records and differ in how their bytes are read. Under auto
// the text is recognised as UTF-8; under Windows-1251 without a mark its bytes are kept, so the
// source is read as Windows-1251 too; with a mark in front the same option is overruled, and the
// source has to be read as UTF-8 to match.
const CsvCase kCsvCases[] = {
    {"semicolons found, their decimal comma implied",
     std::string(kCsvHeader) + "1;2000000000001;45;1,25;3;12;1;5;6;250;1;1;1;Apples\r\n",
     PLUCONV_CSV_FOUND, 0, PLUCONV_ENCODING_WINDOWS_1251, std::string(kLine),
     PLUCONV_ENCODING_WINDOWS_1251},
    {"semicolons given", Semicolons(kCsvHeader) + Semicolons(kLine), PLUCONV_CSV_SEMICOLON, 0,
     PLUCONV_ENCODING_WINDOWS_1251, std::string(kLine), PLUCONV_ENCODING_WINDOWS_1251},
    {"tabs found",
     "pluno\titemCode\tfield3\tprice\tfield5\tfield6\tfield7\tfield8\tfield9\tfield10\t"
     "field11\tfield12\tfield13\ttext\r\n1\t2000000000001\t45\t1.25\t3\t12\t1\t5\t6\t250\t1\t1\t"
     "1\tApples\r\n",
     PLUCONV_CSV_FOUND, 0, PLUCONV_ENCODING_WINDOWS_1251, std::string(kLine),
     PLUCONV_ENCODING_WINDOWS_1251},
    {"commas with a quoted decimal comma",
     "pluno,itemCode,field3,price,field5,field6,field7,field8,field9,field10,field11,field12,"
     "field13,text\r\n1,2000000000001,45,\"1,25\",3,12,1,5,6,250,1,1,1,Apples\r\n",
     PLUCONV_CSV_COMMA, 1, PLUCONV_ENCODING_WINDOWS_1251, std::string(kLine),
     PLUCONV_ENCODING_WINDOWS_1251},
    {"UTF-8 found without a mark", Semicolons(kCsvHeader) + Semicolons(kUtf8Line),
     PLUCONV_CSV_FOUND, 0, PLUCONV_ENCODING_AUTO, kUtf8Line, PLUCONV_ENCODING_UTF8},
    {"UTF-8 given as the scale's bytes keeps them", Semicolons(kCsvHeader) + Semicolons(kUtf8Line),
     PLUCONV_CSV_FOUND, 0, PLUCONV_ENCODING_WINDOWS_1251, kUtf8Line, PLUCONV_ENCODING_WINDOWS_1251},
    {"a mark means UTF-8 whatever the encoding",
     "\xEF\xBB\xBF" + Semicolons(kCsvHeader) + Semicolons(kUtf8Line), PLUCONV_CSV_FOUND, 0,
     PLUCONV_ENCODING_WINDOWS_1251, kUtf8Line, PLUCONV_ENCODING_UTF8},
};

// Converts and hands back the output as a string, releasing the library's buffer itself. A failure
// is recorded with EXPECT, since ASSERT cannot be used in a function that returns a value.
std::string ConvertedBytes(const pluconv_options& options, std::string_view input) {
    char* output = nullptr;
    std::size_t size = 0;
    pluconv_error error;
    const int result =
        pluconv_convert_buffer(&options, input.data(), input.size(), &output, &size, &error);
    EXPECT_EQ(result, PLUCONV_KIT_COMPLETED) << error.reason;
    // A failed call leaves the output null, which becomes an empty string, so the caller goes on
    // to a failed comparison. The size is passed along because binary output may contain zero
    // bytes.
    std::string bytes = output != nullptr ? std::string(output, size) : std::string();
    pluconv_free(output);
    return bytes;
}

class KitCsv : public testing::TestWithParam<CsvCase> {};

// For the binary file and both types of scale text, converts the CSV and its source text with the
// same conversion and type, then compares the bytes. The two sets of options differ only in how
// the input is to be read.
TEST_P(KitCsv, EachConversionGivesTheBytesOfTheSameRecordsAsSourceText) {
    const CsvCase& c = GetParam();
    for (const auto& [conversion, type] :
         {std::pair{PLUCONV_TO_BINARY, 0}, std::pair{PLUCONV_TO_SCALE_TEXT, 0},
          std::pair{PLUCONV_TO_SCALE_TEXT, 1}}) {
        // Gives each pair its own number in a failure's trace: the type is 0 or 1, so it never
        // runs into the tens.
        SCOPED_TRACE(conversion * 10 + type);
        pluconv_options csv = Options();
        csv.conversion = conversion;
        csv.scale_type = type;
        csv.input_format = PLUCONV_FORMAT_CSV;
        csv.csv_separator = c.separator;
        csv.csv_decimal_comma = c.decimalComma;
        csv.encoding = c.encoding;
        pluconv_options source = Options();
        source.conversion = conversion;
        source.scale_type = type;
        source.encoding = c.sourceEncoding;
        const std::string expected = ConvertedBytes(source, c.source);
        // Two failed conversions would both give empty strings and compare equal, and this rules
        // that out. For the binary file, the magic of 25 bytes and a block header of 15 make 40,
        // so more than 40 also means that record data follows.
        EXPECT_GT(expected.size(), 40u);
        EXPECT_EQ(ConvertedBytes(csv, c.csv), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, KitCsv, testing::ValuesIn(kCsvCases), test::NamedByWhat());

// What a check of a comma-separated CSV with a decimal comma in its price tells.
std::vector<std::string> CsvCheck(const pluconv_options& options) {
    const std::string csv = "pluno,itemCode,price,text\r\n8,124,\"2,50\",Apples\r\n";
    std::vector<std::string> seen;
    // Works on a copy, so the caller's options never keep a pointer to the local list. The copy
    // keeps the caller's size, which may be smaller than the struct.
    pluconv_options o = options;
    o.user = &seen;
    // A C callback cannot carry captures, so the list reaches it through the user pointer. The
    // strings are copied into it during the call.
    o.on_diagnostic = [](const pluconv_diagnostic* d, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(
            std::string(d->kind_name) + " " + std::to_string(d->line) + ":" +
            std::to_string(d->column) + " " + d->message);
    };
    pluconv_error error;
    // Expected of every caller here: even when the price is read in full, the missing columns
    // still count as something found.
    EXPECT_EQ(pluconv_check_buffer(&o, csv.data(), csv.size(), &error), PLUCONV_KIT_REPORTED);
    return seen;
}

TEST(KitCsvCheck, TheDecimalCommaIsReadOnlyFromAHostThatKnowsItsField) {
    const std::string missing =
        "column-missing 1:1 the header has no column for 'field3', 'field5', 'field6', 'field7', "
        "'field8', 'field9', 'field10', 'field11', 'field12', 'field13': they read 0";
    // Without the decimal comma the number ends at the comma, so 2,50 is stored as 2. With it the
    // cell is a plain decimal, and this diagnostic goes away.
    const std::string notPlain =
        "cell-not-number 2:7 column 'price': '2,50' is not a plain decimal: 2 is stored";
    pluconv_options options = Options();
    options.input_format = PLUCONV_FORMAT_CSV;
    EXPECT_EQ(CsvCheck(options), (std::vector<std::string>{missing, notPlain}));
    options.csv_decimal_comma = 1;
    EXPECT_EQ(CsvCheck(options), std::vector<std::string>{missing});

    // A host of the first header, whose struct ended before the decimal comma,
    // with whatever its memory holds past it.
    struct {
        pluconv_options options;
    } memory;
    // The order matters. The fill comes first, then the fields before csv_decimal_comma are copied
    // over it, and the size last, because the copy brings the full struct's size with it. What
    // remains in csv_decimal_comma is not zero, so a library that read it would accept 2,50 and
    // the expected second diagnostic would be absent.
    std::memset(&memory, 0xFF, sizeof memory);
    std::memcpy(&memory.options, &options, offsetof(pluconv_options, csv_decimal_comma));
    memory.options.size = offsetof(pluconv_options, csv_decimal_comma);
    EXPECT_EQ(CsvCheck(memory.options), (std::vector<std::string>{missing, notPlain}));
}

// Runs two inputs under the same strict options: a line with too few commas, which is a warning
// and stops the output, and a text that gets shortened, which is a note and lets it through.
TEST(KitBuffer, StrictFailsOnAWarningAndNotOnANote) {
    pluconv_options options = Options();
    options.strict = 1;
    const std::string warned = std::string(kLine) + "1,2\r\n";
    char* output = nullptr;
    std::size_t size = 0;
    pluconv_error error;
    EXPECT_EQ(
        pluconv_convert_buffer(&options, warned.data(), warned.size(), &output, &size, &error),
        PLUCONV_KIT_REPORTED);
    EXPECT_EQ(output, nullptr);
    EXPECT_STREQ(error.reason, "not written: strict and the source has warnings");

    // A text of 40 bytes is cut to 28: a note.
    const std::string noted = "1,2,3,4,5,6,7,8,9,10,1,0,1," + std::string(40, 'x') + "\r\n";
    ASSERT_EQ(pluconv_convert_buffer(&options, noted.data(), noted.size(), &output, &size, &error),
              PLUCONV_KIT_COMPLETED);
    // That makes 108 bytes. The block header is counted once and the record has a fixed place for
    // its text, so the 12 bytes cut off do not show in the size.
    EXPECT_EQ(size, 25u + 15u + 68u);  // the magic, a block header, one record
    pluconv_free(output);
}

// Null is accepted for the options, for the error and, with a size of 0, for the input. The magic
// is 25 bytes long including its two trailing spaces, and no block header follows when there are
// no records.
TEST(KitBuffer, NullOptionsAreTheDefaultsAndAnEmptyInputGivesTheMagicAlone) {
    char* output = nullptr;
    std::size_t size = 0;
    ASSERT_EQ(pluconv_convert_buffer(nullptr, nullptr, 0, &output, &size, nullptr),
              PLUCONV_KIT_COMPLETED);
    EXPECT_EQ(std::string_view(output, size), "ZARQ_PX27_BINFILE_V4.01  ");
    pluconv_free(output);
}

// Shows which null pointers are refused and which are let pass. The first call lacks both input
// and output and gets the input's reason, so that is checked first; the second gives an empty but
// valid input to reach the check of the output.
TEST(KitBuffer, ArgumentsThatPointNowhereFailWithTheirReason) {
    pluconv_error error;
    std::size_t size = 0;
    EXPECT_EQ(pluconv_convert_buffer(nullptr, nullptr, 4, nullptr, &size, &error),
              PLUCONV_KIT_FILE_FAILED);
    EXPECT_STREQ(error.reason, "no input was given");
    EXPECT_EQ(pluconv_convert_buffer(nullptr, "", 0, nullptr, &size, &error),
              PLUCONV_KIT_FILE_FAILED);
    EXPECT_STREQ(error.reason, "no place for the output was given");
    EXPECT_EQ(pluconv_convert(nullptr, "in", nullptr, &error), PLUCONV_KIT_FILE_FAILED);
    EXPECT_STREQ(error.reason, "no output was given");
    EXPECT_EQ(pluconv_check(nullptr, nullptr, &error), PLUCONV_KIT_FILE_FAILED);
    EXPECT_STREQ(error.reason, "no input was given");
    EXPECT_EQ(pluconv_binary_open(nullptr, nullptr, &error), nullptr);
    pluconv_record record;
    // The return value 0 is also what ends a loop over the records, so a host that must tell a
    // failure from the end has to look at the error.
    EXPECT_EQ(pluconv_binary_next(nullptr, &record, &error), 0);
    EXPECT_STREQ(error.reason, "no file or no record was given");
    // Closing and freeing null do nothing, so a host can clean up without checking whether the
    // open or the conversion succeeded.
    pluconv_binary_close(nullptr);
    pluconv_free(nullptr);
}

TEST(KitCheck, TheCallbackGetsEachDiagnosticAsTheCheckCountsIt) {
    struct Seen {
        std::vector<std::string> lines;
    } seen;
    pluconv_options options = Options();
    options.user = &seen;
    options.on_diagnostic = [](const pluconv_diagnostic* d, void* user) {
        static_cast<Seen*>(user)->lines.push_back(
            std::to_string(d->severity) + " " + d->kind_name + " " + std::to_string(d->line) + ":" +
            std::to_string(d->column) + " [" + d->path + "] " + d->message);
    };
    const std::string source = std::string(kLine) + "1,2\r\n";
    pluconv_error error;
    EXPECT_EQ(pluconv_check_buffer(&options, source.data(), source.size(), &error),
              PLUCONV_KIT_REPORTED);
    EXPECT_EQ(error.code, PLUCONV_KIT_REPORTED);
    // The call did not fail, it found something: the code says so, while the details went to the
    // callback and the reason stays empty.
    EXPECT_STREQ(error.reason, "");
    EXPECT_EQ(seen.lines, std::vector<std::string>{
                              "1 too-few-commas 2:1 [] the line has 1 comma, a PLU line needs 13: "
                              "skipped"});
    EXPECT_EQ(pluconv_check_buffer(&options, kLine.data(), kLine.size(), &error),
              PLUCONV_KIT_COMPLETED);
}

// The path is \"x/\" and then two-byte characters, so each valid cut leaves an even number of
// bytes. With a field of 8 bytes, for example, 7 fit before the terminator, and the cut has to go
// back to 6 to keep the last character whole.
TEST(KitError, ALongPathIsCutAtACharacterAndStaysTerminated) {
    // Two-byte characters past the path's field: the cut must not split one.
    std::string path = "x/";
    while (path.size() < PLUCONV_ERROR_PATH_SIZE + 10) path += "д";
    pluconv_error error;
    EXPECT_EQ(pluconv_convert(nullptr, path.c_str(), "out", &error), PLUCONV_KIT_FILE_FAILED);
    const std::string_view got(error.path);
    EXPECT_LT(got.size(), static_cast<std::size_t>(PLUCONV_ERROR_PATH_SIZE));
    EXPECT_EQ(got.size() % 2, 0u);  // "x/" and whole two-byte characters
    // The cut drops only the end: what is kept must be the path's own beginning, byte for byte.
    EXPECT_EQ(got, std::string_view(path).substr(0, got.size()));
    EXPECT_STREQ(error.operation, "open");
}

// Each call on its own thread: conversions from memory, into files, checks
// with a callback and reads of a binary file, every result what it is alone.
TEST(KitConcurrentConversions, EveryCallOnEightThreadsGivesWhatItGivesAlone) {
    constexpr int kThreads = 8;
    std::vector<std::string> sources;
    for (int n = 0; n < kThreads; ++n) {
        std::string source;
        // The sources differ in their PLU numbers, text and length: thread 3 has 33 articles,
        // numbered 301 to 333. Output mixed up between two threads would therefore show. Each text
        // is 36 bytes long, past the 28 a record holds, and gives one note.
        for (int i = 1; i <= 30 + n; ++i)
            source += std::to_string(n * 100 + i) + ",1,2,3.50,4,5,6,7,8,9,1,0,1,Thread " +
                      std::to_string(n) + " and a text beyond its width\r\n";
        sources.push_back(source + "1,2\r\n");  // a warning for the checks
    }
    auto convert = [](const std::string& source, int conversion, int type) {
        pluconv_options options = Options();
        options.conversion = conversion;
        options.scale_type = type;
        char* output = nullptr;
        std::size_t size = 0;
        EXPECT_EQ(
            pluconv_convert_buffer(&options, source.data(), source.size(), &output, &size, nullptr),
            PLUCONV_KIT_COMPLETED);
        std::string bytes(output, size);
        pluconv_free(output);
        return bytes;
    };
    std::vector<std::string> alone;
    for (const std::string& source : sources)
        alone.push_back(convert(source, PLUCONV_TO_BINARY, 0));

    test::TempDir dir;
    // Sized before the threads start, so each thread writes to its own element and no vector is
    // reallocated while others use it.
    std::vector<std::string> fromMemory(kThreads);
    std::vector<int> diagnostics(kThreads);
    std::vector<int> records(kThreads);
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n) {
        // The number is captured by value because the loop goes on changing it while the thread
        // runs. The rest is captured by reference and must outlive the threads, which the join
        // below ensures.
        threads.emplace_back([&, n] {
            for (int round = 0; round < 20; ++round) {
                fromMemory[n] = convert(sources[n], PLUCONV_TO_BINARY, 0);
                // The result is not compared; the call is here to have both types of scale text, 0
                // on even threads and 1 on odd ones, running beside the other conversions.
                convert(sources[n], PLUCONV_TO_SCALE_TEXT, n % 2);
                const std::string source = dir / ("source" + std::to_string(n) + ".txt");
                const std::string binary = dir / ("binary" + std::to_string(n) + ".plu");
                test::WriteFileBytes(source, sources[n]);
                pluconv_options options = Options();
                options.user = &diagnostics[n];
                // A plain int is enough for the count, as each thread passes a counter of its own.
                options.on_diagnostic = [](const pluconv_diagnostic*, void* user) {
                    ++*static_cast<int*>(user);
                };
                EXPECT_EQ(pluconv_convert(&options, source.c_str(), binary.c_str(), nullptr),
                          PLUCONV_KIT_COMPLETED);
                // Reads back the file just written. If it cannot be opened, the loop is skipped
                // and closing null does nothing, so the failure shows in the number of records.
                // The file is closed before the next round writes it again.
                pluconv_binary* file = pluconv_binary_open(nullptr, binary.c_str(), nullptr);
                pluconv_record record;
                while (file != nullptr && pluconv_binary_next(file, &record, nullptr)) ++records[n];
                pluconv_binary_close(file);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int n = 0; n < kThreads; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(fromMemory[n], alone[n]);
        // Holds the file left by the last round against the bytes converted from memory on a
        // single thread, so both ways of converting must agree.
        EXPECT_EQ(test::ReadFileBytes(dir / ("binary" + std::to_string(n) + ".plu")), alone[n]);
        // Per round: the skipped line's warning and each article's cut text.
        EXPECT_EQ(diagnostics[n], 20 * (1 + 30 + n));
        // The skipped line gives a diagnostic but no record. For thread 3 that makes 20 * 34 = 680
        // diagnostics against 20 * 33 = 660 records.
        EXPECT_EQ(records[n], 20 * (30 + n));
    }
}

}  // namespace
}  // namespace pluconv
