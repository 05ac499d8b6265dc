#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/diagnostics.h"
#include "binary/plu_record_layout.h"

namespace pluconv {

// A block as its header gives it.
struct BlockInfo {
    std::uint64_t offset;  // of the header
    std::uint16_t count;
    std::uint16_t recordSize;
    Operation operation;
};

// The fields of one PLU record as stored. The views point into the reader
// and are valid only during the call that hands them over.
struct PluRecordView {
    std::uint64_t offset;
    std::int32_t pluno;
    std::string_view itemCode;  // 13 bytes
    std::string_view text;      // 28 bytes, the filling spaces included
    std::int32_t price;         // hundredths
    std::uint8_t field7;
    std::uint8_t field5;
    std::int32_t field10;
    std::uint16_t field3;
    std::uint16_t flags;
    std::uint16_t field9;
    std::uint16_t field8;
    std::uint16_t field6;
};

// The record of a command block (operation 1 or 8).
struct CommandView {
    std::uint64_t offset;
    std::int32_t pluNumber;
};

// What the reader finds, in file order. A record's warnings come right
// before the record itself.
class BinaryPluVisitor {
public:
    virtual ~BinaryPluVisitor() = default;

    virtual void OnBlock(const BlockInfo&) {}
    virtual void OnPluRecord(const BlockInfo&, const PluRecordView&) {}
    virtual void OnCommand(const BlockInfo&, const CommandView&) {}
    // Content the converter never writes; reading goes on.
    virtual void OnWarning(const Diagnostic&) {}
};

// Reads a binary PLU file pushed to it in pieces of any size, holding no
// more than one record at a time. Checks every block header before its
// records and stops at the first structural fault; every record is handed
// over as soon as it is complete, so the records of a block cut short have
// been reported before the fault.
class BinaryPluReader {
public:
    explicit BinaryPluReader(BinaryPluVisitor& visitor) : visitor_(visitor) {}

    // Takes the next bytes of the file; ignored after a fault or Finish().
    void Feed(const char* data, std::size_t size);
    // Ends the file: true when it is valid, else Fault() says why.
    bool Finish();

    const std::optional<Diagnostic>& Fault() const { return fault_; }

private:
    enum class Part { kMagic, kHeader, kRecord, kDone };

    std::size_t PartSize() const;
    void TakePart();
    void TakeHeader(std::string_view bytes, std::uint64_t at);
    void TakeRecord(std::string_view bytes, std::uint64_t at);
    void Stop(Diagnostic fault);

    static constexpr std::size_t kLargestPart =
        std::max({kBinaryMagic.size(), kBlockHeaderSize, kPluRecordSize, kCommandRecordSize});

    BinaryPluVisitor& visitor_;
    Part part_ = Part::kMagic;
    std::array<char, kLargestPart> buffer_;
    std::size_t filled_ = 0;
    std::uint64_t partOffset_ = 0;
    BlockInfo block_{};
    std::uint16_t recordsLeft_ = 0;
    std::optional<Diagnostic> fault_;
};

}  // namespace pluconv
