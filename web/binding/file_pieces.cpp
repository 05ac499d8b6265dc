/*
 * Reads a file, or a stretch of it, through one reused buffer, so the callback must use or copy a
 * piece before it returns: the next read overwrites it.
 */
#include "file_pieces.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace pluconv::web {

// C streams rather than iostreams, which would make a quarter of the page's download.
bool ReadFilePieces(const std::string& path,
                    const std::function<void(const char* data, std::size_t size)>& take,
                    std::uint64_t offset, std::uint64_t size) {
    constexpr std::uint64_t kPiece = 1 << 20;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) return false;
    if (offset > 0 && fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    std::vector<char> buffer(static_cast<std::size_t>(std::min(kPiece, size)));
    while (size > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min(kPiece, size));
        const std::size_t got = std::fread(buffer.data(), 1, want, file.get());
        if (got > 0) take(buffer.data(), got);
        // A short read means the end of the file or an error, which ferror tells apart below; a
        // file that ends before `size` bytes still gives true.
        if (got < want) break;
        size -= got;
    }
    return std::ferror(file.get()) == 0;
}

}  // namespace pluconv::web
