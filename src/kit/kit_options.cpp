/*
 * Turns a host's pluconv_options, of whatever size it states, into KitOptions. ReadKitOptions
 * copies the bytes it can use, moves the plain fields over, then runs three checks that each
 * return a problem's text or an empty string; the first problem skips the rest. FormatProblem has
 * to run before EncodingProblem, which accepts the auto encoding once k.format is CSV.
 */
#include "kit/kit_options.h"

#include <cstddef>
#include <cstring>

namespace pluconv::kit {
namespace {

// Whether a host's struct of `size` bytes reaches past the field at `offset`.
bool Holds(std::size_t size, std::size_t offset, std::size_t fieldSize) {
    // The field must lie wholly inside: one of 4 bytes at offset 8 needs a size of 12.
    return size >= offset + fieldSize;
}

std::string ConversionProblem(const pluconv_options& o) {
    if (o.conversion < PLUCONV_TO_BINARY || o.conversion > PLUCONV_FROM_SCALE_TEXT)
        return "conversion " + std::to_string(o.conversion) + " is no conversion";
    return {};
}

std::string FormatProblem(const pluconv_options& o, KitOptions& k) {
    // Source text leaves before the separator is looked at, so a stray csv_separator does no harm
    // there.
    if (o.input_format == PLUCONV_FORMAT_SOURCE) return {};
    if (o.input_format != PLUCONV_FORMAT_CSV)
        return "input format " + std::to_string(o.input_format) + " is no format";
    if (o.conversion == PLUCONV_FROM_SCALE_TEXT)
        return "CSV input is read only by the conversions to binary and to scale text";
    switch (o.csv_separator) {
        case PLUCONV_CSV_FOUND:
        case PLUCONV_CSV_COMMA:
        case PLUCONV_CSV_SEMICOLON:
        case PLUCONV_CSV_TAB:
            break;
        default:
            return "CSV separator " + std::to_string(o.csv_separator) +
                   " is none of ',', ';' and tab";
    }
    k.format = SourceFormat::kCsv;
    k.csv.separator = static_cast<char>(o.csv_separator);
    return {};
}

std::string EncodingProblem(const pluconv_options& o, KitOptions& k) {
    switch (o.encoding) {
        case PLUCONV_ENCODING_WINDOWS_1251:
            k.encoding = SourceEncoding::kBytes;
            return {};
        case PLUCONV_ENCODING_UTF8:
            k.encoding = SourceEncoding::kUtf8;
            return {};
        case PLUCONV_ENCODING_AUTO:
            if (k.format != SourceFormat::kCsv) return "encoding auto is for CSV input only";
            // k.encoding keeps its default here; encodingGiven tells that the encoding is to be
            // found from the file.
            k.csv.encodingGiven = false;
            return {};
    }
    return "encoding " + std::to_string(o.encoding) + " is no encoding";
}

}  // namespace

// Null gives the defaults with no problem. Otherwise look at `unsupported` first, since the
// options are partly filled even when it names a problem.
ReadOptions ReadKitOptions(const pluconv_options* given) {
    ReadOptions read;
    if (given == nullptr) return read;
    // Copied field by field into zeros: an older host's struct is shorter.
    pluconv_options o;
    std::memset(&o, 0, sizeof o);
    // The smaller size wins: a newer host's longer struct is cut to this build's, and a shorter
    // one leaves the fields past its end zero.
    const std::size_t size = given->size < sizeof o ? given->size : sizeof o;
    std::memcpy(&o, given, size);
    // A size of 0, for one, copies nothing and is refused here.
    if (!Holds(size, offsetof(pluconv_options, size), sizeof o.size)) {
        read.unsupported = "the options' size is too small to hold it";
        return read;
    }

    KitOptions& k = read.options;
    k.conversion = o.conversion;
    k.scaleType = o.scale_type;
    k.strict = o.strict != 0;
    k.force = o.force != 0;
    k.onDiagnostic = o.on_diagnostic;
    k.user = o.user;
    k.csv.decimalComma = o.csv_decimal_comma != 0;
    k.allowEmpty = o.allow_empty != 0;
    read.unsupported = ConversionProblem(o);
    if (read.unsupported.empty()) read.unsupported = FormatProblem(o, k);
    if (read.unsupported.empty()) read.unsupported = EncodingProblem(o, k);
    return read;
}

}  // namespace pluconv::kit
