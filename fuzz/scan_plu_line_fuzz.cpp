// Any bytes as one source line: the scans and the record writer must stay
// inside the line and the record, and the text must be a piece of the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "binary/plu_record.h"
#include "source/d_command.h"
#include "source/scan_plu_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    pluconv::PluFields fields;
    if (pluconv::ScanPluLine(line, fields)) {
        if (fields.text.data() < line.data() ||
            fields.text.data() + fields.text.size() > line.data() + line.size())
            std::abort();
        pluconv::PluRecord record;
        pluconv::FillPluRecord(fields, record);
    }
    pluconv::ScanCursor in = pluconv::ScanCursor::Plain(line);
    const auto slots = fields.ScanSlots();
    pluconv::MatchFormat("%d, %I64d,%d,%f,%d,%d ,%d,%d,%d,%f,%d,%d,%d", in, slots);
    pluconv::ParseDCommand(line);
    return 0;
}
