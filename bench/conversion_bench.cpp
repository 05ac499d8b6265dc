#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/code_pages.h"
#include "convert/plu_converter.h"
#include "source/scan_plu_line.h"
#include "source_generator.h"

namespace {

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
        out.clear();
        benchmark::DoNotOptimize(pluconv::Utf8ToCp1251(utf8, out));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8.size()));
}
BENCHMARK(Utf8SourceToCp1251);

// The whole conversion, file to file, as the host runs it.
void ConvertToBinary(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string input = (dir / "pluconv-bench-source.txt").string();
    const std::string output = (dir / "pluconv-bench-output.plu").string();
    const std::string source = pluconv::bench::GenerateSource({.lines = lines});
    std::ofstream(input, std::ios::binary)
        .write(source.data(), static_cast<std::streamsize>(source.size()));
    for (auto _ : state) {
        pluconv::CPluConverter converter;
        converter.SetInputPath(input.c_str());
        converter.SetOutputPath(output.c_str());
        if (converter.ConvertToBinary(0) != 0) state.SkipWithError("conversion failed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
    std::filesystem::remove(input);
    std::filesystem::remove(output);
}
BENCHMARK(ConvertToBinary)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
