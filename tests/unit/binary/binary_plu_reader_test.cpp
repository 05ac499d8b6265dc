/*
 * Tests a reader that takes the binary PLU file in pieces, by writing its callbacks down as text
 * and comparing the lists. Read feeds a file in chunks and then calls Finish, whose result says
 * whether the file is valid; ReadInPieces repeats this with several chunk sizes and expects equal
 * outcomes. One converted file of five blocks is the base for the fault and warning tables, which
 * overwrite a few of its bytes, cut it or extend it. A structural fault makes the file invalid and
 * ends the reports, while odd content adds a warning and reading goes on.
 */
#include "binary/binary_plu_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/run_conversion.h"

namespace pluconv {
namespace {

// Writes down what the reader reports, one line per call.
class Recorder : public BinaryPluVisitor {
public:
    // The order counts: a warning is looked up here together with the event right after it.
    std::vector<std::string> events;

    // The operation is written as its stored number: 0 for PLU data, 1 for a command on one PLU, 8
    // for one on all PLUs.
    void OnBlock(const BlockInfo& b) override {
        events.push_back("block " + std::to_string(b.offset) + ": " + std::to_string(b.count) +
                         " x " + std::to_string(b.recordSize) + ", operation " +
                         std::to_string(static_cast<int>(b.operation)));
    }
    // The brackets show the text with its padding, so a lost or extra space changes the event. The
    // strings are built at once, so an event does not depend on how long the views stay valid.
    void OnPluRecord(const BlockInfo&, const PluRecordView& r) override {
        events.push_back("PLU " + std::to_string(r.offset) + ": " + std::to_string(r.pluno) + " " +
                         std::string(r.itemCode) + " [" + std::string(r.text) + "] " +
                         std::to_string(r.price) + " " + std::to_string(r.field3) + " " +
                         std::to_string(r.field5) + " " + std::to_string(r.field6) + " " +
                         std::to_string(r.field7) + " " + std::to_string(r.field8) + " " +
                         std::to_string(r.field9) + " " + std::to_string(r.field10) + " flags " +
                         std::to_string(r.flags));
    }
    void OnCommand(const BlockInfo&, const CommandView& c) override {
        events.push_back("command " + std::to_string(c.offset) + ": " +
                         std::to_string(c.pluNumber));
    }
    void OnWarning(const Diagnostic& w) override { events.push_back("warning " + PlacedText(w)); }
};

// The fault is empty for a valid file and set for an invalid one; the tests look into it only
// after checking that.
struct Reading {
    bool valid;
    std::optional<Diagnostic> fault;
    std::vector<std::string> events;
};

// The chunk must be at least 1, or the loop would not advance. The last piece is cut to what is
// left, and an empty file leads to Finish without a single Feed.
Reading Read(const std::string& file, std::size_t chunk) {
    Recorder recorder;
    // The recorder is declared first, so it is destroyed after the reader that reports to it.
    BinaryPluReader reader(recorder);
    for (std::size_t at = 0; at < file.size(); at += chunk)
        reader.Feed(file.data() + at, std::min(chunk, file.size() - at));
    // The fault is asked for after Finish because a cut file shows only once no more bytes can
    // come: 901 of 902 bytes could still be a file on its way.
    const bool valid = reader.Finish();
    return {valid, reader.Fault(), recorder.events};
}

// Feeds the file whole and in pieces of several sizes: all must read the same.
Reading ReadInPieces(const std::string& file) {
    // This reading is the yardstick for the pieces below. The max gives the empty file a chunk of
    // 1 instead of 0.
    const Reading whole = Read(file, std::max<std::size_t>(file.size(), 1));
    // Size 1 splits every multi-byte field. Sizes 15 and 68 equal a header and a PLU record, but
    // the 25-byte magic puts them out of step with the first block.
    for (const std::size_t chunk : {1, 2, 7, 15, 68, 100}) {
        const Reading pieces = Read(file, chunk);
        EXPECT_EQ(pieces.valid, whole.valid) << "in pieces of " << chunk;
        EXPECT_EQ(pieces.fault, whole.fault) << "in pieces of " << chunk;
        EXPECT_EQ(pieces.events, whole.events) << "in pieces of " << chunk;
    }
    return whole;
}

// Only the PLU number varies, so the records all have the same size and differ in their first
// bytes. The item code already has 13 digits and needs no zeros in front.
std::string PluLine(int pluno) {
    return std::to_string(pluno) + ",4600000000042,1,9.99,2,5,0,0,0,250,1,0,1,Apples\r\n";
}

// Nine PLU lines, D:A, two PLU lines, D:17: blocks of 8, 1, the command, 2
// and the command.
std::string SourceOfFiveBlocks() {
    // The blocks take 15 + 8 * 68 = 559, 83, 42, 15 + 2 * 68 = 151 and 42 bytes. Added up from 25
    // they give the boundaries 584, 667, 709, 860 and 902, so a change to this source shifts the
    // offsets in the tables below.
    std::string source;
    for (int i = 1; i <= 9; ++i) source += PluLine(i);
    source += "D:A\r\n" + PluLine(10) + PluLine(11) + "D:17\r\n";
    return source;
}

// Converted on the first call and then shared by all tests. It must stay unchanged, which is why
// With works on a copy.
const std::string& ConvertedFile() {
    static const std::string file = test::ToBinary(SourceOfFiveBlocks());
    return file;
}

// Where the blocks of the converted file start, and where it ends.
const std::vector<std::size_t> kBoundaries = {25, 584, 667, 709, 860, 902};

// Overwrites as many bytes as it is given, so the file keeps its size and later offsets stay
// valid. A zero byte has to come as std::string(1, '\0') or from FromHex, since the literal "\0"
// would become an empty string and change nothing.
std::string With(std::string file, std::size_t at, const std::string& bytes) {
    file.replace(at, bytes.size(), bytes);
    return file;
}

TEST(BinaryPluReader, ReportsEveryBlockAndRecordInFileOrder) {
    // The blocks start at 25, 25 + 83 = 108 and 108 + 42 = 150, each with its record 15 bytes
    // further on. Flags 35 is 0x23: bits 0, 1 and 5 from the three 1s.
    const std::string file =
        test::ToBinary("7,123,45,1.25,3,12,1,5,6,250,1,1,1,Pears\nD:A\nd:17\n");
    const Reading reading = ReadInPieces(file);
    EXPECT_TRUE(reading.valid);
    EXPECT_EQ(reading.fault, std::nullopt);
    const std::vector<std::string> expected = {
        "block 25: 1 x 68, operation 0",
        "PLU 40: 7 0000000000123 [Pears                       ] 125 45 3 12 1 5 6 250 flags 35",
        "block 108: 1 x 27, operation 8",
        "command 123: 0",
        "block 150: 1 x 27, operation 1",
        "command 165: 17",
    };
    EXPECT_EQ(reading.events, expected);
}

TEST(BinaryPluReader, SignedFieldsReadAsStored) {
    // Values the scale may hold though the converter never writes them.
    const std::string file = With(With(ConvertedFile(), 40, test::FromHex("FF FF FF FF")), 40 + 46,
                                  test::FromHex("00 00 00 80"));
    const Reading reading = ReadInPieces(file);
    ASSERT_TRUE(reading.valid);
    // Event 0 is the block, so event 1 is its first record. FF FF FF FF must read as -1 and not as
    // 4294967295.
    EXPECT_TRUE(reading.events[1].starts_with("PLU 40: -1 4600000000042 [Apples"))
        << reading.events[1];
    // The price follows the closing bracket of the text; 00 00 00 80 is the lowest 32-bit value.
    EXPECT_NE(reading.events[1].find("] -2147483648 "), std::string::npos) << reading.events[1];
}

// A block is not required: with no bytes after the magic, Finish still accepts the file.
TEST(BinaryPluReader, AFileOfTheMagicAloneIsValidAndEmpty) {
    const Reading reading = ReadInPieces("ZARQ_PX27_BINFILE_V4.01  ");
    EXPECT_TRUE(reading.valid);
    EXPECT_TRUE(reading.events.empty());
}

// A finding of the reader as the tables below state it.
struct Finding {
    // Counted from the start of the file, not of the block or record.
    std::uint64_t offset;
    std::string field;
    std::string expected;
    std::string found;

