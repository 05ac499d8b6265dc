#pragma once

namespace pluconv {

class DiagnosticObserver;
class TemporaryFileWatcher;

enum class InputSource { kPath, kStandardInput };
enum class OutputSink { kPath, kStandardOutput, kNothing };

// How the source's texts are written: as the scale's bytes, as UTF-8 that
// is converted to Windows-1251 for the scale, or either, as the first line
// with a byte above 0x7F shows (a UTF-8 byte-order mark shows it at once).
enum class SourceEncoding { kBytes, kUtf8, kAuto };

// What a conversion runs with beyond its two paths. The defaults are the
// exported entry's: both paths, no observer, bytes as they stand, no watcher.
struct ConversionOptions {
    DiagnosticObserver* observer = nullptr;  // borrowed, like the paths
    InputSource input = InputSource::kPath;
    OutputSink output = OutputSink::kPath;
    SourceEncoding encoding = SourceEncoding::kBytes;
    // Told where the output's temporary file is; borrowed.
    TemporaryFileWatcher* temporaryFiles = nullptr;
};

}  // namespace pluconv
