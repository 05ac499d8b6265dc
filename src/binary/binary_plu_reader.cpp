/*
 * Reads a binary PLU file as a run of parts: the magic, then for each block a header and its
 * records. Feed() gathers bytes in buffer_ until the current part is full, and TakePart() hands it
 * to the step for part_, which also sets the part to expect next. Structural faults end the
 * reading through Stop(), while odd content in a record only sends the visitor a warning. Finish()
 * has to follow the last bytes, since only then can a part cut short be told from one still
 * arriving.
 */
#include "binary/binary_plu_reader.h"

#include <algorithm>
#include <string>
#include <utility>

#include "article/plu_fields.h"
#include "base/digits.h"
#include "base/fixed_width.h"
#include "base/little_endian.h"
#include "base/quoted_bytes.h"
#include "binary/block_header.h"

namespace pluconv {
namespace {

// Expects a whole header or record: substr() would shorten a field that runs past the end and
// throw for one that starts beyond it.
std::string_view BytesOf(std::string_view bytes, ByteField f) {
    return bytes.substr(f.at, f.size);
}

// A numeric field: one byte, or a little-endian word or double word.
std::uint32_t ValueOf(std::string_view bytes, ByteField f) {
    const char* at = bytes.data() + f.at;
    // The cast prevents sign extension: where char is signed, byte 0xFF would otherwise become
    // 4294967295 instead of 255.
    if (f.size == 1) return static_cast<unsigned char>(*at);
    return f.size == 2 ? GetLE16(at) : GetLE32(at);
}

std::string ByteCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// Bytes that are not the magic: too few of it, or others.
Diagnostic StructureFault(std::uint64_t offset, std::string field, std::string expected,
                          std::string found) {
    return BinaryFinding(DiagnosticKind::kBinaryStructure, offset, std::move(field),
                         std::move(expected), std::move(found));
}

// A file that ends inside a correct magic, an empty one included, is reported by byte counts;
// bytes that differ from the magic are quoted, however few they are.
Diagnostic MagicFault(std::string_view bytes) {
    if (bytes.size() < kBinaryMagic.size() && kBinaryMagic.starts_with(bytes))
        return StructureFault(0, "magic", ByteCount(kBinaryMagic.size()), ByteCount(bytes.size()));
    return StructureFault(0, "magic", QuotedBytes(kBinaryMagic), QuotedBytes(bytes));
}

BlockInfo DecodeHeader(std::string_view h, std::uint64_t at) {
    using namespace header_field;
    return {at, static_cast<std::uint16_t>(ValueOf(h, kCount)),
            static_cast<std::uint16_t>(ValueOf(h, kRecordSize)),
            static_cast<Operation>(ValueOf(h, kOperation))};
}

// The fields that are the same in every header come first, then the
// operation, which the count and the record size must fit, and last the
// length, which follows from them: a wrong count is named as the count, not
// as the length it no longer matches.
std::optional<Diagnostic> HeaderFault(std::string_view h, const BlockInfo& block) {
    using namespace header_field;
    // Encodes a header from the block's own count, record size and operation. Comparing against it
    // checks the constant fields, and the length as it follows from those three values.
    std::array<char, kBlockHeaderSize> written;
    EncodeBlockHeader({block.count, block.recordSize, kRecordTypePlu, block.operation}, written);
    const std::string_view expected(written.data(), written.size());
    const auto fault = [&](ByteField f, const char* name, std::string expectedText) {
        return StructureFault(block.offset + f.at, std::string("block header: ") + name,
                              std::move(expectedText), std::to_string(ValueOf(h, f)));
    };
    const auto differs = [&](ByteField f) { return ValueOf(h, f) != ValueOf(expected, f); };
    const std::pair<ByteField, const char*> constantFields[] = {{kMarker, "marker"},
                                                                {kByte7, "byte 7"},
                                                                {kRecordType, "record type"},
                                                                {kWord12, "word 12"},
                                                                {kByte14, "byte 14"}};
    for (const auto& [field, name] : constantFields) {
        if (differs(field)) return fault(field, name, std::to_string(ValueOf(expected, field)));
    }
    const Operation op = block.operation;
    if (op != Operation::kPluData && op != Operation::kOnePlu && op != Operation::kAllPlus)
        return fault(kOperation, "operation", "0, 1 or 8");
    const bool plu = op == Operation::kPluData;
    // The conditional spans the whole test: a PLU block holds 1 to kRecordsPerBlock records, a
    // command block exactly one. Refusing zero also keeps recordsLeft_ from wrapping when
    // TakeRecord() counts down.
    if (plu ? block.count < 1 || block.count > kRecordsPerBlock : block.count != 1)
        return fault(kCount, "count", plu ? "1 to " + std::to_string(kRecordsPerBlock) : "1");
    const std::size_t recordSize = plu ? kPluRecordSize : kCommandRecordSize;
    // Only the two known record sizes pass, and kLargestPart covers both, so a record accepted
    // here fits into buffer_.
    if (block.recordSize != recordSize)
        return fault(kRecordSize, "record size", std::to_string(recordSize));
    if (differs(kLength))
        return fault(kLength, "length", std::to_string(ValueOf(expected, kLength)));
    return std::nullopt;
}

PluRecordView DecodePluRecord(std::string_view r, std::uint64_t at) {
    using namespace plu_field;
    const auto word = [r](ByteField f) { return static_cast<std::uint16_t>(ValueOf(r, f)); };
    const auto byte = [r](ByteField f) { return static_cast<std::uint8_t>(ValueOf(r, f)); };
    // Negative values are stored in two's complement: the double word 0xFFFFFFFF becomes -1.
    const auto signedValue = [r](ByteField f) { return static_cast<std::int32_t>(ValueOf(r, f)); };
    return {.offset = at,
            .pluno = signedValue(kPluno),
            .itemCode = BytesOf(r, kItemCode),
            .text = BytesOf(r, kText),
            .price = signedValue(kPrice),
            .field7 = byte(kField7),
            .field5 = byte(kField5),
            .field10 = signedValue(kField10),
            .field3 = word(kField3),
            .flags = word(kFlags),
            .field9 = word(kField9),
            .field8 = word(kField8),
            .field6 = word(kField6)};
}

// Works on the raw bytes, because the separator and the reserved bytes have no place in
// PluRecordView. Each check stands alone, so one record can give several warnings, each with the
// file offset of its field.
void WarnAboutPluRecord(std::string_view r, std::uint64_t at, BinaryPluVisitor& visitor) {
    using namespace plu_field;
    const auto warn = [&](ByteField f, const char* name, std::string expected, std::string found) {
        visitor.OnWarning(BinaryFinding(DiagnosticKind::kBinaryContent, at + f.at,
                                        std::string("PLU record: ") + name, std::move(expected),
                                        std::move(found)));
    };
    const std::string_view itemCode = BytesOf(r, kItemCode);
    if (!std::all_of(itemCode.begin(), itemCode.end(), IsDecimalDigit))
        warn(kItemCode, "item code", std::to_string(kItemCode.size) + " ASCII digits",
             QuotedBytes(itemCode));
    if (r[kSeparator.at] != kSeparatorValue)
        warn(kSeparator, "byte 45", QuotedBytes({&kSeparatorValue, 1}),
             QuotedBytes(BytesOf(r, kSeparator)));
    if (ValueOf(r, kReserved) != 0)
        warn(kReserved, "bytes 52-53", "0", std::to_string(ValueOf(r, kReserved)));
    constexpr std::uint32_t kKnownFlags = kFlagField11 | kFlagField12 | kFlagField13;
    // Any bit outside the mask triggers the warning, but the whole word is shown: 0x0041 is
    // reported for its bit 6 and printed with bit 0 still in it.
    if ((ValueOf(r, kFlags) & ~kKnownFlags) != 0)
        warn(kFlags, "flags", "no bits but 0, 1 and 5",
             HexWord(static_cast<std::uint16_t>(ValueOf(r, kFlags))));
}

CommandView DecodeCommand(std::string_view r, std::uint64_t at) {
    return {at, static_cast<std::int32_t>(ValueOf(r, command_field::kPluNumber))};
}

void WarnAboutCommand(std::string_view r, const BlockInfo& block, const CommandView& command,
                      BinaryPluVisitor& visitor) {
    using namespace command_field;
    // Only a command for all PLUs must carry number 0; with kOnePlu the number is passed on
    // unchecked.
    if (block.operation == Operation::kAllPlus && command.pluNumber != 0) {
        visitor.OnWarning(
            BinaryFinding(DiagnosticKind::kBinaryContent, command.offset + kPluNumber.at,
                          "command record: PLU number", "0", std::to_string(command.pluNumber)));
    }
    const std::string_view filler = BytesOf(r, kFiller);
    if (filler.find_first_not_of(kFillerValue) != std::string_view::npos) {
        visitor.OnWarning(BinaryFinding(
            DiagnosticKind::kBinaryContent, command.offset + kFiller.at, "command record: filler",
            std::to_string(kFiller.size) + " spaces", QuotedBytes(filler)));
    }
}

}  // namespace

// A piece may end anywhere: the loop takes what the current part still lacks, and filled_ carries
// the rest over to the next call. PartSize() is asked again on each round because TakePart() may
// have changed part_.
void BinaryPluReader::Feed(const char* data, std::size_t size) {
    while (size > 0 && part_ != Part::kDone) {
        const std::size_t take = std::min(size, PartSize() - filled_);
        std::copy_n(data, take, buffer_.begin() + static_cast<std::ptrdiff_t>(filled_));
        filled_ += take;
        data += take;
        size -= take;
        if (filled_ == PartSize()) TakePart();
    }
}

// What counts as an early end depends on the part being awaited. A file of the magic alone is
// valid, since it stops where a header could begin. A second call finds kDone and gives the same
// answer.
bool BinaryPluReader::Finish() {
    const std::string_view bytes(buffer_.data(), filled_);
    switch (part_) {
        case Part::kMagic:
            Stop(MagicFault(bytes));
            break;
        case Part::kHeader:
            // A valid file ends between blocks, nowhere else.
            if (filled_ > 0)
                Stop(StructureFault(partOffset_, "block header", ByteCount(kBlockHeaderSize),
                                    ByteCount(filled_)));
            break;
        case Part::kRecord: {
            const std::size_t records = std::size_t{block_.count} * block_.recordSize;
            // Counts the records already taken plus the bytes of the unfinished one. For three
            // records of size R with one left and 5 bytes of it held, that is 3R - R + 5, or 2R +
            // 5.
            const std::size_t read =
                records - std::size_t{recordsLeft_} * block_.recordSize + filled_;
            Stop(StructureFault(block_.offset + kBlockHeaderSize, "block records",
                                ByteCount(records), ByteCount(read)));
            break;
        }
        case Part::kDone:
            break;
    }
    part_ = Part::kDone;
    return !fault_.has_value();
}

std::size_t BinaryPluReader::PartSize() const {
    switch (part_) {
        case Part::kMagic:
            return kBinaryMagic.size();
        case Part::kHeader:
            return kBlockHeaderSize;
        case Part::kRecord:
            return block_.recordSize;
        case Part::kDone:
            break;
    }
    return 0;
}

// Saves the part's start offset before moving partOffset_ on, so faults and records carry the
// place where they begin. Clearing filled_ leaves the bytes in buffer_, so the view holds until
// the next Feed() round overwrites them.
void BinaryPluReader::TakePart() {
    const std::string_view bytes(buffer_.data(), filled_);
    const std::uint64_t at = partOffset_;
    partOffset_ += filled_;
    filled_ = 0;
    switch (part_) {
        case Part::kMagic:
            if (bytes == kBinaryMagic)
                part_ = Part::kHeader;
            else
                Stop(MagicFault(bytes));
            break;
        case Part::kHeader:
            TakeHeader(bytes, at);
            break;
        case Part::kRecord:
            TakeRecord(bytes, at);
            break;
        case Part::kDone:
            break;
    }
}

void BinaryPluReader::TakeHeader(std::string_view bytes, std::uint64_t at) {
    const BlockInfo block = DecodeHeader(bytes, at);
    // The check comes before block_ is set, because PartSize() uses its record size for the
    // copying that follows. A faulty header is not announced through OnBlock().
    if (std::optional<Diagnostic> fault = HeaderFault(bytes, block)) return Stop(std::move(*fault));
    block_ = block;
    recordsLeft_ = block.count;
    part_ = Part::kRecord;
    visitor_.OnBlock(block_);
}

void BinaryPluReader::TakeRecord(std::string_view bytes, std::uint64_t at) {
    if (block_.operation == Operation::kPluData) {
        // Warnings go out before the record, the order the visitor is promised.
        WarnAboutPluRecord(bytes, at, visitor_);
        visitor_.OnPluRecord(block_, DecodePluRecord(bytes, at));
    } else {
        const CommandView command = DecodeCommand(bytes, at);
        WarnAboutCommand(bytes, block_, command, visitor_);
        visitor_.OnCommand(block_, command);
    }
    // After the last record a header is due again. recordsLeft_ is therefore at least 1 while
    // part_ is kRecord, which Finish() relies on in its byte count.
    if (--recordsLeft_ == 0) part_ = Part::kHeader;
}

// With part_ at kDone, Feed() ignores further bytes and Finish() adds no second fault, so the
// first one found is kept.
void BinaryPluReader::Stop(Diagnostic fault) {
    fault_ = std::move(fault);
    part_ = Part::kDone;
}

}  // namespace pluconv
