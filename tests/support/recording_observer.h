/*
 * Keeps what a conversion reports, so that a test can compare it afterwards. RunObserved attaches
 * the observer and runs the conversion; Events then reduces the kept diagnostics to place and
 * kind, in the order they were reported. Diagnostics pile up over several runs, while the summary
 * is that of the last one.
 */
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "convert/plu_converter.h"
#include "support/run_conversion.h"

namespace pluconv::test {

// Where and what a diagnostic was, without its wording.
struct Event {
    std::uint64_t line;
    std::uint64_t column;
    DiagnosticKind kind;
    bool operator==(const Event&) const = default;
};

// Lets a failed comparison print events readably, as line:column and kind.
inline std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << e.line << ":" << e.column << " " << KindName(e.kind);
}

class RecordingObserver : public DiagnosticObserver {
public:
    void Report(const Diagnostic& d) override { diagnostics.push_back(d); }
    void Finished(const ConversionSummary& s) override { summary = s; }

    std::vector<Event> Events() const {
        std::vector<Event> events;
        for (const Diagnostic& d : diagnostics) events.push_back({d.line, d.column, d.kind});
        return events;
    }

    std::vector<Diagnostic> diagnostics;
    ConversionSummary summary;
};

// Runs a conversion with `observer` attached (and `options` beyond it).
inline Conversion RunObserved(const std::string& input,
                              const std::function<int(CPluConverter&)>& convert,
                              RecordingObserver& observer, ConversionOptions options = {}) {
    // Replaces an observer already in `options`; this is a plain pointer to the caller's object.
    options.observer = &observer;
    return Run(input, [&](CPluConverter& c) {
        c.SetOptions(options);
        return convert(c);
    });
}

}  // namespace pluconv::test
