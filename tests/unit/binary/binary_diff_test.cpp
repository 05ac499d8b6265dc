/*
 * Compares pairs of binary files, converted from short source texts, and checks the differences
 * found in going from A to B. Describe turns a difference into one line of text, so the table of
 * cases can list its expectations as strings in the order they must be reported. A stretch is a
 * command with the records after it, and records ahead of the first command belong to stretch 0.
 * The later tests look at what a difference carries, at the streaming BinaryDiff, where A must be
 * finished before B is fed, and at faulty input.
 */
#include "binary/binary_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_conversion.h"

namespace pluconv {
namespace {

// The flags argument fills fields 11 to 13 of the line and must hold three values, or the text
// shifts out of its place. Going from "1,0,1" to "1,1,0" therefore shows as field12 and field13.
std::string Plu(int pluno, const std::string& price = "9.99", const std::string& text = "Apples",
                const std::string& flags = "1,0,1") {
    return std::to_string(pluno) + ",4600000000042,1," + price + ",2,5,0,0,0,250," + flags + "," +
           text + "\n";
}

// The operation decides, not the number, so "D:0" and "D:A" stay distinct.
std::string CommandText(const std::optional<CommandValues>& command) {
    if (!command) return "-";
    return command->operation == Operation::kAllPlus ? "D:A"
                                                     : "D:" + std::to_string(command->pluNumber);
}

// A difference in a line that shows what a failure needs: the kind, the
// stretch, the record or commands, and the fields.
std::string Describe(const BinaryDifference& d) {
    // Reads like "1 PLU 2#1": stretch 1, number 2, first occurrence. Occurrences count from 1
    // within a stretch.
    const std::string record = std::to_string(d.stretch) + " PLU " + std::to_string(d.pluno) + "#" +
                               std::to_string(d.occurrence);
    switch (d.kind) {
        case DifferenceKind::kCommandChanged:
            return "command " + std::to_string(d.stretch) + " " + CommandText(d.commandA) + " -> " +
                   CommandText(d.commandB);
        case DifferenceKind::kCommandAdded:
            return "command " + std::to_string(d.stretch) + " added " + CommandText(d.commandB);
        case DifferenceKind::kCommandRemoved:
            return "command " + std::to_string(d.stretch) + " removed " + CommandText(d.commandA);
        case DifferenceKind::kRecordChanged: {
            std::string text = "changed " + record + ":";
            for (const PluField field : d.fields) text += " " + std::string(FieldOf(field).name);
            return text;
        }
        case DifferenceKind::kRecordAdded:
            return "added " + record;
        case DifferenceKind::kRecordRemoved:
            return "removed " + record;
        case DifferenceKind::kOrderChanged:
            // For this kind recordA is not the partner of the named record but the one it now
            // follows. With A as 1 2 3 4 and B as 1 4 3 2, PLU 3 is named and recordA is PLU 4.
            return "order " + record + " after PLU " + std::to_string(d.recordA->pluno);
    }
    return "";
}

std::vector<std::string> Differences(const std::string& sourceA, const std::string& sourceB) {
    const BinaryDiffResult result =
        DiffBinaryFiles(test::ToBinary(sourceA), test::ToBinary(sourceB));
    // Expectations rather than assertions, since ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_FALSE(result.faultA.has_value());
    EXPECT_FALSE(result.faultB.has_value());
    std::vector<std::string> described;
    for (const BinaryDifference& d : result.differences) described.push_back(Describe(d));
    return described;
}

// Stretch 1 holds PLUs 1 to 3 under D:A, stretch 2 holds PLUs 4 and 5 under D:7.
const std::string kStretches = "D:A\n" + Plu(1) + Plu(2) + Plu(3) + "D:7\n" + Plu(4) + Plu(5);

struct DiffCase {
    std::string what;
    std::string a;
    std::string b;
    std::vector<std::string> differences;
};

class BinaryDiffCases : public ::testing::TestWithParam<DiffCase> {};

TEST_P(BinaryDiffCases, FindsWhatBChanges) {
    // Whole vectors are compared, so a missing, extra or misplaced difference fails the case.
    EXPECT_EQ(Differences(GetParam().a, GetParam().b), GetParam().differences);
}

// Records pair up by stretch, number and occurrence. Moving PLU 3 from stretch 1 to 2 is thus a
// removal and an addition, and a second PLU 12 is compared with the other file's second PLU 12.
// Removals come after the stretch's other differences, hence "added 1 PLU 9#1" before "removed 1
// PLU 2#1". A changed command alone leaves its records paired, so D:7 to D:8 gives one difference.
// A reordered stretch is reported once, though PLU 2 is out of place as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryDiffCases,
    ::testing::Values(
        DiffCase{"the same file", kStretches, kStretches, {}},
        // Nine records make blocks of 8 and 1 in both files alike.
        DiffCase{
            "records over two blocks",
            Plu(1) + Plu(2) + Plu(3) + Plu(4) + Plu(5) + Plu(6) + Plu(7) + Plu(8) + Plu(9),
            Plu(1) + Plu(2) + Plu(3) + Plu(4) + Plu(5) + Plu(6) + Plu(7) + Plu(8) + Plu(9, "1.00"),
            {"changed 0 PLU 9#1: price"}},
        DiffCase{"one field of one record",
                 kStretches,
                 "D:A\n" + Plu(1) + Plu(2, "10.49") + Plu(3) + "D:7\n" + Plu(4) + Plu(5),
                 {"changed 1 PLU 2#1: price"}},
        DiffCase{"fields in the order of the source line, the flags one by one",
                 Plu(1),
                 Plu(1, "1.00", "Pears", "1,1,0"),
                 {"changed 0 PLU 1#1: price field12 field13 text"}},
        DiffCase{"records added and removed, the removed at the end of their stretch",
                 kStretches,
                 "D:A\n" + Plu(1) + Plu(9) + Plu(3) + "D:7\n" + Plu(4) + Plu(5) + Plu(6),
                 {"added 1 PLU 9#1", "removed 1 PLU 2#1", "added 2 PLU 6#1"}},
        DiffCase{"a number is matched within its stretch only",
                 kStretches,
                 "D:A\n" + Plu(1) + Plu(2) + "D:7\n" + Plu(3) + Plu(4) + Plu(5),
                 {"removed 1 PLU 3#1", "added 2 PLU 3#1"}},
        DiffCase{"repeats of a number matched in their order",
                 Plu(12) + Plu(12, "1.00") + Plu(13),
                 Plu(12) + Plu(12, "2.00") + Plu(13) + Plu(12, "3.00"),
                 {"changed 0 PLU 12#2: price", "added 0 PLU 12#3"}},
        DiffCase{
            "a repeat that B lacks", Plu(12) + Plu(12, "1.00"), Plu(12), {"removed 0 PLU 12#2"}},
        DiffCase{"the same records in another order, told once",
                 Plu(1) + Plu(2) + Plu(3) + Plu(4),
                 Plu(1) + Plu(4) + Plu(3) + Plu(2),
                 {"order 0 PLU 3#1 after PLU 4"}},
        DiffCase{"a command that addresses other PLUs",
                 kStretches,
                 "D:A\n" + Plu(1) + Plu(2) + Plu(3) + "D:8\n" + Plu(4) + Plu(5),
                 {"command 2 D:7 -> D:8"}},
        DiffCase{"a command for one PLU that becomes one for all",
                 "D:0\n" + Plu(1),
                 "D:A\n" + Plu(1),
                 {"command 1 D:0 -> D:A"}},
        DiffCase{"a command and its records added",
                 kStretches,
                 kStretches + "D:9\n" + Plu(9),
                 {"command 3 added D:9", "added 3 PLU 9#1"}},
        DiffCase{"a command and its records removed",
                 kStretches,
                 "D:A\n" + Plu(1) + Plu(2) + Plu(3),
                 {"command 2 removed D:7", "removed 2 PLU 4#1", "removed 2 PLU 5#1"}}),
    test::NamedByWhat());

TEST(BinaryDiff, RecordDifferencesCarryBothRecordsAndTheirStretchsCommands) {
    const BinaryDiffResult result = DiffBinaryFiles(
        test::ToBinary(kStretches),
        test::ToBinary("D:A\n" + Plu(1) + Plu(2) + Plu(3) + "D:8\n" + Plu(4, "1.25") + Plu(5)));
    ASSERT_EQ(result.differences.size(), 2u);
    // Index 0 is the command change from D:7 to D:8, which comes before the differences of its
    // records.
    const BinaryDifference& changed = result.differences[1];
    EXPECT_EQ(changed.kind, DifferenceKind::kRecordChanged);
    EXPECT_EQ(CommandText(changed.commandA), "D:7");
    EXPECT_EQ(CommandText(changed.commandB), "D:8");
    // Has to be an assertion: the lines below dereference both records.
    ASSERT_TRUE(changed.recordA && changed.recordB);
    // Prices are held in hundredths, so 9.99 reads as 999 and 1.25 as 125.
    EXPECT_EQ(changed.recordA->price, 999);
    EXPECT_EQ(changed.recordB->price, 125);
    // The text comes back padded with spaces to 28 bytes: 6 letters and 22 spaces.
    EXPECT_EQ(changed.recordB->Text(), "Apples" + std::string(22, ' '));
    // The offsets agree because neither the other command nor the other price moves the records
    // behind them.
    EXPECT_EQ(changed.recordA->offset, 343u);
    EXPECT_EQ(changed.recordB->offset, 343u);
}

TEST(BinaryDiff, BInPiecesGivesTheDifferencesOfBWhole) {
    const std::string a = test::ToBinary(kStretches);
    const std::string b = test::ToBinary("D:A\n" + Plu(3) + Plu(2, "0.5") + "D:7\n" + Plu(6));
    const BinaryDiffResult whole = DiffBinaryFiles(a, b);
    // PLU 1 removed, PLU 2 with a new price, PLU 2 now after PLU 3, PLUs 4 and 5 removed and PLU 6
    // added make six. Fixing the number keeps the comparison below from passing on two empty
    // lists.
    ASSERT_EQ(whole.differences.size(), 6u);

    std::vector<BinaryDifference> differences;
    // The sink keeps a reference to the vector, which must outlive it, and stores a copy of each
    // difference it is handed.
    class Collect final : public BinaryDiffSink {
    public:
        explicit Collect(std::vector<BinaryDifference>& out) : out_(out) {}
        void OnDifference(const BinaryDifference& d) override { out_.push_back(d); }

    private:
        std::vector<BinaryDifference>& out_;
    } collect(differences);
    BinaryDiff diff(collect);
    diff.FeedA(a.data(), a.size());
    ASSERT_TRUE(diff.FinishA());
    // Single bytes put a piece boundary at every position in B, including inside headers and
    // records.
    for (std::size_t at = 0; at < b.size(); ++at) diff.FeedB(b.data() + at, 1);
    ASSERT_TRUE(diff.FinishB());
    // Equal sizes must be certain before the loop indexes both lists together.
    ASSERT_EQ(differences.size(), whole.differences.size());
    for (std::size_t i = 0; i < differences.size(); ++i)
        EXPECT_EQ(Describe(differences[i]), Describe(whole.differences[i]));
    EXPECT_EQ(diff.Differences(), differences.size());
}

TEST(BinaryDiff, AFaultInEitherFileIsNamedWithItsSide) {
    const std::string good = test::ToBinary(kStretches);
    // Dropping the last byte leaves the final block short of its records, which is why the fault
    // in B below names "block records".
    const std::string cut = good.substr(0, good.size() - 1);

    // The good B must not be blamed for A's fault.
    const BinaryDiffResult faultyA = DiffBinaryFiles(cut, good);
    ASSERT_TRUE(faultyA.faultA.has_value());
    EXPECT_FALSE(faultyA.faultB.has_value());
    EXPECT_TRUE(faultyA.differences.empty()) << "B is not compared with a faulty A";

    const BinaryDiffResult faultyB = DiffBinaryFiles(good, cut);
    EXPECT_FALSE(faultyB.faultA.has_value());
    ASSERT_TRUE(faultyB.faultB.has_value());
    EXPECT_EQ(faultyB.faultB->field, "block records");
}

}  // namespace
}  // namespace pluconv
