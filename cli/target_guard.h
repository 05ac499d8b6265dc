#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "article/file_kind.h"
#include "io/output_target.h"

namespace pluconv::cli {

struct FilePair {
    std::string input;   // "-" for standard input
    std::string output;  // "-" for standard output
};

// Said of a binary PLU file given as source, after its name.
constexpr const char* kBinarySourceReason =
    ": is a binary PLU file, not source text (are the arguments swapped? --force converts it "
    "all the same)";

struct Refusal {
    FileKind inputKind;  // the kind the sub-command reads: source or type-0 scale text
    bool force;          // lets an input of another kind through
};

// Why the tool must not run the conversion, as "PATH: reason", or none: the
// same file on both sides, or (unless forced) an input of another kind than
// the sub-command reads.
std::optional<std::string> RefusalFor(const FilePair& files, const Refusal& rules);

// Keeps an existing non-empty file that is not of the kind that would
// replace it. The conversion asks it about the very file it then replaces,
// so that a name switched to another file meanwhile is never replaced
// unchecked.
class TargetKindCheck : public ReplaceCheck {
public:
    explicit TargetKindCheck(WrittenKind kind) : kind_(kind) {}
    std::string Refusal(std::string_view head) const override;

private:
    WrittenKind kind_;
};

// The kind of a file given by path that is not the kind `reads` ("is
// type-0 scale text, not PLU source text"), with the sub-command that reads
// it ("read it back with 'pluconv from-scale-text'"); none when it is of
// that kind, or cannot be looked at. A binary file is met by its own words.
struct KindMismatch {
    FileKind kind;
    bool plain;  // not merely text of no other kind: source with a PLU, command or stop line
    std::string is;
    std::string hint;
};
std::optional<KindMismatch> KindMismatchOf(const std::string& path, FileKind reads);
// The same of a file's first bytes, up to kSniffedLength of them.
std::optional<KindMismatch> KindMismatchIn(std::string_view head, FileKind reads);

// Why an input of another kind than `reads` is not converted, as "NAME:
// reason", from its first bytes; none when it is of that kind.
std::optional<std::string> InputKindRefusal(const std::string& name, std::string_view head,
                                            FileKind reads);

// For dump, which shows a damaged file of its own kind: "PATH: is ..., not ...
// (...)" for a file plainly of another kind.
std::optional<std::string> DumpRefusalFor(const std::string& path, FileKind reads);

// The warning of a forced conversion of such a file, "pluconv: PATH: warning: ...".
std::string ForcedKindWarning(const std::string& path, const KindMismatch& mismatch);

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
std::optional<FileIdentity> IdentityOfStandardStream(int stream);  // 0 input, 1 output, 2 error

}  // namespace pluconv::cli
