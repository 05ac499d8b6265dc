#include "binary/binary_conversion.h"

#include <algorithm>
#include <array>
#include <optional>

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
            if (!Convert(checks_.Begin(read))) break;
            if (reader_.BytesRead() >= parallel.fromBytes && checks_.TextsAreBytes()) {
                FromLinesInParallel(parallel.threads);
                break;
            }
        }
        writer_.WritePending();
    }

private:
    bool Stopped() const { return conversion_.diagnostics.Stopped(); }

    // Converts the next line: false when it ends the input.
    bool Convert(std::string_view line) {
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
        if (checks_.ScanArticle<kTolerantScan>(line, fields_)) writer_.AddRecord(fields_);
        return true;
    }

    // The rest of the lines: those whole in the reader's buffer read ahead
    // on a pool's threads, a batch while the one before is converted here,
    // and the others in their turn. Runs as before when no thread starts.
    void FromLinesInParallel(unsigned threads) {
        if (threads == 0)
            threads = std::min(platform::ProcessorCount(), WorkerPool::kMaxHelpers + 1);
        // The batches outlive the pool, whose threads may be reading one.
        std::array<ParsedLines, 2> batches;
        WorkerPool pool;
        if (threads < 2 || pool.Start(threads - 1) == 0) return FromLinesInTurn();
        reader_.ReadInLargeParts();
        std::size_t current = 0;
        bool parsing = false;  // batches[current] is begun
        while (!Stopped() && checks_.TextsAreBytes()) {
            ParsedLines& batch = batches[current];
            if (!parsing) {
                if (batch.Collect(reader_, reader_.Position()) == 0) {
                    // A line the buffer does not hold whole, or none left.
                    SourceLine read;
                    if (!reader_.Next(read) || !Convert(checks_.Begin(read))) return;
                    continue;
                }
                batch.Parse(pool, checks_);
            }
            pool.Wait();
            ParsedLines& next = batches[1 - current];
            const std::optional<std::size_t> after = batch.After();
            parsing = after && next.Collect(reader_, *after) > 0;
            if (parsing) next.Parse(pool, checks_);
            if (!ConvertParsed(batch)) return;
            current = 1 - current;
        }
        pool.Stop();
        FromLinesInTurn();
    }

    // Converts a batch's lines in their turn, a common line as it was read
    // while the texts are bytes: false when one ended the input or the
    // conversion was stopped.
    bool ConvertParsed(const ParsedLines& batch) {
        for (std::size_t i = 0; i < batch.Count(); ++i) {
            if (Stopped()) return false;
            reader_.Pass(batch.Next(i));
            const std::string_view line = checks_.Begin({batch.Text(i), true});
            const ParsedLine& parsed = batch.Parsed(i);
            if (parsed.common && checks_.TextsAreBytes() && checks_.TakeCommon(parsed.pluno)) {
                writer_.AddFilledRecord(parsed.record);
                continue;
            }
            if (!Convert(line)) return false;
        }
        return true;
    }

    // The rest of the lines on this thread alone.
    void FromLinesInTurn() {
        for (SourceLine read; !Stopped() && reader_.Next(read);)
            if (!Convert(checks_.Begin(read))) return;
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
