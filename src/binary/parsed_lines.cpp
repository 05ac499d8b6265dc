/*
 * Reads a batch of lines ahead in three steps: Collect notes where they lie, Parse hands them to
 * the pool in parts, and ParsePart fills the records of the common ones. The lines, the count and
 * the checks are shared by all parts, so they must stay unchanged until the pool's Wait().
 */
#include "binary/parsed_lines.h"

#include "source/line_kind.h"

namespace pluconv {

ParsedLines::ParsedLines() : lines_(new Line[kMaxLines]), parsed_(new ParsedLine[kMaxLines]) {}

std::size_t ParsedLines::Collect(const LineReader& reader, std::size_t from) {
    count_ = 0;
    endsInput_ = false;
    while (count_ < kMaxLines && !endsInput_) {
        Line& line = lines_[count_];
        line.next = reader.LookAt(from, line.text);
        if (line.next == 0) break;
        ++count_;
        // The line that ends the input is itself collected and counted.
        endsInput_ = ClassifyForBinary(line.text) == BinaryLineKind::kEndOfInput;
        from = line.next;
    }
    return count_;
}

std::optional<std::size_t> ParsedLines::After() const {
    if (count_ == 0 || endsInput_) return std::nullopt;
    return lines_[count_ - 1].next;
}

void ParsedLines::Parse(WorkerPool& pool, const SourceChecks& checks) {
    checks_ = &checks;
    // Rounded up, so 600 lines make 3 parts and no lines make none.
    pool.Begin(ParsePart, this, static_cast<unsigned>((count_ + kPartLines - 1) / kPartLines));
}

void ParsedLines::ParsePart(void* lines, unsigned part, unsigned parts) {
    const ParsedLines& self = *static_cast<ParsedLines*>(lines);
    // Each part ends where the next begins: 700 lines in 3 parts split at 233 and 466.
    const std::size_t end = self.count_ * (part + 1) / parts;
    PluFields fields;
    for (std::size_t i = self.count_ * part / parts; i < end; ++i) {
        const std::string_view text = self.lines_[i].text;
        ParsedLine& parsed = self.parsed_[i];
        parsed.common = false;
        if (ClassifyForBinary(text) != BinaryLineKind::kPlu) continue;
        const FastScan plain = kTolerantScan.fast(text, fields);
        if (!self.checks_->IsCommon(text, plain, fields)) continue;
        FillPluRecord(fields, parsed.record);
        parsed.pluno = fields.pluno;
        parsed.common = true;
    }
}

}  // namespace pluconv
