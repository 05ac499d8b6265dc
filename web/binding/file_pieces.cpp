#include "file_pieces.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace pluconv::web {

bool ReadFilePieces(const std::string& path,
                    const std::function<void(const char* data, std::size_t size)>& take,
                    std::uint64_t offset, std::uint64_t size) {
    constexpr std::uint64_t kPiece = 1 << 20;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    if (offset > 0 && !file.seekg(static_cast<std::streamoff>(offset))) return false;
    std::vector<char> buffer(static_cast<std::size_t>(std::min(kPiece, size)));
    while (size > 0) {
        file.read(buffer.data(), static_cast<std::streamsize>(std::min(kPiece, size)));
        const auto got = static_cast<std::size_t>(file.gcount());
        if (got == 0) break;
        take(buffer.data(), got);
        size -= got;
    }
    return !file.bad();
}

}  // namespace pluconv::web
