#pragma once

#include <string>
#include <string_view>

#include "io/platform_file.h"

namespace pluconv {

class DiagnosticObserver;
class ReplaceCheck;
class TemporaryFileWatcher;

// kMemory: the bytes the options hold, for a host that has the file in memory.
enum class InputSource { kPath, kStandardInput, kMemory };
enum class OutputSink { kPath, kStandardOutput, kNothing, kMemory };

// How the source's texts are written: as the scale's bytes, as UTF-8 that
// is converted to Windows-1251 for the scale, or either, as the first line
// with a byte above 0x7F shows (a UTF-8 byte-order mark shows it at once).
enum class SourceEncoding { kBytes, kUtf8, kAuto };

// How a spreadsheet's CSV is read. A separator of 0 is found from the
// first line: a "sep=" line, or the most used of ',', ';' and tab.
struct CsvDialect {
    char separator = 0;
    // Decimal fields take a comma for their point: always when true, else
    // when the separator is not ','.
    bool decimalComma = false;
    // When false, the texts are UTF-8 if the file starts with a byte-order
    // mark or its first line of non-ASCII bytes is valid UTF-8, else the
    // scale's bytes; when true, as `encoding` says (a mark still means UTF-8).
    bool encodingGiven = false;
};

// The kind of file a forward conversion reads.
enum class SourceFormat { kSourceText, kCsv };

// What a conversion runs with beyond its two paths. The defaults are the
// exported entry's: both paths, no observer, bytes as they stand, no watcher.
struct ConversionOptions {
    DiagnosticObserver* observer = nullptr;  // borrowed, like the paths
    InputSource input = InputSource::kPath;
    // The bytes a caller already took from standard input, to look at them:
    // read again before the rest. Borrowed.
    std::string_view standardInputHead{};
    OutputSink output = OutputSink::kPath;
    SourceEncoding encoding = SourceEncoding::kBytes;
    SourceFormat format = SourceFormat::kSourceText;
    CsvDialect csv;
    // Told where the output's temporary file is; borrowed.
    TemporaryFileWatcher* temporaryFiles = nullptr;
    // Asked before an existing file is replaced; borrowed.
    const ReplaceCheck* replaceCheck = nullptr;
    // InputSource::kMemory reads these bytes, borrowed like the paths.
    std::string_view inputBytes;
    // OutputSink::kMemory writes here; it holds the whole output only when
    // the conversion completed.
    std::string* outputBytes = nullptr;
    // How the two paths spell their characters.
    platform::PathEncoding pathEncoding = platform::PathEncoding::kSystem;
};

}  // namespace pluconv
