/*
 * Sets up a library converter for a single run, with the caller's collector as its observer, and
 * returns the converter's own result code.
 */
#include "web_conversion.h"

#include "convert/plu_converter.h"

namespace pluconv::web {

int RunConversion(WebConversion conversion, const std::string& inputPath,
                  const std::string& outputPath, SourceEncoding encoding,
                  DiagnosticCollector& collector, SourceFormat format) {
    ConversionOptions options;
    options.format = format;
    options.observer = &collector;
    // An empty output path asks for no output, which leaves the diagnostics in the collector as
    // the yield of the run.
    options.output = outputPath.empty() ? OutputSink::kNothing : OutputSink::kPath;
    options.encoding = encoding;
    CPluConverter converter;
    converter.SetInputPath(inputPath.c_str());
    converter.SetOutputPath(outputPath.c_str());
    converter.SetOptions(options);
    switch (conversion) {
        case WebConversion::kToBinary:
            break;
        case WebConversion::kToScaleText0:
            return converter.ConvertToScaleText(0);
        case WebConversion::kToScaleText1:
            return converter.ConvertToScaleText(1);
        case WebConversion::kScaleTextToSource:
            return converter.ConvertScaleTextToSource();
    }
    // The binary case breaks out to here, so the function returns a value on each path through the
    // switch.
    return converter.ConvertToBinary(0);
}

}  // namespace pluconv::web
