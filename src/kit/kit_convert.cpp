/*
 * Serves the C calls that convert or check a source, from a path or from memory. Each call
 * describes its two ends and goes through one common run: the options are read and tested, the
 * refusals are made, the conversion runs with an observer attached, and its result and the
 * observer's notes become the host's result code and error. A check takes the same path with no
 * output, so it meets the same findings as a conversion would. Exceptions are caught at the C
 * boundary and told as a failure.
 */
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "binary/binary_conversion.h"
#include "io/result_code.h"
#include "kit/kit_error.h"
#include "kit/kit_file_kinds.h"
#include "kit/kit_observer.h"
#include "kit/kit_options.h"
#include "pluconv_kit.h"
#include "scaletext/scale_text_conversion.h"

// The conversions and the check, between files or in memory.
namespace pluconv::kit {
namespace {

// Severities are cast straight to int for the host's callback, so the two sets of numbers must
// agree.
static_assert(static_cast<int>(Severity::kNote) == PLUCONV_SEVERITY_NOTE);
static_assert(static_cast<int>(Severity::kWarning) == PLUCONV_SEVERITY_WARNING);
static_assert(static_cast<int>(Severity::kError) == PLUCONV_SEVERITY_ERROR);
// The conversion's results go back to the host unmapped, which holds only while these values are
// equal.
static_assert(kCompleted == PLUCONV_KIT_COMPLETED && kFileFailed == PLUCONV_KIT_FILE_FAILED &&
              kUnsupportedScaleType == PLUCONV_KIT_WRONG_SCALE_TYPE &&
              kOutputWithheld == PLUCONV_KIT_REPORTED);

// The message a wrong scale type has always shown its user.
constexpr std::string_view kWrongScaleType = "ошибка в выборе типа весов!";

// Where a call reads and writes: paths, or the host's memory.
struct Ends {
    const char* inputPath = nullptr;  // null: the input is `inputBytes`
    // A view of the host's memory, which must stay in place for the whole call.
    std::string_view inputBytes;
    const char* outputPath = nullptr;  // null: `outputBytes`, or nothing when that is null too
    std::string* outputBytes = nullptr;
};

// Scale type 1 exists only towards scale text: with PLUCONV_TO_SCALE_TEXT both 0 and 1 pass, while
// any other conversion takes 0 alone.
bool ScaleTypeFits(const KitOptions& options) {
    if (options.conversion == PLUCONV_TO_SCALE_TEXT)
        return options.scaleType == 0 || options.scaleType == 1;
    return options.scaleType == 0;
}

// A null path goes through as it is; `options` then says that the end is memory or nothing. The
// scale type is passed on only where more than one can occur.
int RunConversion(const KitOptions& kit, const Ends& ends, ConversionOptions& options) {
    switch (kit.conversion) {
        case PLUCONV_TO_SCALE_TEXT:
            return ConvertSourceToScaleText(kit.scaleType, ends.inputPath, ends.outputPath,
                                            options);
        case PLUCONV_FROM_SCALE_TEXT:
            return ConvertType0ToSource(ends.inputPath, ends.outputPath, options);
        default:
            return ConvertSourceToBinary(ends.inputPath, ends.outputPath, options);
    }
}

// Unless forced, the tool's refusals: an input of another kind than the
// conversion reads, and an existing target that does not look like its output.
bool Refused(const KitOptions& kit, const Ends& ends, pluconv_error* error) {
    if (kit.force) return false;
    const bool fromPath = ends.inputPath != nullptr;
    // `path` follows the refusal, so the error names the file at fault: the input first, and the
    // target only when the input was accepted. It stays empty for input from memory.
    std::string path = fromPath ? ends.inputPath : "";
    std::string refusal = fromPath ? KindRefusalOfPath(ends.inputPath, kit)
                                   : KindRefusalOfBytes(ends.inputBytes, kit);
    if (refusal.empty() && ends.outputPath != nullptr) {
        path = ends.outputPath;
        refusal = ReplaceRefusalOf(ends.outputPath, kit.conversion);
    }
    if (refusal.empty()) return false;
    SetError(error, kFileFailed, path, refusal);
    return true;
}

// Where the conversion reads and writes, with the observer attached.
ConversionOptions OptionsFor(const KitOptions& kit, const Ends& ends, KitObserver& observer) {
    ConversionOptions options;
    options.observer = &observer;
    options.encoding = kit.encoding;
    options.format = kit.format;
    options.csv = kit.csv;
    options.pathEncoding = platform::PathEncoding::kUtf8;
    if (ends.inputPath == nullptr) {
        options.input = InputSource::kMemory;
        options.inputBytes = ends.inputBytes;
    }
    if (ends.outputPath == nullptr) {
        // No path and no string means that the output is dropped, which is how a check runs.
        options.output = ends.outputBytes != nullptr ? OutputSink::kMemory : OutputSink::kNothing;
        options.outputBytes = ends.outputBytes;
    }
    return options;
}

// The call's result for the conversion's, with the host's error filled.
int Finished(int result, const KitObserver& observer, const std::string& outputName, bool checking,
             pluconv_error* error) {
    // The order of these tests matters. A refusal noted by the observer outranks whatever the
    // conversion returned, and an empty result is told apart before the general case, since both
    // come as kOutputWithheld.
    if (observer.Refused()) {
        SetError(error, kFileFailed, observer.FailedPath(), observer.FailedReason());
        return kFileFailed;
    }
    if (result == kOutputWithheld && observer.RefusedEmpty()) {
        SetError(error, PLUCONV_KIT_NOTHING_CONVERTED, observer.InputPath(),
                 observer.NothingConvertedReason());
        return PLUCONV_KIT_NOTHING_CONVERTED;
    }
    if (result == kOutputWithheld) {
        SetError(error, PLUCONV_KIT_REPORTED, outputName,
                 "not written: strict and the source has warnings");
        return PLUCONV_KIT_REPORTED;
    }
    if (result != kCompleted) {
        // A failure with no reason noted is told as lack of memory.
        const std::string& reason = observer.FailedReason();
        SetError(error, result, observer.FailedPath(), reason.empty() ? "out of memory" : reason,
                 observer.FailedOperation());
        return result;
    }
    // A check that ran to its end still fails when something was reported: with 2 findings it
    // gives PLUCONV_KIT_REPORTED, with none PLUCONV_KIT_COMPLETED.
    if (checking && observer.Reported() > 0) return Completed(error, PLUCONV_KIT_REPORTED);
    return Completed(error);
}

// Runs one conversion, or its check when `checking`, and fills the host's error.
int Run(const pluconv_options* given, const Ends& ends, bool checking, pluconv_error* error) {
    ReadOptions read = ReadKitOptions(given);
    if (!read.unsupported.empty()) return Failed(error, read.unsupported);
    // A reference into this call's own copy of the options, so the changes made below for a check
    // never reach the host's struct.
    KitOptions& kit = read.options;
    if (!ScaleTypeFits(kit)) {
        SetError(error, kUnsupportedScaleType, {}, kWrongScaleType);
        return kUnsupportedScaleType;
    }
    // Refusals come before the conversion is started, so a refused target has not been opened for
    // writing by it. A check writes nothing and skips them.
    if (!checking && Refused(kit, ends, error)) return kFileFailed;
    // Kept because a check overwrites `kit.force` next, and the observer is told what the host
    // itself asked for.
    const bool forcedByHost = kit.force;
    // Nothing is written: a binary source is reported, not refused, and an
    // empty result is told by the warnings that made it.
    if (checking) kit.force = kit.allowEmpty = true;
    const std::string outputName = ends.outputPath != nullptr ? ends.outputPath : "";
    KitObserver observer(kit, forcedByHost, ends.inputPath != nullptr ? ends.inputPath : "",
                         outputName);
    ConversionOptions options = OptionsFor(kit, ends, observer);
    // The conversion is run as an argument, so it is over before Finished() reads what the
    // observer gathered.
    return Finished(RunConversion(kit, ends, options), observer, outputName, checking, error);
}

int NoInput(pluconv_error* error) {
    return Failed(error, "no input was given");
}

}  // namespace
}  // namespace pluconv::kit

