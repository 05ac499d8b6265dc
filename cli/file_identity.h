#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pluconv::cli {

// What tells two names of one file apart from two files: device and file
// number, not the spelling of the path.
struct FileIdentity {
    std::uint64_t device;
    std::uint64_t file;
    bool regular;
    std::uint64_t size;
    bool operator==(const FileIdentity& other) const {
        return device == other.device && file == other.file;
    }
};

// The file under a path ("-": standard input or output, as `standardStream`
// says), or none when it does not exist or cannot be looked at.
std::optional<FileIdentity> IdentityOf(const std::string& path);
std::optional<FileIdentity> IdentityOfStandardStream(int stream);  // 0 input, 1 output

}  // namespace pluconv::cli
