/*
 * Recognises the lines of type-0 scale text and checks that its 207 and 208 lines come in matching
 * pairs, so that they can be turned back into source lines. ClassifyReadBackLine judges one line
 * alone, by its first characters and its length, and gives a ReadBackLine whose number is a view
 * into the caller's characters. Type0ReadBack::Take then takes these results in file order and
 * remembers a 207 line until the next line proves to be its partner or stops the read-back. The
 * wording of a stop is stored before Step::kStop is returned. CommandSourceLine and
 * PassThroughSourceLine make the source text and depend on no state.
 */
#include "scaletext/type0_read_back.h"

#include <algorithm>
#include <utility>

#include "base/digits.h"
#include "scaletext/scale_text_layout.h"

namespace pluconv {
namespace {

// Ten characters each: two leading zeros, the record type at 2-5 and the operation at 6-9, so
// "0002070008" is record 0207 with operation 0008.
constexpr std::string_view kArticle207Start = "0002070000";
constexpr std::string_view kArticle208Start = "0002080000";
constexpr std::string_view kOnePlu207Start = "0002070001";
constexpr std::string_view kAllPlus207Start = "0002070008";
constexpr std::string_view kOnePlu208Start = "0002080001";
constexpr std::string_view kAllPlus208Start = "0002080008";
constexpr std::string_view kPassThroughStart = "0002600000";
constexpr std::string_view kKeyword = "REPEAT_TRS";
constexpr std::size_t kNumberAt = kPluno.at;
// "%06d" of a 32-bit number: six characters at least.
constexpr std::size_t kLongestNumber = Type0ReadBack::kLongestNumber;

std::string Characters(std::uint64_t n) {
    return std::to_string(n) + (n == 1 ? " character" : " characters");
}

// The number of a command line of `length` characters that ends in
// `spaces` spaces; empty when it has none of the form "%06d" writes.
std::string_view CommandNumberIn(std::string_view start, std::uint64_t length, std::size_t spaces) {
    // For a 207 command the length must lie between 16 + 6 + 23 = 45 and 16 + 11 + 23 = 50. The
    // size comparison makes sure that `start` is the whole line, which the iterator arithmetic and
    // the substr below rely on.
    if (length < kNumberAt + kPluno.width + spaces ||
        length > kNumberAt + kLongestNumber + spaces || start.size() != length)
        return {};
    if (!std::all_of(start.end() - static_cast<std::ptrdiff_t>(spaces), start.end(),
                     [](char c) { return c == ' '; }))
        return {};
    const std::string_view number = start.substr(kNumberAt, start.size() - kNumberAt - spaces);
    return CommandNumber(number) ? number : std::string_view{};
}

}  // namespace

std::optional<std::int32_t> CommandNumber(std::string_view number) {
    const bool negative = number.starts_with('-');
    const std::string_view digits = number.substr(negative ? 1 : 0);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDecimalDigit))
        return std::nullopt;
    // The magnitude may reach 2147483648 because a minus sign can still make it the lowest 32-bit
    // value; without the sign it is turned down after the loop. Testing after each digit also
    // keeps a long run of digits from overflowing 64 bits.
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > std::int64_t{0x80000000}) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 0x7FFFFFFF) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

ReadBackLine ClassifyReadBackLine(std::string_view start, std::uint64_t length) {
    // Each kind starts in its own way, so the order is the cheapest: the
    // article lines, most of a file, first, by their length.
    if (length == type0::kPluLine207.size() && start.starts_with(kArticle207Start))
        return {ReadBackKind::kArticle207, false, FieldIn(start, kPluno)};
    if (length == type0::kPluLine208.size() && start.starts_with(kArticle208Start))
        return {ReadBackKind::kArticle208, false, FieldIn(start, kPluno)};
    // The width is a minimum, since padding does not cut a longer text, hence no upper limit here.
    if (start.starts_with(kPassThroughStart) && length >= type0::kPassThroughWidth)
        return {ReadBackKind::kPassThrough, false, {}};
    if (start == kKeyword && length == kKeyword.size()) return {ReadBackKind::kKeyword, false, {}};
    // A line with a command's start but a malformed number or length falls through and ends as
    // kOther.
    const bool allPlus207 = start.starts_with(kAllPlus207Start);
    if (allPlus207 || start.starts_with(kOnePlu207Start)) {
        const std::string_view number = CommandNumberIn(start, length, type0::kCommandSpaces207);
        if (!number.empty()) return {ReadBackKind::kCommand207, allPlus207, number};
    }
    const bool allPlus208 = start.starts_with(kAllPlus208Start);
    if (allPlus208 || start.starts_with(kOnePlu208Start)) {
        const std::string_view number = CommandNumberIn(start, length, 0);
        if (!number.empty()) return {ReadBackKind::kCommand208, allPlus208, number};
    }
    return {};
}

