/*
 * Times the library at three depths: scanning single lines, turning UTF-8 text back into
 * Windows-1251, and whole conversions from file to file. Inputs are generated before the timed
 * loops, so making them is not measured. Both file conversions go through TimeToBinary, which puts
 * the input in a temporary file, converts it once per iteration and removes the files afterwards.
 * The spreadsheet case first converts its source to binary and reads that back as rows, to time
 * the same articles in another form.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/code_pages.h"
#include "binary/binary_plu_reader.h"
#include "binary/source_from_binary.h"
#include "convert/plu_converter.h"
#include "source/scan_plu_line.h"
#include "source_generator.h"

namespace {

// Every line, the last one too, must end in CR LF; the lines come back without it.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

void ScanPluLines(benchmark::State& state) {
    const std::vector<std::string> lines =
        SplitLines(pluconv::bench::GenerateSource({.lines = 10000}));
    for (auto _ : state) {
        for (const std::string& line : lines) {
            // Each line gets a new PluFields, so none starts from the fields of the line before.
            pluconv::PluFields fields;
            benchmark::DoNotOptimize(pluconv::ScanPluLine(line, fields));
            benchmark::DoNotOptimize(fields);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(ScanPluLines);

// A UTF-8 source back to Windows-1251: mostly ASCII runs with Cyrillic texts between them.
void Utf8SourceToCp1251(benchmark::State& state) {
    const std::string utf8 =
        pluconv::Cp1251ToUtf8(pluconv::bench::GenerateSource({.lines = 10000}));
    std::string out;
    for (auto _ : state) {
        // Clearing in practice keeps the string's capacity, so later iterations can reuse the
        // buffer of the first.
        out.clear();
        benchmark::DoNotOptimize(pluconv::Utf8ToCp1251(utf8, out));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8.size()));
}
BENCHMARK(Utf8SourceToCp1251);

// A conversion to binary, file to file, of `input` read with `options`.
void TimeToBinary(benchmark::State& state, const std::string& input, std::size_t lines,
                  const pluconv::ConversionOptions& options) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string inputPath = (dir / "pluconv-bench-source.txt").string();
    const std::string output = (dir / "pluconv-bench-output.plu").string();
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so the
    // input is written out before the first conversion opens it.
    std::ofstream(inputPath, std::ios::binary)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
    for (auto _ : state) {
        // The converter is constructed and set up anew in each iteration, so that cost is part of
        // the time.
        pluconv::CPluConverter converter;
        converter.SetInputPath(inputPath.c_str());
        converter.SetOutputPath(output.c_str());
        converter.SetOptions(options);
        if (converter.ConvertToBinary(0) != 0) state.SkipWithError("conversion failed");
    }
    // Items are source lines and bytes are input bytes, so both rates speak of what was read, not
    // of the output.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    std::filesystem::remove(inputPath);
    std::filesystem::remove(output);
}

// The whole conversion, file to file, as the host runs it.
void ConvertToBinary(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    TimeToBinary(state, pluconv::bench::GenerateSource({.lines = lines}), lines, {});
}
// The argument is the line count that state.range(0) returns.
BENCHMARK(ConvertToBinary)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same articles as a Russian-locale spreadsheet: ';', decimal commas, UTF-8 texts.
void ConvertSpreadsheetToBinary(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const std::string source = pluconv::bench::GenerateSource({.lines = lines});
    std::string binary;
    {
        const std::filesystem::path dir = std::filesystem::temp_directory_path();
        const std::string in = (dir / "pluconv-bench-sheet.txt").string();
        const std::string out = (dir / "pluconv-bench-sheet.plu").string();
        std::ofstream(in, std::ios::binary)
            .write(source.data(), static_cast<std::streamsize>(source.size()));
        pluconv::CPluConverter converter;
        converter.SetInputPath(in.c_str());
        converter.SetOutputPath(out.c_str());
        converter.ConvertToBinary(0);
        std::ifstream file(out, std::ios::binary);
        binary.assign(std::istreambuf_iterator<char>(file), {});
        std::filesystem::remove(in);
        std::filesystem::remove(out);
    }
    // One style serves the header and the rows, so that both use the same separator.
    const pluconv::SpreadsheetStyle style{';', true};
    std::string rows = pluconv::SpreadsheetHeader(style);
    std::vector<pluconv::Diagnostic> losses;
    // The chain runs from the reader through the writer into rows, which already holds the header;
    // Finish() comes after the last Feed().
    pluconv::SourceFromBinary writer(rows, losses, style);
    pluconv::BinaryPluReader reader(writer);
    reader.Feed(binary.data(), binary.size());
    reader.Finish();
    pluconv::ConversionOptions options;
    options.format = pluconv::SourceFormat::kCsv;
    TimeToBinary(state, rows, lines, options);
}
BENCHMARK(ConvertSpreadsheetToBinary)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
