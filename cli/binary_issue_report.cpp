/*
 * Joins a finding's severity, field, expected and found values into one message, with the file
 * name and decimal offset in front.
 */
#include "binary_issue_report.h"

#include "console.h"

namespace pluconv::cli {

void ReportBinaryIssue(const std::string& fileName, Severity severity, const BinaryIssue& issue) {
    WriteError(fileName + ": offset " + std::to_string(issue.offset) + ": " +
               SeverityName(severity) + ": " + issue.field + ": expected " + issue.expected +
               ", found " + issue.found + "\n");
}

}  // namespace pluconv::cli
