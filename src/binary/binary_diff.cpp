/*
 * Compares two binary PLU files, holding the first in memory and streaming the second. A's reader
 * fills stretchesA_ and commandsA_; FinishA() then indexes each stretch by PLU number, and B's
 * records are matched against that index as they arrive. A command in B closes the current
 * stretch, which reports A's unmatched records, and opens the next one. The calls must run
 * FeedA(), FinishA(), FeedB(), FinishB(), the order DiffBinaryFiles() follows.
 */
#include "binary/binary_diff.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace pluconv {
namespace {

// A record's number is what matches it; the other fields are compared.
std::vector<PluField> DifferingFields(const PluRecordValues& a, const PluRecordValues& b) {
    std::vector<PluField> fields;
    for (const RecordField& field : kRecordFields) {
        if (field.field != PluField::kPluno && FieldDiffers(field, a, b))
            fields.push_back(field.field);
    }
    return fields;
}

BinaryDifference Difference(DifferenceKind kind, std::size_t stretch) {
    BinaryDifference difference;
    difference.kind = kind;
    difference.stretch = stretch;
    return difference;
}

BinaryDifference RecordDifference(DifferenceKind kind, std::size_t stretch, std::int32_t pluno,
                                  std::size_t occurrence) {
    BinaryDifference difference = Difference(kind, stretch);
    difference.pluno = pluno;
    difference.occurrence = occurrence;
    return difference;
}

// The offset is left out on purpose: a command that merely sits further on, because B has more
// records before it, still counts as the same.
bool SameCommand(const CommandValues& a, const CommandValues& b) {
    return a.operation == b.operation && a.pluNumber == b.pluNumber;
}

// Refers to the caller's vector, which must outlive it. OnWarning() is not overridden, so warnings
// go to the sink's empty default and do not reach a BinaryDiffResult.
class Collector final : public BinaryDiffSink {
public:
    explicit Collector(std::vector<BinaryDifference>& differences) : differences_(differences) {}
    void OnDifference(const BinaryDifference& difference) override {
        differences_.push_back(difference);
    }

private:
    std::vector<BinaryDifference>& differences_;
};

}  // namespace

// Copies the item code and text out of the reader's buffer, because the views end with the call
// while A's records are needed until B is done. The assertion stops the build if layout and stored
// sizes drift apart, as copy() would cut a longer field silently.
PluRecordValues ValuesOf(const PluRecordView& r) {
    static_assert(plu_field::kItemCode.size == kStoredItemCodeSize &&
                  plu_field::kText.size == kStoredTextSize);
    PluRecordValues values{.offset = r.offset,
                           .pluno = r.pluno,
                           .itemCode = {},
                           .text = {},
                           .price = r.price,
                           .field7 = r.field7,
                           .field5 = r.field5,
                           .field10 = r.field10,
                           .field3 = r.field3,
                           .flags = r.flags,
                           .field9 = r.field9,
                           .field8 = r.field8,
                           .field6 = r.field6};
    r.itemCode.copy(values.itemCode.data(), values.itemCode.size());
    r.text.copy(values.text.data(), values.text.size());
    return values;
}

void BinaryDiff::Side::OnPluRecord(const BlockInfo&, const PluRecordView& record) {
    if (side_ == DiffSide::kA)
        diff_.TakeA(record);
    else
        diff_.TakeB(record);
}

void BinaryDiff::Side::OnCommand(const BlockInfo& block, const CommandView& command) {
    // The operation stands in the block header and the PLU number in the record, so the two are
    // joined here.
    const CommandValues values{command.offset, block.operation, command.pluNumber};
    if (side_ == DiffSide::kA)
        diff_.TakeCommandA(values);
    else
        diff_.TakeCommandB(values);
}

// Warnings go straight to the sink and are not counted in Differences().
void BinaryDiff::Side::OnWarning(const Diagnostic& warning) {
    diff_.sink_.OnWarning(side_, warning);
}

void BinaryDiff::FeedA(const char* data, std::size_t size) {
    readerA_.Feed(data, size);
}

// On a fault readingB_ stays false, so FeedB() ignores its input and FinishB() returns false at
// once.
bool BinaryDiff::FinishA() {
    if (!readerA_.Finish()) {
        fault_ = readerA_.Fault();
        return false;
    }
    // Must come before B's first record: MatchInA() does a binary search in byNumber, which needs
    // it sorted.
    for (Stretch& stretch : stretchesA_) stretch.Index();
    readingB_ = true;
    BeginStretchB(0);
    return true;
}

