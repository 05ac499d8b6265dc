/*
 * Maps the library sniffer's verdict on a file's first bytes to the page's own kinds, one for one;
 * source text is also the answer for a verdict that no case names.
 */
#include "content_kind.h"

#include "article/file_kind.h"

namespace pluconv::web {

ContentKind KindOfContent(std::string_view start) {
    switch (SniffFileKind(start, RecordLineRule::kRecordPrefix)) {
        case FileKind::kBinary:
            return ContentKind::kBinary;
        case FileKind::kScaleText0:
            return ContentKind::kScaleText0;
        case FileKind::kScaleText1:
            return ContentKind::kScaleText1;
        case FileKind::kSpreadsheet:
            return ContentKind::kSpreadsheet;
        case FileKind::kNotText:
            return ContentKind::kNotText;
        case FileKind::kSource:
            break;
    }
    return ContentKind::kSourceText;
}

}  // namespace pluconv::web
