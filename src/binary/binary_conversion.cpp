#include "binary/binary_conversion.h"

#include <algorithm>

#include "article/d_command.h"
#include "binary/binary_plu_writer.h"
#include "binary/binary_storage.h"
#include "binary/parsed_lines.h"
#include "io/line_conversion.h"
#include "io/worker_pool.h"
#include "source/csv_rows.h"
#include "source/line_kind.h"
#include "source/scan_plu_line.h"
#include "source/source_checks.h"

namespace pluconv {
namespace {

class SourceToBinary {
public:
    explicit SourceToBinary(LineConversion& conversion)
        : conversion_(conversion),
          reader_(conversion.reader),
          writer_(conversion.output),
          checks_(conversion, LayoutOf<kBinaryStorage>{}) {
        conversion.emptySize = conversion.output.Tell();
    }

    void FromRows() {
        CsvRows rows(conversion_, checks_, ScanPluLine, true);
        while (rows.Next()) {
            if (rows.Command())
                writer_.AddCommand(*rows.Command());
            else
                writer_.AddRecord(rows.Fields());
        }
        writer_.WritePending();
    }

    void FromLines() {
        const ParallelParsing& parallel = conversion_.options.parallel;
        for (SourceLine read; !Stopped() && reader_.Next(read);) {
            if (!Convert(checks_.Begin(read), nullptr)) break;
            if (reader_.BytesRead() >= parallel.fromBytes && checks_.TextsAreBytes()) {
                FromLinesInParallel(parallel.threads);
                break;
            }
        }
        writer_.WritePending();
    }

private:
    bool Stopped() const { return conversion_.diagnostics.Stopped(); }

    // Converts the next line: false when it ends the input. A common line
    // `parsed` ahead is taken as it was read while its texts are bytes.
    bool Convert(std::string_view line, const ParsedLine* parsed) {
        const BinaryLineKind kind = ClassifyForBinary(line);
        if (kind == BinaryLineKind::kEndOfInput) {
            checks_.EndOfInput(line);
            return false;
        }
        if (kind == BinaryLineKind::kDCommand) {
            const DCommand command = ParseDCommand(line);
            checks_.Command(line, DCommandArgument(line), command);
            writer_.AddCommand(command);
            return true;
        }
        if (parsed != nullptr && parsed->common && checks_.TextsAreBytes() &&
            checks_.TakeCommon(parsed->pluno)) {
            writer_.AddFilledRecord(parsed->record);
            return true;
        }
        if (checks_.ScanArticle<kTolerantScan>(line, fields_)) writer_.AddRecord(fields_);
        return true;
    }

    // The rest of the lines, those whole in the reader's buffer read on a
    // pool's threads a buffer at a time, and the others in their turn. Runs
    // as before when no thread starts.
    void FromLinesInParallel(unsigned threads) {
        if (threads == 0)
            threads = std::min(platform::ProcessorCount(), WorkerPool::kMaxHelpers + 1);
        WorkerPool pool;
        if (threads < 2 || pool.Start(threads - 1) == 0) return FromLinesInTurn();
        ParsedLines parsed;
        while (!Stopped() && checks_.TextsAreBytes()) {
            const std::size_t count = parsed.Collect(reader_);
            if (count == 0) {
                SourceLine read;
                if (!reader_.Next(read) || !Convert(checks_.Begin(read), nullptr)) return;
                continue;
            }
            parsed.Parse(pool, checks_);
            for (std::size_t i = 0; i < count; ++i) {
                if (Stopped()) return;
                reader_.Pass(parsed.Next(i));
                if (!Convert(checks_.Begin({parsed.Text(i), true}), &parsed.Parsed(i))) return;
            }
        }
        pool.Stop();
        return FromLinesInTurn();
    }

    // The rest of the lines on this thread alone.
    void FromLinesInTurn() {
        for (SourceLine read; !Stopped() && reader_.Next(read);)
            if (!Convert(checks_.Begin(read), nullptr)) return;
    }

    LineConversion& conversion_;
    LineReader& reader_;
    BinaryPluWriter writer_;
    SourceChecks checks_;
    PluFields fields_;  // ScanArticle sets all of them from each line
};

}  // namespace

int ConvertSourceToBinary(const char* inputPath, const char* outputPath,
                          const ConversionOptions& options) {
    return RunLineConversion(inputPath, outputPath, options, [](LineConversion& conversion) {
        SourceToBinary convert(conversion);
        if (conversion.options.format == SourceFormat::kCsv)
            convert.FromRows();
        else
            convert.FromLines();
    });
}

}  // namespace pluconv
