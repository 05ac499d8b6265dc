#pragma once

#include "binary/binary_diff.h"
#include "pluconv_kit.h"

namespace pluconv::kit {

// A record as the host sees it, its texts as UTF-8.
void FillRecord(const PluRecordValues& values, pluconv_record& record);
void FillCommand(const CommandValues& command, pluconv_record& record);

}  // namespace pluconv::kit
