// Prices and texts edited in place: what the page stores must be what the
// tool makes of the same edit in the source, and no other byte moves.
#include "field_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/little_endian.h"
#include "binary_table.h"
#include "support/file_bytes.h"
#include "support/run_conversion.h"
#include "support/temp_dir.h"

namespace pluconv::web {
namespace {

// Checks the editing of one price or text field. CheckEdit turns what was typed into the value a
// binary record stores and the bytes a source line gets, or names a refusal; EditBinaryRecord and
// EditSourceFile then write such values into a file. For a binary file the expected bytes come
// from converting a source that has the same edit, so both ways have to agree byte for byte.
// SourceRowLines ties the rows of the binary table to line numbers in the source.
std::string PluLine(int pluno, const std::string& price = "9.99",
                    const std::string& text = "Apples") {
    return std::to_string(pluno) + ",4600000000042,1," + price + ",2,5,0,0,0,250,1,0,1," + text +
           "\r\n";
}

// text must not exceed 28 bytes: the subtraction is unsigned and would wrap to a huge count. The
// length is in bytes, so Cyrillic has to be given in Windows-1251, one byte a letter.
std::string Padded(const std::string& text) {
    return text + std::string(28 - text.size(), ' ');
}

class FieldEditTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_ / name;
        test::WriteFileBytes(path, bytes);
        return path;
    }
    EditCheck Check(EditedField field, const std::string& value, bool commaAllowed = false,
                    SourceEncoding encoding = SourceEncoding::kBytes) {
        return CheckEdit(field, value, commaAllowed, encoding, dir_ / "scratch");
    }

    test::TempDir dir_;
};

TEST_F(FieldEditTest, APriceIsStoredAsTheToolReadsTheSameDecimal) {
    struct Case {
        std::string typed;
        std::int32_t stored;
        std::string sourceBytes;
    };
    // A comma becomes a point and outer blanks go. The stored hundredths follow single precision:
    // the float nearest 200000.01 is 200000.015625, which gives 20000002, and 1234567.89 becomes
    // 1234567.875, which gives 123456788.
    const Case cases[] = {
        {"12,50", 1250, "12.50"},
        {"12.5", 1250, "12.5"},
        {" 7 ", 700, "7"},
        {",99", 99, ".99"},
        {"167772,16", 16777216, "167772.16"},
        // Single precision: above 167772.16 the hundredths change.
        {"200000,01", 20000002, "200000.01"},
        {"1234567,89", 123456788, "1234567.89"},
    };
    for (const Case& c : cases) {
        const EditCheck check = Check(EditedField::kPrice, c.typed);
        EXPECT_TRUE(check.accepted) << c.typed;
        EXPECT_EQ(check.refusal, "") << c.typed;
        EXPECT_EQ(check.price, c.stored) << c.typed;
        EXPECT_EQ(check.sourceBytes, c.sourceBytes) << c.typed;
        // The tool's own conversion of a line with that decimal.
        const std::string record = test::RecordOf(PluLine(1, c.sourceBytes));
        EXPECT_EQ(check.price, static_cast<std::int32_t>(GetLE32(record.data() + 46))) << c.typed;
    }
}

