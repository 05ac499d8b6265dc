#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "io/input_file.h"

namespace pluconv::cli {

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

}  // namespace pluconv::cli
