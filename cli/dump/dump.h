#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_pages.h"
#include "binary/binary_plu_reader.h"
#include "binary/source_from_binary.h"
#include "io/input_file.h"

// What the views of `pluconv dump` share; each view returns the tool's exit
// status.
namespace pluconv::cli {

enum class DumpFormat { kTable, kSource, kJson, kCsv, kSpreadsheet };

// How --format spreadsheet writes its rows.
struct SpreadsheetDialect {
    SpreadsheetStyle style;
    bool byteOrderMark = false;
};

// A binary PLU file's blocks and records on standard output (binary_view.cpp).
int DumpBinary(const std::string& path, DumpFormat format, CodePage codePage,
               const SpreadsheetDialect& spreadsheet);
// What changes from binary PLU file A to B (diff.cpp).
int DumpDiff(const std::string& pathA, const std::string& pathB, CodePage codePage);
// Type-0 scale text checked line by line, and its lines as a table (scale_text_view.cpp).
int DumpScaleText(const std::string& path, CodePage codePage);

// A file that a dump reads in pieces: a path, or standard input for "-".
// A failure is said on standard error as "pluconv: NAME: REASON".
class DumpInput {
public:
    bool Open(const std::string& path);
    // Hands every piece to `take` in turn.
    bool ReadAll(const std::function<void(const char* data, std::size_t size)>& take);
    // The name for messages: the path, or <stdin>.
    const std::string& Name() const { return name_; }

private:
    bool Failed();

    InputFile file_;
    std::string name_;
    std::vector<char> buffer_;
};

// Standard output of a dump, gathered into pieces of bounded size; what is
// not flushed is dropped, as when the input fails.
class DumpOutput {
public:
    enum class Mode {
        kText,   // through WriteOutput, which a Windows console shows as characters
        kBytes,  // as they stand, without the text stream's line-end translation
    };

    explicit DumpOutput(Mode mode) : mode_(mode) {}

    void Append(std::string_view text);
    // Writes what is gathered; false once a write failed, which the tool's
    // standard output has told of.
    bool Flush();

private:
    Mode mode_;
    std::string pending_;
    bool failed_ = false;
};

// How the dump shows what a scale stores (record_formats.cpp).

// A column of a table that streams row by row: its width is fixed in
// advance from what the column can hold, so no row needs to be seen first.
struct TableColumn {
    std::string_view header;
    std::size_t width;  // in characters; a wider cell pushes the rest along, never cut
    bool rightAligned;
};

// Appends one row of UTF-8 cells, a space between the columns, ended by LF.
// Control characters show as '?', so that no cell breaks the layout.
void AppendTableRow(std::string& out, std::span<const TableColumn> columns,
                    std::span<const std::string> cells);
// The row of the columns' headers.
void AppendTableHeader(std::string& out, std::span<const TableColumn> columns);

// Writes a binary PLU file's blocks and records in one of the dump's formats
// as the reader hands them over, and the reader's warnings on standard error.
class RecordWriter : public BinaryPluVisitor {
public:
    RecordWriter(DumpOutput& out, CodePage codePage, std::string inputName)
        : out_(out), codePage_(codePage), inputName_(std::move(inputName)) {}

    void OnWarning(const Diagnostic& warning) final;
    // After the last record, or after a fault: closes what the format opened.
    virtual void End() {}

protected:
    DumpOutput& out_;
    CodePage codePage_;

private:
    std::string inputName_;
};

// Aligned columns, a row per record and a row per command.
std::unique_ptr<RecordWriter> MakeTableWriter(DumpOutput& out, CodePage codePage,
                                              std::string inputName);
// One JSON array of the blocks, each with its records.
std::unique_ptr<RecordWriter> MakeJsonWriter(DumpOutput& out, CodePage codePage,
                                             std::string inputName);
// RFC 4180 rows with a header row, a row per record and a row per command.
std::unique_ptr<RecordWriter> MakeCsvWriter(DumpOutput& out, CodePage codePage,
                                            std::string inputName);

}  // namespace pluconv::cli
