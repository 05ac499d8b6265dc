#include "record_writer.h"

#include "binary_issue_report.h"

namespace pluconv::cli {

void RecordWriter::OnWarning(const BinaryIssue& warning) {
    out_.Flush();  // after the rows before it, where both go to one terminal
    ReportBinaryIssue(inputName_, Severity::kWarning, warning);
}

}  // namespace pluconv::cli
