/*
 * Turns each source line into an article, a command or a skip, keeps the summary's counts and,
 * when diagnostics are wanted, tells what the output will lose. A first line settles the
 * byte-order mark before anything is scanned; lines the inline fast path cannot finish then come
 * to the careful path, which gathers findings and reports them in column order. Commands and
 * articles share the set of PLU numbers seen, so they must arrive in input order. Spreadsheet rows
 * take the same path, with a places object set for the length of the call so that columns are
 * mapped back to cells.
 */
#include "source/source_checks.h"

#include <algorithm>
#include <cstdio>

#include "article/record_codes.h"
#include "base/code_pages.h"
#include "base/quoted_bytes.h"
#include "base/white_space.h"
#include "source/field_messages.h"

namespace pluconv {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// False for empty text and for a sign or inner space, so "+5" counts as no plain number.
bool IsPlainNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Both views point at string literals, so a hint may be copied and kept freely.
struct SkipHint {
    std::string_view value;  // "", "commands", "semicolons" or "tabs"
    std::string_view text;
};

// What a skipped line probably is, when it is not a mistyped PLU line.
SkipHint HintFor(std::string_view line) {
    // The first match wins: a line starting with D is hinted as a command even if it also holds 13
    // tabs.
    if (line.starts_with('D') || line.starts_with('d'))
        return {"commands", "; scale type 1 has no commands"};
    // Thirteen separators are what the thirteen numeric fields in front of the text need; twelve
    // give no hint.
    if (std::count(line.begin(), line.end(), ';') >= 13)
        return {"semicolons", "; its fields look separated by ';'"};
    if (std::count(line.begin(), line.end(), '\t') >= 13)
        return {"tabs", "; its fields look separated by tabs"};
    return {};
}

}  // namespace

// An undecided source starts as bytes with the decision pending, so the fast path works until a
// line settles it. A forced UTF-8 source converts from the start and keeps only a check pending.
SourceChecks::SourceChecks(LineConversion& conversion, const StorageLayout& layout,
                           PlainFits plainFits)
    : reader_(conversion.reader),
      diagnostics_(conversion.diagnostics),
      summary_(conversion.summary),
      encoding_(conversion.encoding == SourceEncoding::kAuto ? SourceEncoding::kBytes
                                                             : conversion.encoding),
      pending_(conversion.encoding == SourceEncoding::kAuto   ? Pending::kDecide
               : conversion.encoding == SourceEncoding::kUtf8 ? Pending::kCheckUtf8
                                                              : Pending::kNothing),
      layout_(layout),
      largest_(LargestStored(layout)),
      plainFits_(plainFits) {}

void SourceChecks::Report(DiagnosticKind kind, std::size_t column, std::string message,
                          DiagnosticValues values) {
    // While a row is checked, the column counts in the line put together from its cells, so both
    // line and column come from the places object instead of the reader.
    if (places_ != nullptr) {
        const InputPlace at = places_->Place(column);
        diagnostics_.Report(kind, at.line, at.column, std::move(message), std::move(values));
        return;
    }
    diagnostics_.Report(kind, reader_.LineNumber(), column, std::move(message), std::move(values));
}

bool SourceChecks::ScanRow(std::string_view line, std::size_t textStart, PluFields& fields,
                           PluScan scan, const LinePlaces& places) {
    // Set before the scan because findings are reported from within it, and cleared afterwards so
    // that later reports use the reader's line number again.
    places_ = &places;
    rowTextStart_ = textStart;
    // Either exact scan reads what the common single pass takes alike.
    const bool taken = ScanArticleCarefully(line, fields, scan, FastScanPluLine(line, fields));
    places_ = nullptr;
    return taken;
}

void SourceChecks::RowCommand(std::string_view cell, std::string_view argument,
                              const DCommand& command, const LinePlaces& places) {
    places_ = &places;
    Command(cell, argument, command);
    places_ = nullptr;
}

std::string_view SourceChecks::BeginFile(const SourceLine& line) {
    // Must come before the next test, which looks at the encoding this decision may change.
    if (pending_ == Pending::kDecide && line.text.starts_with(kUtf8Mark)) DecideByMark();
    if (encoding_ == SourceEncoding::kUtf8 && line.text.starts_with(kUtf8Mark)) {
        const std::string_view text = line.text.substr(kUtf8Mark.size());
        // Decides on the text behind the mark, since the mark's own bytes are above 0x7F and would
        // count as evidence.
        if (pending_ != Pending::kNothing) DecideEncoding(text);
        return text;
    }
    // A UTF-8 mark gets this far only when the source is read as bytes; it then stays in the
    // returned line.
    if (diagnostics_) CheckFirstLine(line.text);
    if (pending_ != Pending::kNothing) DecideEncoding(line.text);
    return line.text;
}

