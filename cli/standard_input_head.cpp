#include "standard_input_head.h"

#include "article/file_kind.h"
#include "io/input_file.h"

namespace pluconv::cli {

std::string ReadStandardInputHead() {
    InputFile input;
    input.OpenStandardInput();
    std::string head(kSniffedLength, '\0');
    std::size_t got = 0;
    // A failed read is left for the conversion to meet and tell.
    for (std::ptrdiff_t n = 1; got < head.size() && n > 0;) {
        n = input.Read(head.data() + got, head.size() - got);
        if (n > 0) got += static_cast<std::size_t>(n);
    }
    head.resize(got);
    return head;
}

}  // namespace pluconv::cli
