/*
 * Holds the line scans to their rules, one alone and two against each other. CheckScanContract
 * starts from sentinel values, so that a write to a field the scan should have left alone shows,
 * and takes from LocateTextField whether the line must be scanned at all. CheckAgreesWithFastScan
 * compares where both scans ended, what they read and what is built from it, and asks nothing when
 * the single pass declines the line.
 */
#include "support/scan_checks.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <variant>
#include <vector>

#include "article/item_code_field.h"
#include "base/fixed_width.h"
#include "base/white_space.h"
#include "binary/plu_record.h"
#include "source/quiet_losses.h"
#include "support/fuzz_check.h"

namespace pluconv::fuzz {
namespace {

// The thirteen numeric fields as bits, so that floats compare exactly.
std::array<std::uint64_t, 13> FieldBits(PluFields fields) {
    std::array<std::uint64_t, 13> bits{};
    const auto slots = fields.ScanSlots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        std::visit(
            [&bits, i](auto* value) {
                // The slots point to types of different sizes, so the bytes a narrower value does
                // not fill must start as zero to compare equal. As bits, 0.0 and -0.0 differ and a
                // NaN equals itself.
                std::uint64_t b = 0;
                std::memcpy(&b, value, sizeof *value);
                bits[i] = b;
            },
            slots[i]);
    }
    return bits;
}

// Values no scan writes by chance: each field a different pattern.
PluFields Sentinels() {
    PluFields f;
    f.pluno = -1111111111;
    f.itemCode = -1234567890123456789;
    f.field3 = -333333333;
    f.price = -3.25e-7f;
    f.field5 = -555555555;
    f.field6 = -666666666;
    f.field7 = -777777777;
    f.field8 = -888888888;
    f.field9 = -999999999;
    f.field10 = -1.5e-9f;
    f.field11 = -111;
    f.field12 = -122;
    f.field13 = -133;
    f.text = "sentinel";
    return f;
}

}  // namespace

void CheckScanContract(std::string_view line, ExactScan scan) {
    const PluFields before = Sentinels();
    PluFields fields = before;
    ScanEnd end;
    const std::optional<TextField> text = LocateTextField(line);
    if (!scan(line, fields, &end)) {
        Require(!text.has_value(), "a line of 13 commas is scanned");
        Require(FieldBits(fields) == FieldBits(before) && fields.text == before.text,
                "a line that is not scanned leaves the fields untouched");
        return;
    }
    Require(text.has_value(), "a line of fewer than 13 commas is not scanned");
    Require(end.fieldsStored >= 0 && end.fieldsStored <= 13, "a scan stores 0 to 13 fields");
    // In a line that starts with thirteen times "0," the 13th comma is at index 25, so numericEnd
    // is 25 and the text begins at 26.
    Require(end.numericEnd + 1 == text->begin && line[end.numericEnd] == ',' &&
                end.stoppedAt <= end.numericEnd,
            "the scan stops inside the numeric fields, which end at the 13th comma");
    const auto after = FieldBits(fields);
    const auto sentinels = FieldBits(before);
    // With 4 fields stored, slots 4 to 12 must still hold their sentinels; this relies on
    // ScanSlots giving the fields in scan order.
    for (std::size_t i = static_cast<std::size_t>(end.fieldsStored); i < after.size(); ++i)
        Require(after[i] == sentinels[i], "the fields after the scan stopped keep their values");
    const std::string_view expected =
        TrimWhiteSpace(line.substr(text->begin, text->end - text->begin));
    // The address is compared, not the characters: the text must be a view into the line itself,
    // even when it is empty.
    Require(fields.text.data() == expected.data() && fields.text.size() == expected.size(),
            "the text is the trimmed field after the 13th comma");
}

void CheckAgreesWithFastScan(std::string_view line, SinglePass fastScan, ExactScan scan) {
    PluFields fast;
    const FastScan taken = fastScan(line, fast);
    if (!taken) return;
    const ScanEnd fastEnd = taken.End();
    PluFields exact;
    ScanEnd end;
    Require(scan(line, exact, &end) && end.fieldsStored == 13,
            "the exact scan reads every field of a line the single pass takes");
    Require(fastEnd.fieldsStored == end.fieldsStored && fastEnd.stoppedAt == end.stoppedAt &&
                fastEnd.numericEnd == end.numericEnd,
            "both scans end at the same place");
    Require(taken.SkippedSpace() ==
                (line.substr(0, fastEnd.numericEnd).find(' ') != std::string_view::npos),
            "the single pass says it read past a space exactly when the numeric fields hold one");
    // The cheap test may suspect a line that loses nothing; only its no is binding, so only then
    // is the full search run.
    if (!MayLoseQuietly(line, fast, taken)) {
        std::vector<LineFinding> found;
        DescribeQuietLosses(line, fast, line.size(), fast.text.size(), found);
        Require(found.empty(), "a line the cheap test lets by loses nothing quietly");
    }
    Require(FieldBits(fast) == FieldBits(exact), "both scans read the same values");
    Require(fast.text.data() == exact.text.data() && fast.text.size() == exact.text.size(),
            "both scans read the same text");
    // Equal fields alone are not taken as enough: the record and the item-code columns built from
    // each scan must match byte for byte as well.
    PluRecord fastRecord;
    PluRecord exactRecord;
    FillPluRecord(fast, fastRecord);
    FillPluRecord(exact, exactRecord);
    Require(fastRecord.bytes == exactRecord.bytes, "both scans give the same record");
    std::array<char, 13> fastColumns;
    std::array<char, 13> exactColumns;
    PutItemCode(fastColumns, fast);
    PutItemCode(exactColumns, exact);
    Require(fastColumns == exactColumns, "both scans give the same item-code columns");
}

}  // namespace pluconv::fuzz
