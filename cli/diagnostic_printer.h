#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/diagnostics.h"

namespace pluconv::cli {

// How the tool shows a conversion's diagnostics: input events as
// FILE:LINE:COL: SEVERITY: MESSAGE, file failures as pluconv: PATH: REASON.
struct PrinterSettings {
    std::string inputName;
    std::string outputName;
    bool quiet = false;             // errors only
    bool strict = false;            // a warning drops the output
    bool force = false;             // convert a binary file given as source
    bool forcedByUser = false;      // --force: a binary source warns rather than errs
    bool allowEmpty = false;        // keep an output of nothing from an input of something
    bool toStandardOutput = false;  // events to stdout rather than stderr
};

class DiagnosticPrinter : public DiagnosticObserver {
public:
    explicit DiagnosticPrinter(PrinterSettings settings) : settings_(std::move(settings)) {}

    void Report(const Diagnostic& diagnostic) override;
    bool KeepOutput() override;
    void Finished(const ConversionSummary& summary) override;

    // The source is a binary PLU file and --force was not given.
    bool Refused() const { return refused_; }
    // Nothing was converted from an input of something, and the output is dropped.
    bool RefusedEmpty() const { return refusedEmpty_; }
    // The first warning or error at a line of the input.
    const std::optional<Diagnostic>& FirstFinding() const { return firstFinding_; }
    std::uint64_t Count(Severity severity) const;
    std::uint64_t Reported() const { return notes_ + warnings_ + errors_; }
    const ConversionSummary& Summary() const { return summary_; }

private:
    PrinterSettings settings_;
    ConversionSummary summary_;
    std::optional<Diagnostic> firstFinding_;
    std::uint64_t notes_ = 0;
    std::uint64_t warnings_ = 0;
    std::uint64_t errors_ = 0;
    bool refused_ = false;
    bool refusedEmpty_ = false;
    std::string line_;  // the line shown for a finding, its room kept for the next
};

// A reader's finding in the file named `fileName` on standard error:
// "NAME: offset N: SEVERITY: FIELD: expected X, found Y".
void ReportFinding(const std::string& fileName, const Diagnostic& finding);

}  // namespace pluconv::cli
