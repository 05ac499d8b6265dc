#include "binary/parsed_lines.h"

#include "source/line_kind.h"

namespace pluconv {

ParsedLines::ParsedLines() : lines_(new Line[kMaxLines]), parsed_(new ParsedLine[kMaxLines]) {}

std::size_t ParsedLines::Collect(const LineReader& reader) {
    count_ = 0;
    for (std::size_t at = reader.Position(); count_ < kMaxLines;) {
        Line& line = lines_[count_];
        line.next = reader.LookAt(at, line.text);
        if (line.next == 0) break;
        ++count_;
        if (ClassifyForBinary(line.text) == BinaryLineKind::kEndOfInput) break;
        at = line.next;
    }
    return count_;
}

void ParsedLines::Parse(WorkerPool& pool, const SourceChecks& checks) {
    Job job{this, &checks};
    pool.Run(ParsePart, &job);
}

void ParsedLines::ParsePart(void* job, unsigned part, unsigned parts) {
    const Job& j = *static_cast<Job*>(job);
    const std::size_t count = j.lines->count_;
    const std::size_t end = count * (part + 1) / parts;
    PluFields fields;
    for (std::size_t i = count * part / parts; i < end; ++i) {
        const std::string_view text = j.lines->lines_[i].text;
        ParsedLine& parsed = j.lines->parsed_[i];
        parsed.common = false;
        if (ClassifyForBinary(text) != BinaryLineKind::kPlu) continue;
        const FastScan plain = kTolerantScan.fast(text, fields);
        if (!j.checks->IsCommon(text, plain, fields)) continue;
        FillPluRecord(fields, parsed.record);
        parsed.pluno = fields.pluno;
        parsed.common = true;
    }
}

}  // namespace pluconv
