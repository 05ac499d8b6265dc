#include "binary_to_source.h"

#include <fstream>

#include "binary/binary_plu_reader.h"
#include "binary/source_from_binary.h"
#include "file_pieces.h"

namespace pluconv::web {

BinaryToSource WriteSourceFromBinary(const std::string& binaryPath, const std::string& sourcePath,
                                     std::size_t issueLimit) {
    BinaryToSource run;
    std::ofstream out(sourcePath, std::ios::binary | std::ios::trunc);
    if (!out) return run;
    std::string lines;
    std::vector<BinaryIssue> losses;
    SourceFromBinary source(lines, losses);
    BinaryPluReader reader(source);
    // Lines and losses leave after every piece, so that neither grows with the file.
    const auto drain = [&] {
        out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
        lines.clear();
        for (BinaryIssue& loss : losses) {
            if (run.losses.size() < issueLimit) run.losses.push_back(std::move(loss));
            ++run.lossCount;
        }
        losses.clear();
    };
    const bool read = ReadFilePieces(binaryPath, [&](const char* data, std::size_t size) {
        reader.Feed(data, size);
        drain();
    });
    if (!read) return run;
    if (!reader.Finish()) run.fault = reader.Fault();
    drain();
    out.close();
    run.written = !out.fail();
    return run;
}

}  // namespace pluconv::web