    // The rows leave the kind out; each test supplies the one it is about, kBinaryStructure for
    // faults and kBinaryContent for warnings.
    Diagnostic Of(DiagnosticKind kind) const {
        return BinaryFinding(kind, offset, field, expected, found);
    }
};

// Spells out the wording in full. The table tests pass both sides through PlacedText, so a change
// in its format would not show there.
TEST(BinaryPluReader, FaultMessageNamesOffsetFieldExpectedAndFound) {
    const Diagnostic fault =
        Finding{1234, "block header: count", "1 to 8", "9"}.Of(DiagnosticKind::kBinaryStructure);
    EXPECT_EQ(PlacedText(fault), "offset 1234: block header: count: expected 1 to 8, found 9");
}

struct FaultCase {
    std::string what;
    std::string file;
    Finding fault;
    // GoogleTest finds this function by argument-dependent lookup and prints the case's name
    // instead of the bytes of the struct.
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }
};

class BinaryPluReaderFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(BinaryPluReaderFault, NamesTheFirstStructuralFault) {
    const FaultCase& c = GetParam();
    const Reading reading = ReadInPieces(c.file);
    EXPECT_FALSE(reading.valid);
    // An ASSERT, because the lines below dereference the fault.
    ASSERT_TRUE(reading.fault.has_value());
    EXPECT_EQ(PlacedText(*reading.fault), PlacedText(c.fault.Of(DiagnosticKind::kBinaryStructure)));
    EXPECT_EQ(reading.fault->kind, DiagnosticKind::kBinaryStructure);
    // The records before the fault are all reported, none after it.
    const std::size_t blocksBefore = static_cast<std::size_t>(
        std::count_if(kBoundaries.begin(), kBoundaries.end() - 1,
                      [&](std::size_t b) { return b + kBlockHeaderSize <= c.fault.offset; }));
    // A block counts once its whole header lies before the fault, so it is reported before its
    // records are complete. A fault at 875, in the records of the last block, gives 5 since 860 +
    // 15 = 875; one at 670, inside the third header, gives 2. The last boundary is the end of the
    // file and starts no block.
    EXPECT_EQ(static_cast<std::size_t>(
                  std::count_if(reading.events.begin(), reading.events.end(),
                                [](const std::string& e) { return e.starts_with("block "); })),
              blocksBefore);
}

// The first block is at 25 (8 PLU records), the first command block at 667
// (record at 682), the last block at 860 (record at 875).
const std::string kMagicText = "\"ZARQ_PX27_BINFILE_V4.01  \"";

// Header offsets count from 25, so the operation at 35 is byte 10. Some rows fix the order of the
// checks: FF in both count and record size names the count, and a PLU block marked as operation 1
// is measured against the rules for commands, so its count 8 is the fault. A start that matches
// the magic but is too short is reported by its size, while "PK\x03" is reported by its content.
// The cut at 140 leaves 140 - 40 = 100 of the 8 * 68 = 544 record bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryPluReaderFault,
    ::testing::Values(
        FaultCase{"empty file", "", {0, "magic", "25 bytes", "0 bytes"}},
        FaultCase{
            "magic cut short", ConvertedFile().substr(0, 10), {0, "magic", "25 bytes", "10 bytes"}},
        FaultCase{"short file of other bytes", "PK\x03", {0, "magic", kMagicText, "\"PK\\x03\""}},
        FaultCase{"wrong magic",
                  With(ConvertedFile(), 19, "3.02"),
                  {0, "magic", kMagicText, "\"ZARQ_PX27_BINFILE_V3.02  \""}},
        FaultCase{
            "marker", With(ConvertedFile(), 25, "\x03"), {25, "block header: marker", "2", "3"}},
        FaultCase{"length",
                  With(ConvertedFile(), 26, test::FromHex("29 02")),
                  {26, "block header: length", "552", "553"}},
        // The length they would give, 65535 x 65535 + 8, is beyond an int.
        FaultCase{"largest count and record size",
                  With(ConvertedFile(), 28, test::FromHex("ff ff ff ff")),
                  {28, "block header: count", "1 to 8", "65535"}},
        FaultCase{"count above 8",
                  With(ConvertedFile(), 28, "\x09"),
                  {28, "block header: count", "1 to 8", "9"}},
        FaultCase{"count 0",
                  With(ConvertedFile(), 28, std::string(1, '\0')),
                  {28, "block header: count", "1 to 8", "0"}},
        FaultCase{"count of a command block",
                  With(ConvertedFile(), 670, "\x02"),
                  {670, "block header: count", "1", "2"}},
        FaultCase{"record size of a PLU block",
                  With(ConvertedFile(), 30, "\x1B"),
                  {30, "block header: record size", "68", "27"}},
        FaultCase{"record size of a command block",
                  With(ConvertedFile(), 672, "\x44"),
                  {672, "block header: record size", "27", "68"}},
        FaultCase{
            "byte 7", With(ConvertedFile(), 32, "\x01"), {32, "block header: byte 7", "0", "1"}},
        FaultCase{"record type",
                  With(ConvertedFile(), 33, "\xD0"),
                  {33, "block header: record type", "207", "208"}},
        FaultCase{"unknown operation",
                  With(ConvertedFile(), 35, "\x05"),
                  {35, "block header: operation", "0, 1 or 8", "5"}},
        // The count and record size depend on the operation, so they are named.
        FaultCase{"PLU block marked as a command",
                  With(ConvertedFile(), 35, "\x01"),
                  {28, "block header: count", "1", "8"}},
        FaultCase{
            "word 12", With(ConvertedFile(), 37, "\x02"), {37, "block header: word 12", "1", "2"}},
        FaultCase{
            "byte 14", With(ConvertedFile(), 39, "\x01"), {39, "block header: byte 14", "0", "1"}},
        FaultCase{"header of a later block",
                  With(ConvertedFile(), 709, std::string(1, '\0')),
                  {709, "block header: marker", "2", "0"}},
        FaultCase{"cut inside the first header",
                  ConvertedFile().substr(0, 32),
                  {25, "block header", "15 bytes", "7 bytes"}},
        FaultCase{"cut inside the first records",
                  ConvertedFile().substr(0, 140),
                  {40, "block records", "544 bytes", "100 bytes"}},
        FaultCase{"last byte missing",
                  ConvertedFile().substr(0, 901),
                  {875, "block records", "27 bytes", "26 bytes"}},
        FaultCase{"one trailing byte",
                  ConvertedFile() + "\x02",
                  {902, "block header", "15 bytes", "1 byte"}},
        FaultCase{"trailing bytes the size of a header",
                  ConvertedFile() + std::string(15, ' '),
                  {902, "block header: marker", "2", "32"}}),
    test::NamedByWhat());

