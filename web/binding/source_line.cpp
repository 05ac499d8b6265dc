/*
 * Reads forward from the start with the library's LineReader until its line number matches, and
 * returns a copy that does not depend on the reader.
 */
#include "source_line.h"

#include "io/input_file.h"
#include "io/line_reader.h"

namespace pluconv::web {

std::optional<std::string> SourceLineAt(const std::string& path, std::uint64_t number) {
    InputFile file;
    if (!file.Open(path.c_str())) return std::nullopt;
    LineReader reader(file);
    for (SourceLine line; reader.Next(line);)
        if (reader.LineNumber() == number) return std::string(line.text);
    return std::nullopt;
}

}  // namespace pluconv::web
