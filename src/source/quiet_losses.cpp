#include "source/quiet_losses.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "article/scaled_decimal.h"
#include "base/joined_text.h"
#include "base/quoted_bytes.h"
#include "base/white_space.h"
#include "source/scan_plu_line.h"

namespace pluconv {
namespace {

constexpr int kPriceScale = 100;  // hundredths
constexpr int kField10Scale = 1;  // units

// A message's values moved in, each once: a list in braces would copy them.
template <typename... Values>
DiagnosticValues MovedValues(Values&&... values) {
    DiagnosticValues moved;
    moved.reserve(sizeof...(values));
    (moved.push_back(std::forward<Values>(values)), ...);
    return moved;
}

constexpr bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Any byte below 0x20 or of 0x7F among eight.
constexpr bool AnyControlByte(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    const std::uint64_t below = (word - kOnes * 0x20) & ~word & kHighs;
    const std::uint64_t del = word ^ (kOnes * 0x7F);
    return ((below | ((del - kOnes) & ~del & kHighs))) != 0;
}

// Whether `text`, which ends `line`, may hold a control byte: eight bytes at
// a time, asked of every text. A text shorter than eight is looked at with
// the bytes before it, which a line the single pass took has: numeric fields
// hold no control byte, and a tab trimmed off the text only sends the line
// the careful way.
bool MayHoldControlByte(std::string_view line, std::string_view text) {
    const auto wordAt = [&line](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, line.data() + at, sizeof word);
        return word;
    };
    if (line.size() < 8) return std::any_of(text.begin(), text.end(), IsControl);
    const std::size_t end = line.size();
    const std::size_t begin = end - text.size();
    for (std::size_t at = begin; at + 8 < end; at += 8)
        if (AnyControlByte(wordAt(at))) return true;
    return AnyControlByte(wordAt(end - 8));  // the last eight, over what was looked at
}

// Whether `value` lies so near a rounding boundary of its scale that the
// decimal it was read from may round to another side of it. Asked of every
// line, so it takes no call: the next float up is the next bit pattern.
bool MayRoundOtherwise(float value, int scale) {
    if (!(value >= 0)) return false;  // negative values and NaN are not judged
    const double scaled = static_cast<double>(value) * scale;
    if (scaled >= 2147483647.0) return true;
    const float above = std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) + 1);
    const double step = static_cast<double>(above) * scale - scaled;
    const double fraction = scaled - static_cast<double>(static_cast<std::int64_t>(scaled));
    return std::fabs(fraction - 0.5) <= 2 * step;
}

// The field's offsets, its first byte and the comma after it.
struct FieldSpan {
    std::size_t begin;
    std::size_t end;
};

// The thirteen fields before the text, which starts at `textBegin`.
std::array<FieldSpan, kNumericFieldCount> NumericFields(std::string_view line,
                                                        std::size_t textBegin) {
    std::array<FieldSpan, kNumericFieldCount> fields;
    std::size_t field = 0;
    std::size_t begin = 0;
    // Twelve commas come before the 13th; the bound holds it to them whatever.
    for (std::size_t at = 0; at + 1 < textBegin && field + 1 < fields.size(); ++at) {
        if (line[at] != ',') continue;
        fields[field++] = {begin, at};
        begin = at + 1;
    }
    fields[field] = {begin, textBegin - 1};
    return fields;
}

// The value a plain decimal ("12", "2.675", "+.5") stands for at `scale`,
// rounded half up as written; none for any other form and beyond 32 bits.
std::optional<std::int64_t> WrittenScaled(std::string_view written, int scale) {
    if (written.starts_with('+')) written.remove_prefix(1);
    const std::size_t point = written.find('.');
    const std::string_view whole = written.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : written.substr(point + 1);
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction)) return {};
    const std::size_t firstDigit = whole.find_first_not_of('0');
    if (firstDigit != std::string_view::npos && whole.size() - firstDigit > 10) return {};
    std::int64_t value = 0;
    for (const char c : whole) value = value * 10 + (c - '0');
    std::size_t used = 0;
    for (int s = scale; s > 1; s /= 10) {
        value = value * 10 + (used < fraction.size() ? fraction[used] - '0' : 0);
        ++used;
    }
    if (used < fraction.size() && fraction[used] >= '5') ++value;
    if (value > std::numeric_limits<std::int32_t>::max() - 1) return {};
    return value;
}

std::string ScaledText(std::int64_t value, int scale) {
    if (scale == 1) return std::to_string(value);
    const std::string cents = std::to_string(value % scale);
    return std::to_string(value / scale) + "." + std::string(2 - cents.size(), '0') + cents;
}

void DescribeStoredDecimal(std::string_view line, FieldSpan span, std::size_t field, float value,
                           int scale, std::vector<LineFinding>& found) {
    std::string written;
    for (std::size_t at = span.begin; at < span.end; ++at)
        if (!IsWhiteSpace(line[at])) written += line[at];
    const auto exact = WrittenScaled(written, scale);
    if (!exact) return;
    // A number cut to its column has its own finding, and its stored value.
    const bool cut = std::any_of(found.begin(), found.end(), [&](const LineFinding& f) {
        return f.kind == DiagnosticKind::kNumberCut && f.message.column == span.begin + 1;
    });
    if (cut) return;
    const std::int64_t stored = RoundScaled(value, scale);
    if (stored == *exact) return;
    const std::string name(kNumericFieldNames[field]);
    const std::string storedText = ScaledText(stored, scale);
    const std::string exactText = ScaledText(*exact, scale);
    found.push_back(
        {DiagnosticKind::kValueChanged,
         {span.begin + 1,
          "'" + name + "' = " + written + " is stored as " + storedText + ", not " + exactText +
              ": single precision does not hold it",
          {{"field", name}, {"written", written}, {"stored", storedText}, {"exact", exactText}}}});
}

