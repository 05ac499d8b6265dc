#include "target_guard.h"

#include <algorithm>
#include <fstream>

namespace pluconv::cli {
namespace {

constexpr std::size_t kHeadSize = 4096;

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
            return "save it as PLU source text";
        case FileKind::kNotText:
            return "a picture, an archive or a document";
    }
    return "";
}

const char* KindName(WrittenKind kind) {
    switch (kind) {
        case WrittenKind::kBinary:
            return "a binary PLU file";
        case WrittenKind::kScaleText:
            return "scale text";
        case WrittenKind::kSource:
            return "PLU source text";
    }
    return "";
}

std::string Head(const std::string& path, std::size_t size = kHeadSize) {
    std::ifstream file(path, std::ios::binary);
    std::string head(size, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    return head;
}

}  // namespace

std::optional<std::string> RefusalFor(const FilePair& files, const Refusal& rules) {
    const bool toStandardOutput = files.output == "-";
    const std::optional<FileIdentity> input =
        files.input == "-" ? IdentityOfStandardStream(0) : IdentityOf(files.input);
    const std::optional<FileIdentity> output =
        toStandardOutput ? IdentityOfStandardStream(1) : IdentityOf(files.output);
    if (input && output && *input == *output && input->regular)
        return (toStandardOutput ? "<stdout>" : files.output) + ": is the same file as the source";
    if (rules.force) return std::nullopt;
    // A binary file on standard input is met by the conversion itself.
    if (files.input != "-" && input && input->regular) {
        if (rules.inputKind == FileKind::kSource &&
            CouldBegin(WrittenKind::kBinary, Head(files.input)))
            return files.input + kBinarySourceReason;
        if (const auto mismatch = KindMismatchOf(files.input, rules.inputKind))
            return files.input + ": " + mismatch->is + " (" + mismatch->hint +
                   "; --force converts it as it is)";
    }
    if (toStandardOutput || !output || !output->regular || output->size == 0) return std::nullopt;
    if (CouldBegin(rules.outputKind, Head(files.output))) return std::nullopt;
    return files.output + ": not replaced: it does not look like " + KindName(rules.outputKind) +
           " (--force replaces it)";
}

std::optional<KindMismatch> KindMismatchOf(const std::string& path, FileKind reads) {
    const std::optional<FileIdentity> file = IdentityOf(path);
    if (!file || !file->regular) return std::nullopt;
    const std::string head = Head(path, kSniffedLength);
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
