#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

// Lines whole in a reader's buffer, looked at without passing them, and
// their common PLU lines read on a pool's threads while the caller goes on.
// Every check that depends on the lines before them stays with the caller,
// who takes them in order.
class ParsedLines {
public:
    ParsedLines();

    // Looks at the lines from offset `from` of the reader's buffer on, up to
    // an empty or a stop line, which ends the input: how many are whole there.
    std::size_t Collect(const LineReader& reader, std::size_t from);
    // Begins to read the common lines among those collected, as `checks`
    // tells them; the pool's Wait() ends it.
    void Parse(WorkerPool& pool, const SourceChecks& checks);

    std::size_t Count() const { return count_; }
    std::string_view Text(std::size_t i) const { return lines_[i].text; }
    // Where the line after it starts, for LineReader::Pass().
    std::size_t Next(std::size_t i) const { return lines_[i].next; }
    const ParsedLine& Parsed(std::size_t i) const { return parsed_[i]; }
    // Where the lines after the last one collected start, unless it ends the input.
    std::optional<std::size_t> After() const;

private:
    // Enough that handing the lines to the threads costs little beside
    // converting them, and few enough that a buffer holds some at once.
    static constexpr std::size_t kMaxLines = 4096;
    // The lines a thread takes at a time: few enough that the parts end
    // close together, enough that taking one costs little.
    static constexpr std::size_t kPartLines = 256;

    struct Line {
        std::string_view text;
        std::size_t next;
    };
    static void ParsePart(void* lines, unsigned part, unsigned parts);

    std::unique_ptr<Line[]> lines_;
    std::unique_ptr<ParsedLine[]> parsed_;
    std::size_t count_ = 0;
    bool endsInput_ = false;
    const SourceChecks* checks_ = nullptr;  // of the lines being parsed
};

}  // namespace pluconv
