// Writes a generated PLU source file, for timing the tool on large inputs and
// for the tests that pin the conversions of generated files.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

#include "source_generator.h"

namespace {

constexpr const char* kUsage =
    "usage: pluconv_make_source [--seed N] [--unique] [--no-commands] LINES FILE\n";

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" ends before `end` and is refused.
template <typename Number>
bool ParseNumber(std::string_view text, Number& number) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    pluconv::bench::SourceOptions options;
    std::size_t at = 0;
    bool usable = true;
    // --seed takes the argument after it by moving `at` on; with none left `usable` turns false
    // and ends the loop before args[at] is read again.
    for (; usable && at < args.size() && args[at].starts_with("--"); ++at) {
        if (args[at] == "--seed")
            usable = ++at < args.size() && ParseNumber(args[at], options.seed);
        else if (args[at] == "--unique")
            options.uniquePlu = true;
        else if (args[at] == "--no-commands")
            options.commands = false;
        else
            usable = false;
    }
    // Exactly LINES and FILE must remain. The order of the tests matters, as the first two make
    // args[at] a valid element for the third.
    if (!usable || at + 2 != args.size() || !ParseNumber(args[at], options.lines)) {
        std::fputs(kUsage, stderr);
        return 64;
    }
    const std::string source = pluconv::bench::GenerateSource(options);
    // Binary mode keeps the CR LF of the generated lines as they are on platforms that translate
    // line ends.
    std::ofstream out(std::string(args[at + 1]), std::ios::binary);
    out.write(source.data(), static_cast<std::streamsize>(source.size()));
    return out ? 0 : 1;
}
