#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "article/plu_fields.h"
#include "binary/plu_record_layout.h"

namespace pluconv {

// One PLU as the scale stores it (operation 0).
struct PluRecord {
    std::array<char, kPluRecordSize> bytes;
};

// The record of a D command (operation 1 or 8).
struct PluCommandRecord {
    std::array<char, kCommandRecordSize> bytes;
};

void FillPluRecord(const PluFields& fields, std::span<char, kPluRecordSize> record);
void FillPluRecord(const PluFields& fields, PluRecord& record);
void FillPluCommandRecord(std::int32_t pluNumber, PluCommandRecord& record);

}  // namespace pluconv
