/*
 * Judges an input by its first kSniffedLength bytes and words a refusal when their kind is not the
 * one the conversion reads. The path and the bytes entry points both end in RefusalOf, where an
 * empty string lets the input through.
 */
#include "kit/kit_input_kind.h"

#include <filesystem>
#include <system_error>

#include "article/file_kind.h"
#include "io/input_file.h"
#include "kit/kit_observer.h"

namespace pluconv::kit {
namespace {

FileKind KindRead(int conversion) {
    return conversion == PLUCONV_FROM_SCALE_TEXT ? FileKind::kScaleText0 : FileKind::kSource;
}

std::string RefusalOf(std::string_view head, int conversion) {
    const FileKind reads = KindRead(conversion);
    const FileKind kind = SniffFileKind(head);
    if (kind == reads) return {};
    if (kind == FileKind::kBinary && reads == FileKind::kSource) return kBinarySourceRefusal;
    return std::string("is ") + FileKindName(kind) + ", not " + FileKindName(reads) +
           " (force converts it as it is)";
}

}  // namespace

std::string KindRefusalOfPath(const char* path, int conversion) {
    // A FIFO or a device is not read ahead: what was read would be gone.
    std::error_code error;
    // The char8_t cast makes the path read as UTF-8 instead of in the platform's narrow encoding.
    const auto name = std::filesystem::path(reinterpret_cast<const char8_t*>(path));
    // With the error code passed, a missing file answers false instead of throwing, so it gets no
    // refusal here.
    if (!std::filesystem::is_regular_file(name, error)) return {};
    InputFile file;
    if (!file.Open(path, platform::PathEncoding::kUtf8)) return {};
    std::string head(kSniffedLength, '\0');
    std::size_t filled = 0;
    // A read may give fewer bytes than asked, hence the loop.
    while (filled < head.size()) {
        const std::ptrdiff_t n = file.Read(head.data() + filled, head.size() - filled);
        if (n <= 0) break;
        filled += static_cast<std::size_t>(n);
    }
    // Without this cut the unfilled NULs would be judged as file content.
    head.resize(filled);
    return RefusalOf(head, conversion);
}

std::string KindRefusalOfBytes(std::string_view bytes, int conversion) {
    return RefusalOf(bytes.substr(0, kSniffedLength), conversion);
}

}  // namespace pluconv::kit
