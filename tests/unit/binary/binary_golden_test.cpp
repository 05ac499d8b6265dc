/*
 * Pins the bytes that PLU text lines convert to. The tests pass a whole source to ToBinary or one
 * line to RecordOf, then compare slices of the result with bytes built by FromHex and PluHeader.
 * The offsets all rest on one layout: a 25-byte magic, then blocks of a 15-byte header followed by
 * 68-byte PLU records or one 27-byte command record. The last three tests call CPluConverter
 * directly, for its return codes and for rewriting a header in place.
 */
#include <gtest/gtest.h>

#include <string>

#include "binary/block_header.h"
#include "binary/plu_record.h"
#include "convert/plu_converter.h"
#include "io/output_file.h"
#include "support/canonical_lines.h"
#include "support/file_bytes.h"
#include "support/run_conversion.h"
#include "support/temp_dir.h"

namespace pluconv {
namespace {

using test::FromHex;
using test::RecordOf;
using test::ToBinary;
using test::ToHex;

const std::string kMagic = "ZARQ_PX27_BINFILE_V4.01  ";
const std::string kApples = test::kApplesLine + "\r\n";
const std::string kPears = test::kPearsLine + "\r\n";

// The length leaves out the first 7 header bytes and counts the other 8 plus the records: 8
// records give 68 * 8 + 8 = 552 = 0x228, stored low byte first as 28 02. The count is put in as
// one byte, and the 00 that starts the hex tail is its high byte.
std::string PluHeader(int count) {
    const int length = 68 * count + 8;
    return FromHex("02") + char(length & 0xFF) + char(length >> 8) + char(count) +
           FromHex("00 44 00 00 CF 00 00 00 01 00 00");
}

// Block boundaries of a converted file: the header bytes of each block in order.
std::string Blocks(const std::string& file) {
    std::string out;
    // A rest shorter than a header ends the walk, so substr yields 15 bytes in each round.
    for (std::size_t at = kMagic.size(); at + 15 <= file.size();) {
        const std::string header = file.substr(at, 15);
        out += ToHex(header) + "\n";
        // Without the casts a length byte such as D4 would be negative where char is signed and
        // would spoil the sum.
        const auto length =
            static_cast<unsigned char>(header[1]) | static_cast<unsigned char>(header[2]) << 8;
        // The length counts from byte 7, so this lands on the next header: for 3 records 7 + 212 =
        // 219 = 15 + 3 * 68.
        at += 7 + length;
    }
    return out;
}

// An empty line ends the input even as the first line, so the apples after it leave no block
// behind.
TEST(BinaryFile, EmptyFirstLineGivesTheMagicAlone) {
    EXPECT_EQ(ToBinary("\r\n" + kApples), kMagic);
    EXPECT_EQ(ToBinary(""), kMagic);
}

TEST(BinaryFile, ThreePluLinesGiveOneBlockOf244Bytes) {
    const std::string file = ToBinary(kApples + kPears + kApples);
    // 25 + 15 + 3 * 68 = 244; the d4 00 in the header below is 3 * 68 + 8 = 212.
    ASSERT_EQ(file.size(), 244u);
    EXPECT_EQ(file.substr(0, 25), kMagic);
    EXPECT_EQ(ToHex(file.substr(25, 15)), "02 d4 00 03 00 44 00 00 cf 00 00 00 01 00 00");
    EXPECT_EQ(file.substr(40), RecordOf(kApples) + RecordOf(kPears) + RecordOf(kApples));
}

// Numbers are little-endian: 7D 00 00 00 at offset 46 is the price 1.25 as 125, and 23 00 at
// offset 60 holds flag bits 0, 1 and 5. The parts add up to 4 + 13 + 28 + 9 + 14 = 68 bytes.
TEST(BinaryFile, PearsRecordHasEveryFieldInPlace) {
    const std::string expected = FromHex("07 00 00 00") + "0000000000123" + "Pears" +
                                 std::string(23, ' ') + FromHex("20 7D 00 00 00 01 03 00 00") +
                                 FromHex("FA 00 00 00 2D 00 23 00 06 00 05 00 0C 00");
    EXPECT_EQ(ToHex(RecordOf(kPears)), ToHex(expected));
}

TEST(BinaryFile, FieldsAreRoundedCutAndPadded) {
    // A case compares bytes.size() bytes from offset and ignores the rest of the record, so one
    // line can serve several cases. For the narrowed values, 300 = 0x12C keeps 2C, and 70000 =
    // 0x11170 is stored as 70 11. The item code saturates at 9223372036854775807, of which the
    // first 13 digits are kept.
    struct Case {
        const char* line;
        std::size_t offset;
        std::string bytes;
    } const cases[] = {
        {"1,42,0,9.99,0,0,0,0,0,0,0,0,0,x", 4, "0000000000042"},
        {"1,0,0,9.99,0,0,0,0,0,0,0,0,0,x", 46, FromHex("E7 03 00 00")},
        {"1,0,0,2.675,0,0,0,0,0,0,0,0,0,x", 46, FromHex("0B 01 00 00")},  // 267
        {"1,0,0,0,0,0,0,0,0,2.5,0,0,0,x", 54, FromHex("03 00 00 00")},
        {"1,0,0,0,0,0,0,0,0,2.4,0,0,0,x", 54, FromHex("02 00 00 00")},
        {"1,0,0,0,0,0,0,0,0,0,0,0,0,abc", 17, "abc" + std::string(25, ' ') + " "},
        {"1,0,0,0,0,0,0,0,0,0,0,0,0,123456789012345678901234567890", 17,
         "1234567890123456789012345678 "},
        // Only the low bit of fields 11 to 13 counts; bytes 52-53 stay 0.
        {"1,0,0,0,0,0,0,0,0,0,3,2,7,x", 52, FromHex("00 00")},
        {"1,0,0,0,0,0,0,0,0,0,3,2,7,x", 60, FromHex("21 00")},
        // Values wider than their bytes keep their low bits.
        {"1,0,70000,0,300,70001,257,65537,65538,0,0,0,0,x", 50, FromHex("01 2C")},
        {"1,0,70000,0,300,70001,257,65537,65538,0,0,0,0,x", 58, FromHex("70 11")},
        {"1,0,70000,0,300,70001,257,65537,65538,0,0,0,0,x", 62, FromHex("02 00 01 00 71 11")},
        // Out of range: saturated first, then stored.
        {"99999999999,0,0,0,0,0,0,0,0,0,0,0,0,x", 0, FromHex("FF FF FF 7F")},
        {"1,99999999999999999999,0,0,0,0,0,0,0,0,0,0,0,x", 4, "9223372036854"},
        {"1,0,0,1e30,0,0,0,0,0,0,0,0,0,x", 46, FromHex("FF FF FF 7F")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHex(RecordOf(c.line).substr(c.offset, c.bytes.size())), ToHex(c.bytes))
            << c.line;
    }
}

TEST(BinaryFile, TextCutCountsBytesNotCharacters) {
    // 15 two-byte characters: the cut falls after the first byte of the 15th.
    std::string text;
    for (int i = 0; i < 15; ++i) text += "\x82\xa0";
    const std::string record = RecordOf("1,0,0,0,0,0,0,0,0,0,0,0,0," + text);
    // The source text is 30 bytes long and the field at offset 17 takes the first 28.
    EXPECT_EQ(record.substr(17, 28), text.substr(0, 28));
}

TEST(BinaryFile, NineLinesGiveBlocksOfEightAndOne) {
    std::string source;
    for (int i = 0; i < 9; ++i) source += kApples;
    const std::string file = ToBinary(source);
    // A block takes at most 8 records, so the ninth needs its own header: 15 + 8 * 68 = 559 and 15
    // + 68 = 83.
    EXPECT_EQ(file.size(), 25u + 559u + 83u);
    EXPECT_EQ(Blocks(file), ToHex(PluHeader(8)) + "\n" + ToHex(PluHeader(1)) + "\n");
    EXPECT_EQ(ToHex(file.substr(26, 2)), "28 02");
}

TEST(BinaryFile, DCommandsWriteThePendingBlockFirst) {
    // A command block is 15 + 27 = 42 bytes: its length 23 00 is 27 + 8 = 35 and its record size
    // 1B is 27. The 08 at byte 10 is the operation, and the record is PLU number 0 plus 23 spaces.
    const std::string allPlus =
        FromHex("02 23 00 01 00 1B 00 00 CF 00 08 00 01 00 00 00 00 00 00") + std::string(23, ' ');
    // The command closes the block of three, and the pears after it open a new block with count 1,
    // so the file keeps the order of the source.
    const std::string file = ToBinary(kApples + kPears + kApples + "D:A\r\n" + kPears);
    EXPECT_EQ(file.size(), 25u + 219u + 42u + 83u);
    EXPECT_EQ(ToHex(file.substr(25 + 219, 42)), ToHex(allPlus));
    EXPECT_EQ(file.substr(25 + 219 + 42), PluHeader(1) + RecordOf(kPears));
}

TEST(BinaryFile, DCommandArguments) {
    struct Case {
        const char* line;
        std::string operation;
        std::string pluNumber;
    } const cases[] = {
        {"D:A", "08 00", "00 00 00 00"},
        {"d:a", "08 00", "00 00 00 00"},
        {"d:17", "01 00", "11 00 00 00"},
        {"D:A ", "01 00", "00 00 00 00"},  // the argument is "A " here, not "A"
        {"D", "01 00", "00 00 00 00"},     // no colon: the whole line is the argument
        {"D: -3", "01 00", "fd ff ff ff"},
        {"Delete:5:6", "01 00", "05 00 00 00"},
        {"D:99999999999", "01 00", "ff ff ff 7f"},
    };
    // Operation 8 needs the argument to be exactly A or a; the other arguments are scanned as a
    // number, which gives 0 where no digits lead. Delete:5:6 is cut at its first colon and the
    // scan of "5:6" stops at the second, so the number is 5.
    for (const Case& c : cases) {
        const std::string file = ToBinary(std::string(c.line) + "\n");
        ASSERT_EQ(file.size(), 25u + 42u) << c.line;
        EXPECT_EQ(ToHex(file.substr(25 + 10, 2)), c.operation) << c.line;
        EXPECT_EQ(ToHex(file.substr(25 + 15, 4)), c.pluNumber) << c.line;
        EXPECT_EQ(file.substr(25 + 19), std::string(23, ' ')) << c.line;
    }
}

TEST(BinaryFile, StopAndEmptyLinesEndTheInput) {
    const std::string twoRecords = kMagic + PluHeader(2) + RecordOf(kApples) + RecordOf(kPears);
    EXPECT_EQ(ToBinary(kApples + kPears + "S\r\n" + kApples), twoRecords);
    EXPECT_EQ(ToBinary(kApples + kPears + "Stop here\n" + kApples), twoRecords);
    EXPECT_EQ(ToBinary(kApples + kPears + "\r\n" + kApples + "D:A\n"), twoRecords);
    // Only an upper-case S stops.
    EXPECT_EQ(ToBinary(kApples + "s,,,,,,,,,,,,,lower\n").size(), 25u + 15u + 2 * 68u);
}

// A line of spaces is skipped, whereas an empty line would end the input. Neither skipped line
// closes the pending block, so both records share one header with count 2.
TEST(BinaryFile, LinesThatAreNoPluLinesAreSkipped) {
    const std::string file =
        ToBinary("12,42,0,9.99,0,0,0,0,0,0,0,0,Twelve commas\n" + kApples + "   \n" + kPears);
    EXPECT_EQ(file, kMagic + PluHeader(2) + RecordOf(kApples) + RecordOf(kPears));
}

TEST(BinaryFile, EveryLineStartsFromZeros) {
    // The second line's scan stops at the minus sign: its later fields are 0,
    // not the first line's values.
    const std::string file = ToBinary(kPears + "8,5,-3,7.5,9,9,9,9,9,9,1,1,1,Plums\n");
    // The offset passes the magic, the header and the pears record. The text is still found
    // although the number scan stopped early.
    EXPECT_EQ(file.substr(25 + 15 + 68), RecordOf("8,5,0,0,0,0,0,0,0,0,0,0,0,Plums"));
}

TEST(BinaryFile, ALongLineIsOneLine) {
    const std::string longText(5000, 'L');
    const std::string file = ToBinary("1,2,3,4,5,6,7,8,9,10,11,12,13," + longText + "\n" + kApples);
    // Exactly two records: the rest of the long text must neither add a record nor swallow the
    // apples line.
    ASSERT_EQ(file.size(), 25u + 15u + 2 * 68u);
    EXPECT_EQ(file.substr(40 + 17, 28), std::string(28, 'L'));
    EXPECT_EQ(file.substr(40 + 68), RecordOf(kApples));
}

TEST(BinaryFile, LfAndCrLfSourcesGiveTheSameFile) {
    EXPECT_EQ(ToBinary("1,2,3,4,5,6,7,8,9,10,11,12,13,Pears\nD:5\n"),
              ToBinary("1,2,3,4,5,6,7,8,9,10,11,12,13,Pears\r\nD:5\r\n"));
}

TEST(BinaryFile, OnlyScaleTypeZeroIsKnown) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "in.txt", kApples);
    // Named strings keep the pointers from c_str() valid while the converter is in use.
    const std::string input = dir / "in.txt", output = dir / "out.plu";
    CPluConverter converter;
    converter.SetInputPath(input.c_str());
    converter.SetOutputPath(output.c_str());
    // The input exists and holds a good line, so the scale type alone causes the result 2, and no
    // output file may appear.
    EXPECT_EQ(converter.ConvertToBinary(1), 2);
    EXPECT_EQ(converter.ConvertToBinary(-1), 2);
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(BinaryFile, BuildBinaryRecordLeavesARejectedRecordAlone) {
    PluRecord record;
    // The fill makes any byte written before the rejection visible.
    record.bytes.fill('#');
    EXPECT_EQ(CPluConverter().BuildBinaryRecord("1,2,3", record), -1);
    EXPECT_EQ(std::string(record.bytes.begin(), record.bytes.end()), std::string(68, '#'));
}

TEST(RewriteBlockHeader, SetsCountAndLengthInPlaceAndReturns) {
    test::TempDir dir;
    const std::string path = dir / "out.plu";
    {
        OutputFile out;
        ASSERT_TRUE(out.Open(path.c_str()));
        out.Write(std::string(10, 'x'));
        BlockHeader header{1, 68, kRecordTypePlu, Operation::kPluData};
        char bytes[15];
        EncodeBlockHeader(header, bytes);
        out.Write(bytes, sizeof bytes);
        out.Write(std::string(5, 'y'));
        // Offset 10 is where the header was written with count 1. The length must follow the new
        // count too, as PluHeader(3) expects 212 instead of 76.
        CPluConverter().RewriteBlockHeader(out, 10, 3, header);
        // These bytes land after the y's only if the rewrite moved the write position back to the
        // end.
        out.Write(std::string(2, 'z'));
        ASSERT_TRUE(out.Commit());
    }
    EXPECT_EQ(ToHex(test::ReadFileBytes(path)),
              ToHex(std::string(10, 'x') + PluHeader(3) + "yyyyyzz"));
}

}  // namespace
}  // namespace pluconv
