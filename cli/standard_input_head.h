#pragma once

#include <string>

namespace pluconv::cli {

// The first bytes of standard input, up to the length a file's kind is told
// from, or fewer when it ends first. The conversion is handed them again, so
// nothing read here is lost to it.
std::string ReadStandardInputHead();

}  // namespace pluconv::cli
