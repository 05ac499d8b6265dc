#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "article/record_fields.h"
#include "base/diagnostics.h"
#include "binary/binary_plu_reader.h"

namespace pluconv {

// A record's values, kept past the reader's call.
PluRecordValues ValuesOf(const PluRecordView& record);

struct CommandValues {
    std::uint64_t offset = 0;
    Operation operation = Operation::kAllPlus;
    std::int32_t pluNumber = 0;
};

enum class DifferenceKind {
    kCommandChanged,  // the n-th command of each file addresses other PLUs
    kCommandAdded,    // B has an n-th command, A has not
    kCommandRemoved,  // A has an n-th command, B has not
    kRecordChanged,
    kRecordAdded,
    kRecordRemoved,
    kOrderChanged,  // the records both files hold come in another order
};

// One way in which file B differs from file A.
//
// The files are compared command by command: the n-th command of A with the
// n-th of B, and the stretch of PLU records after it (stretch n; stretch 0
// comes before the first command) with the same stretch of the other file.
// Within a stretch, records are matched by PLU number, and the records of a
// number that repeats in the stretch in the order they come: the second of
// A with the second of B. How the records are divided into blocks is not
// compared.
struct BinaryDifference {
    DifferenceKind kind = DifferenceKind::kRecordChanged;
    std::size_t stretch = 0;
    // The command kinds; for the others, the commands that start the
    // stretch in each file, where it has one.
    std::optional<CommandValues> commandA;
    std::optional<CommandValues> commandB;
    // The record kinds. kOrderChanged: recordB came before recordA in A, and
    // comes after it in B; told once per stretch, at the first such record.
    std::optional<PluRecordValues> recordA;
    std::optional<PluRecordValues> recordB;
    std::int32_t pluno = 0;        // the record kinds
    std::size_t occurrence = 0;    // the record kinds: 1 for the first record of the number
    std::vector<PluField> fields;  // kRecordChanged: what differs
};

enum class DiffSide { kA, kB };

class BinaryDiffSink {
public:
    virtual ~BinaryDiffSink() = default;
    // Differences come in the order of stretches; within one, as B's records
    // come, with A's records that B lacks at the stretch's end.
    virtual void OnDifference(const BinaryDifference& difference) = 0;
    virtual void OnWarning(DiffSide, const Diagnostic&) {}
};

// Compares two binary PLU files, each read through a BinaryPluReader: A is
// fed whole first and its records are held, then B is fed in pieces of any
// size and its differences are handed over as they are found. Holds A's
// records, about a hundred bytes each, and a count per PLU number of B's
// current stretch.
class BinaryDiff {
public:
    explicit BinaryDiff(BinaryDiffSink& sink) : sink_(sink), stretchesA_(1) {}
    BinaryDiff(const BinaryDiff&) = delete;
    BinaryDiff& operator=(const BinaryDiff&) = delete;

    void FeedA(const char* data, std::size_t size);
    // Ends file A: true when it is valid, else Fault() says why.
    bool FinishA();
    // Only after FinishA() gave true.
    void FeedB(const char* data, std::size_t size);
    // Ends file B and the comparison: true when B is valid.
    bool FinishB();

    const std::optional<Diagnostic>& Fault() const { return fault_; }
    // The differences handed over so far.
    std::uint64_t Differences() const { return differences_; }

private:
    struct Stretch {
        std::vector<PluRecordValues> records;
        // Filled when A ends: the records' indexes ordered by PLU number, and
        // each record's occurrence of its number, from 1.
        std::vector<std::size_t> byNumber;
        std::vector<std::size_t> occurrence;

        void Index();
    };

    // Hands one file's records to the comparison.
    class Side final : public BinaryPluVisitor {
    public:
        Side(BinaryDiff& diff, DiffSide side) : diff_(diff), side_(side) {}
        void OnPluRecord(const BlockInfo& block, const PluRecordView& record) override;
        void OnCommand(const BlockInfo& block, const CommandView& command) override;
        void OnWarning(const Diagnostic& warning) override;

    private:
        BinaryDiff& diff_;
        DiffSide side_;
    };

    void TakeA(const PluRecordView& record);
    void TakeB(const PluRecordView& record);
    void TakeCommandA(const CommandValues& command);
    void TakeCommandB(const CommandValues& command);
    std::optional<std::size_t> MatchInA(std::int32_t pluno, std::size_t occurrence) const;
    void BeginStretchB(std::size_t n);
    void EndStretchB();
    void ReportRemoved(std::size_t n, const Stretch& stretch, std::size_t i);
    void Report(BinaryDifference difference);

    BinaryDiffSink& sink_;
    std::vector<CommandValues> commandsA_;
    std::vector<Stretch> stretchesA_;
    bool readingB_ = false;
    // B's current stretch: the count of each number so far, which of A's
    // records it has matched, and the last of them in A's order.
    std::size_t stretchB_ = 0;
    std::optional<CommandValues> commandB_;  // the one that started it
    std::unordered_map<std::int32_t, std::size_t> countsB_;
    std::vector<bool> matchedA_;
    std::optional<std::size_t> lastMatchedA_;
    bool orderReported_ = false;
    std::uint64_t differences_ = 0;
    std::optional<Diagnostic> fault_;
    Side sideA_{*this, DiffSide::kA};
    Side sideB_{*this, DiffSide::kB};
    BinaryPluReader readerA_{sideA_};
    BinaryPluReader readerB_{sideB_};
};

struct BinaryDiffResult {
    std::vector<BinaryDifference> differences;
    std::optional<Diagnostic> faultA;  // with either, the comparison is cut short
    std::optional<Diagnostic> faultB;
};

// Compares two files' whole contents.
BinaryDiffResult DiffBinaryFiles(std::string_view a, std::string_view b);

}  // namespace pluconv
