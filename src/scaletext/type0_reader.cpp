/*
 * Cuts pushed bytes into lines, tells each line's kind and checks it against the type-0 layout.
 * Feed gathers a line through Append and EndLine closes it: KindOf classifies it, CheckPairing and
 * CheckContent collect findings, and these go to the visitor sorted by column, ahead of the line.
 * From line to line the reader carries a pending 207 line, which the next line has to answer, and
 * the read-back's state, which runs beside the checks and stops at its first refusal. Finish must
 * follow the last Feed, as it closes an unterminated line and reports a 207 line still waiting.
 */
#include "scaletext/type0_reader.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "base/diagnostics.h"
#include "base/digits.h"
#include "base/quoted_bytes.h"
#include "base/white_space.h"
#include "scaletext/type0_read_back.h"
#include "source/line_kind.h"

namespace pluconv {
namespace {

constexpr std::size_t kArticle207Length = type0::kPluLine207.size();
constexpr std::size_t kArticle208Length = type0::kPluLine208.size();
constexpr std::size_t kCommand207Length =
    type0::kCommandPrefix207.size() + kPluno.width + type0::kCommandSpaces207;
constexpr std::size_t kCommand208Length = type0::kCommandPrefix208.size() + kPluno.width;

enum class Expect {
    kTemplate,          // the template's characters
    kDigits,            // decimal digits
    kHexDigits,         // hexadecimal digits
    kAnything,          // the text
    kCommandOperation,  // the digits of operation 1 or 8
};

struct FieldCheck {
    LineField where;
    std::string_view name;
    Expect expect;
};

// Each list in the order of its columns; the characters between the fields
// are the template's.
constexpr FieldCheck kArticle207Checks[] = {
    {kRecordType, "record type", Expect::kTemplate},
    {kOperation, "operation", Expect::kTemplate},
    {kPluno, "pluno", Expect::kDigits},
    {type0::kItemCode, "itemCode", Expect::kDigits},
    {type0::kText, "text", Expect::kAnything},
    {type0::kPrice, "price", Expect::kDigits},
    {type0::kField7, "field7", Expect::kDigits},
    {type0::kField5, "field5", Expect::kDigits},
    {type0::kField10, "field10", Expect::kDigits},
    {type0::kField3, "field3", Expect::kDigits},
    {type0::kFlags, "flags", Expect::kHexDigits},
    {type0::kField9, "field9", Expect::kDigits},
    {type0::kField8, "field8", Expect::kDigits},
    {type0::kField6, "field6", Expect::kDigits},
};
constexpr FieldCheck kArticle208Checks[] = {
    {kRecordType, "record type", Expect::kTemplate},
    {kOperation, "operation", Expect::kTemplate},
    {kPluno, "pluno", Expect::kDigits},
};
// The number, of the line's width, is checked on its own.
constexpr FieldCheck kCommandChecks[] = {
    {kRecordType, "record type", Expect::kTemplate},
    {kOperation, "operation", Expect::kCommandOperation},
};

// What a line is compared with; the span points at the constant lists above.
struct LineLayout {
    std::string lineTemplate;
    std::span<const FieldCheck> checks;
};

// The command lines' templates: the prefix, the line's own PLU number, the
// filling.
LineLayout LayoutOf(ScaleLineKind kind, std::string_view number) {
    switch (kind) {
        case ScaleLineKind::kArticle207:
            return {std::string(type0::kPluLine207), kArticle207Checks};
        case ScaleLineKind::kArticle208:
            return {std::string(type0::kPluLine208), kArticle208Checks};
        case ScaleLineKind::kCommand207:
            return {std::string(type0::kCommandPrefix207) + std::string(number) +
                        std::string(type0::kCommandSpaces207, ' '),
                    kCommandChecks};
        case ScaleLineKind::kCommand208:
            return {std::string(type0::kCommandPrefix208) + std::string(number), kCommandChecks};
        default:
            return {};  // no line of fixed layout
    }
}

// The value of a field of digits only.
std::optional<std::uint32_t> DigitsValue(std::string_view digits) {
    // The emptiness test is needed because all_of holds for an empty range, which would otherwise
    // read as 0.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDecimalDigit))
        return std::nullopt;
    std::uint32_t value = 0;
    // Nine digits always fit in 32 bits and longer runs could wrap, so this is for short fields
    // such as the operation; "08" gives 0 and then 0 * 10 + 8 = 8.
    for (const char c : digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    return value;
}

std::string ZeroPadded(std::uint32_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Gives nothing for a line that is no record line, for a field with a character that is no digit
// and for a number that is none of the three known operations.
std::optional<Operation> OperationOf(ScaleLineKind kind, std::string_view line) {
    if (kind != ScaleLineKind::kArticle207 && kind != ScaleLineKind::kArticle208 &&
        kind != ScaleLineKind::kCommand207 && kind != ScaleLineKind::kCommand208)
        return std::nullopt;
    const std::optional<std::uint32_t> value = DigitsValue(FieldIn(line, kOperation));
    if (!value) return std::nullopt;
    for (const Operation known : {Operation::kPluData, Operation::kOnePlu, Operation::kAllPlus}) {
        if (*value == static_cast<std::uint32_t>(known)) return known;
    }
    return std::nullopt;
}

// start is the kept part of the line and length its full count, so they differ for a line of more
// than 107 characters.
ScaleLineKind KindOf(std::string_view start, std::uint64_t length) {
    switch (ClassifyReadBackLine(start, length).kind) {
        case ReadBackKind::kArticle207:
            return ScaleLineKind::kArticle207;
        case ReadBackKind::kArticle208:
            return ScaleLineKind::kArticle208;
        case ReadBackKind::kCommand207:
            return ScaleLineKind::kCommand207;
        case ReadBackKind::kCommand208:
            return ScaleLineKind::kCommand208;
        case ReadBackKind::kPassThrough:
            return ScaleLineKind::kPassThrough;
        case ReadBackKind::kKeyword:
            return ScaleLineKind::kKeyword;
        case ReadBackKind::kOther:
            break;
    }
    // A line the read-back does not take is told by its start or length, so
    // that its checks say what is wrong with it.
    const Type0LineKind sourceKind = ClassifyForType0(start);
    // Asked before the lengths: of the lines that get here, one with a pass-through start and 47
    // characters is thus reported as too short rather than checked as a 208 line.
    if (sourceKind == Type0LineKind::kPassThrough) return ScaleLineKind::kPassThrough;
    // Only a line kept whole can be told as a keyword line: the start of a longer one could look
    // like it while other text follows.
    if (length == start.size() && sourceKind == Type0LineKind::kKeyword)
        return ScaleLineKind::kKeyword;
    // A length alone can be ambiguous, which is why it is the last resort: a 207 command with a
    // number of eight characters has 45 + 2 = 47, the length of an article's 208 line.
    switch (length) {
        case kArticle207Length:
            return ScaleLineKind::kArticle207;
        case kArticle208Length:
            return ScaleLineKind::kArticle208;
        case kCommand207Length:
            return ScaleLineKind::kCommand207;
        case kCommand208Length:
            return ScaleLineKind::kCommand208;
        default:
            return ScaleLineKind::kUnknown;
    }
}

// The PLU number of a record line: six characters of an article's, the
// number in full of a command's, which "%06d" writes in six or more.
LineField NumberFieldOf(ScaleLineKind kind, std::uint64_t length) {
    const std::size_t spaces = kind == ScaleLineKind::kCommand207 ? type0::kCommandSpaces207 : 0;
    // Out of range, the usual six columns are taken: below it the subtraction would wrap, and
    // above kKeptLength the field would run past the kept text.
    if ((kind != ScaleLineKind::kCommand207 && kind != ScaleLineKind::kCommand208) ||
        length < kPluno.at + kPluno.width + spaces || length > Type0Reader::kKeptLength)
        return kPluno;
    // What lies between the prefix and the filling is the number: a 208 command of 24 characters,
    // two more than with six digits, has a number of 8 characters.
    return {kPluno.at, static_cast<std::size_t>(length) - kPluno.at - spaces};
}

std::string Characters(std::uint64_t n) {
    return std::to_string(n) + (n == 1 ? " character" : " characters");
}

Diagnostic LineFinding(DiagnosticKind kind, std::uint64_t line, std::uint64_t column,
                       std::string message, DiagnosticValues values = {}) {
    Diagnostic d{kind, DiagnosticFile::kInput, line, column, std::move(message), ""};
    d.values = std::move(values);
    return d;
}

Diagnostic FieldFinding(DiagnosticKind kind, std::uint64_t line, std::uint64_t column,
                        std::string field, std::string expected, std::string found) {
    Diagnostic d = LineFinding(kind, line, column, {});
    d.field = std::move(field);
    d.expected = std::move(expected);
    d.found = std::move(found);
    return d;
}

// Collects the findings of one line.
class LineIssues {
public:
    explicit LineIssues(std::uint64_t line) : line_(line) {}

    void Add(DiagnosticKind kind, std::uint64_t column, std::string message,
             DiagnosticValues values) {
        issues_.push_back(LineFinding(kind, line_, column, std::move(message), std::move(values)));
    }
    void AddField(DiagnosticKind kind, std::uint64_t column, std::string field,
                  std::string expected, std::string found) {
        issues_.push_back(FieldFinding(kind, line_, column, std::move(field), std::move(expected),
                                       std::move(found)));
    }
    // A field other than the conversion writes, at the column of `at`; the
    // bytes found are quoted.
    void Mismatch(std::size_t at, std::string_view name, std::string expected,
                  std::string_view found) {
        AddField(DiagnosticKind::kScaleTextField, at + 1, std::string(name), std::move(expected),
                 QuotedBytes(found));
    }
    std::vector<Diagnostic>& All() { return issues_; }

private:
    std::uint64_t line_;
    std::vector<Diagnostic> issues_;
};

// Reports at most one finding for the field, at its first differing character, but quotes the
// field whole: with "AB" expected and "AC" found at offset 4, the column is 4 + 1 + 1 = 6.
void CheckFixed(std::string_view line, std::string_view lineTemplate, LineField f,
                std::string_view name, LineIssues& issues) {
    const std::string_view found = FieldIn(line, f);
    const std::string_view expected = FieldIn(lineTemplate, f);
    // With both ends given, mismatch stays inside the shorter part; characters found past the end
    // of the expected part count as differing.
    const auto differs =
        std::mismatch(found.begin(), found.end(), expected.begin(), expected.end()).first;
    if (differs != found.end())
        issues.Mismatch(f.at + static_cast<std::size_t>(differs - found.begin()), name,
                        QuotedBytes(expected), found);
}

void CheckCharacters(std::string_view line, LineField f, std::string_view name, bool (*fits)(char),
                     const char* what, LineIssues& issues) {
    const std::string_view found = FieldIn(line, f);
    const auto bad = std::find_if_not(found.begin(), found.end(), fits);
    if (bad != found.end()) {
        issues.Mismatch(f.at + static_cast<std::size_t>(bad - found.begin()), name,
                        std::to_string(f.width) + " " + what, found);
    }
}

void CheckField(std::string_view line, std::string_view lineTemplate, const FieldCheck& check,
                LineIssues& issues) {
    const LineField f = check.where;
    switch (check.expect) {
        case Expect::kTemplate:
            return CheckFixed(line, lineTemplate, f, check.name, issues);
        case Expect::kDigits:
            return CheckCharacters(line, f, check.name, IsDecimalDigit, "digits", issues);
        case Expect::kHexDigits:
            return CheckCharacters(line, f, check.name, IsHexDigit, "hexadecimal digits", issues);
        case Expect::kAnything:
            return;
        case Expect::kCommandOperation: {
            // The kind passed only opens OperationOf's test for record lines; the operation is
            // read the same way from a 208 command.
            const std::optional<Operation> op = OperationOf(ScaleLineKind::kCommand207, line);
            // An empty optional is unequal to both, so a field that is no number is reported here
            // as well as the third known operation, kPluData.
            if (op != Operation::kOnePlu && op != Operation::kAllPlus) {
                const auto code = [f](Operation known) {
                    return '"' + ZeroPadded(static_cast<std::uint32_t>(known), f.width) + '"';
                };
                issues.Mismatch(f.at, check.name,
                                code(Operation::kOnePlu) + " or " + code(Operation::kAllPlus),
                                FieldIn(line, f));
            }
            return;
        }
    }
}

// Covers the text from its first column to its last: the fields by their own rules, whatever
// stands between and after them against the template. The checks must be in column order, because
// at only moves forward.
void CheckLayout(std::string_view line, const LineLayout& layout, LineIssues& issues) {
    std::size_t at = 0;
    const auto fixedUpTo = [&](std::size_t end) {
        if (end <= at) return;
        // Both are offsets from 0 and end is left out, so at 4 and end 7 read as "columns 5-7",
        // and a single character at 4 as "column 5".
        const std::string name =
            end - at == 1 ? "column " + std::to_string(at + 1)
                          : "columns " + std::to_string(at + 1) + "-" + std::to_string(end);
        CheckFixed(line, layout.lineTemplate, {at, end - at}, name, issues);
    };
    for (const FieldCheck& check : layout.checks) {
        fixedUpTo(check.where.at);
        CheckField(line, layout.lineTemplate, check, issues);
        at = check.where.at + check.where.width;
    }
    // For a command the rest includes the number, which matches itself as the template is built
    // from it, and on a 207 line the filling spaces.
    fixedUpTo(line.size());
}

// A command's number as "%06d" writes it: digits, a minus sign first allowed.
void CheckCommandNumber(std::string_view line, LineField f, LineIssues& issues) {
    const std::string_view found = FieldIn(line, f);
    if (CommandNumber(found)) return;
    // CommandNumber has decided by now; this scan only looks for the column to show. In "12-456"
    // it stops at the second minus-sign test, offset 2.
    std::size_t bad = 0;
    while (bad < found.size() && (IsDecimalDigit(found[bad]) || (bad == 0 && found[bad] == '-')))
        ++bad;
    // Each character may fit and the number still be refused; the finding then points at the
    // number's start.
    if (bad == found.size()) bad = 0;
    issues.Mismatch(f.at + bad, "pluno", std::to_string(f.width) + " digits", found);
}

void CheckContent(const ScaleTextLine& line, LineIssues& issues) {
    switch (line.kind) {
        case ScaleLineKind::kPassThrough:
            // The full length is what counts, as text stops at 107 characters and could never
            // reach the width asked for.
            if (line.length < type0::kPassThroughWidth) {
                issues.AddField(DiagnosticKind::kScaleTextLine, 1, "pass-through line",
                                "at least " + Characters(type0::kPassThroughWidth),
                                std::to_string(line.length));
            }
            return;
        case ScaleLineKind::kKeyword:
            if (TrimWhiteSpace(line.text) != line.text) {
                issues.Mismatch(0, "keyword line", QuotedBytes(TrimWhiteSpace(line.text)),
                                line.text);
            }
            return;
        case ScaleLineKind::kUnknown:
            issues.Add(DiagnosticKind::kScaleTextLine, 1,
                       "expected a line of " + std::to_string(kArticle207Length) + " or " +
                           std::to_string(kArticle208Length) + " characters (an article), " +
                           std::to_string(kCommand207Length) + " or " +
                           std::to_string(kCommand208Length) + " (a command), at least " +
                           std::to_string(type0::kPassThroughWidth) +
                           " (a pass-through line) or REPEAT_TRS, found " + Characters(line.length),
                       {{"form", "unknown-length"},
                        {"article207", std::to_string(kArticle207Length)},
                        {"article208", std::to_string(kArticle208Length)},
                        {"command207", std::to_string(kCommand207Length)},
                        {"command208", std::to_string(kCommand208Length)},
                        {"passThrough", std::to_string(type0::kPassThroughWidth)},
                        {"length", std::to_string(line.length)}});
            return;
        case ScaleLineKind::kCommand207:
        case ScaleLineKind::kCommand208: {
            const LineField number = NumberFieldOf(line.kind, line.length);
            // The line's own number goes into the template, so that CheckLayout cannot find fault
            // with it and a bad number is reported once, by CheckCommandNumber.
            CheckLayout(line.text, LayoutOf(line.kind, FieldIn(line.text, number)), issues);
            return CheckCommandNumber(line.text, number, issues);
        }
        default:
            return CheckLayout(line.text, LayoutOf(line.kind, {}), issues);
    }
}

bool Is207(ScaleLineKind kind) {
    return kind == ScaleLineKind::kArticle207 || kind == ScaleLineKind::kCommand207;
}

// The 208 line that follows a 207 line of this kind.
ScaleLineKind PartnerOf(ScaleLineKind kind) {
    // Only for 207 kinds: whatever is not an article's counts as a command's.
    return kind == ScaleLineKind::kArticle207 ? ScaleLineKind::kArticle208
                                              : ScaleLineKind::kCommand208;
}

bool Is208(ScaleLineKind kind) {
    return kind == ScaleLineKind::kArticle208 || kind == ScaleLineKind::kCommand208;
}

const char* RecordName(ScaleLineKind kind) {
    return kind == ScaleLineKind::kArticle207 || kind == ScaleLineKind::kArticle208 ? "article"
                                                                                    : "command";
}

}  // namespace

// A line may spread over several calls, as kept_, length_ and lastByte_ hold what came so far.
// With "ab", an LF and "cd", the first round appends "ab", ends the line and leaves 5 - 3 = 2
// bytes; the second appends "cd", which waits for the next Feed or for Finish.
void Type0Reader::Feed(const char* data, std::size_t size) {
    while (size > 0) {
        const void* lf = std::memchr(data, '\n', size);
        if (lf == nullptr) return Append(data, size);
        const auto n = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
        Append(data, n);
        EndLine(true);
        data += n + 1;
        size -= n + 1;
    }
}

bool Type0Reader::Finish() {
    // A file that ends in LF leaves length_ at 0, so no empty last line is made up. This comes
    // before the look at pending207_, as the last line may be the 208 line waited for.
    if (length_ > 0) EndLine(false);
    if (pending207_) {
        Emit(LineFinding(DiagnosticKind::kScaleTextPairing, pending207_->line, 1,
                         std::string("the ") + RecordName(pending207_->kind) +
                             "'s 207 line has no 208 line after it: the file ends",
                         {{"form", "file-ends"}, {"record", RecordName(pending207_->kind)}}));
        pending207_.reset();
    }
    // An earlier stop stands: only a read-back still running can end in waiting. The line given is
    // then the waiting one, not the last of the file.
    if (readBack_.EndsWaiting() && !readBackStopped_) {
        readBackStopped_ = true;
        readBackEnd_.line = readBack_.WaitingLine();
        readBackEnd_.reason = "a 207 line with no 208 line after it";
        readBackEnd_.reasonValues = {{"stop", "no-208-line"}};
    }
    return errors_ == 0;
}

void Type0Reader::Append(const char* data, std::size_t size) {
    // Needed for an empty line and for an LF at the start of a piece, as data[size - 1] would lie
    // outside the data.
    if (size == 0) return;
    // kept_ never grows past kKeptLength + 1 = 108, so the subtraction cannot wrap. The extra byte
    // takes the CR of a line of exactly 107 characters; length_ and lastByte_ go on following the
    // line when nothing more is kept.
    const std::size_t room = kKeptLength + 1 - kept_.size();
    kept_.append(data, std::min(size, room));
    length_ += size;
    lastByte_ = data[size - 1];
}

void Type0Reader::EndLine(bool terminated) {
    // As the read-back reads lines: a CR is part of the line end only before an LF.
    const bool crLf = terminated && length_ > 0 && lastByte_ == '\r';
    if (crLf) {
        --length_;
        // The CR is in kept_ only when the line was short enough: after 107 characters and a CR,
        // kept_ has 108 bytes against a length_ of 107, while the 108 bytes kept of a
        // 500-character line do not reach its end.
        if (kept_.size() > length_) kept_.pop_back();
    }
    const std::string_view text = std::string_view(kept_).substr(0, kKeptLength);
    const ScaleLineKind kind = KindOf(text, length_);
    ScaleTextLine line{++lineNumber_, kind, length_, text, OperationOf(kind, text), false};

    LineIssues issues(line.number);
    CheckPairing(line, issues.All());
    CheckContent(line, issues);
    if (!terminated)
        issues.Add(DiagnosticKind::kScaleTextLineEnd, length_ + 1,
                   "the file ends without a line end: the conversion ends every line in CR LF",
                   {{"form", "no-line-end"}});
    else if (!crLf)
        issues.Add(DiagnosticKind::kScaleTextLineEnd, length_ + 1,
                   "the line ends in LF alone: the conversion writes CR LF",
                   {{"form", "lf-alone"}});
    // Stable, so that findings in the same column stay in the order of the calls above, pairing
    // before content.
    std::stable_sort(issues.All().begin(), issues.All().end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.column < b.column; });
    for (Diagnostic& issue : issues.All()) {
        // The kind is read before the finding is moved from, and faulty is settled before OnLine
        // passes the line on.
        if (SeverityOf(issue.kind) == Severity::kError) line.faulty = true;
        Emit(std::move(issue));
    }
    FollowReadBack(line, terminated);
    visitor_.OnLine(line);

    // Resets for the next line; this must follow OnLine, because line.text points into kept_.
    kept_.clear();
    length_ = 0;
    lastByte_ = 0;
}

// Waiting lasts for one line: whatever comes next clears pending207_, be it the partner, another
// kind or no kind. A 207 line in place of a 208 line is reported and then waits for its own
// partner. After an unknown line, a 208 line counts as one without a 207 line.
void Type0Reader::CheckPairing(const ScaleTextLine& line, std::vector<Diagnostic>& issues) {
    constexpr DiagnosticKind kPairing = DiagnosticKind::kScaleTextPairing;
    const auto error = [&](std::size_t at, std::string message, DiagnosticValues values) {
        issues.push_back(
            LineFinding(kPairing, line.number, at + 1, std::move(message), std::move(values)));
    };
    const auto differs = [&](LineField f, const char* name, const std::string& expected,
                             std::string_view found) {
        issues.push_back(FieldFinding(kPairing, line.number, f.at + 1, name,
                                      QuotedBytes(expected) + " as on the 207 line",
                                      QuotedBytes(found)));
    };
    const std::optional<Pending207> pending = std::exchange(pending207_, std::nullopt);
    if (pending && line.kind == PartnerOf(pending->kind)) {
        const LineField number = NumberFieldOf(line.kind, line.length);
        const std::string_view pluno = FieldIn(line.text, number);
        // Characters are compared, not values: "000012" and "0000012" differ.
        if (pluno != pending->pluno) differs(number, "pluno", pending->pluno, pluno);
        // An article's operation is its template's, and checked as such.
        const std::string_view operation = FieldIn(line.text, kOperation);
        if (line.kind == ScaleLineKind::kCommand208 && operation != pending->operation)
            differs(kOperation, "operation", pending->operation, operation);
    } else if (pending && line.kind != ScaleLineKind::kUnknown) {
        // A line of no kind says what it is itself.
        error(0,
              std::string("expected the 208 line of the ") + RecordName(pending->kind) +
                  " on line " + std::to_string(pending->line) + ", found a line of " +
                  Characters(line.length),
              {{"form", "not-the-208-line"},
               {"record", RecordName(pending->kind)},
               {"line", std::to_string(pending->line)},
               {"length", std::to_string(line.length)}});
    } else if (!pending && Is208(line.kind)) {
        error(0,
              std::string("a 208 line with no 207 line of its ") + RecordName(line.kind) +
                  " before it",
              {{"form", "208-alone"}, {"record", RecordName(line.kind)}});
    }
    if (Is207(line.kind)) {
        // The number and operation are copied into strings, as the line's text is gone by the next
        // call.
        pending207_ =
            Pending207{line.kind, line.number,
                       std::string(FieldIn(line.text, NumberFieldOf(line.kind, line.length))),
                       std::string(FieldIn(line.text, kOperation))};
    }
}

// Counts what the read-back takes up to its first stop; after that the counts, the line and the
// reason stay as they are.
void Type0Reader::FollowReadBack(const ScaleTextLine& line, bool terminated) {
    if (readBackStopped_) return;
    // Classified again, since line.kind may come from the length or start alone, on a line that
    // the read-back does not take.
    const ReadBackLine kind = ClassifyReadBackLine(line.text, line.length);
    switch (readBack_.Take(kind, line.number, line.length, terminated)) {
        case Type0ReadBack::Step::kWaits:
            return;
        case Type0ReadBack::Step::kArticle:
            ++readBackEnd_.articles;
            return;
        case Type0ReadBack::Step::kCommand:
            ++readBackEnd_.commands;
            return;
        case Type0ReadBack::Step::kCopy:
            ++readBackEnd_.copied;
            return;
        case Type0ReadBack::Step::kStop:
            readBackStopped_ = true;
            readBackEnd_.line = line.number;
            readBackEnd_.reason = readBack_.StopReason();
            readBackEnd_.reasonValues = readBack_.StopValues();
            return;
    }
}

// The one way to the visitor's OnIssue, so that errors_ counts every error it is told of.
void Type0Reader::Emit(Diagnostic issue) {
    if (SeverityOf(issue.kind) == Severity::kError) ++errors_;
    visitor_.OnIssue(issue);
}

}  // namespace pluconv
