#include "target_guard.h"

#include <algorithm>
#include <memory>

#include "console.h"
#include "io/input_file.h"

namespace pluconv::cli {
namespace {

// Who reads a file of each kind.
const char* ReaderOf(FileKind kind) {
    switch (kind) {
        case FileKind::kSource:
            return "convert it with 'pluconv to-binary' or 'pluconv to-scale-text'";
        case FileKind::kBinary:
            return "show it with 'pluconv dump'";
        case FileKind::kScaleText0:
            return "read it back with 'pluconv from-scale-text'";
        case FileKind::kScaleText1:
            return "only type 0 reads back";
        case FileKind::kSpreadsheet:
            return "convert it with '--from csv', or write source text of it with 'pluconv "
                   "import'";
        case FileKind::kNotText:
            return "a picture, an archive or a document";
    }
    return "";
}

// The first bytes of a file that are looked at, as many as it has; none when
// it cannot be read. Their buffer is neither zeroed nor copied: for a small
// file either would cost as much as reading it.
class FileHead {
public:
    explicit FileHead(const std::string& path) : bytes_(new char[kSniffedLength]) {
        InputFile file;
        if (!file.Open(path.c_str(), platform::PathEncoding::kUtf8)) return;
        for (std::ptrdiff_t n = 1;
             size_ < kSniffedLength &&
             (n = file.Read(bytes_.get() + size_, kSniffedLength - size_)) > 0;)
            size_ += static_cast<std::size_t>(n);
    }
    std::string_view Bytes() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

}  // namespace

std::optional<std::string> RefusalFor(const FilePair& files, const Refusal& rules) {
    const bool toStandardOutput = files.output == "-";
    const std::optional<FileIdentity> input =
        files.input == "-" ? IdentityOfStandardStream(0) : IdentityOf(files.input);
    const std::optional<FileIdentity> output =
        toStandardOutput ? IdentityOfStandardStream(1) : IdentityOf(files.output);
    if (input && output && *input == *output && input->regular)
        return DisplayName(files.output, false) + ": is the same file as the source";
    if (rules.force) return std::nullopt;
    // Standard input is looked at by the conversion's caller, which keeps what it read.
    if (files.input != "-" && input && input->regular)
        return InputKindRefusal(DisplayName(files.input, true), FileHead(files.input).Bytes(),
                                rules.inputKind);
    return std::nullopt;
}

std::optional<std::string> InputKindRefusal(const std::string& name, std::string_view head,
                                            FileKind reads) {
    if (reads == FileKind::kSource && CouldBegin(WrittenKind::kBinary, head))
        return name + kBinarySourceReason;
    const auto mismatch = KindMismatchIn(head, reads);
    // A spreadsheet without a header row is told as source text.
    const bool sheetAsSource =
        reads == FileKind::kSpreadsheet && mismatch && mismatch->kind == FileKind::kSource;
    if (mismatch && !sheetAsSource)
        return name + ": " + mismatch->is + " (" + mismatch->hint +
               "; --force converts it as it is)";
    return std::nullopt;
}

std::string TargetKindCheck::Refusal(std::string_view head) const {
    if (head.empty() || CouldBegin(kind_, head)) return {};
    return std::string("not replaced: it does not look like ") + WrittenKindName(kind_) +
           " (--force replaces it)";
}

std::optional<KindMismatch> KindMismatchOf(const std::string& path, FileKind reads) {
    const std::optional<FileIdentity> file = IdentityOf(path);
    if (!file || !file->regular) return std::nullopt;
    return KindMismatchIn(FileHead(path).Bytes(), reads);
}

std::optional<KindMismatch> KindMismatchIn(std::string_view head, FileKind reads) {
    // An empty file is of no kind: every sub-command reads it.
    if (head.empty()) return std::nullopt;
    const FileKind kind = SniffFileKind(head);
    if (kind == reads) return std::nullopt;
    const bool plain = kind != FileKind::kSource || CouldBegin(WrittenKind::kSource, head);
    return KindMismatch{kind, plain,
                        std::string("is ") + FileKindName(kind) + ", not " + FileKindName(reads),
                        ReaderOf(kind)};
}

std::optional<std::string> DumpRefusalFor(const std::string& path, FileKind reads) {
    const auto mismatch = KindMismatchOf(path, reads);
    if (!mismatch || !mismatch->plain) return std::nullopt;
    return path + ": " + mismatch->is + " (" + mismatch->hint + ")";
}

std::string ForcedKindWarning(const std::string& path, const KindMismatch& mismatch) {
    return "pluconv: " + path + ": warning: " + mismatch.is + ": converted as it is\n";
}

}  // namespace pluconv::cli