TEST(BinaryPluReaderFault, EveryCutIsValidAtABlockBoundaryAndNamesItsPartInside) {
    const std::string& file = ConvertedFile();
    // Runs from the empty file up to the full 902 bytes, both ends included.
    for (std::size_t size = 0; size <= file.size(); ++size) {
        const std::string cut = file.substr(0, size);
        const Reading whole = Read(cut, std::max<std::size_t>(size, 1));
        const Reading byByte = Read(cut, 1);
        ASSERT_EQ(byByte.fault, whole.fault) << "cut at " << size;
        ASSERT_EQ(byByte.events, whole.events) << "cut at " << size;
        // Finds the first boundary beyond the cut, so the one before it starts the block that was
        // cut. Below 25 there is none before it, and the cut lies in the magic.
        const auto block = std::upper_bound(kBoundaries.begin(), kBoundaries.end(), size);
        if (block != kBoundaries.begin() && *(block - 1) == size) {
            EXPECT_TRUE(whole.valid) << "cut at " << size;
            continue;
        }
        ASSERT_FALSE(whole.valid) << "cut at " << size;
        // Stays 0 for a cut inside the magic, whose fault is placed at the start of the file.
        std::size_t partStart = 0;
        if (block != kBoundaries.begin()) {
            const std::size_t blockStart = *(block - 1);
            // The fault is placed where the incomplete part starts, not where the bytes run out.
            // In the block at 584, a cut at 590 gives 584; cuts at 599 and 600 give 599, as the
            // header is complete and the records are missing.
            partStart =
                size < blockStart + kBlockHeaderSize ? blockStart : blockStart + kBlockHeaderSize;
        }
        EXPECT_EQ(whole.fault->offset, partStart) << "cut at " << size;
    }
}