void BinaryDiff::FeedB(const char* data, std::size_t size) {
    if (readingB_) readerB_.Feed(data, size);
}

bool BinaryDiff::FinishB() {
    if (!readingB_) return false;
    readingB_ = false;
    // A faulty B leaves its current stretch unclosed: records of A not yet matched may lie beyond
    // the fault, and closing would report them as removed.
    if (!readerB_.Finish()) {
        fault_ = readerB_.Fault();
        return false;
    }
    EndStretchB();
    // Stretches of A past B's last one. Stretch n starts with command n, held at index n - 1: with
    // four commands in A and two in B, n runs over 3 and 4, and each command is reported before
    // its records.
    for (std::size_t n = stretchB_ + 1; n <= commandsA_.size(); ++n) {
        BinaryDifference removed = Difference(DifferenceKind::kCommandRemoved, n);
        removed.commandA = commandsA_[n - 1];
        Report(std::move(removed));
        const Stretch& stretch = stretchesA_[n];
        for (std::size_t i = 0; i < stretch.records.size(); ++i) ReportRemoved(n, stretch, i);
    }
    return true;
}

// Sorts indexes, not records, so the records keep file order. The numbers 7, 3, 7 give byNumber 1,
// 0, 2 and occurrence 1, 1, 2. The sort has to be stable, or the second 7 could be counted as the
// first.
void BinaryDiff::Stretch::Index() {
    const std::size_t n = records.size();
    byNumber.resize(n);
    std::iota(byNumber.begin(), byNumber.end(), std::size_t{0});
    std::stable_sort(byNumber.begin(), byNumber.end(), [this](std::size_t a, std::size_t b) {
        return records[a].pluno < records[b].pluno;
    });
    occurrence.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = byNumber[k];
        const bool repeat = k > 0 && records[byNumber[k - 1]].pluno == records[i].pluno;
        occurrence[i] = repeat ? occurrence[byNumber[k - 1]] + 1 : 1;
    }
}

void BinaryDiff::TakeA(const PluRecordView& record) {
    stretchesA_.back().records.push_back(ValuesOf(record));
}

// Each command opens a new stretch, so stretchesA_ stays one entry longer than commandsA_; the
// constructor's first entry is what back() finds in TakeA() before any command.
void BinaryDiff::TakeCommandA(const CommandValues& command) {
    commandsA_.push_back(command);
    stretchesA_.emplace_back();
}

// The difference starts out as an added record and turns into a changed one, or into nothing, once
// a match in A is found.
void BinaryDiff::TakeB(const PluRecordView& record) {
    const std::size_t occurrence = ++countsB_[record.pluno];
    BinaryDifference difference =
        RecordDifference(DifferenceKind::kRecordAdded, stretchB_, record.pluno, occurrence);
    difference.recordB = ValuesOf(record);
    const std::optional<std::size_t> match = MatchInA(record.pluno, occurrence);
    if (!match) return Report(std::move(difference));
    const PluRecordValues& a = stretchesA_[stretchB_].records[*match];
    matchedA_[*match] = true;
    // A match that lies before an earlier match in A shows a changed order. With 10, 20, 30 in A
    // and 30, 10, 20 in B, 30 matches index 2, then 10 matches index 0 and is reported against 30;
    // 20 is out of order too but stays silent.
    if (lastMatchedA_ && *match < *lastMatchedA_ && !orderReported_) {
        orderReported_ = true;
        BinaryDifference order =
            RecordDifference(DifferenceKind::kOrderChanged, stretchB_, record.pluno, occurrence);
        order.recordA = stretchesA_[stretchB_].records[*lastMatchedA_];
        order.recordB = difference.recordB;
        Report(std::move(order));
    }
    lastMatchedA_ = std::max(lastMatchedA_.value_or(0), *match);
    difference.fields = DifferingFields(a, *difference.recordB);
    if (difference.fields.empty()) return;
    difference.kind = DifferenceKind::kRecordChanged;
    difference.recordA = a;
    Report(std::move(difference));
}