// The number is printed anew from its value, so "000005" gives "D:5" and "-00005" gives "D:-5".
// For all PLUs the number is ignored.
std::string CommandSourceLine(const ReadBackLine& command) {
    if (command.allPlus) return "D:A";
    return "D:" + std::to_string(CommandNumber(command.number).value_or(0));
}

std::string_view PassThroughSourceLine(std::string_view line) {
    // A line of spaces only has no last character to keep and gives an empty view.
    const std::size_t last = line.find_last_not_of(' ');
    return line.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

Type0ReadBack::Step Type0ReadBack::Take(const ReadBackLine& line, std::uint64_t lineNumber,
                                        std::uint64_t length, bool terminated) {
    // While a 207 line waits, the very next line must be its 208 line; even a pass-through or
    // keyword line in between stops the read-back. Numbers are compared as characters, not as
    // values.
    if (waiting_) {
        const bool article = waitingKind_ == ReadBackKind::kArticle207;
        const bool partner =
            line.kind == (article ? ReadBackKind::kArticle208 : ReadBackKind::kCommand208);
        if (!partner || line.allPlus != waitingAllPlus_ || line.number != WaitingNumber())
            return StopAtPartner(partner, length);
        waiting_ = false;
        return article ? Step::kArticle : Step::kCommand;
    }
    const bool is207 =
        line.kind == ReadBackKind::kArticle207 || line.kind == ReadBackKind::kCommand207;
    // A 207 line without a line end is not stored but falls through to StopAtLine.
    if (is207 && terminated) {
        waiting_ = true;
        waitingLine_ = lineNumber;
        waitingKind_ = line.kind;
        waitingAllPlus_ = line.allPlus;
        // No longer than the classification lets a number be.
        waitingNumberLength_ = std::min(line.number.size(), kLongestNumber);
        // The characters are copied because line.number only views the caller's line, which need
        // not outlive this call.
        std::copy_n(line.number.begin(), waitingNumberLength_, waitingNumber_);
        return Step::kWaits;
    }
    if (line.kind == ReadBackKind::kPassThrough || line.kind == ReadBackKind::kKeyword)
        return Step::kCopy;
    return StopAtLine(line, length);
}

// Out of line, so that the lines that read back pay nothing for the
// messages of those that do not.
[[gnu::noinline]] Type0ReadBack::Step Type0ReadBack::StopAtPartner(bool partner,
                                                                   std::uint64_t length) {
    // From here EndsWaiting() is false, so the same 207 line is not reported again at the end of
    // the file. The kind and line number stay set for the message below.
    waiting_ = false;
    const std::string record = waitingKind_ == ReadBackKind::kArticle207 ? "article" : "command";
    const std::string at = std::to_string(waitingLine_);
    if (!partner) {
        return Stop("a line of " + Characters(length) + " where the 208 line of the " + record +
                        " on line " + at + " belongs",
                    {{"stop", "not-the-208-line"},
                     {"length", std::to_string(length)},
                     {"record", record},
                     {"at", at}});
    }
    return Stop("a 208 line whose operation or PLU number differs from that of the " + record +
                    "'s 207 line on line " + at,
                {{"stop", "208-differs"}, {"record", record}, {"at", at}});
}

[[gnu::noinline]] Type0ReadBack::Step Type0ReadBack::StopAtLine(const ReadBackLine& line,
                                                                std::uint64_t length) {
    // Take has already dealt with the regular cases: a 207 kind gets here only when unterminated,
    // a 208 kind only when nothing waits, and the default is left with kOther.
    switch (line.kind) {
        case ReadBackKind::kArticle207:
        case ReadBackKind::kCommand207:
            return Stop("a 207 line without a line end", {{"stop", "207-unended"}});
        case ReadBackKind::kArticle208:
        case ReadBackKind::kCommand208:
            return Stop("a 208 line with no 207 line before it", {{"stop", "208-alone"}});
        default:
            return Stop("a line of " + Characters(length) + " that type 0 does not write",
                        {{"stop", "unknown-line"}, {"length", std::to_string(length)}});
    }
}

Type0ReadBack::Step Type0ReadBack::Stop(std::string reason, DiagnosticValues values) {
    reason_ = std::move(reason);
    values_ = std::move(values);
    return Step::kStop;
}

}  // namespace pluconv
