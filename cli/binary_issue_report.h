#pragma once

#include <string>

#include "base/binary_issue.h"
#include "base/diagnostics.h"

namespace pluconv::cli {

// "NAME: offset N: SEVERITY: FIELD: expected X, found Y" on standard error.
void ReportBinaryIssue(const std::string& fileName, Severity severity, const BinaryIssue& issue);

}  // namespace pluconv::cli
