#pragma once

#include <string>

#include "dump_text.h"

// What `pluconv dump` runs; each returns the tool's exit status.
namespace pluconv::cli {

enum class DumpFormat { kTable, kSource, kJson, kCsv };

// A binary PLU file's blocks and records on standard output.
int DumpBinary(const std::string& path, DumpFormat format, CodePage codePage);
// What changes from binary PLU file A to B.
int DumpDiff(const std::string& pathA, const std::string& pathB, CodePage codePage);
// Type-0 scale text checked line by line, and its lines as a table.
int DumpScaleText(const std::string& path, CodePage codePage);

}  // namespace pluconv::cli
