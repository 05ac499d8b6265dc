/*
 * Feeds the file piece by piece to a Type0Reader, which calls back into a collector that writes
 * straight into the result.
 */
#include "scale_text_check.h"

#include "file_pieces.h"

namespace pluconv::web {
namespace {

class IssueCollector final : public Type0Visitor {
public:
    IssueCollector(ScaleTextCheck& check, std::size_t limit) : check_(check), limit_(limit) {}

    void OnIssue(const Diagnostic& issue) override {
        ++check_.bySeverity[static_cast<std::size_t>(SeverityOf(issue.kind))];
        if (check_.issues.size() < limit_) check_.issues.push_back(issue);
    }
    void OnLine(const ScaleTextLine&) override { ++check_.lines; }

private:
    ScaleTextCheck& check_;
    std::size_t limit_;
};

}  // namespace

ScaleTextCheck CheckScaleText(const std::string& path, std::size_t limit) {
    ScaleTextCheck check;
    IssueCollector collector(check, limit);
    Type0Reader reader(collector);
    check.opened = ReadFilePieces(
        path, [&reader](const char* data, std::size_t size) { reader.Feed(data, size); });
    if (!check.opened) return check;
    // Finish comes after the last piece and before the read-back is asked for. A read that fails
    // part way skips both, and the result keeps the lines and issues gathered so far.
    reader.Finish();
    check.readBack = reader.ReadBack();
    return check;
}

}  // namespace pluconv::web
