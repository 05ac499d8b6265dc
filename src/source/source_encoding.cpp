#include "base/line_encoding.h"
#include "source/source_checks.h"

// How a source's texts are taken: decided once, on the first line that has a
// byte above 0x7F, before any text that holds one is converted, so that the
// conversion still reads the source in one pass.
namespace pluconv {

void SourceChecks::DecideByMark() {
    pending_ = Pending::kNothing;
    encoding_ = SourceEncoding::kUtf8;
    Report(DiagnosticKind::kUtf8Recognised, 1,
           "the source starts with a UTF-8 byte-order mark: its texts are converted to "
           "Windows-1251 (--encoding windows-1251 keeps the bytes as they stand)",
           {{"by", "mark"}});
}

void SourceChecks::DecideEncoding(std::string_view line) {
    const LineEncodingFound found = EncodingOfLine(line);
    if (found.encoding == LineEncoding::kAscii) return;
    const Pending pending = pending_;
    pending_ = Pending::kNothing;
    const std::size_t column = found.firstHighByte + 1;
    if (pending == Pending::kCheckUtf8) {
        if (found.encoding == LineEncoding::kUtf8) return;
        quietEncoding_ = true;
        Report(DiagnosticKind::kEncoding, column,
               "the first line with a byte above 0x7F is not UTF-8 and looks like "
               "Windows-1251: what is not UTF-8, or has no Windows-1251 form, is written as '?', "
               "told here once for the whole source (--encoding auto keeps the bytes)",
               {{"form", "looks-like-windows-1251"}});
        return;
    }
    if (found.encoding == LineEncoding::kNotUtf8) return;  // the bytes stand as they are
    encoding_ = SourceEncoding::kUtf8;
    Report(DiagnosticKind::kUtf8Recognised, column,
           "the source is UTF-8, as this line shows: its texts are converted to Windows-1251 "
           "(--encoding windows-1251 keeps the bytes as they stand)",
           {{"by", "line"}});
}

}  // namespace pluconv
