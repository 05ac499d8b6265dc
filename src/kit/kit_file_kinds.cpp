#include "kit/kit_file_kinds.h"

#include "article/file_kind.h"
#include "io/input_file.h"
#include "kit/kit_observer.h"

namespace pluconv::kit {
namespace {

FileKind KindRead(const KitOptions& options) {
    if (options.conversion == PLUCONV_FROM_SCALE_TEXT) return FileKind::kScaleText0;
    return options.format == SourceFormat::kCsv ? FileKind::kSpreadsheet : FileKind::kSource;
}

WrittenKind KindWritten(int conversion) {
    switch (conversion) {
        case PLUCONV_TO_SCALE_TEXT:
            return WrittenKind::kScaleText;
        case PLUCONV_FROM_SCALE_TEXT:
            return WrittenKind::kSource;
        default:
            return WrittenKind::kBinary;
    }
}

// The first bytes of a regular file; none of a FIFO or a device, whose
// bytes read ahead would be gone, nor of a file that cannot be read.
std::string HeadOf(const char* path) {
    platform::OutputPlace place;  // what the path names, links followed
    const bool located = platform::LocateOutput(path, place, platform::PathEncoding::kUtf8);
    platform::ReleasePlace(place);
    if (!located || place.kind != platform::OutputKind::kRegular) return {};
    InputFile file;
    if (!file.Open(path, platform::PathEncoding::kUtf8)) return {};
    std::string head(kSniffedLength, '\0');
    std::size_t filled = 0;
    while (filled < head.size()) {
        const std::ptrdiff_t n = file.Read(head.data() + filled, head.size() - filled);
        if (n <= 0) break;
        filled += static_cast<std::size_t>(n);
    }
    head.resize(filled);
    return head;
}

}  // namespace

std::string KindRefusalOfBytes(std::string_view bytes, const KitOptions& options) {
    // An empty input is of no kind: every conversion reads it.
    if (bytes.empty()) return {};
    const FileKind reads = KindRead(options);
    const FileKind kind = SniffFileKind(bytes.substr(0, kSniffedLength));
    if (kind == reads) return {};
    if (kind == FileKind::kBinary && reads == FileKind::kSource) return kBinarySourceRefusal;
    // A spreadsheet without a header row looks like source text.
    if (kind == FileKind::kSource && reads == FileKind::kSpreadsheet) return {};
    const bool csvAsSource = kind == FileKind::kSpreadsheet && reads == FileKind::kSource;
    return std::string("is ") + FileKindName(kind) + ", not " + FileKindName(reads) + " (" +
           (csvAsSource ? "PLUCONV_FORMAT_CSV reads it; " : "") + "force converts it as it is)";
}

std::string KindRefusalOfPath(const char* path, const KitOptions& options) {
    return KindRefusalOfBytes(HeadOf(path), options);
}

std::string ReplaceRefusalOf(const char* path, int conversion) {
    const WrittenKind kind = KindWritten(conversion);
    const std::string head = HeadOf(path);
    if (head.empty() || CouldBegin(kind, head)) return {};
    return std::string("not replaced: it does not look like ") + WrittenKindName(kind) +
           " (force replaces it)";
}

}  // namespace pluconv::kit
