#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/diagnostics.h"

namespace pluconv::web {

// Keeps the first diagnostics of a conversion for a list that a person
// reads, and counts all of them: a file of a million bad lines must not
// fill the page.
class DiagnosticCollector final : public DiagnosticObserver {
public:
    explicit DiagnosticCollector(std::size_t limit) : limit_(limit) {}

    void Report(const Diagnostic& diagnostic) override;
    void Finished(const ConversionSummary& summary) override { summary_ = summary; }

    const std::vector<Diagnostic>& Kept() const { return kept_; }
    std::uint64_t Count(Severity severity) const;
    std::uint64_t Total() const { return total_; }
    const ConversionSummary& Summary() const { return summary_; }
    // Whether a conversion asked to find the encoding took the source as
    // UTF-8: what reads the source's lines afterwards must do the same.
    bool Utf8Recognised() const { return utf8Recognised_; }

private:
    std::size_t limit_;
    std::vector<Diagnostic> kept_;
    std::array<std::uint64_t, 3> counts_{};  // by Severity
    std::uint64_t total_ = 0;
    bool utf8Recognised_ = false;
    ConversionSummary summary_;
};

}  // namespace pluconv::web
