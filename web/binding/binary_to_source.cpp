/*
 * Turns a binary PLU file into source lines or spreadsheet rows, holding one piece of the input at
 * a time. A BinaryPluReader passes records to a SourceFromBinary, which fills a string of lines
 * and a list of losses. After each piece, and once more after the reader has finished, both are
 * emptied into the output file and the result.
 */
#include "binary_to_source.h"

#include <cstdio>
#include <memory>

#include "binary/binary_plu_reader.h"
#include "binary/source_from_binary.h"
#include "file_pieces.h"

namespace pluconv::web {

namespace {

BinaryToSource Write(const std::string& binaryPath, const std::string& sourcePath,
                     std::size_t issueLimit, const SpreadsheetRows* sheet) {
    BinaryToSource run;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(sourcePath.c_str(), "wb"),
                                                              &std::fclose);
    // Returns with `written` still false, as does a failed read below.
    if (!out) return run;
    bool wrote = true;
    std::string lines;
    // Put into `lines` before any record is read, so the mark and the header leave ahead of the
    // first row.
    if (sheet != nullptr)
        lines = (sheet->byteOrderMark ? "\xEF\xBB\xBF" : "") + SpreadsheetHeader(sheet->style);
    std::vector<Diagnostic> losses;
    SourceFromBinary source = sheet != nullptr ? SourceFromBinary(lines, losses, sheet->style)
                                               : SourceFromBinary(lines, losses);
    BinaryPluReader reader(source);
    // Lines and losses leave after every piece, so that neither grows with the file.
    const auto drain = [&] {
        // `wrote` stands last so that fwrite runs even after an earlier failure, and one failure
        // stays recorded.
        wrote = std::fwrite(lines.data(), 1, lines.size(), out.get()) == lines.size() && wrote;
        lines.clear();
        for (Diagnostic& loss : losses) {
            if (run.losses.size() < issueLimit) run.losses.push_back(std::move(loss));
            ++run.lossCount;
        }
        losses.clear();
    };
    const bool read = ReadFilePieces(binaryPath, [&](const char* data, std::size_t size) {
        reader.Feed(data, size);
        drain();
    });
    if (!read) return run;
    // Finish comes before the last drain, so that whatever it still adds is written too. For an
    // input without any bytes this drain is also what writes the header.
    if (!reader.Finish()) run.fault = reader.Fault();
    drain();
    // Flushing here brings out errors of buffered data that fclose would meet too late to report.
    // A fault in the input does not clear `written`: the lines before it are in the file.
    run.written = wrote && std::fflush(out.get()) == 0;
    return run;
}

}  // namespace

BinaryToSource WriteSourceFromBinary(const std::string& binaryPath, const std::string& sourcePath,
                                     std::size_t issueLimit) {
    return Write(binaryPath, sourcePath, issueLimit, nullptr);
}

BinaryToSource WriteSpreadsheetFromBinary(const std::string& binaryPath,
                                          const std::string& sheetPath, std::size_t issueLimit,
                                          const SpreadsheetRows& rows) {
    return Write(binaryPath, sheetPath, issueLimit, &rows);
}

}  // namespace pluconv::web
