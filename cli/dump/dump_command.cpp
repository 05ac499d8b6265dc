/*
 * Turns the dump arguments into one view, tried in the order diff, scale text, binary, and passes
 * back that view's exit status. DumpInput hands the input over piece by piece through a callback,
 * and DumpOutput gathers text until it is worth a write. Both answer false on failure and leave
 * the exit status to the caller, who must end with Flush to get the last piece out.
 */
#include <cstddef>
#include <string>

#include "commands.h"
#include "console.h"
#include "dump.h"
#include "io/platform_file.h"
#include "target_guard.h"

// The dump sub-command: which view the arguments ask for, the input it
// reads in pieces and the output it gathers.
namespace pluconv::cli {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

// Any name not listed falls back to the table, so a format added elsewhere shows as a table until
// it is named here.
DumpFormat FormatNamed(const std::string& name) {
    if (name == "source") return DumpFormat::kSource;
    if (name == "json") return DumpFormat::kJson;
    if (name == "csv") return DumpFormat::kCsv;
    if (name == "spreadsheet") return DumpFormat::kSpreadsheet;
    return DumpFormat::kTable;
}

}  // namespace

int RunDump(const DumpArguments& args) {
    const CodePage codePage = args.codePage == "866" ? CodePage::k866 : CodePage::k1251;
    if (!args.diff.empty()) return DumpDiff(args.diff[0], args.diff[1], codePage);
    const bool scaleText = !args.scaleText.empty();
    const std::string& path = scaleText ? args.scaleText : args.binary;
    if (path != "-") {
        if (const auto refusal =
                DumpRefusalFor(path, scaleText ? FileKind::kScaleText0 : FileKind::kBinary)) {
            WriteError("pluconv: " + *refusal + "\n");
            return kExitFileFailed;
        }
    }
    if (scaleText) return DumpScaleText(args.scaleText, codePage);
    SpreadsheetDialect spreadsheet;
    // The word "tab" or a single byte replaces the style's own separator; any other length, an
    // empty string included, leaves that default.
    if (args.separator == "tab")
        spreadsheet.style.separator = '\t';
    else if (args.separator.size() == 1)
        spreadsheet.style.separator = args.separator[0];
    spreadsheet.style.decimalComma = args.decimalComma;
    spreadsheet.byteOrderMark = args.byteOrderMark;
    return DumpBinary(args.binary, FormatNamed(args.format), codePage, spreadsheet);
}

bool DumpInput::Open(const std::string& path) {
    name_ = DisplayName(path, true);
    if (path != "-") return file_.Open(path.c_str(), platform::PathEncoding::kUtf8) || Failed();
    file_.OpenStandardInput();
    return true;
}

bool DumpInput::ReadAll(const std::function<void(const char* data, std::size_t size)>& take) {
    buffer_.resize(kPieceSize);
    for (;;) {
        const std::ptrdiff_t n = file_.Read(buffer_.data(), buffer_.size());
        if (n < 0) return Failed();
        if (n == 0) return true;
        // The next read overwrites the buffer, so `take` must copy whatever it needs after it
        // returns.
        take(buffer_.data(), static_cast<std::size_t>(n));
    }
}

bool DumpInput::Failed() {
    WriteError("pluconv: " + name_ + ": " + platform::ErrorText(file_.Error()) + "\n");
    return false;
}

void DumpOutput::Append(std::string_view text) {
    if (failed_) return;
    pending_ += text;
    // Text is added whole before the size is tested, so a piece can pass 64 KiB: 65,000 bytes
    // gathered plus 1,000 more go out as one write of 66,000.
    if (pending_.size() >= kPieceSize) Flush();
}

bool DumpOutput::Flush() {
    if (!failed_ && !pending_.empty())
        failed_ = !(mode_ == Mode::kText ? WriteOutput(pending_) : WriteOutputBytes(pending_));
    // Cleared after a failed write too; failed_ then stays set, and later calls neither gather nor
    // write.
    pending_.clear();
    return !failed_;
}

}  // namespace pluconv::cli
