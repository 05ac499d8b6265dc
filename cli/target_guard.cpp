#include "target_guard.h"

#include <algorithm>
#include <fstream>

namespace pluconv::cli {
namespace {

constexpr std::size_t kHeadSize = 4096;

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

std::string Head(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string head(kHeadSize, '\0');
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
    if (rules.inputIsSource && files.input != "-" && input && input->regular &&
        CouldBegin(WrittenKind::kBinary, Head(files.input)))
        return files.input + kBinarySourceReason;
    if (toStandardOutput || !output || !output->regular || output->size == 0) return std::nullopt;
    if (CouldBegin(rules.outputKind, Head(files.output))) return std::nullopt;
    return files.output + ": not replaced: it does not look like " + KindName(rules.outputKind) +
           " (--force replaces it)";
}

}  // namespace pluconv::cli
