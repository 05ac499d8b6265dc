/*
 * Turns the outcome of a line scan into messages: where and why the scan stopped early, and which
 * numbers the layout stores differently from how they were written. Fields are located by
 * splitting the line at its commas, so twelve commas must stand before `end.numericEnd`. For cut
 * numbers, each stored field is put through its storage kind again, which yields the kept value
 * together with the reasons it differs. No state is kept between calls.
 */
#include "source/field_messages.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "article/scaled_decimal.h"
#include "base/diagnostics.h"
#include "base/digits.h"
#include "base/fixed_width.h"
#include "base/quoted_bytes.h"
#include "base/white_space.h"

namespace pluconv {
namespace {

constexpr std::size_t kFieldCount = kNumericFieldNames.size();

std::string Quoted(std::string_view name) {
    return "'" + std::string(name) + "'";
}

// Where each numeric field starts; the entry past the last is one past the 13th comma.
std::array<std::size_t, kFieldCount + 1> FieldStarts(std::string_view line, const ScanEnd& end) {
    std::array<std::size_t, kFieldCount + 1> starts{};
    std::size_t field = 1;
    // Stopping at `numericEnd` keeps commas in the text out of the count. For "1,22,3,..." the
    // starts begin 0, 2, 5.
    for (std::size_t at = 0; at < end.numericEnd && field < kFieldCount; ++at)
        if (line[at] == ',') starts[field++] = at + 1;
    starts[kFieldCount] = end.numericEnd + 1;
    return starts;
}

// A comma belongs to the field it ends, since the next start is one past it: with starts 0, 2, 5,
// offset 4 gives field 1. The bound keeps the 13th comma in the last field.
std::size_t FieldAt(const std::array<std::size_t, kFieldCount + 1>& starts, std::size_t offset) {
    std::size_t field = 0;
    while (field + 1 < kFieldCount && starts[field + 1] <= offset) ++field;
    return field;
}

// A field's characters as written, without its spaces.
std::string FieldText(std::string_view line, const std::array<std::size_t, kFieldCount + 1>& starts,
                      std::size_t field) {
    std::string text;
    // The next start is one past the comma, so `at + 1` leaves the comma out.
    for (std::size_t at = starts[field]; at + 1 < starts[field + 1]; ++at)
        if (line[at] != ' ') text += line[at];
    return Printable(text);
}

std::string FallBackFrom(std::size_t first) {
    // `first` indexes the names, so it must be below kFieldCount.
    if (first + 1 == kFieldCount) return Quoted(kNumericFieldNames[first]) + " falls back to 0";
    return Quoted(kNumericFieldNames[first]) + " to " + Quoted(kNumericFieldNames.back()) +
           " fall back to 0";
}

std::string ShortestFloat(float value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The scanned value of a numeric field, as a message shows it.
std::string ValueText(const PluFields& fields, std::size_t field) {
    // The slots are pointers to non-const values, so they are taken from a copy of the const
    // `fields`.
    PluFields copy = fields;
    return std::visit(
        [](auto* value) {
            if constexpr (std::is_same_v<decltype(*value), float&>)
                return ShortestFloat(*value);
            else
                return std::to_string(*value);
        },
        copy.ScanSlots()[field]);
}

// The cast would drop a fraction, so StoredForm deals with `price` and `field10` before it calls
// this.
std::int64_t IntegerValue(const PluFields& fields, std::size_t field) {
    PluFields copy = fields;
    return std::visit([](auto* value) { return static_cast<std::int64_t>(*value); },
                      copy.ScanSlots()[field]);
}

// The leading decimal digits of a field, sign and leading zeros dropped.
std::string_view Digits(std::string_view text) {
    // "-007" gives "7", "12.5" gives "12", and a plain "0" gives an empty view.
    while (!text.empty() && (IsWhiteSpace(text.front()) || text.front() == '+' ||
                             text.front() == '-' || text.front() == '0'))
        text.remove_prefix(1);
    std::size_t n = 0;
    while (n < text.size() && IsDecimalDigit(text[n])) ++n;
    return text.substr(0, n);
}

// A value at its type's limit came from more digits than the limit has.
template <typename T>
bool Saturated(std::int64_t value, std::string_view written) {
    // Being at the limit is not yet a loss: 2147483647 is exact in 32 bits, while 2147483648
    // saturates to the same value and only its written digits tell them apart.
    const bool atLimit =
        value == std::numeric_limits<T>::max() || value == std::numeric_limits<T>::min();
    if (!atLimit) return false;
    std::string limit = std::to_string(value);
    // Digits() drops the sign as well. Working on the string avoids negating the minimum, which
    // has no positive counterpart in its type.
    if (limit.front() == '-') limit.erase(0, 1);
    return Digits(written) != limit;
}

// Each reason as a message says it and as a stable value.
struct Stored {
    // Parallel lists: Add fills both, so an index names the same reason in each.
    std::vector<std::string> reasons;
    std::vector<std::string> reasonValues;
    std::string text;
    void Add(std::string reason, std::string value) {
        reasons.push_back(std::move(reason));
        reasonValues.push_back(std::move(value));
    }
};

// Adds its reason after any that StoredForm already put in `out`, and sets the text to what is
// kept of the value.
void Store(std::int64_t value, const FieldStorage& storage, Stored& out) {
    switch (storage.kind) {
        case Storage::kInt32:
            out.text = std::to_string(value);
            break;
        case Storage::kBits8:
        case Storage::kBits16: {
            const int bits = storage.kind == Storage::kBits8 ? 8 : 16;
            const std::int64_t mask = (std::int64_t{1} << bits) - 1;
            // With 8 bits the mask is 255: 300 is reported and kept as 44, and -1 as 255.
            if (value < 0 || value > mask)
                out.Add("too large for " + std::to_string(bits) + " bits",
                        "over-" + std::to_string(bits) + "-bits");
            out.text = std::to_string(value & mask);
            break;
        }
        case Storage::kLowBit:
            // Only bit 0 is kept, so 2 becomes 0 and 3 becomes 1.
            if (value != 0 && value != 1) out.Add("more than one bit", "one-bit");
            out.text = std::to_string(value & 1);
            break;
        case Storage::kDigits: {
            const ZeroPadded padded = FormatZeroPadded(value, storage.digits);
            // The leading digits are kept, unlike the bit kinds, which keep the low end: 12345 in
            // a width of 4 becomes 1234.
            if (padded.size > storage.digits)
                out.Add("cut to " + std::to_string(storage.digits) + " digits",
                        "digits-" + std::to_string(storage.digits));
            out.text = std::string(padded.View().substr(0, storage.digits));
            break;
        }
    }
}

Stored StoredForm(const PluFields& fields, std::size_t field, const std::string& written,
                  const FieldStorage& storage) {
    Stored out;
    if (field == kPriceField || field == kField10Field) {
        const float value = field == kPriceField ? fields.price : fields.field10;
        const int scale = field == kPriceField ? 100 : 1;
        // Computed in double, so the range is tested before any narrowing to an integer. A price
        // of 2.5 gives 250.5, cut to 250.
        const double scaled = std::trunc(static_cast<double>(value) * scale + 0.5);
        // Negating the whole range test also catches NaN, which fails both comparisons.
        if (!(scaled >= std::numeric_limits<std::int32_t>::min() &&
              scaled <= std::numeric_limits<std::int32_t>::max()))
            out.Add(field == kPriceField ? "beyond 32 bits of hundredths" : "beyond 32 bits",
                    field == kPriceField ? "beyond-32-bits-of-hundredths" : "beyond-32-bits");
        Store(RoundScaled(value, scale), storage, out);
        return out;
    }
    const std::int64_t value = IntegerValue(fields, field);
    // Field 1 is judged by the 64-bit limits, the other integers by the 32-bit ones. A number can
    // have two reasons: 99999999999 saturates to 2147483647, and 16-bit storage then keeps 65535.
    const bool saturated = field == 1 ? Saturated<std::int64_t>(value, written)
                                      : Saturated<std::int32_t>(value, written);
    if (saturated)
        out.Add(field == 1 ? "beyond 64 bits" : "beyond 32 bits",
                field == 1 ? "beyond-64-bits" : "beyond-32-bits");
    Store(value, storage, out);
    return out;
}

}  // namespace

std::optional<LineMessage> DescribeScanStop(std::string_view line, const ScanEnd& end,
                                            const PluFields& fields) {
    const auto stored = static_cast<std::size_t>(end.fieldsStored);
    if (stored == kFieldCount) {
        // The format is used up: what is left of field 13 is never read.
        for (std::size_t at = end.stoppedAt; at < end.numericEnd; ++at) {
            // White space is passed over and the first other byte is reported. When the scan
            // stopped at `numericEnd`, the loop does not run and there is no message.
            if (IsWhiteSpace(line[at])) continue;
            return LineMessage{at + 1,
                               "unexpected " + QuotedByte(line[at]) + " in " +
                                   Quoted(kNumericFieldNames.back()) +
                                   ": the rest of the field is ignored",
                               {{"form", "rest-ignored"},
                                {"byte", QuotedByte(line[at])},
                                {"field", std::string(kNumericFieldNames.back())}}};
        }
        return std::nullopt;
    }
    const auto starts = FieldStarts(line, end);
    const std::size_t field = FieldAt(starts, end.stoppedAt);
    const std::string name = Quoted(kNumericFieldNames[field]);
    const bool atFieldEnd = end.stoppedAt >= end.numericEnd || line[end.stoppedAt] == ',';
    // FieldText drops spaces, so a field of spaces alone counts as empty too.
    const bool empty = atFieldEnd && FieldText(line, starts, field).empty();
    // Stays empty when the scan stopped at the 13th comma; the text then says "end of field".
    const std::string byte =
        end.stoppedAt < end.numericEnd ? QuotedByte(line[end.stoppedAt]) : std::string();
    DiagnosticValues values{{"form", empty ? "empty" : "unexpected"},
                            {"field", std::string(kNumericFieldNames[field])}};
    if (!empty) values.push_back({"byte", byte});
    std::string text =
        empty ? name + " is empty"
              : "unexpected " + (byte.empty() ? std::string("end of field") : byte) + " in " + name;
    // The field was stored although the scan stopped in it, as with "12x": 12 is kept and the
    // fallback starts at the next field. Otherwise this field is itself among those that fall
    // back.
    if (stored > field) {
        text += ": it reads " + ValueText(fields, field) + ", and";
        values.push_back({"reads", ValueText(fields, field)});
    } else {
        text += ":";
    }
    // `stored` is a valid index here, because a full count has returned above.
    text += " " + FallBackFrom(stored);
    values.push_back({"from", std::string(kNumericFieldNames[stored])});
    return LineMessage{end.stoppedAt + 1, std::move(text), std::move(values)};
}

std::vector<LineMessage> DescribeCutNumbers(std::string_view line, const ScanEnd& end,
                                            const PluFields& fields, const StorageLayout& layout) {
    std::vector<LineMessage> messages;
    const auto starts = FieldStarts(line, end);
    const auto stored = static_cast<std::size_t>(end.fieldsStored);
    // Fields from `stored` on have no scanned value to compare with what was written;
    // DescribeScanStop names them instead.
    for (std::size_t field = 0; field < stored && field < kFieldCount; ++field) {
        const std::string written = FieldText(line, starts, field);
        const Stored form = StoredForm(fields, field, written, layout.fields[field]);
        if (form.reasons.empty()) continue;
        std::string text = Quoted(kNumericFieldNames[field]) + " = " + written + " is ";
        DiagnosticValues values{{"field", std::string(kNumericFieldNames[field])},
                                {"written", written}};
        // The "reason" key is repeated, once per reason, in the order the text gives them.
        for (std::size_t i = 0; i < form.reasons.size(); ++i) {
            text += (i > 0 ? " and " : "") + form.reasons[i];
            values.push_back({"reason", form.reasonValues[i]});
        }
        values.push_back({"stored", form.text});
        messages.push_back(
            {starts[field] + 1, text + ": stored as " + form.text, std::move(values)});
    }
    return messages;
}

}  // namespace pluconv
