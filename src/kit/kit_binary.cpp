/*
 * Hands the records of a binary PLU file to a C host one call at a time. Opening checks the
 * options and attaches the input; each call for the next record then feeds pieces of input to the
 * reader until its callbacks have queued something or the input ends. The queue is emptied before
 * the end is told, so records read ahead of a fault still reach the host. How the input ended is
 * kept in the object and can be asked for again until it is closed.
 */
#include <deque>
#include <new>

#include "binary/binary_diff.h"
#include "binary/binary_plu_reader.h"
#include "kit/kit_callback.h"
#include "kit/kit_error.h"
#include "kit/kit_input.h"
#include "kit/kit_options.h"
#include "kit/kit_record.h"
#include "pluconv_kit.h"

// The binary reader as an iterator: the file is read a piece at a time, as
// the host asks for records.
struct pluconv_binary final : pluconv::BinaryPluVisitor {
    explicit pluconv_binary(const pluconv::kit::KitOptions& options)
        : callback(options.onDiagnostic, options.user) {}

    pluconv::kit::HostCallback callback;
    pluconv::kit::KitInput input;
    // The reader gets this object as its visitor: Feed() calls the On... methods below, which is
    // how `ready` fills.
    pluconv::BinaryPluReader reader{*this};
    std::deque<pluconv_record> ready;  // the records of the pieces read, not yet handed over
    bool ended = false;
    int result = PLUCONV_KIT_COMPLETED;
    pluconv_error end{};  // what the end of the file told

    void OnPluRecord(const pluconv::BlockInfo& /*block*/,
                     const pluconv::PluRecordView& record) override {
        pluconv::kit::FillRecord(pluconv::ValuesOf(record), ready.emplace_back());
    }
    void OnCommand(const pluconv::BlockInfo& block, const pluconv::CommandView& command) override {
        // The operation stands in the block and not in the command, so the two are joined here.
        pluconv::kit::FillCommand({command.offset, block.operation, command.pluNumber},
                                  ready.emplace_back());
    }

    void OnWarning(const pluconv::Diagnostic& warning) override {
        callback.Tell(warning, pluconv::Severity::kWarning, input.Path());
    }

    // Reads until a record is ready or the file ends.
    void ReadOn() {
        // A piece may complete no record or several. If one completes 3, the loop stops, this call
        // hands over the first, and the next two calls read nothing.
        while (ready.empty() && !ended) {
            const std::ptrdiff_t n = input.Read();
            if (n > 0) {
                const std::string_view piece = input.Piece(static_cast<std::size_t>(n));
                reader.Feed(piece.data(), piece.size());
                continue;
            }
            // A count of 0 is the end of the input and a negative one a failed read. Only at a
            // true end is the reader asked whether the data was whole; if not, its fault becomes
            // the stored error.
            ended = true;
            if (n < 0) {
                input.ReadFailed(&end);
                result = PLUCONV_KIT_FILE_FAILED;
            } else if (reader.Finish()) {
                pluconv::kit::SetError(&end, PLUCONV_KIT_COMPLETED);
            } else {
                result = PLUCONV_KIT_REPORTED;
                pluconv::kit::SetError(&end, result, input.Path(), PlacedText(*reader.Fault()));
            }
        }
    }
};

namespace {

// The file, when the options can run; else null with `error` filled.
pluconv_binary* NewFile(const pluconv_options* options, pluconv_error* error) {
    // Runs inside the callers' try blocks, since the allocation may throw.
    const pluconv::kit::ReadOptions read = pluconv::kit::ReadKitOptions(options);
    if (!read.unsupported.empty()) {
        pluconv::kit::Failed(error, read.unsupported);
        return nullptr;
    }
    return new pluconv_binary(read.options);
}

pluconv_binary* Opened(pluconv_binary* file, pluconv_error* error) {
    pluconv::kit::Completed(error);
    return file;
}

}  // namespace

extern "C" {

PLUCONV_KIT_API pluconv_binary* PLUCONV_KIT_CALL pluconv_binary_open(const pluconv_options* options,
                                                                     const char* path,
                                                                     pluconv_error* error) {
    // Checked before anything is allocated, so there is no object to free on this way out.
    if (path == nullptr) {
        pluconv::kit::Failed(error, "no input was given");
        return nullptr;
    }
    try {
        pluconv_binary* file = NewFile(options, error);
        if (file == nullptr) return nullptr;
        if (file->input.OpenPath(path, error)) return Opened(file, error);
        delete file;
    } catch (...) {
        pluconv::kit::Failed(error, "out of memory");
    }
    return nullptr;
}

PLUCONV_KIT_API pluconv_binary* PLUCONV_KIT_CALL pluconv_binary_open_buffer(
    const pluconv_options* options, const void* data, size_t size, pluconv_error* error) {
    // Null with size 0 passes as an empty input; null with a size is refused.
    if (data == nullptr && size > 0) {
        pluconv::kit::Failed(error, "no input was given");
        return nullptr;
    }
    try {
        pluconv_binary* file = NewFile(options, error);
        if (file == nullptr) return nullptr;
        file->input.OpenCopy(data, size);
        return Opened(file, error);
    } catch (...) {
        pluconv::kit::Failed(error, "out of memory");
    }
    return nullptr;
}

PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_binary_next(pluconv_binary* file,
                                                         pluconv_record* record,
                                                         pluconv_error* error) {
    if (file == nullptr || record == nullptr) {
        pluconv::kit::Failed(error, "no file or no record was given");
        return 0;
    }
    try {
        file->ReadOn();
    } catch (...) {
        // Ends the reading for good: later calls hand over what was queued, then give this same
        // error.
        file->ended = true;
        file->result = pluconv::kit::Failed(&file->end, "out of memory");
    }
    if (!file->ready.empty()) {
        *record = file->ready.front();
        file->ready.pop_front();
        pluconv::kit::Completed(error);
        return 1;
    }
    // 0 is returned for a clean end and for a failure alike; the host tells them apart by `error`
    // or by pluconv_binary_result().
    if (error != nullptr) *error = file->end;
    return 0;
}

PLUCONV_KIT_API int PLUCONV_KIT_CALL pluconv_binary_result(const pluconv_binary* file) {
    if (file == nullptr) return PLUCONV_KIT_FILE_FAILED;
    // Until the end is met there is no verdict, and the file counts as completed so far.
    return file->ended ? file->result : PLUCONV_KIT_COMPLETED;
}

PLUCONV_KIT_API void PLUCONV_KIT_CALL pluconv_binary_close(pluconv_binary* file) {
    delete file;
}

}  // extern "C"
