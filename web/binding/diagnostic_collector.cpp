/*
 * Counts each reported diagnostic by severity and in total before the limit is tested, so the
 * counts stay exact once the kept list is full.
 */
#include "diagnostic_collector.h"

namespace pluconv::web {

void DiagnosticCollector::Report(const Diagnostic& diagnostic) {
    ++counts_[static_cast<std::size_t>(SeverityOf(diagnostic.kind))];
    ++total_;
    utf8Recognised_ = utf8Recognised_ || diagnostic.kind == DiagnosticKind::kUtf8Recognised;
    if (kept_.size() < limit_) kept_.push_back(diagnostic);
}

std::uint64_t DiagnosticCollector::Count(Severity severity) const {
    return counts_[static_cast<std::size_t>(severity)];
}

}  // namespace pluconv::web