// The bytes go in at record + at, but the warning names the start of the field they fall in: a
// letter at byte 9 of the record at 40 is reported at 44, where the item code begins.
struct WarningCase {
    std::string what;
    std::size_t record;  // its offset
    std::size_t at;      // in the record
    std::string bytes;
    Finding warning;
    friend void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.what; }
};

class BinaryPluReaderWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(BinaryPluReaderWarning, ReportsOddContentRightBeforeItsRecordAndReadsOn) {
    const WarningCase& c = GetParam();
    const Reading reading = ReadInPieces(With(ConvertedFile(), c.record + c.at, c.bytes));
    EXPECT_TRUE(reading.valid);
    // The whole text is compared, so offset, field, expected and found must all match.
    const auto warning =
        std::find(reading.events.begin(), reading.events.end(),
                  "warning " + PlacedText(c.warning.Of(DiagnosticKind::kBinaryContent)));
    ASSERT_NE(warning, reading.events.end());
    // Guards the dereference below: a warning must not be the last event, since its record still
    // has to follow.
    ASSERT_NE(warning + 1, reading.events.end());
    // Record events hold their offset between a space and a colon, as in "PLU 40:", which ties the
    // warning to the right record.
    EXPECT_NE((warning + 1)->find(" " + std::to_string(c.record) + ":"), std::string::npos)
        << *(warning + 1);
    // One event more than the untouched file gives: a single warning, and no record lost because
    // of it.
    EXPECT_EQ(reading.events.size(), Read(ConvertedFile(), 1).events.size() + 1);
}