void DescribeSpaces(std::string_view line, FieldSpan span, std::size_t field,
                    std::vector<LineFinding>& found) {
    const std::string_view text = line.substr(span.begin, span.end - span.begin);
    const std::string_view number = TrimWhiteSpace(text);
    const std::size_t inside = number.find(' ');
    if (number.empty() || (inside == std::string_view::npos && number.size() == text.size()))
        return;
    const std::string_view name = kNumericFieldNames[field];
    std::string written = Printable(text);
    if (inside != std::string_view::npos) {
        std::string reads;
        for (const char c : number)
            if (c != ' ') reads += c;
        reads = Printable(reads);
        std::string message = Joined("'", name, "' = '", written,
                                     "' has a space inside its number: it reads ", reads);
        found.push_back({DiagnosticKind::kSpaceInNumber,
                         {static_cast<std::size_t>(number.data() - line.data()) + inside + 1,
                          std::move(message),
                          MovedValues(DiagnosticValue{"form", "inside"},
                                      DiagnosticValue{"field", std::string(name)},
                                      DiagnosticValue{"written", std::move(written)},
                                      DiagnosticValue{"reads", std::move(reads)})}});
        return;
    }
    const std::size_t first = IsWhiteSpace(text.front()) ? 0 : number.size();
    std::string message =
        Joined("'", name, "' = '", written, "' has white space around its number");
    found.push_back({DiagnosticKind::kSpaceInNumber,
                     {span.begin + first + 1, std::move(message),
                      MovedValues(DiagnosticValue{"form", "around"},
                                  DiagnosticValue{"field", std::string(name)},
                                  DiagnosticValue{"written", std::move(written)})}});
}

void DescribeTextEnd(std::string_view line, std::size_t textEnd, std::vector<LineFinding>& found) {
    if (textEnd >= line.size()) return;
    const std::string_view after = line.substr(textEnd + 1);
    const std::string_view dropped = TrimWhiteSpace(after);
    if (dropped.empty()) return;
    std::string shown = Printable(dropped);
    std::string message = Joined("a 14th comma ends the text: '", shown, "' after it is dropped");
    found.push_back(
        {DiagnosticKind::kTextDropped,
         {static_cast<std::size_t>(dropped.data() - line.data()) + 1, std::move(message),
          MovedValues(DiagnosticValue{"dropped", std::move(shown)})}});
}

void DescribeControlBytes(std::string_view line, std::string_view rawText, std::string_view written,
                          std::vector<LineFinding>& found) {
    const auto count = std::count_if(written.begin(), written.end(), IsControl);
    if (count == 0) return;
    // Control bytes are ASCII, so the text converted for the scale has them in
    // the order the line has.
    const auto first = std::find_if(rawText.begin(), rawText.end(), IsControl);
    const std::string byte = QuotedByte(*first);
    const std::string more = std::to_string(count - 1);
    found.push_back(
        {DiagnosticKind::kControlByte,
         {static_cast<std::size_t>(&*first - line.data()) + 1,
          "the text holds the control byte " + byte + ", which is written to the scale" +
              (count > 1 ? " (and " + more + " more)" : ""),
          {{"byte", byte}, {"more", more}}}});
}

}  // namespace

bool MayLoseQuietly(std::string_view line, const PluFields& fields, FastScan taken) {
    // The tests that take no loop first.
    if (taken.SkippedSpace() ||
        fields.text.data() + fields.text.size() != line.data() + line.size() ||
        MayRoundOtherwise(fields.price, kPriceScale) ||
        MayRoundOtherwise(fields.field10, kField10Scale))
        return true;
    return MayHoldControlByte(line, fields.text);
}

void DescribeQuietLosses(std::string_view line, const PluFields& fields, std::size_t readUpTo,
                         std::size_t textWidth, std::vector<LineFinding>& found) {
    const std::optional<TextField> text = LocateTextField(line);
    if (!text) return;
    const std::array<FieldSpan, kNumericFieldCount> spans = NumericFields(line, text->begin);
    for (std::size_t field = 0; field < spans.size(); ++field) {
        // A field the scan stopped in is told by the scan's own finding.
        if (spans[field].end > readUpTo) break;
        DescribeSpaces(line, spans[field], field, found);
        if (field == kPriceField && MayRoundOtherwise(fields.price, kPriceScale))
            DescribeStoredDecimal(line, spans[field], field, fields.price, kPriceScale, found);
        if (field == kField10Field && MayRoundOtherwise(fields.field10, kField10Scale))
            DescribeStoredDecimal(line, spans[field], field, fields.field10, kField10Scale, found);
    }
    const std::string_view rawText =
        TrimWhiteSpace(line.substr(text->begin, text->end - text->begin));
    DescribeControlBytes(line, rawText, fields.text.substr(0, textWidth), found);
    DescribeTextEnd(line, text->end, found);
}

}  // namespace pluconv
