#pragma once

#include <string>

#include "diagnostic_printer.h"

namespace pluconv::cli {

// What a conversion did, after it:
// "articles.txt -> articles.plu: 33 articles, 2 commands, 0 lines skipped, 0 warnings".
std::string ConversionSummaryLine(const std::string& inputName, const std::string& outputName,
                                  const DiagnosticPrinter& printer);

// What check met: "articles.txt: 35 lines read: 33 articles, 2 commands, 0
// lines skipped; 0 warnings".
std::string CheckSummaryLine(const std::string& inputName, const DiagnosticPrinter& printer);

}  // namespace pluconv::cli
