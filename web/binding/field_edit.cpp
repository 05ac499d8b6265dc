/*
 * Tries out a new price or text for an article, then writes it into a source or a binary file.
 * CheckEdit comes first: it converts a one-article line through scratch files and reads the stored
 * record back, so its answer is the converter's own. EditSourceFile splices source bytes into a
 * line and rewrites the whole file, while EditBinaryRecord overwrites one field in place.
 * SourceRowLines repeats the binary conversion's scan without output to pair rows with lines.
 */
#include "field_edit.h"

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "base/code_pages.h"
#include "base/little_endian.h"
#include "base/white_space.h"
#include "binary/binary_storage.h"
#include "binary/plu_record_layout.h"
#include "binary_table.h"
#include "diagnostic_collector.h"
#include "file_pieces.h"
#include "io/line_conversion.h"
#include "source/line_kind.h"
#include "source/scan_plu_line.h"
#include "source/source_checks.h"
#include "web_conversion.h"

namespace pluconv::web {
namespace {

constexpr std::size_t kPriceComma = 3;  // the price stands after the third comma

// C streams rather than iostreams, which would make a good part of the page's download.
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File OpenFile(const std::string& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode), &std::fclose);
}

// Gives nothing when a read fails part way, rather than the bytes so far, which an edit would then
// write back as the whole file.
std::optional<std::string> ReadAll(const std::string& path) {
    std::string bytes;
    if (!ReadFilePieces(path,
                        [&bytes](const char* data, std::size_t size) { bytes.append(data, size); }))
        return std::nullopt;
    return bytes;
}

// The deleter drops fclose's result, so the flush is tested here: fwrite may only have filled the
// buffer, and a full disk can show first at the flush.
bool WriteAll(const std::string& path, std::string_view bytes) {
    const File file = OpenFile(path, "wb");
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
           std::fflush(file.get()) == 0;
}

// "12,5" and "12.50" as the source writes them; none for anything else.
std::optional<std::string> SourceDecimal(std::string_view typed) {
    // A comma becomes a point because a comma separates fields in a source line. "-.5" passes,
    // while "1,2,3" fails at its second separator and "-" for want of a digit. Range and number of
    // decimals are not tested here.
    std::string decimal(TrimWhiteSpace(typed));
    std::size_t digits = 0;
    bool point = false;
    for (std::size_t i = 0; i < decimal.size(); ++i) {
        char& c = decimal[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
            c = '.';
        } else if (c != '-' || i != 0) {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    return decimal;
}

// Refuses what no line of the source can carry as a text, else gives its
// Windows-1251 bytes.
std::optional<std::string> TextBytes(std::string_view typed, bool commaAllowed, EditCheck& check) {
    std::string bytes;
    std::vector<EncodingProblem> problems;
    Utf8ToCp1251(typed, bytes, &problems);
    if (!problems.empty()) {
        check.refusal = "edit-outside-cp1251";
        const EncodingProblem& first = problems.front();
        check.character = std::string(typed.substr(first.offset, first.length));
        return std::nullopt;
    }
    for (const char c : bytes) {
        // Where char is signed, a Cyrillic byte such as 0xC0 would be negative and pass for a
        // control character without the cast. CR and LF are refused here too, so a text cannot
        // split its line.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            check.refusal = "edit-control-character";
            return std::nullopt;
        }
        if (c == ',' && !commaAllowed) {
            check.refusal = "edit-comma";
            check.character = ",";
            return std::nullopt;
        }
    }
    return bytes;
}

// The offsets of the field in a PLU line: [begin, end).
std::optional<std::pair<std::size_t, std::size_t>> FieldSpan(std::string_view line,
                                                             EditedField field) {
    const std::optional<TextField> text = LocateTextField(line);
    if (!text) return std::nullopt;
    if (field == EditedField::kText) return std::pair{text->begin, text->end};
    // begin ends just past the third comma: in "1,0,0,1250,0" that is 6, and the price spans [6,
    // 10). The loop has no bound of its own and relies on a located text standing after those
    // commas.
    std::size_t begin = 0;
    for (std::size_t commas = 0; commas < kPriceComma; ++begin)
        if (line[begin] == ',') ++commas;
    return std::pair{begin, line.find(',', begin)};
}

}  // namespace

