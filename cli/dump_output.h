#pragma once

#include <string>
#include <string_view>

namespace pluconv::cli {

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
    // Writes what is gathered; false, after saying why, once a write failed.
    bool Flush();

private:
    Mode mode_;
    std::string pending_;
    bool failed_ = false;
};

}  // namespace pluconv::cli
