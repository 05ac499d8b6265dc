/*
 * Tells what a file holds from its first bytes, and whether an existing file could be of a kind
 * the tool writes. SniffFileKind runs its tests in a fixed order, and the first match wins: the
 * binary magic, known signatures, a NUL in the first line, record lines, then spreadsheet rows.
 * PLU source is what remains, so a new test has to come before that last return. LineAt cuts the
 * lines that the helper tests judge by prefix, length or separators. CouldBegin is looser and
 * looks at the first line alone.
 */
#include "article/file_kind.h"

#include <algorithm>
#include <array>
#include <string>

#include "article/plu_fields.h"
#include "article/record_codes.h"
#include "article/spreadsheet_columns.h"
#include "base/code_pages.h"
#include "base/digits.h"

namespace pluconv {
namespace {

// Line lengths of the scale-text records, as the scale-text floor lays
// them out (checked there).
constexpr std::size_t kType0Command207 = 45;
constexpr std::size_t kType0Article207 = 107;
constexpr std::size_t kType0PassThrough = 895;
constexpr std::size_t kType1Article207 = 190;
constexpr std::size_t kType1Article208 = 133;
constexpr std::size_t kRecordPrefix = 16;
constexpr std::size_t kSourceCommas = kNumericFieldCount;  // one after each number
constexpr std::string_view kKeyword = "REPEAT_TRS";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

struct Signature {
    std::string_view bytes;
    std::string_view name;
};

constexpr std::array<Signature, 5> kSignatures = {{
    {"\x89PNG\r\n\x1A\n", "png"},
    {"PK\x03\x04", "zip"},  // and so XLSX
    {"PK\x05\x06", "zip"},  // an empty one
    {"%PDF-", "pdf"},
    {"\x1F\x8B", "gzip"},
}};

// Moves `next` past the line feed, or to the end of the text when there is none, so repeated calls
// walk the lines: in "ab\r\ncd" the first call gives "ab" and leaves `next` at 4. `next` must not
// exceed the text's size, or substr throws.
std::string_view LineAt(std::string_view text, std::size_t& next) {
    const std::size_t lf = text.find('\n', next);
    std::string_view line = text.substr(next, lf == std::string_view::npos ? lf : lf - next);
    next = lf == std::string_view::npos ? text.size() : lf + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// True for an empty string as well, so the caller checks the length first.
bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), IsDecimalDigit);
}

// A pass-through line may be longer than its minimum, while the other type-0 lines must have one
// of two exact lengths.
bool IsType0RecordLine(std::string_view line) {
    if (line.starts_with("0002600000")) return line.size() >= kType0PassThrough;
    return line.starts_with("0002070") &&
           (line.size() == kType0Command207 || line.size() == kType0Article207);
}

// Prefix and length must agree: a line of 190 characters that starts "000208" is not taken.
bool IsType1RecordLine(std::string_view line) {
    return (line.starts_with("000207") && line.size() == kType1Article207) ||
           (line.starts_with("000208") && line.size() == kType1Article208);
}

// A header cell, quoted or not, in UTF-8 or Windows-1251.
bool IsColumnName(std::string_view cell) {
    // The size check keeps a lone quote, which is both front and back, from being stripped as a
    // pair.
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
        cell = cell.substr(1, cell.size() - 2);
    return ColumnNamed(cell) || ColumnNamed(Cp1251ToUtf8(cell));
}

// Two or more cells, split by the first of ',', ';' and tab the line holds,
// each a known column name.
bool IsHeaderRow(std::string_view line) {
    const std::size_t at = line.find_first_of(",;\t");
    if (at == std::string_view::npos) return false;
    const char separator = line[at];
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(separator, start);
        // An empty cell names no column, so a trailing separator, as in "pluno;price;", makes the
        // row no header.
        if (!IsColumnName(line.substr(start, end == std::string_view::npos ? end : end - start)))
            return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

// Rows of fourteen fields or more split by ';' or tabs, and no complete
// line among the first bytes that is a comma-separated PLU line.
bool IsSeparatedRows(std::string_view head, std::string_view first) {
    const auto count = [&first](char c) {
        return static_cast<std::size_t>(std::count(first.begin(), first.end(), c));
    };
    // Each separator is counted by itself: thirteen of one kind make fourteen fields, but seven
    // semicolons and six tabs do not.
    if (count(';') < kSourceCommas && count('\t') < kSourceCommas) return false;
    for (std::size_t next = 0; next < head.size();) {
        const std::size_t before = next;
        const std::string_view line = LineAt(head, next);
        // A last line without its line feed may be incomplete, and its comma count would then
        // prove nothing.
        if (before + line.size() == head.size()) break;  // cut by the head's end
        if (static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) >= kSourceCommas)
            return false;
    }
    return true;
}

