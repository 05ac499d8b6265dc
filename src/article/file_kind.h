#pragma once

#include <cstddef>
#include <string_view>

namespace pluconv {

// What a file holds, told from its first bytes.
enum class FileKind {
    kSource,       // PLU source text: anything not told as another kind
    kBinary,       // a binary PLU file, by its magic without the version
    kScaleText0,   // type-0 scale text
    kScaleText1,   // type-1 scale text
    kSpreadsheet,  // a spreadsheet's CSV: a header row, or rows split by ';' or tabs
    kNotText,      // NUL bytes in the first line, or a known signature
};

// The most of a file that is looked at.
constexpr std::size_t kSniffedLength = 64 * 1024;

// How a first line that starts as a record line is taken. The tool's input
// check wants a whole record line of type 0 (45 or 107 characters), a whole
// pass-through line or REPEAT_TRS before such lines, since a first line of
// REPEAT_TRS or a short "0002600000" line is valid source. The page shows
// any first line of sixteen digits starting "0002", and REPEAT_TRS, as
// scale text, type 1 by its line lengths.
enum class RecordLineRule { kWholeLine, kRecordPrefix };

// `head` is the file's first bytes, up to kSniffedLength of them.
FileKind SniffFileKind(std::string_view head, RecordLineRule rule = RecordLineRule::kWholeLine);

// The known signature that `head` starts with: "png", "zip" (an XLSX
// workbook too), "pdf" or "gzip"; empty for none.
std::string_view NotTextSignature(std::string_view head);

// "type-0 scale text", "a binary PLU file": as said after "is".
const char* FileKindName(FileKind kind);

// The kinds the tool writes, for whether an existing file may be replaced.
enum class WrittenKind { kBinary, kScaleText, kSource };

// "a binary PLU file", "scale text", "PLU source text".
const char* WrittenKindName(WrittenKind kind);

// Whether `head` could begin a file of that kind: the magic, a first line
// starting "0002" or REPEAT_TRS, or one of 13 commas or more, or a command
// or stop line.
bool CouldBegin(WrittenKind kind, std::string_view head);

}  // namespace pluconv
