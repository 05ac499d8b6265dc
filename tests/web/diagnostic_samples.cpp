// Prints, as JSON, every diagnostic kind the library has, then the
// diagnostics of inputs that give each of them in each of its forms: the
// kind, the values and the message as the tool prints it. The page's message
// tables are checked against this (messages_test.js).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/diagnostics.h"
#include "binary_table.h"
#include "binary_to_source.h"
#include "diagnostic_collector.h"
#include "diagnostic_values.h"
#include "io/line_reader.h"
#include "scale_text_check.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "web_conversion.h"

namespace pluconv::web {
namespace {

// Prints one JSON object per line: first the list of kind names, then a line for each diagnostic
// collected from the prepared inputs. Samples writes helper files and returns the inputs; main
// runs each through RunConversion, gives scale text to CheckScaleText as well, and passes the
// results to Print, which quotes strings with Json. Afterwards main damages copies of binary.plu,
// so Samples must have run first, since it writes that file. Json escapes quotes, backslashes and
// control bytes and lets other bytes through unchanged, so UTF-8 text stays as it is.
std::string Json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // char may be signed, and then a UTF-8 byte such as 0xD0 would be negative and pass the
        // test below as a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// middle carries the ten fields from the price up to the one before the text. With the three ahead
// of it and the text, that makes the fourteen fields of an article line.
std::string Article(const std::string& pluno, const std::string& middle, const std::string& text) {
    return pluno + ",4600000000042,1," + middle + "," + text + "\r\n";
}
const std::string kPlain = "9.99,2,5,0,0,0,250,1,0,1";

struct Sample {
    const char* name;
    WebConversion conversion;
    SourceEncoding encoding;
    std::string input;
    SourceFormat format = SourceFormat::kSourceText;
};

std::string LfLineEnds(std::string text) {
    // Erases only the CR of each pair. at then stands on the LF, so the next search goes on from
    // there.
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at, 1);
    return text;
}

std::vector<Sample> Samples(const test::TempDir& dir) {
    std::string source;
    source += "1,2,3\r\n";
    source += "1;2;3;4;5;6;7;8;9;10;11;12;13;14\r\n";
    source += "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\r\n";
    source += "13,46000000000A2,1," + kPlain + ",Pears\r\n";
    source += "14,,1," + kPlain + ",Plums\r\n";
    source += "15,4600000000042,1,9.99,2,5,0,0,0,250,1,0,1x,Figs\r\n";
    source += "16,4600000000042,1,9.99,2,5,0,0,0,250,1,0,1,\r\n";
    source += "17,4600000000042,1,9.9";
    source += "\r\n";
    source += Article("18", "123456789.99,2,5,0,0,0,250,7,0,1", "Cherries");
    source += "19,46000000000420042,1," + kPlain + ",Limes\r\n";
    source += "20,4600000000042,1,9.99,2,5,0,0,0,99999,1,0,1,Dates\r\n";
    source += "21,4600000000042,99999999999,9.99,2,5,0,0,0,250,1,0,1,Kiwis\r\n";
    source += "99999999999999999999,4600000000042,1," + kPlain + ",Big\r\n";
    source += Article("22", kPlain, "A text that is longer than twenty-eight bytes");
    // This text is 29 bytes, one more than a record holds, and has a comma inside. The next line
    // uses PLU 22 a second time.
    source += Article("23", kPlain, "Apples, long enough by one by");
    source += Article("22", kPlain, "Again");
    source += "D: a\r\nD:abc\r\nD:99999999999\r\nd:A\r\n";
    // An empty line ends the reading of a source, so further lines for this sample belong above
    // it.
    source += "\r\n" + Article("24", kPlain, "Never read");

    // The tick is valid UTF-8 but has no place in Windows-1251, while the byte 0xFF cannot occur
    // in UTF-8 at all, so one text holds two different troubles.
    std::string utf8 = Article("1", kPlain, "Tick \xE2\x9C\x93 and bad \xFF byte");
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and B is one. 2.675 has a third decimal, and 16777217 is 2^24 + 1, the first whole number
    // that single precision cannot hold.
    std::string losses = Article("1", kPlain, "Big box,more text") +
                         Article("2", kPlain,
                                 "A\x01"
                                 "B") +
                         Article("3", kPlain, "C\x02\x03") +
                         Article("4", "2.675,2,5,0,0,0,16777217,1,0,1", "Pears") +
                         Article("5", "9.99,2,5,0,0 ,0, 250,1,0,1", "Spaced") + "6,46 00,1," +
                         kPlain + ",Inside\r\n";
    std::string ahead = "STOP\r\n" + Article("2", kPlain, "After") + Article("3", kPlain, "x");

    const std::string binaryPath = dir / "binary.plu";
    test::WriteFileBytes(dir / "one.txt", Article("1", kPlain, "Apples"));
    DiagnosticCollector quiet(0);
    RunConversion(WebConversion::kToBinary, dir / "one.txt", binaryPath, SourceEncoding::kBytes,
                  quiet);
    const std::string type0Path = dir / "three.type0.txt";
    test::WriteFileBytes(dir / "three.txt", Article("1", kPlain, "Apples") +
                                                Article("2", kPlain, "Pears") +
                                                Article("3", kPlain, "Plums"));
    RunConversion(WebConversion::kToScaleText0, dir / "three.txt", type0Path,
                  SourceEncoding::kBytes, quiet);
    const std::string type0 = test::ReadFileBytes(type0Path);
    // The quotes let the text hold a comma, which a source line uses as its separator. The scale
    // text made from this file is the input of the sample "type 0 with a comma".
    test::WriteFileBytes(dir / "comma.csv", "pluno,price,text\r\n1,2,\"Apples, red\"\r\n");
    RunConversion(WebConversion::kToScaleText0, dir / "comma.csv", dir / "comma.type0.txt",
                  SourceEncoding::kBytes, quiet, SourceFormat::kCsv);
    // The header names seven columns, price twice among them. Row 1 has an item code in scientific
    // notation, row 2 stops after four cells and has a price with a space and a currency sign, row
    // 3 has a letter in its PLU and a line break inside quotes, row 4 has an eighth cell, and row
    // 5 fills only the PLU and the command.
    const std::string sheet =
        "pluno;itemCode;price;text;colour;price;command\r\n"
        "1;4,6E+12;9,99;a;;;\r\n"
        "2;42;1 142,50 \xE2\x82\xBD;b\r\n"
        "3x;42;1;\"two\r\nlines\";;;\r\n"
        "4;42;1;c;;;;extra\r\n"
        "5;;;;;;X\r\n";
    // type0 has a 207 and a 208 line for each of three articles. line2 is the start of the first
    // article's 208 line, line3 and line4 are the starts of the second article's 207 and 208
    // lines. Adding 2 steps over the CRLF; each find has to succeed, because npos + 2 would wrap
    // round to 1.
    const std::size_t line2 = type0.find("\r\n") + 2;
    const std::size_t line3 = type0.find("\r\n", line2) + 2;
    const std::size_t line4 = type0.find("\r\n", line3) + 2;

    // The damaged scale texts are cut from type0 at these offsets. substr(0, line4) ends after the
    // second article's 207 line, and substr(0, line2) + substr(line4) puts the second article's
    // 208 line behind the first one's 207 line.
    return {
        {"source to binary", WebConversion::kToBinary, SourceEncoding::kBytes, source},
        {"source to type 1", WebConversion::kToScaleText1, SourceEncoding::kBytes, source},
        {"utf-8 source", WebConversion::kToBinary, SourceEncoding::kUtf8, utf8},
        {"quiet losses", WebConversion::kToBinary, SourceEncoding::kBytes, losses},
        {"utf-8 found", WebConversion::kToBinary, SourceEncoding::kAuto,
         Article("1", kPlain, "Apples") + Article("2", kPlain, "\xD0\xAF")},
        {"utf-8 found by its mark", WebConversion::kToBinary, SourceEncoding::kAuto,
         "\xEF\xBB\xBF" + Article("1", kPlain, "Apples")},
        {"utf-8 forced on windows-1251", WebConversion::kToBinary, SourceEncoding::kUtf8,
         Article("1", kPlain, "\xCC\xB8\xE4")},
        {"stop line", WebConversion::kToBinary, SourceEncoding::kBytes, ahead},
        {"one line after the end", WebConversion::kToBinary, SourceEncoding::kBytes,
         "\r\n" + Article("2", kPlain, "After")},
        {"utf-8 mark", WebConversion::kToBinary, SourceEncoding::kBytes,
         "\xEF\xBB\xBF" + Article("1", kPlain, "Apples")},
        {"utf-16 mark", WebConversion::kToBinary, SourceEncoding::kBytes, "\xFF\xFE\x31\x00"},
        {"binary file", WebConversion::kToBinary, SourceEncoding::kBytes,
         test::ReadFileBytes(binaryPath)},
        {"long line", WebConversion::kToBinary, SourceEncoding::kBytes,
         std::string(LineReader::kMaxLineLength + 1, '1') + "\r\n"},
        {"type 0 cut", WebConversion::kScaleTextToSource, SourceEncoding::kBytes,
         type0.substr(0, line2 + 10) + "\r\n" + type0.substr(line3)},
        {"type 0 cut in a 207 line", WebConversion::kScaleTextToSource, SourceEncoding::kBytes,
         type0.substr(0, line3) + type0.substr(line3, 20) + "\r\n" + type0.substr(line4)},
        {"type 0 without its 208 line", WebConversion::kScaleTextToSource, SourceEncoding::kBytes,
         type0.substr(0, line4)},
        {"type 0 without a line end", WebConversion::kScaleTextToSource, SourceEncoding::kBytes,
         type0.substr(0, line4 - 2)},
        {"type 0 with a letter", WebConversion::kScaleTextToSource, SourceEncoding::kBytes,
         "o" + type0.substr(1)},
        {"type 0 with a mark", WebConversion::kScaleTextToSource, SourceEncoding::kBytes,
         "\xEF\xBB\xBF" + type0},
        {"type 0 with a 207 line twice", WebConversion::kScaleTextToSource, SourceEncoding::kBytes,
         type0.substr(0, line2) + type0},
        {"type 0 with LF line ends", WebConversion::kScaleTextToSource, SourceEncoding::kBytes,
         LfLineEnds(type0)},
        {"type 0 from a 208 line", WebConversion::kScaleTextToSource, SourceEncoding::kBytes,
         type0.substr(line2)},
        {"type 0 with another article's 208 line", WebConversion::kScaleTextToSource,
         SourceEncoding::kBytes, type0.substr(0, line2) + type0.substr(line4)},
        {"type 0 with a comma", WebConversion::kScaleTextToSource, SourceEncoding::kBytes,
         test::ReadFileBytes(dir / "comma.type0.txt")},
        {"spreadsheet", WebConversion::kToBinary, SourceEncoding::kBytes, sheet,
         SourceFormat::kCsv},
        {"spreadsheet without price", WebConversion::kToBinary, SourceEncoding::kBytes,
         "pluno;text\r\n1;a\r\n", SourceFormat::kCsv},
        {"spreadsheet with an open quote", WebConversion::kToBinary, SourceEncoding::kBytes,
         "pluno;price;text\r\n1;2;\"open\r\n", SourceFormat::kCsv},
        {"spreadsheet with a command to type 1", WebConversion::kToScaleText1,
         SourceEncoding::kBytes, "pluno;price;text\r\nD:A;;\r\n1;2;a\r\n", SourceFormat::kCsv},
    };
}

void Print(const Diagnostic& d, const char* sample) {
    // Values go out as an array of [name, text] pairs, which keeps their order.
    std::string values;
    for (const auto& [name, text] : ValuesOf(d))
        values += (values.empty() ? "[" : ",[") + Json(name) + "," + Json(text) + "]";
    std::printf("{\"sample\":%s,\"kind\":%s,\"message\":%s,\"values\":[%s]}\n",
                Json(sample).c_str(), Json(KindName(d.kind)).c_str(), Json(d.Text()).c_str(),
                values.c_str());
}

}  // namespace
}  // namespace pluconv::web