// Judges the first line alone. kSource here means only that it is no record line, and the caller
// goes on to the spreadsheet tests.
FileKind SniffRecordPrefix(std::string_view line) {
    if (line == kKeyword) return FileKind::kScaleText0;  // copied by type 0 alone
    const bool recordLine = line.size() >= kRecordPrefix && line.starts_with("0002") &&
                            AllDigits(line.substr(0, kRecordPrefix));
    if (!recordLine) return FileKind::kSource;
    // Only the two type-1 lengths, 190 and 133, choose type 1; sixteen digits followed by any
    // other length count as type 0.
    const bool type1 = line.size() == kType1Article207 || line.size() == kType1Article208;
    return type1 ? FileKind::kScaleText1 : FileKind::kScaleText0;
}

}  // namespace

FileKind SniffFileKind(std::string_view head, RecordLineRule rule) {
    head = head.substr(0, kSniffedLength);
    if (head.starts_with(kBinaryMagicPrefix)) return FileKind::kBinary;
    if (!NotTextSignature(head).empty()) return FileKind::kNotText;
    std::size_t next = 0;
    const std::string_view first = LineAt(head, next);
    // Without a line feed the whole head is the first line, so a NUL anywhere in it counts.
    if (first.find('\0') != std::string_view::npos) return FileKind::kNotText;
    if (rule == RecordLineRule::kRecordPrefix) {
        const FileKind kind = SniffRecordPrefix(first);
        if (kind != FileKind::kSource) return kind;
    } else {
        std::string_view line = first;
        // Skips leading keyword lines to reach the first real record. If the head ends before one
        // appears, `line` is still the keyword, both record tests fail and the file ends up as
        // source.
        for (std::size_t after = next; line == kKeyword && after < head.size();)
            line = LineAt(head, after);
        if (IsType0RecordLine(line)) return FileKind::kScaleText0;
        // Tests `first`, not `line`: keyword lines come before type-0 records only, so type 1 must
        // show in the very first line.
        if (IsType1RecordLine(first)) return FileKind::kScaleText1;
    }
    // The mark would otherwise stick to the first cell, and a header such as "pluno;price" would
    // not be recognised.
    const std::string_view row = first.starts_with(kUtf8Mark) ? first.substr(3) : first;
    // A line such as "sep=;" names the separator in its fifth character; which character it is
    // does not matter here.
    const bool separatorLine = row.size() == 5 && row.starts_with("sep=");
    if (separatorLine || IsHeaderRow(row) || IsSeparatedRows(head, row))
        return FileKind::kSpreadsheet;
    return FileKind::kSource;
}

std::string_view NotTextSignature(std::string_view head) {
    for (const Signature& signature : kSignatures)
        if (head.starts_with(signature.bytes)) return signature.name;
    return {};
}

const char* WrittenKindName(WrittenKind kind) {
    switch (kind) {
        case WrittenKind::kBinary:
            return "a binary PLU file";
        case WrittenKind::kScaleText:
            return "scale text";
        case WrittenKind::kSource:
            return "PLU source text";
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when a new kind lacks a name.
    return "";
}

const char* FileKindName(FileKind kind) {
    switch (kind) {
        case FileKind::kSource:
            return "PLU source text";
        case FileKind::kBinary:
            return "a binary PLU file";
        case FileKind::kScaleText0:
            return "type-0 scale text";
        case FileKind::kScaleText1:
            return "type-1 scale text";
        case FileKind::kSpreadsheet:
            return "a spreadsheet's CSV";
        case FileKind::kNotText:
            return "a file that is not text";
    }
    return "";
}

// An empty head fits none of the kinds, so a caller that accepts empty files has to handle them
// itself.
bool CouldBegin(WrittenKind kind, std::string_view head) {
    std::size_t next = 0;
    const std::string_view line = LineAt(head, next);
    switch (kind) {
        case WrittenKind::kBinary:
            return head.starts_with(kBinaryMagicPrefix);
        case WrittenKind::kScaleText:
            // Every scale-text line is a record line, a copied line or the keyword.
            return line.starts_with("0002") || line.starts_with(kKeyword);
        case WrittenKind::kSource:
            return !head.starts_with(kBinaryMagicPrefix) &&
                   (static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) >=
                        kSourceCommas ||
                    line.starts_with('D') || line.starts_with('d') || line.starts_with('S'));
    }
    return false;
}

}  // namespace pluconv