EditCheck CheckEdit(EditedField field, std::string_view value, bool commaAllowed,
                    SourceEncoding encoding, const std::string& scratchPath) {
    EditCheck check;
    std::string price = "0";
    std::string text = "-";
    std::string cp1251;
    if (field == EditedField::kPrice) {
        const std::optional<std::string> decimal = SourceDecimal(value);
        if (!decimal) {
            check.refusal = "edit-not-a-price";
            return check;
        }
        price = *decimal;
        check.sourceBytes = *decimal;
    } else {
        const std::optional<std::string> bytes = TextBytes(value, commaAllowed, check);
        if (!bytes) return check;
        cp1251 = *bytes;
        check.sourceBytes = encoding == SourceEncoding::kUtf8 ? std::string(value) : cp1251;
        // A comma would end the text of the line the check converts; a
        // byte of its own stands in for it.
        text = cp1251;
        for (char& c : text)
            if (c == ',') c = ';';
    }
    const std::string sourcePath = scratchPath + ".txt";
    const std::string binaryPath = scratchPath + ".plu";
    if (!WriteAll(sourcePath, "1,0,0," + price + ",0,0,0,0,0,0,0,0,0," + text + "\r\n"))
        return check;
    DiagnosticCollector collector(SIZE_MAX);
    // The trial line is already in Windows-1251 whatever the source's encoding, so the encoding
    // asked for here is not the caller's.
    RunConversion(WebConversion::kToBinary, sourcePath, binaryPath, SourceEncoding::kBytes,
                  collector);
    check.diagnostics = collector.Kept();
    const BinaryTable table(binaryPath, 0);
    const std::vector<TableRow> rows = table.Rows(0, 1);
    std::remove(sourcePath.c_str());
    std::remove(binaryPath.c_str());
    if (rows.size() != 1) return check;
    check.price = rows[0].values.price;
    check.text = std::string(rows[0].values.Text());
    if (field == EditedField::kText) {
        // The commas back where they stood, in the text as the scan trimmed it.
        const std::string_view trimmed = TrimWhiteSpace(cp1251);
        // The swap was byte for byte, so positions still match: " a,b" was converted as " a;b" and
        // trims to "a,b", whose comma goes back to index 1. A semicolon that was typed stays one.
        for (std::size_t i = 0; i < check.text.size() && i < trimmed.size(); ++i)
            if (trimmed[i] == ',') check.text[i] = ',';
    }
    check.accepted = collector.Count(Severity::kError) == 0;
    return check;
}

bool EditSourceFile(const std::string& path, std::uint64_t number, EditedField field,
                    std::string_view bytes) {
    std::optional<std::string> file = ReadAll(path);
    if (!file || number == 0) return false;
    std::size_t begin = 0;
    for (std::uint64_t line = 1; line < number; ++line) {
        begin = file->find('\n', begin);
        if (begin == std::string::npos) return false;
        ++begin;
    }
    // On a last line without a line end find gives npos, the largest value, which min turns into
    // the file's size. The CR is left out below so that the replacement does not swallow it.
    std::size_t end = std::min(file->find('\n', begin), file->size());
    if (end > begin && (*file)[end - 1] == '\r') --end;
    const auto span = FieldSpan(std::string_view(*file).substr(begin, end - begin), field);
    if (!span) return false;
    file->replace(begin + span->first, span->second - span->first, bytes);
    return WriteAll(path, *file);
}

bool EditBinaryRecord(const std::string& path, std::uint64_t offset, EditedField field,
                      const EditCheck& check) {
    char bytes[plu_field::kText.size];
    ByteField at = plu_field::kPrice;
    if (field == EditedField::kPrice) {
        PutLE32(bytes, static_cast<std::uint32_t>(check.price));
    } else {
        // A check that never reached a stored row has an empty text and is refused here. For a
        // price the caller must look at `accepted` first, as one that was never converted reads 0.
        if (check.text.size() != plu_field::kText.size) return false;
        check.text.copy(bytes, plu_field::kText.size);
        at = plu_field::kText;
    }
    const File file = OpenFile(path, "r+b");
    if (!file || fseeko(file.get(), 0, SEEK_END) != 0) return false;
    const off_t size = ftello(file.get());
    // The offset is compared first so that the unsigned subtraction cannot wrap; a record that
    // ends exactly at the end of the file passes.
    if (size < 0 || offset > static_cast<std::uint64_t>(size) ||
        static_cast<std::uint64_t>(size) - offset < kPluRecordSize)
        return false;
    return fseeko(file.get(), static_cast<off_t>(offset + at.at), SEEK_SET) == 0 &&
           std::fwrite(bytes, 1, at.size, file.get()) == at.size && std::fflush(file.get()) == 0;
}

std::vector<std::uint64_t> SourceRowLines(const std::string& path, SourceEncoding encoding) {
    std::vector<std::uint64_t> lines;
    ConversionOptions options;
    options.output = OutputSink::kNothing;
    options.encoding = encoding;
    // The loop of the conversion to binary, keeping the line of each row.
    RunLineConversion(path.c_str(), "", options, [&lines](LineConversion& conversion) {
        SourceChecks checks(conversion, LayoutOf<kBinaryStorage>{});
        PluFields fields;
        for (SourceLine read; conversion.reader.Next(read);) {
            const std::string_view line = checks.Begin(read);
            const BinaryLineKind kind = ClassifyForBinary(line);
            if (kind == BinaryLineKind::kEndOfInput) break;
            // A D command gives a row without being scanned as an article; another line counts
            // only if its scan succeeds.
            if (kind == BinaryLineKind::kDCommand ||
                checks.ScanArticle<kTolerantScan>(line, fields))
                lines.push_back(conversion.reader.LineNumber());
        }
    });
    return lines;
}

}  // namespace pluconv::web