int main() {
    using namespace pluconv;
    std::string kinds;
    for (const KindInfo& kind : DiagnosticKinds())
        kinds += (kinds.empty() ? "" : ",") + web::Json(kind.name);
    std::printf("{\"kinds\":[%s]}\n", kinds.c_str());
    const test::TempDir dir;
    for (const web::Sample& sample : web::Samples(dir)) {
        test::WriteFileBytes(dir / "input", sample.input);
        web::DiagnosticCollector collector(1000);
        web::RunConversion(sample.conversion, dir / "input", "", sample.encoding, collector,
                           sample.format);
        for (const Diagnostic& d : collector.Kept()) web::Print(d, sample.name);
        // Scale text is read by two functions, the conversion and the line check, and the
        // diagnostics of both are printed under the sample's name.
        if (sample.conversion == web::WebConversion::kScaleTextToSource) {
            for (const Diagnostic& d : web::CheckScaleText(dir / "input", 1000).issues)
                web::Print(d, sample.name);
        }
    }
    // A binary file cut short, one with a byte the converter never writes,
    // and one with a comma in a text, which no source line gives back.
    const std::string binary = test::ReadFileBytes(dir / "binary.plu");
    std::string damaged = binary;
    damaged[damaged.find("Apples") + 28] = '#';
    std::string comma = binary;
    comma[comma.find("Apples")] = ',';
    // A negative PLU number, and a price in hundredths that no single-precision decimal gives.
    const std::size_t record = binary.find("Apples") - 17;
    std::string negative = binary;
    // The PLU number is the record's first four bytes, and four 0xFF bytes are -1 in a signed
    // 32-bit integer.
    negative.replace(record, 4, "\xFF\xFF\xFF\xFF");
    std::string price = binary;
    // The bytes are 0x05F5E101 in little-endian order, the price 1000000.01. Near a million,
    // single-precision numbers lie 0.0625 apart, so that decimal reads as 1000000.00 and gives
    // 100000000. The literal has no zero byte, at which replace would stop.
    price.replace(record + 46, 4, "\x01\xE1\xF5\x05");  // 100000001
    for (const auto& [name, bytes] :
         {std::pair{"binary cut", binary.substr(0, binary.size() - 10)},
          std::pair{"binary damaged", damaged}, std::pair{"binary comma", comma},
          std::pair{"binary negative PLU", negative}, std::pair{"binary price", price}}) {
        test::WriteFileBytes(dir / "input.plu", bytes);
        const web::BinaryTable table(dir / "input.plu", 100);
        // Fault and warnings come from reading the table, losses from writing the source lines, so
        // one damaged file can print through both.
        if (table.Fault()) web::Print(*table.Fault(), name);
        for (const Diagnostic& d : table.Warnings()) web::Print(d, name);
        for (const Diagnostic& d :
             web::WriteSourceFromBinary(dir / "input.plu", dir / "back.txt", 100).losses)
            web::Print(d, name);
    }
    web::DiagnosticCollector missing(10);
    web::RunConversion(web::WebConversion::kToBinary, dir / "no such file", "",
                       SourceEncoding::kBytes, missing);
    for (const Diagnostic& d : missing.Kept()) web::Print(d, "missing file");
    // Only a named temporary file is ever left behind, which no page makes.
    web::DiagnosticCollector stale(10);
    // Calls the reporting object directly, with the collector as its receiver, as no conversion is
    // run here.
    Diagnostics(&stale).ReportStaleTemporary(".pluconv-1-0000000000.tmp");
    for (const Diagnostic& d : stale.Kept()) web::Print(d, "stale temporary file");
    return 0;
}