void SourceChecks::CheckFirstLine(std::string_view line) {
    if (line.starts_with(kUtf8Mark)) {
        Report(DiagnosticKind::kByteOrderMark, 1,
               "the file starts with a UTF-8 byte-order mark, which is read as part of the "
               "first field",
               {{"mark", "utf-8"}});
    } else if (line.starts_with("\xFF\xFE") || line.starts_with("\xFE\xFF")) {
        Report(DiagnosticKind::kByteOrderMark, 1,
               "the file starts with a UTF-16 byte-order mark: UTF-16 text cannot be read",
               {{"mark", "utf-16"}});
    } else if (line.starts_with(kBinaryMagicPrefix)) {
        Report(DiagnosticKind::kBinarySource, 1,
               "the file starts with the binary PLU magic: it is a binary PLU file, not source "
               "text");
    }
}

bool SourceChecks::ScanArticleCarefully(std::string_view line, PluFields& fields, PluScan exact,
                                        FastScan plain) {
    // A line the single pass did not take goes to the exact scan, which
    // says where it ended only to someone listening.
    if (plain) {
        // The single pass took the line, so its end stands in for the one the exact scan would
        // have filled in.
        scanEnd_ = plain.End();
    } else {
        // The single pass may have left values behind, and the exact scan keeps whatever it finds
        // in fields it does not reach, so it has to start from fresh defaults.
        fields = PluFields{};
        if (!exact(line, fields, diagnostics_ ? &scanEnd_ : nullptr)) {
            Rejected(line);
            return false;
        }
    }
    // A row's text is all of its cell, which may hold commas.
    if (places_ != nullptr) fields.text = TrimWhiteSpace(line.substr(rowTextStart_));
    ++summary_.articles;
    // Worked out before the conversion below, after which the text may point into another buffer
    // and subtracting the line's start would be meaningless.
    const std::size_t textColumn = static_cast<std::size_t>(fields.text.data() - line.data()) + 1;
    // A member, so that its room stays from one line to the next.
    std::vector<Finding>& found = found_;
    found.clear();
    if (encoding_ == SourceEncoding::kUtf8) fields.text = ForScale(line, fields.text, found);
    if (!diagnostics_) return true;
    // Skipped only when the single pass read the line and its numbers fit the layout; a line from
    // the exact scan is always described, as its scan may have stopped early.
    if (!plain || !ArticleFits(fields, largest_)) DescribeNumbers(line, fields, found);
    // A spreadsheet row's cells have findings of their own, and its text holds its commas.
    if (places_ == nullptr)
        DescribeQuietLosses(line, fields, plain ? line.size() : scanEnd_.stoppedAt,
                            layout_.textWidth, found);
    // Measured on the text as converted, not as read: with a width of 40, a text of 43 bytes
    // reports 3 dropped.
    if (fields.text.size() > layout_.textWidth) {
        const std::size_t dropped = fields.text.size() - layout_.textWidth;
        found.push_back({DiagnosticKind::kTextCut,
                         {textColumn + layout_.textWidth,
                          "the text is cut to " + std::to_string(layout_.textWidth) +
                              " bytes: " + std::to_string(dropped) +
                              (dropped == 1 ? " byte" : " bytes") + " dropped",
                          {{"width", std::to_string(layout_.textWidth)},
                           {"dropped", std::to_string(dropped)}}}});
    }
    // The fast path marks a number as its last test, so a line arriving here is either not yet
    // marked or was found to be a repeat; marking again gives the right answer in both cases.
    if (seen_.Mark(fields.pluno)) {
        found.push_back({DiagnosticKind::kRepeatedPlu,
                         {1,
                          "PLU " + std::to_string(fields.pluno) +
                              " repeats an earlier article of this file: the later one wins "
                              "on the scale",
                          {{"pluno", std::to_string(fields.pluno)}}}});
    }
    if (found.empty()) return true;
    // In the order of the line, as an editor walks them; most lines have
    // them so already.
    const auto byColumn = [](const Finding& a, const Finding& b) {
        return a.message.column < b.message.column;
    };
    // The stable sort keeps findings of the same column in the order they were added.
    if (!std::is_sorted(found.begin(), found.end(), byColumn))
        std::stable_sort(found.begin(), found.end(), byColumn);
    // The strings are moved out, leaving husks in the member vector until the next line clears it.
    for (Finding& f : found)
        Report(f.kind, f.message.column, std::move(f.message.text), std::move(f.message.values));
    return true;
}

// The skip is counted even when nobody listens; only the explanation depends on diagnostics.
void SourceChecks::Rejected(std::string_view line) {
    ++summary_.skipped;
    if (!diagnostics_) return;
    const auto commas = std::count(line.begin(), line.end(), ',');
    const SkipHint hint = HintFor(line);
    Report(DiagnosticKind::kTooFewCommas, 1,
           "the line has " + std::to_string(commas) + (commas == 1 ? " comma" : " commas") +
               ", a PLU line needs 13: skipped" + std::string(hint.text),
           {{"commas", std::to_string(commas)}, {"hint", std::string(hint.value)}});
}