TEST_F(FieldEditTest, WhatNoSourceLineCarriesIsRefusedAndWhatDoesNotFitIsTold) {
    struct Case {
        EditedField field;
        std::string typed;
        bool commaAllowed;
        std::string refusal;
        std::string character;
    };
    // character gives the first character that Windows-1251 lacks, here the first of two, or the
    // comma. The tab is refused even where commas are allowed.
    const Case cases[] = {
        {EditedField::kPrice, "", false, "edit-not-a-price", ""},
        {EditedField::kPrice, "12 руб", false, "edit-not-a-price", ""},
        {EditedField::kPrice, "1,2,3", false, "edit-not-a-price", ""},
        {EditedField::kPrice, "1-2", false, "edit-not-a-price", ""},
        {EditedField::kText, "Сыр 日本", false, "edit-outside-cp1251", "日"},
        {EditedField::kText, "Сыр, твёрдый", false, "edit-comma", ","},
        {EditedField::kText, "tab\there", true, "edit-control-character", ""},
    };
    for (const Case& c : cases) {
        const EditCheck check = Check(c.field, c.typed, c.commaAllowed);
        EXPECT_FALSE(check.accepted) << c.typed;
        EXPECT_EQ(check.refusal, c.refusal) << c.typed;
        EXPECT_EQ(check.character, c.character) << c.typed;
        EXPECT_TRUE(check.diagnostics.empty()) << c.typed;
    }

    // 30000000 is 3000000000 hundredths, above 2147483647, the largest signed 32-bit value. That
    // is told by a diagnostic and not by a refusal, and acceptance follows the severity of its
    // kind.
    const EditCheck tooLarge = Check(EditedField::kPrice, "30000000");
    EXPECT_EQ(tooLarge.refusal, "");
    ASSERT_EQ(tooLarge.diagnostics.size(), 1u);
    EXPECT_EQ(tooLarge.diagnostics[0].kind, DiagnosticKind::kNumberCut);
    EXPECT_EQ(tooLarge.accepted, SeverityOf(DiagnosticKind::kNumberCut) != Severity::kError);
}

TEST_F(FieldEditTest, ATextIsStoredInWindows1251CutToTheRecord) {
    struct Case {
        std::string typed;
        bool commaAllowed;
        SourceEncoding encoding;
        std::string stored;       // Windows-1251
        std::string sourceBytes;  // in the source's encoding
        bool cut;
    };
    const std::string long30 = "abcdefghijklmnopqrstuvwxyz0123";
    // stored is Windows-1251 whatever the source's encoding, without outer blanks and cut to 28
    // bytes. sourceBytes is in the source's encoding and keeps the blanks and the full 30
    // characters of long30.
    const Case cases[] = {
        {"Сыр", false, SourceEncoding::kBytes, Padded("\xD1\xFB\xF0"), "\xD1\xFB\xF0", false},
        {"Сыр", false, SourceEncoding::kUtf8, Padded("\xD1\xFB\xF0"), "Сыр", false},
        {"  Apples ", false, SourceEncoding::kBytes, Padded("Apples"), "  Apples ", false},
        {"Сыр, твёрдый", true, SourceEncoding::kBytes,
         Padded("\xD1\xFB\xF0, \xF2\xE2\xB8\xF0\xE4\xFB\xE9"),
         "\xD1\xFB\xF0, \xF2\xE2\xB8\xF0\xE4\xFB\xE9", false},
        {long30, false, SourceEncoding::kBytes, long30.substr(0, 28), long30, true},
    };
    for (const Case& c : cases) {
        const EditCheck check = Check(EditedField::kText, c.typed, c.commaAllowed, c.encoding);
        EXPECT_TRUE(check.accepted) << c.typed;
        EXPECT_EQ(check.text, c.stored) << c.typed;
        EXPECT_EQ(check.sourceBytes, c.sourceBytes) << c.typed;
        ASSERT_EQ(check.diagnostics.size(), c.cut ? 1u : 0u) << c.typed;
        if (c.cut) {
            EXPECT_EQ(check.diagnostics[0].kind, DiagnosticKind::kTextCut);
        }
    }
}

