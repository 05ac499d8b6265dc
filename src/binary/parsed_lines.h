#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "binary/plu_record.h"
#include "io/line_reader.h"
#include "io/worker_pool.h"
#include "source/source_checks.h"

namespace pluconv {

// A common PLU line read ahead of its turn: its record, filled.
struct ParsedLine {
    PluRecord record;
    std::int32_t pluno;
    bool common;  // false for any other line, which is read in its turn
};

// The lines whole in a reader's buffer, looked at without passing them, and
// their common PLU lines read on a pool's threads at once. Every check that
// depends on the lines before them stays with the caller, who takes them in
// order.
class ParsedLines {
public:
    ParsedLines();

    // Looks at the lines from the reader's position on, up to an empty or a
    // stop line, which ends the input: how many are whole in its buffer.
    std::size_t Collect(const LineReader& reader);
    // Reads the common lines among those collected, as `checks` tells them.
    void Parse(WorkerPool& pool, const SourceChecks& checks);

    std::string_view Text(std::size_t i) const { return lines_[i].text; }
    // Where the line after it starts, for LineReader::Pass().
    std::size_t Next(std::size_t i) const { return lines_[i].next; }
    const ParsedLine& Parsed(std::size_t i) const { return parsed_[i]; }

private:
    // Enough for a full read of lines as long as most are.
    static constexpr std::size_t kMaxLines = 4096;

    struct Line {
        std::string_view text;
        std::size_t next;
    };
    struct Job {
        ParsedLines* lines;
        const SourceChecks* checks;
    };
    static void ParsePart(void* job, unsigned part, unsigned parts);

    std::unique_ptr<Line[]> lines_;
    std::unique_ptr<ParsedLine[]> parsed_;
    std::size_t count_ = 0;
};

}  // namespace pluconv
