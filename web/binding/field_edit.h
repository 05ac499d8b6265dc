#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "io/conversion_options.h"

namespace pluconv::web {

// The fields of an article that the page edits in place.
enum class EditedField { kPrice, kText };

// What an edit would store, told by the library's own conversion of a line
// that holds the new value.
struct EditCheck {
    // The page's key for why the value is refused before any conversion
    // ("edit-not-a-price", "edit-outside-cp1251", "edit-comma",
    // "edit-control-character"), else empty.
    std::string refusal;
    std::string character;  // the character refused, as UTF-8
    std::vector<Diagnostic> diagnostics;
    bool accepted = false;    // no refusal and no error
    std::int32_t price = 0;   // hundredths, as stored
    std::string text;         // as stored: Windows-1251, space-filled to the record's width
    std::string sourceBytes;  // the field's new bytes in a source line of the given encoding
};

// Checks `value` as typed (UTF-8; a price with '.' or ',' before its
// hundredths) for `field`. A comma in a text is refused unless
// `commaAllowed`: a source line and type 0 end the text there. The check
// converts a line through the files `scratchPath`.txt and .plu.
EditCheck CheckEdit(EditedField field, std::string_view value, bool commaAllowed,
                    SourceEncoding encoding, const std::string& scratchPath);

// Puts `bytes` in place of the field of line `number` (from 1) of the source
// at `path`, leaving every other byte as it was. False when that line is not
// a PLU line or the file cannot be rewritten.
bool EditSourceFile(const std::string& path, std::uint64_t number, EditedField field,
                    std::string_view bytes);

// Writes the checked value into the article record at `offset` of the
// binary file at `path`, and no other byte. False when no record fits there.
bool EditBinaryRecord(const std::string& path, std::uint64_t offset, EditedField field,
                      const EditCheck& check);

// The line (from 1) that gives each row of the binary file that the source
// at `path` converts to, in the rows' order.
std::vector<std::uint64_t> SourceRowLines(const std::string& path, SourceEncoding encoding);

}  // namespace pluconv::web
