/*
 * Judges what a conversion wrote by reading it back: binary files through the reader, scale text
 * against the line templates, with the counts held against the observed run's summary. A binary
 * file read without loss is also converted again from its source lines and must give the same
 * bytes, and source read back from scale text must convert to binary. Those steps go through
 * Convert, which overwrites the scratch source and output, so the text under check must be held in
 * memory, not in those files.
 */
#include "support/output_checks.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "binary/binary_plu_reader.h"
#include "binary/source_from_binary.h"
#include "scaletext/scale_text_layout.h"
#include "support/conversions.h"
#include "support/fuzz_check.h"

namespace pluconv::fuzz {
namespace {

// Counts the records on their way to the line writer.
class CountingLines : public BinaryPluVisitor {
public:
    CountingLines(std::string& lines, std::vector<Diagnostic>& losses) : lines_(lines, losses) {}

    void OnBlock(const BlockInfo& b) override { lines_.OnBlock(b); }
    void OnPluRecord(const BlockInfo& b, const PluRecordView& r) override {
        ++records;
        lines_.OnPluRecord(b, r);
    }
    void OnCommand(const BlockInfo& b, const CommandView& c) override {
        ++commands;
        lines_.OnCommand(b, c);
    }
    void OnWarning(const Diagnostic& w) override { lines_.OnWarning(w); }

    std::uint64_t records = 0;
    std::uint64_t commands = 0;

private:
    SourceFromBinary lines_;
};

struct BinaryRead {
    bool valid;
    std::string lines;
    std::vector<Diagnostic> losses;
    std::uint64_t records;
    std::uint64_t commands;
};

BinaryRead ReadBinary(std::string_view file) {
    BinaryRead read;
    CountingLines visitor(read.lines, read.losses);
    BinaryPluReader reader(visitor);
    // The whole file goes in at once and Finish gives the verdict. Lines may already be gathered
    // from a file that turns out invalid, so callers look at valid first.
    reader.Feed(file.data(), file.size());
    read.valid = reader.Finish();
    read.records = visitor.records;
    read.commands = visitor.commands;
    return read;
}

// The lines of a text whose every line ends in CR LF.
std::vector<std::string_view> CrLfLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        // The test lf > 0 guards text[lf - 1] when the text opens with a bare LF. The last line
        // needs its CR LF too; an empty text gives no lines and passes.
        Require(lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r',
                "every output line ends in CR LF");
        lines.push_back(text.substr(0, lf - 1));
        text.remove_prefix(lf + 1);
    }
    return lines;
}

bool AllOf(std::string_view chars, std::string_view allowed) {
    return chars.find_first_not_of(allowed) == std::string_view::npos;
}

constexpr std::string_view kNumberChars = "0123456789-";
constexpr std::string_view kHexChars = "0123456789abcdef";

// A record line: its template where no value went, numbers (a minus where
// one was negative) where one did, lower-case hexadecimal flags, and the text.
bool IsRecordLine(std::string_view line, std::string_view lineTemplate, LineField text,
                  LineField flags) {
    // The template is indexed by the line's positions, so the caller must first make sure that the
    // line is no longer than it.
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (i >= text.at && i < text.at + text.width) continue;
        const bool inFlags = i >= flags.at && i < flags.at + flags.width;
        // Outside the text a digit passes at any place, as a value may have gone there; a letter
        // from a to f passes only inside the flags or where the template has it.
        const std::string_view allowed = inFlags ? kHexChars : kNumberChars;
        if (c != lineTemplate[i] && allowed.find(c) == std::string_view::npos) return false;
    }
    return true;
}

std::string_view Operation(std::string_view line) {
    return FieldIn(line, kOperation);
}

// A command's two lines: the prefix, the operation, the number in full and,
// on the 207 line, 23 spaces.
bool IsCommandPair(std::string_view line207, std::string_view line208) {
    using namespace type0;
    constexpr std::size_t kPrefix = kPluno.at;
    if (line207.size() < kPrefix + kPluno.width + kCommandSpaces207 ||
        line208.size() < kPrefix + kPluno.width)
        return false;
    // The number may be wider than kPluno, so its length comes from the line: what is left between
    // the prefix and the trailing spaces.
    const std::string_view number207 =
        line207.substr(kPrefix, line207.size() - kPrefix - kCommandSpaces207);
    const std::string_view operation = Operation(line207);
    // The operation differs between commands, so the fixed prefix is compared in two parts, before
    // and behind it. Comparing the whole rest of the 208 line with the number also rules out
    // anything after it.
    return (operation == "0001" || operation == "0008") && Operation(line208) == operation &&
           line207.starts_with(kCommandPrefix207.substr(0, kOperation.at)) &&
           line208.starts_with(kCommandPrefix208.substr(0, kOperation.at)) &&
           line207.substr(kOperation.at + kOperation.width, kPrefix - 10) ==
               kCommandPrefix207.substr(kOperation.at + kOperation.width) &&
           line208.substr(kOperation.at + kOperation.width, kPrefix - 10) ==
               kCommandPrefix208.substr(kOperation.at + kOperation.width) &&
           AllOf(number207, kNumberChars) && line208.substr(kPrefix) == number207 &&
           AllOf(line207.substr(line207.size() - kCommandSpaces207), " ");
}

