#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files of one fuzz run: a directory of the process's own, on a memory
// file system where there is one, removed when the process ends.
namespace pluconv::fuzz {

std::string ScratchPath(std::string_view name);
// The scratch directory itself: a path that opens but cannot be read.
const std::string& ScratchDirectory();

void WriteWhole(const std::string& path, std::string_view bytes);
// None when there is no such file.
std::optional<std::string> ReadWhole(const std::string& path);
void RemoveFile(const std::string& path);
// The names in the scratch directory, sorted.
std::vector<std::string> ScratchListing();

}  // namespace pluconv::fuzz
