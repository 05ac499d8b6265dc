#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/output_target.h"

namespace pluconv::cli {

// The kinds of file the tool writes, for telling whether an existing file
// may be replaced by one.
enum class FileKind { kBinary, kScaleText, kSource };

struct FilePair {
    std::string input;   // "-" for standard input
    std::string output;  // "-" for standard output
};

// Said of a binary PLU file given as source, after its name.
constexpr const char* kBinarySourceReason =
    ": is a binary PLU file, not source text (are the arguments swapped? --force converts it "
    "all the same)";

struct Refusal {
    bool inputIsSource;  // the input must be source text, not a binary PLU file
    FileKind outputKind;
    bool force;  // lets a binary source and a foreign target through
};

// Why the tool must not run the conversion, as "PATH: reason", or none: the
// same file on both sides, or (unless forced) a binary source.
std::optional<std::string> RefusalFor(const FilePair& files, const Refusal& rules);

// Keeps an existing non-empty file that is not of the kind that would
// replace it. The conversion asks it about the very file it then replaces,
// so that a name switched to another file meanwhile is never replaced
// unchecked.
class TargetKindCheck : public ReplaceCheck {
public:
    explicit TargetKindCheck(FileKind kind) : kind_(kind) {}
    std::string Refusal(std::string_view head) const override;

private:
    FileKind kind_;
};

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

// Whether the first bytes of a file could begin a file of that kind.
bool LooksLike(FileKind kind, const std::string& head);

}  // namespace pluconv::cli
