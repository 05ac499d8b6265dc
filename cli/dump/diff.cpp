/*
 * Compares two binary PLU files and prints what changes from the first to the second. File A is
 * fed to the comparison and finished before any of B is read; differences then reach the printer
 * as events, which it groups under headings and counts by kind. The printer writes the closing
 * line only when B also proved valid. The exit status tells equal files, differing files, faulty
 * data and failed files apart.
 */
#include <cstdint>
#include <optional>
#include <string>

#include "article/record_fields.h"
#include "binary/binary_diff.h"
#include "commands.h"
#include "diagnostic_printer.h"
#include "dump.h"

namespace pluconv::cli {
namespace {

std::string CommandText(const CommandValues& command) {
    // A command on all PLUs shows as D:A, one on PLU 12 as D:12.
    return command.operation == Operation::kAllPlus ? "D:A"
                                                    : "D:" + std::to_string(command.pluNumber);
}

// A text in quotes, so that its spaces show.
std::string ValueOf(const PluRecordValues& r, PluField field, CodePage codePage) {
    const std::string value = ShownValue(FieldOf(field), r, codePage);
    return field == PluField::kText ? '"' + value + '"' : value;
}

// Prints each difference as a line of its own, under a heading for the
// stretch of records it is in, and the counts at the end.
class DiffPrinter final : public BinaryDiffSink {
public:
    DiffPrinter(DumpOutput& out, CodePage codePage, const std::string& nameA,
                const std::string& nameB)
        : out_(out), codePage_(codePage), nameA_(nameA), nameB_(nameB) {}

    void OnDifference(const BinaryDifference& d) override {
        // The kind decides which side may be dereferenced: changes need both A and B, additions
        // only B, removals only A. A new kind needs its own counter and an entry in Finish, or the
        // counts there won't add up to the total.
        switch (d.kind) {
            case DifferenceKind::kCommandChanged:
                ++commands_;
                return Line("command " + std::to_string(d.stretch) + ": " +
                            CommandText(*d.commandA) + " -> " + CommandText(*d.commandB));
            case DifferenceKind::kCommandAdded:
                ++commands_;
                return Line("command " + std::to_string(d.stretch) + ": " +
                            CommandText(*d.commandB) + " added");
            case DifferenceKind::kCommandRemoved:
                ++commands_;
                return Line("command " + std::to_string(d.stretch) + ": " +
                            CommandText(*d.commandA) + " removed");
            case DifferenceKind::kRecordChanged:
                ++changed_;
                return RecordLine(d, Changes(d));
            case DifferenceKind::kRecordAdded:
                ++added_;
                return RecordLine(d, "added: " + Summary(*d.recordB));
            case DifferenceKind::kRecordRemoved:
                ++removed_;
                return RecordLine(d, "removed: " + Summary(*d.recordA));
            case DifferenceKind::kOrderChanged:
                ++reordered_;
                // Here recordA is the record that d.pluno is compared with. With pluno 7 and
                // recordA holding PLU 5, the line says that PLU 7 comes after PLU 5 in B and
                // before it in A.
                return RecordLine(d, "comes after PLU " + std::to_string(d.recordA->pluno) +
                                         " in " + nameB_ + ", before it in " + nameA_);
        }
    }

    void OnWarning(DiffSide side, const Diagnostic& warning) override {
        // Goes to standard error under the name of the file concerned, and isn't counted as a
        // difference.
        ReportFinding(side == DiffSide::kA ? nameA_ : nameB_, warning);
    }

    // The last line: what differs, or that nothing does.
    void Finish(std::uint64_t differences) {
        if (differences == 0) {
            out_.Append(nameA_ + " and " + nameB_ +
                        " hold the same commands and records in the same order\n");
            return;
        }
        std::string counts;
        // Kinds that didn't occur are left out, and the comma is put only between entries: 2
        // changed, 0 added and 1 removed give "3 differences: 2 changed, 1 removed".
        const auto count = [&counts](std::uint64_t n, const char* what) {
            if (n > 0) counts += (counts.empty() ? "" : ", ") + std::to_string(n) + " " + what;
        };
        count(changed_, "changed");
        count(added_, "added");
        count(removed_, "removed");
        count(reordered_,
              reordered_ == 1 ? "stretch in another order" : "stretches in another order");
        count(commands_, commands_ == 1 ? "command" : "commands");
        out_.Append(std::to_string(differences) +
                    (differences == 1 ? " difference: " : " differences: ") + counts + "\n");
    }

private:
    void Line(const std::string& text) {
        out_.Append(text + "\n");
        heading_.reset();  // a command line ends the heading's stretch
    }

