#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/diagnostics.h"
#include "kit/kit_options.h"

namespace pluconv::kit {

// Hands a conversion's diagnostics to the host's callback, and keeps what
// the call's result and its pluconv_error need: the counts, a refusal, and
// the failure that ended the conversion.
class KitObserver final : public DiagnosticObserver {
public:
    // `forcedByHost`: the host set force, so that a binary source is converted
    // as asked and its finding is a warning.
    KitObserver(const KitOptions& options, bool forcedByHost, std::string inputPath,
                std::string outputPath)
        : options_(options),
          forcedByHost_(forcedByHost),
          inputPath_(std::move(inputPath)),
          outputPath_(std::move(outputPath)) {}

    void Report(const Diagnostic& diagnostic) override;
    bool KeepOutput() override;
    void Finished(const ConversionSummary& summary) override;

    // The output would hold nothing from an input of something, and the
    // host did not allow it: it was dropped.
    bool RefusedEmpty() const { return refusedEmpty_; }
    // Why, as the tool tells it after the input's name.
    std::string NothingConvertedReason() const;

    // The source is a binary PLU file and force was not set.
    bool Refused() const { return refused_; }
    std::uint64_t Reported() const { return notes_ + warnings_ + errors_; }

    const std::string& InputPath() const { return inputPath_; }

    // The last error: what failed, on which path, and why.
    const std::string& FailedPath() const { return failedPath_; }
    const std::string& FailedReason() const { return failedReason_; }
    const char* FailedOperation() const { return failedOperation_; }

private:
    KitOptions options_;
    bool forcedByHost_;
    std::string inputPath_;
    std::string outputPath_;
    std::uint64_t notes_ = 0;
    std::uint64_t warnings_ = 0;
    std::uint64_t errors_ = 0;
    bool refused_ = false;
    bool refusedEmpty_ = false;
    ConversionSummary summary_;
    std::optional<Diagnostic> firstFinding_;  // the first warning or error at a line
    std::string failedPath_;
    std::string failedReason_;
    const char* failedOperation_ = "";
};

// Why a binary PLU file given as source is refused.
inline constexpr const char* kBinarySourceRefusal =
    "is a binary PLU file, not source text (are the arguments swapped? force converts it all "
    "the same)";

}  // namespace pluconv::kit