void BinaryDiff::TakeCommandB(const CommandValues& command) {
    // Closing comes first so that removed records are reported ahead of the new command, while
    // stretchB_ and commandB_ still describe the old stretch for Report().
    EndStretchB();
    const std::size_t n = stretchB_ + 1;
    BinaryDifference difference = Difference(DifferenceKind::kCommandAdded, n);
    difference.commandB = command;
    if (n <= commandsA_.size()) {
        difference.kind = DifferenceKind::kCommandChanged;
        difference.commandA = commandsA_[n - 1];
    }
    if (!difference.commandA || !SameCommand(*difference.commandA, command))
        Report(std::move(difference));
    BeginStretchB(n);
    commandB_ = command;
}

// Gives the index in A's file order. For 7, 3, 7 the range of number 7 covers two entries of
// byNumber, so occurrence 2 yields index 2 and occurrence 3 yields none. There is no stretch to
// search when B has more commands than A.
std::optional<std::size_t> BinaryDiff::MatchInA(std::int32_t pluno, std::size_t occurrence) const {
    if (stretchB_ >= stretchesA_.size()) return std::nullopt;
    const Stretch& stretch = stretchesA_[stretchB_];
    // Plain iterators, not ranges: clang 14's fuzz build cannot use the
    // standard library's ranges.
    struct ByNumber {
        const Stretch& stretch;
        // equal_range compares index with number in both orders, hence the two overloads.
        bool operator()(std::size_t i, std::int32_t n) const {
            return stretch.records[i].pluno < n;
        }
        bool operator()(std::int32_t n, std::size_t i) const {
            return n < stretch.records[i].pluno;
        }
    };
    const auto [first, last] = std::equal_range(stretch.byNumber.begin(), stretch.byNumber.end(),
                                                pluno, ByNumber{stretch});
    if (occurrence > static_cast<std::size_t>(last - first)) return std::nullopt;
    return first[static_cast<std::ptrdiff_t>(occurrence - 1)];
}

void BinaryDiff::BeginStretchB(std::size_t n) {
    stretchB_ = n;
    countsB_.clear();
    matchedA_.assign(n < stretchesA_.size() ? stretchesA_[n].records.size() : 0, false);
    lastMatchedA_.reset();
    orderReported_ = false;
}

void BinaryDiff::EndStretchB() {
    if (stretchB_ >= stretchesA_.size()) return;
    const Stretch& stretch = stretchesA_[stretchB_];
    for (std::size_t i = 0; i < stretch.records.size(); ++i) {
        if (!matchedA_[i]) ReportRemoved(stretchB_, stretch, i);
    }
}

void BinaryDiff::ReportRemoved(std::size_t n, const Stretch& stretch, std::size_t i) {
    const PluRecordValues& record = stretch.records[i];
    BinaryDifference removed =
        RecordDifference(DifferenceKind::kRecordRemoved, n, record.pluno, stretch.occurrence[i]);
    removed.recordA = record;
    Report(std::move(removed));
}

// Adds the commands that open the stretch to record differences; stretch 0 has none. In the
// stretches that FinishB() walks past B's end, n is not stretchB_, so commandB stays empty.
void BinaryDiff::Report(BinaryDifference difference) {
    const bool commandKind = difference.kind == DifferenceKind::kCommandChanged ||
                             difference.kind == DifferenceKind::kCommandAdded ||
                             difference.kind == DifferenceKind::kCommandRemoved;
    const std::size_t n = difference.stretch;
    if (!commandKind && n > 0) {
        if (n <= commandsA_.size()) difference.commandA = commandsA_[n - 1];
        if (n == stretchB_) difference.commandB = commandB_;
    }
    ++differences_;
    sink_.OnDifference(difference);
}

// After a fault in A, B is not read and faultB stays empty. After a fault in B, the differences
// found before it remain in the result.
BinaryDiffResult DiffBinaryFiles(std::string_view a, std::string_view b) {
    BinaryDiffResult result;
    Collector collector(result.differences);
    BinaryDiff diff(collector);
    diff.FeedA(a.data(), a.size());
    if (!diff.FinishA()) {
        result.faultA = diff.Fault();
        return result;
    }
    diff.FeedB(b.data(), b.size());
    if (!diff.FinishB()) result.faultB = diff.Fault();
    return result;
}

}  // namespace pluconv
