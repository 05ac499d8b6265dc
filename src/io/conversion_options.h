#pragma once

#include <string>
#include <string_view>

#include "io/platform_file.h"

namespace pluconv {

class DiagnosticObserver;
class TemporaryFileWatcher;

// kMemory: the bytes the options hold, for a host that has the file in memory.
enum class InputSource { kPath, kStandardInput, kMemory };
enum class OutputSink { kPath, kStandardOutput, kNothing, kMemory };

// How the source's texts are written: as the scale's bytes, or as UTF-8
// that is converted to Windows-1251 for the scale.
enum class SourceEncoding { kBytes, kUtf8 };

// What a conversion runs with beyond its two paths. The defaults are the
// exported entry's: both paths, no observer, bytes as they stand, no watcher.
struct ConversionOptions {
    DiagnosticObserver* observer = nullptr;  // borrowed, like the paths
    InputSource input = InputSource::kPath;
    OutputSink output = OutputSink::kPath;
    SourceEncoding encoding = SourceEncoding::kBytes;
    // Told where the output's temporary file is; borrowed.
    TemporaryFileWatcher* temporaryFiles = nullptr;
    // InputSource::kMemory reads these bytes, borrowed like the paths.
    std::string_view inputBytes;
    // OutputSink::kMemory writes here; it holds the whole output only when
    // the conversion completed.
    std::string* outputBytes = nullptr;
    // How the two paths spell their characters.
    platform::PathEncoding pathEncoding = platform::PathEncoding::kSystem;
};

}  // namespace pluconv
