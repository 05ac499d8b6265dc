#include "target_guard.h"

#include <algorithm>
#include <fstream>

#include "binary/plu_record_layout.h"
#include "console.h"

namespace pluconv::cli {
namespace {

constexpr std::size_t kHeadSize = 4096;

const char* KindName(FileKind kind) {
    switch (kind) {
        case FileKind::kBinary:
            return "a binary PLU file";
        case FileKind::kScaleText:
            return "scale text";
        case FileKind::kSource:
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

std::string_view FirstLine(std::string_view text) {
    text = text.substr(0, text.find('\n'));
    if (text.ends_with('\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

bool LooksLike(FileKind kind, const std::string& head) {
    const std::string_view line = FirstLine(head);
    switch (kind) {
        case FileKind::kBinary:
            return head.starts_with(kBinaryMagicPrefix);
        case FileKind::kScaleText:
            // Every scale-text line is a record line, a copied line or the keyword.
            return line.starts_with("0002") || line.starts_with("REPEAT_TRS");
        case FileKind::kSource:
            return !head.starts_with(kBinaryMagicPrefix) &&
                   (std::count(line.begin(), line.end(), ',') >= 13 || line.starts_with('D') ||
                    line.starts_with('d') || line.starts_with('S'));
    }
    return false;
}

std::optional<std::string> RefusalFor(const FilePair& files, const Refusal& rules) {
    const bool toStandardOutput = files.output == "-";
    const std::optional<FileIdentity> input =
        files.input == "-" ? IdentityOfStandardStream(0) : IdentityOf(files.input);
    const std::optional<FileIdentity> output =
        toStandardOutput ? IdentityOfStandardStream(1) : IdentityOf(files.output);
    if (input && output && *input == *output && input->regular)
        return DisplayName(files.output, false) + ": is the same file as the source";
    if (rules.force) return std::nullopt;
    // A binary file on standard input is met by the conversion itself.
    if (rules.inputIsSource && files.input != "-" && input && input->regular &&
        LooksLike(FileKind::kBinary, Head(files.input)))
        return DisplayName(files.input, true) + kBinarySourceReason;
    return std::nullopt;
}

std::string TargetKindCheck::Refusal(std::string_view head) const {
    if (head.empty() || LooksLike(kind_, std::string(head))) return {};
    return std::string("not replaced: it does not look like ") + KindName(kind_) +
           " (--force replaces it)";
}

}  // namespace pluconv::cli
