/*
 * Compares two binary PLU files by streaming A and then B into one BinaryDiff, whose differences a
 * sink counts and, up to a limit, keeps in the result.
 */
#include "binary_file_diff.h"

#include "file_pieces.h"

namespace pluconv::web {
namespace {

class DiffCollector final : public BinaryDiffSink {
public:
    DiffCollector(FileDiff& diff, std::size_t limit) : diff_(diff), limit_(limit) {}

    void OnDifference(const BinaryDifference& difference) override {
        // Counted before the limit is looked at, so `count` and `byKind` cover the differences
        // that are not kept as well.
        ++diff_.byKind[static_cast<std::size_t>(difference.kind)];
        ++diff_.count;
        if (diff_.differences.size() < limit_) diff_.differences.push_back(difference);
    }

private:
    FileDiff& diff_;
    std::size_t limit_;
};

}  // namespace

FileDiff DiffFiles(const std::string& pathA, const std::string& pathB, std::size_t limit) {
    FileDiff result;
    DiffCollector collector(result, limit);
    BinaryDiff diff(collector);
    if (!ReadFilePieces(pathA,
                        [&diff](const char* data, std::size_t size) { diff.FeedA(data, size); }))
        return result;
    // A must be finished before B is fed. After a fault in A, B is not opened at all, yet `opened`
    // is set so that the caller sees a fault rather than an unreadable file.
    if (!diff.FinishA()) {
        result.opened = true;
        result.faultA = diff.Fault();
        return result;
    }
    result.opened = ReadFilePieces(
        pathB, [&diff](const char* data, std::size_t size) { diff.FeedB(data, size); });
    if (result.opened && !diff.FinishB()) result.faultB = diff.Fault();
    return result;
}

}  // namespace pluconv::web