void SourceChecks::DescribeNumbers(std::string_view line, const PluFields& fields,
                                   std::vector<Finding>& found) const {
    // Relies on the scan end still being that of this line, so it must run before another line is
    // scanned.
    if (auto stop = DescribeScanStop(line, scanEnd_, fields))
        found.push_back({DiagnosticKind::kFieldStoppedScan, std::move(*stop)});
    for (LineMessage& cut : DescribeCutNumbers(line, scanEnd_, fields, layout_))
        found.push_back({DiagnosticKind::kNumberCut, std::move(cut)});
}

void SourceChecks::Command(std::string_view line, std::string_view argument,
                           const DCommand& command) {
    ++summary_.commands;
    if (!diagnostics_) return;
    if (command.allPlus) {
        // An article after a command for all PLUs is no repeat of one before it, so the seen
        // numbers start over; the single-number case below does the same for its own number.
        seen_.ForgetAll();
        return;
    }
    seen_.Forget(command.pluNumber);
    // The argument must be a view into the line, as the column comes from the distance between
    // their pointers.
    const std::size_t column = static_cast<std::size_t>(argument.data() - line.data()) + 1;
    const std::string_view trimmed = TrimWhiteSpace(argument);
    const std::string number = std::to_string(command.pluNumber);
    const std::string printable = Printable(argument);
    const std::string quoted = "'" + printable + "'";
    // The exact form has already returned above, so what is left here is an A in another form,
    // such as one with white space around it.
    if (trimmed == "A" || trimmed == "a") {
        Report(
            DiagnosticKind::kDCommandArgument, column,
            "the argument " + quoted + " is not exactly A: it addresses PLU number 0, not all PLUs",
            {{"form", "not-exactly-a"}, {"argument", printable}});
    } else if (!IsPlainNumber(trimmed)) {
        Report(DiagnosticKind::kDCommandArgument, column,
               "the argument " + quoted + " is neither A nor a number: it addresses PLU number " +
                   number,
               {{"form", "not-a-number"}, {"argument", printable}, {"pluno", number}});
    } else if (trimmed.find_first_not_of('0') != std::string_view::npos &&
               trimmed.substr(trimmed.find_first_not_of('0')) != number) {
        // Leading zeros are stripped before comparing, so 007 matches 7 and is not reported. A
        // number of zeros alone is ruled out first, because taking a substring from npos would
        // throw.
        Report(DiagnosticKind::kDCommandArgument, column,
               "PLU number " + std::string(trimmed) +
                   " is beyond 32 bits: it addresses PLU number " + number,
               {{"form", "beyond-32-bits"}, {"argument", std::string(trimmed)}, {"pluno", number}});
    }
}

void SourceChecks::EndOfInput(std::string_view line) {
    summary_.linesRead = reader_.LineNumber();
    if (!diagnostics_) return;
    // Kept before the count, which is handed the reader itself. The report below goes straight to
    // the diagnostics with this line rather than through the helper, which would ask the reader
    // again.
    const std::uint64_t at = reader_.LineNumber();
    const LinesAhead ahead = CountLinesAhead(reader_);
    if (ahead.nonEmpty == 0) return;
    DiagnosticValues values{{"line", line.empty() ? "empty" : "stop"}};
    ahead.AddValues(values);
    diagnostics_.Report(DiagnosticKind::kInputEndedEarly, at, 1,
                        std::string("the input ends at this ") +
                            (line.empty() ? "empty line" : "stop line") + ": " + ahead.Unread(),
                        std::move(values));
}

// Returns a view of the member buffer, valid until the next text is converted; the caller must be
// done with the article's text by then.
std::string_view SourceChecks::ForScale(std::string_view line, std::string_view text,
                                        std::vector<Finding>& found) {
    text_.clear();
    std::vector<EncodingProblem> problems;
    Utf8ToCp1251(text, text_, diagnostics_ ? &problems : nullptr);
    const auto textColumn = static_cast<std::size_t>(text.data() - line.data()) + 1;
    for (const EncodingProblem& problem : problems) {
        // Silences the findings only: the text has already been converted in full above.
        if (quietEncoding_) break;
        std::string what;
        std::string code;
        if (problem.codePoint == 0) {
            what = "invalid UTF-8";
        } else {
            char hex[16];
            // Pads to at least four digits and lets longer ones stand: 0xE9 gives U+00E9, 0x1F600
            // gives U+1F600. Even eight digits fit the buffer.
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(problem.codePoint));
            code = hex;
            what = "the character " + code + " has no Windows-1251 form";
        }
        // The offset counts bytes of the unconverted text, so a problem at offset 3 of a text in
        // column 40 is placed at column 43.
        found.push_back(
            {DiagnosticKind::kEncoding,
             {textColumn + problem.offset, what + ": written as '?'", {{"character", code}}}});
    }
    return text_;
}

}  // namespace pluconv