// The first PLU record is at 40, the record of D:A at 682, that of D:17 at 875.
INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryPluReaderWarning,
    ::testing::Values(
        WarningCase{"item code with a letter",
                    40,
                    9,
                    "A",
                    {44, "PLU record: item code", "13 ASCII digits", "\"46000A0000042\""}},
        WarningCase{"item code with a sign",
                    40,
                    4,
                    "-",
                    {44, "PLU record: item code", "13 ASCII digits", "\"-600000000042\""}},
        WarningCase{"byte 45", 40, 45, "\t", {85, "PLU record: byte 45", "\" \"", "\"\\x09\""}},
        WarningCase{"bytes 52-53",
                    40 + 68,
                    52,
                    test::FromHex("00 01"),
                    {160, "PLU record: bytes 52-53", "0", "256"}},
        WarningCase{"flag bits other than 0, 1 and 5",
                    40,
                    60,
                    test::FromHex("25 80"),
                    {100, "PLU record: flags", "no bits but 0, 1 and 5", "0x8025"}},
        WarningCase{"command filler",
                    682,
                    26,
                    "x",
                    {686, "command record: filler", "23 spaces", "\"                      x\""}},
        WarningCase{"PLU number in a command for all PLUs",
                    682,
                    0,
                    "\x05",
                    {682, "command record: PLU number", "0", "5"}}),
    test::NamedByWhat());

}  // namespace
}  // namespace pluconv