using namespace pluconv::kit;

extern "C" {

PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_convert(const pluconv_options* options,
                                                     const char* input, const char* output,
                                                     pluconv_error* error) {
    if (input == nullptr) return NoInput(error);
    if (output == nullptr) return Failed(error, "no output was given");
    try {
        return Run(options, {input, {}, output, nullptr}, false, error);
    } catch (...) {
        return Failed(error, "out of memory");
    }
}

PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_convert_buffer(const pluconv_options* options,
                                                            const void* input, size_t size,
                                                            char** output, size_t* output_size,
                                                            pluconv_error* error) {
    // Cleared before any test, so that on every failure the host finds null and 0 and has nothing
    // to free.
    if (output != nullptr) *output = nullptr;
    if (output_size != nullptr) *output_size = 0;
    if (input == nullptr && size > 0) return NoInput(error);
    if (output == nullptr || output_size == nullptr) {
        return Failed(error, "no place for the output was given");
    }
    try {
        std::string bytes;
        // A null input gets here only with size 0 and becomes an empty view.
        const std::string_view in(static_cast<const char*>(input), input == nullptr ? 0 : size);
        const int result = Run(options, {nullptr, in, nullptr, &bytes}, false, error);
        if (result != pluconv::kCompleted) return result;
        // One byte more than the text, for the closing zero, which `output_size` leaves out: 5
        // bytes of output take 6 and report 5. An empty output thus still gets a block of its own,
        // not null.
        auto* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
        if (copy == nullptr) {
            return Failed(error, "out of memory");
        }
        std::memcpy(copy, bytes.data(), bytes.size());
        copy[bytes.size()] = '\0';
        *output = copy;
        *output_size = bytes.size();
        return result;
    } catch (...) {
        return Failed(error, "out of memory");
    }
}

// Pairs with the malloc in pluconv_convert_buffer(): the host must give the block back here and
// not to its own runtime, whose heap may be another. Null is allowed.
PLUCONV_KIT_API void PLUCONV_KIT_CALL pluconv_free(void* memory) {
    std::free(memory);
}

PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_check(const pluconv_options* options,
                                                   const char* input, pluconv_error* error) {
    if (input == nullptr) return NoInput(error);
    try {
        // Both output ends are null, so the conversion runs in full and its output goes nowhere.
        return Run(options, {input, {}, nullptr, nullptr}, true, error);
    } catch (...) {
        return Failed(error, "out of memory");
    }
}

PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_check_buffer(const pluconv_options* options,
                                                          const void* input, size_t size,
                                                          pluconv_error* error) {
    // As in the conversion from memory, null with size 0 is an empty input and not an error.
    if (input == nullptr && size > 0) return NoInput(error);
    try {
        const std::string_view in(static_cast<const char*>(input), input == nullptr ? 0 : size);
        return Run(options, {nullptr, in, nullptr, nullptr}, true, error);
    } catch (...) {
        return Failed(error, "out of memory");
    }
}

}  // extern "C"
