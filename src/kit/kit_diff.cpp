/*
 * Compares two binary PLU inputs, from paths or memory, and hands each difference to a C callback.
 * Input A is fed through the comparison and finished before B is read, and the comparison calls
 * the sink, which turns its warnings and differences into the public structs. A failed read or a
 * faulty input stops the run at once, with the error naming the input concerned. Otherwise the
 * result says whether the two differ.
 */
#include <optional>

#include "binary/binary_diff.h"
#include "kit/kit_callback.h"
#include "kit/kit_error.h"
#include "kit/kit_input.h"
#include "kit/kit_options.h"
#include "kit/kit_record.h"
#include "pluconv_kit.h"

// Two binary PLU files compared, their differences handed to the host.
namespace pluconv::kit {
namespace {

class CallbackSink final : public BinaryDiffSink {
public:
    // The sink keeps references to the warnings and both inputs, so these must outlive it;
    // Compare() creates it after them.
    CallbackSink(pluconv_difference_callback callback, void* user, const HostCallback& warnings,
                 const KitInput& a, const KitInput& b)
        : callback_(callback), user_(user), warnings_(warnings), a_(a), b_(b) {}

    void OnWarning(DiffSide side, const Diagnostic& warning) override {
        // The path is looked up by side, so the host learns which of the two files a warning is
        // about.
        warnings_.Tell(warning, Severity::kWarning, (side == DiffSide::kA ? a_ : b_).Path());
    }

    void OnDifference(const BinaryDifference& d) override {
        if (callback_ == nullptr) return;
        // Room for the two sides on this stack frame. `given` points at them, so the host must
        // copy what it wants to keep before its callback returns.
        pluconv_record a;
        pluconv_record b;
        pluconv_difference given{};
        given.kind = static_cast<int>(d.kind);
        given.stretch = d.stretch;
        given.pluno = d.pluno;
        given.occurrence = d.occurrence;
        // One bit for each changed field, at the field's enum value: fields 0 and 3 give 1 + 8 =
        // 9. The host's mask is an unsigned long, 32 bits wide on Windows, so a field's value must
        // stay below 32.
        for (const PluField field : d.fields) given.fields |= 1UL << static_cast<int>(field);
        // Decides which pair of values is read below: the commands for these three kinds, the
        // records for the others.
        const bool ofCommands = d.kind == DifferenceKind::kCommandChanged ||
                                d.kind == DifferenceKind::kCommandAdded ||
                                d.kind == DifferenceKind::kCommandRemoved;
        given.a = Side(ofCommands, d.commandA, d.recordA, a);
        given.b = Side(ofCommands, d.commandB, d.recordB, b);
        callback_(&given, user_);
    }

private:
    // Fills `record` and returns its address, or returns null when this side has no value, so a
    // null side tells the host that the entry is missing there.
    static const pluconv_record* Side(bool ofCommands, const std::optional<CommandValues>& command,
                                      const std::optional<PluRecordValues>& values,
                                      pluconv_record& record) {
        if (ofCommands) {
            if (!command) return nullptr;
            FillCommand(*command, record);
        } else {
            if (!values) return nullptr;
            FillRecord(*values, record);
        }
        return &record;
    }

    pluconv_difference_callback callback_;
    void* user_;
    const HostCallback& warnings_;
    const KitInput& a_;
    const KitInput& b_;
};

// The comparison, once both inputs are open.
int Compare(const KitOptions& options, KitInput& a, KitInput& b,
            pluconv_difference_callback onDifference, void* user, pluconv_error* error) {
    const HostCallback warnings(options.onDiagnostic, options.user);
    CallbackSink sink(onDifference, user, warnings, a, b);
    BinaryDiff diff(sink);
    // ReadAll() gets the host's error to fill, so a failed read needs only its code returned here.
    if (!a.ReadAll([&diff](const char* data, std::size_t size) { diff.FeedA(data, size); }, error))
        return PLUCONV_KIT_FILE_FAILED;
    // The pieces may all have been taken while the data breaks off in the middle; finishing the
    // side is what settles whether it was whole.
    if (!diff.FinishA()) {
        SetError(error, PLUCONV_KIT_REPORTED, a.Path(), PlacedText(*diff.Fault()));
        return PLUCONV_KIT_REPORTED;
    }
    if (!b.ReadAll([&diff](const char* data, std::size_t size) { diff.FeedB(data, size); }, error))
        return PLUCONV_KIT_FILE_FAILED;
    if (!diff.FinishB()) {
        SetError(error, PLUCONV_KIT_REPORTED, b.Path(), PlacedText(*diff.Fault()));
        return PLUCONV_KIT_REPORTED;
    }
    // The count is kept by the comparison and not by the sink, so a host that gives no callback
    // still learns whether the files differ.
    return Completed(error, diff.Differences() > 0 ? PLUCONV_KIT_DIFFERS : PLUCONV_KIT_COMPLETED);
}

}  // namespace
}  // namespace pluconv::kit

using namespace pluconv::kit;

extern "C" {

PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_diff(const pluconv_options* options,
                                                  const char* path_a, const char* path_b,
                                                  pluconv_difference_callback on_difference,
                                                  void* user, pluconv_error* error) {
    if (path_a == nullptr || path_b == nullptr) return Failed(error, "no input was given");
    const ReadOptions read = ReadKitOptions(options);
    if (!read.unsupported.empty()) return Failed(error, read.unsupported);
    try {
        KitInput a;
        KitInput b;
        // B is not opened when A fails, so the error stays the one about A.
        if (!a.OpenPath(path_a, error) || !b.OpenPath(path_b, error))
            return PLUCONV_KIT_FILE_FAILED;
        return Compare(read.options, a, b, on_difference, user, error);
    } catch (...) {
        return Failed(error, "out of memory");
    }
}

PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_diff_buffer(const pluconv_options* options,
                                                         const void* data_a, size_t size_a,
                                                         const void* data_b, size_t size_b,
                                                         pluconv_difference_callback on_difference,
                                                         void* user, pluconv_error* error) {
    // Each side is tested by itself: null with size 0 is an empty input, which can be compared
    // like any other.
    if ((data_a == nullptr && size_a > 0) || (data_b == nullptr && size_b > 0))
        return Failed(error, "no input was given");
    const ReadOptions read = ReadKitOptions(options);
    if (!read.unsupported.empty()) return Failed(error, read.unsupported);
    try {
        KitInput a;
        KitInput b;
        a.OpenCopy(data_a, size_a);
        b.OpenCopy(data_b, size_b);
        return Compare(read.options, a, b, on_difference, user, error);
    } catch (...) {
        return Failed(error, "out of memory");
    }
}

}  // extern "C"
