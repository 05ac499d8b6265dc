// Any bytes as a binary PLU file, fed whole and in pieces whose sizes the
// first byte seeds: the reader must stay inside what it is given and come
// to the same verdict, fault, lines and losses either way. Where the file is
// valid and nothing is lost, every line must convert back into its record,
// and all the lines, as a source file, into the same file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "article/d_command.h"
#include "binary/binary_plu_reader.h"
#include "binary/plu_record.h"
#include "binary/source_from_binary.h"
#include "convert/plu_converter.h"
#include "source/line_kind.h"
#include "support/output_checks.h"

namespace {

using namespace pluconv;

// Where each record stands, passed on to the line writer.
class RecordsAndLines : public BinaryPluVisitor {
public:
    // Enough to cut the record out of the input again: the offset says where it starts, and the
    // operation decides which of the two record sizes it has.
    struct Record {
        std::uint64_t offset;
        Operation operation;
    };

    RecordsAndLines(std::string& lines, std::vector<Diagnostic>& losses) : lines_(lines, losses) {}

    void OnBlock(const BlockInfo& b) override { lines_.OnBlock(b); }
    void OnPluRecord(const BlockInfo& b, const PluRecordView& r) override {
        // Noted in the same order as the lines are written, which lets CheckLines pair the n-th
        // record with the n-th line.
        records.push_back({r.offset, b.operation});
        lines_.OnPluRecord(b, r);
    }
    void OnCommand(const BlockInfo& b, const CommandView& c) override {
        records.push_back({c.offset, b.operation});
        lines_.OnCommand(b, c);
    }
    void OnWarning(const Diagnostic& w) override { lines_.OnWarning(w); }

    std::vector<Record> records;

private:
    SourceFromBinary lines_;
};

struct Outcome {
    bool valid = false;
    std::optional<Diagnostic> fault;
    std::string lines;
    std::vector<Diagnostic> losses;
    std::vector<RecordsAndLines::Record> records;
};

// With null pieces the whole file goes in as one call; otherwise each call gets 1 to 80 bytes, the
// last one cut to what is left. For 100 bytes and drawn sizes 70 and 50, the calls get 70 and 30.
// An empty file is not fed at all and goes straight to Finish.
Outcome Read(std::string_view file, std::minstd_rand* pieces) {
    Outcome outcome;
    RecordsAndLines visitor(outcome.lines, outcome.losses);
    BinaryPluReader reader(visitor);
    std::uniform_int_distribution<std::size_t> pieceSize(1, 80);
    for (std::size_t at = 0; at < file.size();) {
        const std::size_t size = pieces == nullptr ? file.size() : pieceSize(*pieces);
        const std::size_t taken = std::min(size, file.size() - at);
        reader.Feed(file.data() + at, taken);
        at += taken;
    }
    outcome.valid = reader.Finish();
    outcome.fault = reader.Fault();
    outcome.records = std::move(visitor.records);
    return outcome;
}

// Rebuilds the record from its line and compares it byte for byte. The line must also be
// classified as the kind that the operation calls for.
bool LineGivesRecord(std::string_view line, std::string_view record, Operation operation) {
    if (operation == Operation::kPluData) {
        PluRecord back;
        // The classification comes first, so the converter is only asked about lines that count as
        // PLU lines.
        return ClassifyForBinary(line) == BinaryLineKind::kPlu &&
               CPluConverter().BuildBinaryRecord(line, back) == 0 &&
               std::string_view(back.bytes.data(), back.bytes.size()) == record;
    }
    const DCommand command = ParseDCommand(line);
    PluCommandRecord back;
    // The record is built from the PLU number alone, so whether one PLU or all are deleted is
    // compared separately below.
    FillPluCommandRecord(command.pluNumber, back);
    return ClassifyForBinary(line) == BinaryLineKind::kDCommand &&
           command.allPlus == (operation == Operation::kAllPlus) &&
           std::string_view(back.bytes.data(), back.bytes.size()) == record;
}

// Walks lines and records in step and aborts at the first pair that differs. It needs a valid file
// without losses, where each record has exactly one line.
void CheckLines(std::string_view file, const Outcome& outcome) {
    std::size_t at = 0;
    for (const RecordsAndLines::Record& record : outcome.records) {
        const std::size_t end = outcome.lines.find("\r\n", at);
        if (end == std::string::npos) std::abort();
        const std::size_t size =
            record.operation == Operation::kPluData ? kPluRecordSize : kCommandRecordSize;
        if (!LineGivesRecord(std::string_view(outcome.lines).substr(at, end - at),
                             file.substr(record.offset, size), record.operation))
            std::abort();
        // Steps over the CR LF: a line of 10 bytes at 0 ends at 10, and the next starts at 12.
        at = end + 2;
    }
    // Text left after the last record's line would be a line without a record.
    if (at != outcome.lines.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte is the seed and not part of the file, so there must be one. A single byte
    // tests the empty file.
    if (size == 0) return 0;
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Seeded from the input alone, so a failing input is cut into the same pieces when it is run
    // again.
    std::minstd_rand pieces(data[0]);
    const Outcome whole = Read(file, nullptr);
    const Outcome inPieces = Read(file, &pieces);
    if (whole.valid != inPieces.valid || whole.fault != inPieces.fault ||
        whole.lines != inPieces.lines || whole.losses != inPieces.losses)
        std::abort();
    // A fault must be there exactly when the verdict is invalid.
    if (whole.valid != !whole.fault.has_value()) std::abort();
    // Where something was lost, the lines no longer hold all of the record, so converting them
    // back could not give the same bytes.
    if (whole.valid && whole.losses.empty()) {
        CheckLines(file, whole);
        pluconv::fuzz::CheckBinaryRoundTrip(file);
    }
    return 0;
}
