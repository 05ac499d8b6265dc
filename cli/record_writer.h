#pragma once

#include <memory>
#include <string>

#include "binary/binary_plu_reader.h"
#include "dump_output.h"
#include "dump_text.h"

namespace pluconv::cli {

// Writes a binary PLU file's blocks and records in one of the dump's formats
// as the reader hands them over, and the reader's warnings on standard error.
class RecordWriter : public BinaryPluVisitor {
public:
    RecordWriter(DumpOutput& out, CodePage codePage, std::string inputName)
        : out_(out), codePage_(codePage), inputName_(std::move(inputName)) {}

    void OnWarning(const BinaryIssue& warning) final;
    // After the last record, or after a fault: closes what the format opened.
    virtual void End() {}

protected:
    DumpOutput& out_;
    CodePage codePage_;

private:
    std::string inputName_;
};

// Aligned columns, a row per record and a row per command.
std::unique_ptr<RecordWriter> MakeTableWriter(DumpOutput& out, CodePage codePage,
                                              std::string inputName);
// One JSON array of the blocks, each with its records.
std::unique_ptr<RecordWriter> MakeJsonWriter(DumpOutput& out, CodePage codePage,
                                             std::string inputName);
// RFC 4180 rows with a header row, a row per record and a row per command.
std::unique_ptr<RecordWriter> MakeCsvWriter(DumpOutput& out, CodePage codePage,
                                            std::string inputName);

}  // namespace pluconv::cli