// An article's 207 and 208 lines of one layout.
bool IsArticlePair(std::string_view line207, std::string_view line208, std::string_view template207,
                   std::string_view template208, LineField text, LineField flags) {
    // The sizes are tested first because IsRecordLine relies on them. The 208 line has no text, so
    // digits and minus signs are all it may hold, and both lines must carry the same kPluno field.
    return line207.size() == template207.size() && line208.size() == template208.size() &&
           line207.starts_with("0002070000") && line208.starts_with("0002080000") &&
           IsRecordLine(line207, template207, text, flags) && AllOf(line208, kNumberChars) &&
           FieldIn(line207, kPluno) == FieldIn(line208, kPluno);
}

}  // namespace

void CheckBinaryFile(std::string_view file, const ConversionSummary& summary) {
    const BinaryRead read = ReadBinary(file);
    // Required here because CheckBinaryRoundTrip returns quietly on an invalid file and would let
    // it pass.
    Require(read.valid, "a binary output passes the reader's validation");
    Require(read.records == summary.articles && read.commands == summary.commands,
            "a binary output has a record for each article and command");
    CheckBinaryRoundTrip(file);
}

void CheckBinaryRoundTrip(std::string_view file) {
    const BinaryRead read = ReadBinary(file);
    // After a loss the lines no longer hold all that the file did, so the same bytes cannot be
    // asked for.
    if (!read.valid || !read.losses.empty()) return;
    const Converted back =
        Convert(Conversion::kToBinary, read.lines, SourceEncoding::kBytes, false);
    Require(back.result == 0 && back.output == file,
            "source lines read from a binary file without loss convert to the same file");
}

void CheckType0ScaleText(std::string_view text, const ConversionSummary& summary) {
    using namespace type0;
    const std::vector<std::string_view> lines = CrLfLines(text);
    std::uint64_t articles = 0;
    std::uint64_t commands = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Pass-through lines and REPEAT_TRS stand alone; unless they are taken out before pairing,
        // the 207 line after them would be read as a 208 line.
        if (line.starts_with("0002600000")) {
            Require(line.size() >= kPassThroughWidth, "a pass-through line is filled to 895");
            continue;
        }
        if (line == "REPEAT_TRS") continue;
        Require(i + 1 < lines.size(), "a 207 line has its 208 line");
        // Steps onto the 208 line, so a pair moves the index by two; the check above keeps this
        // inside the vector.
        const std::string_view next = lines[++i];
        if (Operation(line) == "0000") {
            Require(IsArticlePair(line, next, kPluLine207, kPluLine208, kText, kFlags),
                    "an article gives a 107-character 207 line and a 47-character 208 line");
            ++articles;
        } else {
            Require(IsCommandPair(line, next), "a command gives its two lines");
            ++commands;
        }
    }
    Require(articles == summary.articles && commands == summary.commands,
            "scale text of type 0 has two lines for each article and command");
}

void CheckType1ScaleText(std::string_view text, const ConversionSummary& summary) {
    using namespace type1;
    const std::vector<std::string_view> lines = CrLfLines(text);
    // An even count makes lines[i + 1] valid for each pair below.
    Require(lines.size() % 2 == 0, "scale text of type 1 is pairs of lines");
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        Require(IsArticlePair(lines[i], lines[i + 1], kPluLine207, kPluLine208, kText, kFlags),
                "an article gives a 190-character 207 line and a 133-character 208 line");
    }
    Require(lines.size() / 2 == summary.articles && summary.commands == 0,
            "scale text of type 1 has two lines for each article");
}

void CheckReadBackSource(std::string_view source, const ConversionSummary& summary) {
    const std::vector<std::string_view> lines = CrLfLines(source);
    std::uint64_t commands = 0;
    std::uint64_t copied = 0;
    for (const std::string_view line : lines) {
        if (line.starts_with("D:")) ++commands;
        if (line.starts_with("0002600000") || line == "REPEAT_TRS") ++copied;
    }
    // What is neither a command nor copied must be an article: for 6 lines with one D: line and
    // one REPEAT_TRS, the summary has to tell 4 articles and 1 command.
    Require(lines.size() == summary.articles + summary.commands + copied &&
                commands == summary.commands,
            "a source line for each article, command and copied line read back");
    // Observed, because the summary is filled only with an observer. More articles may come out
    // than were read back but not fewer, while commands must match exactly.
    const Converted again = Convert(Conversion::kToBinary, source, SourceEncoding::kBytes, true);
    Require(again.result == 0 && again.summary.commands == summary.commands &&
                again.summary.articles >= summary.articles,
            "every article and command read back converts again");
}

}  // namespace pluconv::fuzz
