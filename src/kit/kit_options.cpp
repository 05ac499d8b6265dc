#include "kit/kit_options.h"

#include <cstddef>
#include <cstring>

namespace pluconv::kit {
namespace {

// Whether a host's struct of `size` bytes reaches past the field at `offset`.
bool Holds(std::size_t size, std::size_t offset, std::size_t fieldSize) {
    return size >= offset + fieldSize;
}

}  // namespace

ReadOptions ReadKitOptions(const pluconv_options* given) {
    ReadOptions read;
    if (given == nullptr) return read;
    // Copied field by field into zeros: an older host's struct is shorter.
    pluconv_options o;
    std::memset(&o, 0, sizeof o);
    const std::size_t size = given->size < sizeof o ? given->size : sizeof o;
    std::memcpy(&o, given, size);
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
    if (o.conversion < PLUCONV_TO_BINARY || o.conversion > PLUCONV_FROM_SCALE_TEXT)
        read.unsupported = "conversion " + std::to_string(o.conversion) + " is no conversion";
    else if (o.input_format == PLUCONV_FORMAT_CSV)
        read.unsupported = "CSV input is not supported by this build";
    else if (o.input_format != PLUCONV_FORMAT_SOURCE)
        read.unsupported = "input format " + std::to_string(o.input_format) + " is no format";
    switch (o.encoding) {
        case PLUCONV_ENCODING_WINDOWS_1251:
            k.encoding = SourceEncoding::kBytes;
            break;
        case PLUCONV_ENCODING_UTF8:
            k.encoding = SourceEncoding::kUtf8;
            break;
        case PLUCONV_ENCODING_AUTO:
            if (read.unsupported.empty())
                read.unsupported = "encoding auto is not supported by this build";
            break;
        default:
            if (read.unsupported.empty())
                read.unsupported = "encoding " + std::to_string(o.encoding) + " is no encoding";
    }
    return read;
}

}  // namespace pluconv::kit