    void RecordLine(const BinaryDifference& d, const std::string& what) {
        // An empty optional differs from every number, so the first record line gets a heading
        // even in stretch 0. Further records of the same stretch share it until a command line
        // resets it.
        if (heading_ != d.stretch) {
            heading_ = d.stretch;
            out_.Append(Heading(d) + "\n");
        }
        std::string name = "PLU " + std::to_string(d.pluno);
        // Only the second and later records with the same number are marked, as in "PLU 12 (repeat
        // 2)".
        if (d.occurrence > 1) name += " (repeat " + std::to_string(d.occurrence) + ")";
        out_.Append("  " + name + ": " + what + "\n");
    }

    static std::string Heading(const BinaryDifference& d) {
        if (d.stretch == 0) return "before the first command:";
        // B's command is preferred when both are present. Past stretch 0 at least one must be set,
        // since A's is dereferenced without a check.
        const CommandValues& command = d.commandB ? *d.commandB : *d.commandA;
        return "after command " + std::to_string(d.stretch) + ", " + CommandText(command) + ":";
    }

    std::string Changes(const BinaryDifference& d) const {
        std::string text;
        // Reads both records for each field listed, so it suits only a changed record, where A and
        // B are both present.
        for (const PluField field : d.fields) {
            if (!text.empty()) text += ", ";
            text += std::string(FieldOf(field).name) + " " + ValueOf(*d.recordA, field, codePage_) +
                    " -> " + ValueOf(*d.recordB, field, codePage_);
        }
        return text;
    }

    std::string Summary(const PluRecordValues& r) const {
        return ValueOf(r, PluField::kItemCode, codePage_) + " " +
               ValueOf(r, PluField::kText, codePage_) + " " +
               ValueOf(r, PluField::kPrice, codePage_);
    }

    DumpOutput& out_;
    CodePage codePage_;
    // The names are references, so the strings passed in must outlive the printer.
    const std::string& nameA_;
    const std::string& nameB_;
    std::optional<std::size_t> heading_;
    std::uint64_t changed_ = 0;
    std::uint64_t added_ = 0;
    std::uint64_t removed_ = 0;
    std::uint64_t reordered_ = 0;
    std::uint64_t commands_ = 0;
};

}  // namespace

int DumpDiff(const std::string& pathA, const std::string& pathB, CodePage codePage) {
    DumpInput a;
    DumpInput b;
    // Both files are opened before either is read, so a missing B is found before any work on A.
    // If A fails to open, B isn't tried.
    if (!a.Open(pathA) || !b.Open(pathB)) return kExitFileFailed;
    DumpOutput out(DumpOutput::Mode::kText);
    DiffPrinter printer(out, codePage, a.Name(), b.Name());
    BinaryDiff diff(printer);

    if (!a.ReadAll([&diff](const char* data, std::size_t size) { diff.FeedA(data, size); }))
        return kExitFileFailed;
    // A fault in A ends the run here, before B is read, as there is nothing sound to compare it
    // with.
    if (!diff.FinishA()) {
        ReportFinding(a.Name(), *diff.Fault());
        return kExitReported;
    }
    if (!b.ReadAll([&diff](const char* data, std::size_t size) { diff.FeedB(data, size); }))
        return kExitFileFailed;
    const bool valid = diff.FinishB();
    // The totals, or the statement that the files hold the same, would mislead if B had been cut
    // short by a fault, so they are left out then.
    if (valid) printer.Finish(diff.Differences());
    // Differences found before a fault in B are still written, ahead of the message about it.
    if (!out.Flush()) return kExitFileFailed;
    if (!valid) {
        ReportFinding(b.Name(), *diff.Fault());
        return kExitReported;
    }
    return diff.Differences() == 0 ? kExitDone : kExitDiffers;
}

}  // namespace pluconv::cli
