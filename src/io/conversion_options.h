#pragma once

#include "io/platform_file.h"

namespace pluconv {

class DiagnosticObserver;
class ReplaceCheck;
class TemporaryFileWatcher;

enum class InputSource { kPath, kStandardInput };
enum class OutputSink { kPath, kStandardOutput, kNothing };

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
    // Asked before an existing file is replaced; borrowed.
    const ReplaceCheck* replaceCheck = nullptr;
    platform::PathEncoding pathEncoding = platform::PathEncoding::kSystem;
};

}  // namespace pluconv