TEST_F(FieldEditTest, AnEditedSourceChangesOnlyTheFieldOfItsLine) {
    const std::string source = "D:A\r\n" + PluLine(1) + PluLine(2) + PluLine(3, " 1.00 ", "Old") +
                               "4,0,0,5.00,0,0,0,0,0,0,0,0,0,Last";
    struct Case {
        const char* what;
        std::uint64_t line;
        EditedField field;
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"a price", 3, EditedField::kPrice, "12.50",
         "D:A\r\n" + PluLine(1) + PluLine(2, "12.50") + PluLine(3, " 1.00 ", "Old") +
             "4,0,0,5.00,0,0,0,0,0,0,0,0,0,Last"},
        {"a price with spaces", 4, EditedField::kPrice, "2",
         "D:A\r\n" + PluLine(1) + PluLine(2) + PluLine(3, "2", "Old") +
             "4,0,0,5.00,0,0,0,0,0,0,0,0,0,Last"},
        {"a text", 2, EditedField::kText, "Pears",
         "D:A\r\n" + PluLine(1, "9.99", "Pears") + PluLine(2) + PluLine(3, " 1.00 ", "Old") +
             "4,0,0,5.00,0,0,0,0,0,0,0,0,0,Last"},
        {"the text of an unended last line", 5, EditedField::kText, "New",
         "D:A\r\n" + PluLine(1) + PluLine(2) + PluLine(3, " 1.00 ", "Old") +
             "4,0,0,5.00,0,0,0,0,0,0,0,0,0,New"},
    };
    for (const Case& c : cases) {
        // The file is written anew for each case, since an edit changes it in place.
        const std::string path = Write("source.txt", source);
        EXPECT_TRUE(EditSourceFile(path, c.line, c.field, c.bytes)) << c.what;
        EXPECT_EQ(test::ReadFileBytes(path), c.expected) << c.what;
    }
    for (const std::uint64_t line : {0, 1, 6}) {
        const std::string path = Write("source.txt", source);
        EXPECT_FALSE(EditSourceFile(path, line, EditedField::kPrice, "1")) << line;
        EXPECT_EQ(test::ReadFileBytes(path), source) << line;
    }
}

TEST_F(FieldEditTest, AnEditedBinaryIsTheToolsConversionOfTheSameEditedSource) {
    const std::string source = "D:A\r\n" + PluLine(1) + PluLine(2) + PluLine(3);
    struct Case {
        EditedField field;
        std::string typed;
        std::string editedSource;
    };
    const Case cases[] = {
        {EditedField::kPrice, "200000,01",
         "D:A\r\n" + PluLine(1) + PluLine(2, "200000.01") + PluLine(3)},
        {EditedField::kText, "Груши",
         "D:A\r\n" + PluLine(1) + PluLine(2, "9.99", "\xC3\xF0\xF3\xF8\xE8") + PluLine(3)},
    };
    for (const Case& c : cases) {
        const std::string path = Write("file.plu", test::ToBinary(source));
        const BinaryTable before(path, 0);
        // Row 0 is the command, so row 2 is the second article, the one whose line is changed in
        // editedSource. at(0) throws if the table gives no row.
        const std::uint64_t offset = before.Rows(2, 1).at(0).values.offset;
        const EditCheck check = Check(c.field, c.typed, true);
        ASSERT_TRUE(check.accepted) << c.typed;
        EXPECT_TRUE(EditBinaryRecord(path, offset, c.field, check)) << c.typed;
        EXPECT_EQ(test::ReadFileBytes(path), test::ToBinary(c.editedSource)) << c.typed;
    }
    const std::string path = Write("file.plu", test::ToBinary(source));
    const std::uint64_t size = test::ReadFileBytes(path).size();
    // A record needs 68 bytes, and from size - 67, one byte past the start of the last record,
    // just 67 are left. The edit has to fail and leave the file unchanged.
    EXPECT_FALSE(
        EditBinaryRecord(path, size - 67, EditedField::kPrice, Check(EditedField::kPrice, "1")));
    EXPECT_EQ(test::ReadFileBytes(path), test::ToBinary(source));
}

TEST_F(FieldEditTest, EachRowOfTheTableIsGivenByItsSourceLine) {
    const std::string source = "D:A\r\n" + PluLine(1) + "1,2,3\r\n" + PluLine(2) + "d:7\r\n" +
                               PluLine(3) + "\r\n" + PluLine(4);
    const std::string path = Write("source.txt", source);
    const std::vector<std::uint64_t> lines = SourceRowLines(path, SourceEncoding::kBytes);
    EXPECT_EQ(lines, (std::vector<std::uint64_t>{1, 2, 4, 5, 6}));
    EXPECT_EQ(BinaryTable(Write("file.plu", test::ToBinary(source)), 0).RowCount(), lines.size());
    EXPECT_TRUE(SourceRowLines(dir_ / "missing.txt", SourceEncoding::kBytes).empty());
}

}  // namespace
}  // namespace pluconv::web
