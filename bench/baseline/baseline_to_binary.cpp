// A straightforward port of the text-to-binary conversion, kept only as the
// yardstick the library is timed against: fstream lines, a scan copy and
// sscanf per line, the record filled with the C string functions. It links
// nothing of the library and tells nothing about what it skips.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The block layout that the functions below share is a 15-byte header followed by records of one
// fixed size. A full PLU block takes 15 + 8 * 68 = 559 bytes, a command block 15 + 27 = 42.
const char kMagic[] = "ZARQ_PX27_BINFILE_V4.01  ";
const int kHeaderSize = 15;
const int kPluRecordSize = 68;
const int kCommandRecordSize = 27;
const int kRecordsPerBlock = 8;
const int kOperationPluData = 0;
const int kOperationOnePlu = 1;
const int kOperationAllPlus = 8;

void PutLE16(char* at, int v) {
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>((v >> 8) & 0xFF);
}

void PutLE32(char* at, int v) {
    const auto u = static_cast<unsigned>(v);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

void PutHeader(char* at, int count, int recordSize, int operation) {
    at[0] = 2;
    // The length counts the bytes from offset 7 on, which are the last 8 of the header and the
    // records: 8 * 68 + 8 = 552 for a full PLU block, 27 + 8 = 35 for a command.
    PutLE16(at + 1, recordSize * count + 8);
    PutLE16(at + 3, count);
    PutLE16(at + 5, recordSize);
    at[7] = 0;
    PutLE16(at + 8, 207);
    PutLE16(at + 10, operation);
    PutLE16(at + 12, 1);
    at[14] = 0;
}

int RoundScaled(float value, int scale) {
    // Adding a half before cutting rounds a positive value half up: 0.125 at scale 100 gives 12.5
    // + 0.5, so 13.
    return static_cast<int>(std::trunc(static_cast<double>(value) * scale + 0.5));
}

bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The text from the 13th comma to the next one, trimmed; false when the
// line has fewer than 13 commas.
bool FindText(const std::string& line, std::string& text) {
    std::size_t begin = 0;
    for (int commas = 0; commas < 13; ++commas) {
        const std::size_t comma = line.find(',', begin);
        if (comma == std::string::npos) return false;
        begin = comma + 1;
    }
    std::size_t end = line.find(',', begin);
    if (end == std::string::npos) end = line.size();
    while (begin < end && IsWhiteSpace(line[begin])) ++begin;
    while (end > begin && IsWhiteSpace(line[end - 1])) --end;
    text = line.substr(begin, end - begin);
    return true;
}

// Spaces inside the numbers are dropped and an empty field reads 0.
std::string ScanCopy(const std::string& line) {
    // Each of the 13 numbers gets a leading 0, which leaves an unsigned decimal value as it is and
    // gives sscanf a digit where the field is empty: "5,,3" becomes "05,0,03". The text after the
    // 13th comma gets none and keeps its spaces.
    std::string scan = "0";
    int commas = 0;
    for (char c : line) {
        if (c == ' ' && commas < 13) continue;
        scan += c;
        if (c == ',' && ++commas <= 12) scan += '0';
    }
    return scan;
}

// False for a line that is no PLU line (too few commas).
bool FillPluRecord(const std::string& line, char* record) {
    std::string text;
    // Tested before anything is stored, so a rejected line leaves the caller's slot as it was.
    if (!FindText(line, text)) return false;
    int pluno = 0, field3 = 0, field5 = 0, field6 = 0, field7 = 0, field8 = 0, field9 = 0;
    int field11 = 0, field12 = 0, field13 = 0;
    long long itemCode = 0;
    float price = 0, field10 = 0;
    std::sscanf(ScanCopy(line).c_str(), "%d,%lld,%d,%f,%d,%d,%d,%d,%d,%f,%d,%d,%d", &pluno,
                &itemCode, &field3, &price, &field5, &field6, &field7, &field8, &field9, &field10,
                &field11, &field12, &field13);

    PutLE32(record, pluno);
    char digits[32];
    // Zeros pad the code to 13 digits, so 4601234 is stored as 0000004601234, without the
    // terminating NUL.
    std::snprintf(digits, sizeof digits, "%013lld", itemCode);
    std::memcpy(record + 4, digits, 13);
    // The spaces go in first because the copy covers just the text's own length, 28 bytes at most;
    // a shorter text is thus padded with spaces, not NULs.
    std::memset(record + 17, ' ', 28);
    std::strncpy(record + 17, text.c_str(), text.size() < 28 ? text.size() : 28);
    record[45] = ' ';
    PutLE32(record + 46, RoundScaled(price, 100));
    record[50] = static_cast<char>(field7 & 0xFF);
    record[51] = static_cast<char>(field5 & 0xFF);
    PutLE16(record + 52, 0);
    PutLE32(record + 54, RoundScaled(field10, 1));
    PutLE16(record + 58, field3);
    // Three flags share one number, at bits 0, 1 and 5: values 1, 0 and 1 give 1 + 32 = 33.
    PutLE16(record + 60, (field11 & 1) | (field12 & 1) << 1 | (field13 & 1) << 5);
    PutLE16(record + 62, field9);
    PutLE16(record + 64, field8);
    PutLE16(record + 66, field6);
    return true;
}

void WriteCommand(std::ofstream& out, const std::string& line) {
    const std::size_t colon = line.find(':');
    const std::string argument = colon == std::string::npos ? line : line.substr(colon + 1);
    // "D:A" gives operation 8 with number 0, "D:42" gives operation 1 with number 42.
    const bool all = argument == "A" || argument == "a";
    char block[kHeaderSize + kCommandRecordSize];
    PutHeader(block, 1, kCommandRecordSize, all ? kOperationAllPlus : kOperationOnePlu);
    PutLE32(block + kHeaderSize, all ? 0 : std::atoi(argument.c_str()));
    std::memset(block + kHeaderSize + 4, ' ', kCommandRecordSize - 4);
    out.write(block, sizeof block);
}

// Gathers PLU records into one block. The caller fills the slot from NextRecord() and claims it
// with Added(); an unclaimed slot is handed out again. A partly filled last block needs a final
// Flush() to reach the stream.
class BlockWriter {
public:
    explicit BlockWriter(std::ofstream& out) : out_(out) {}

    char* NextRecord() { return block_ + kHeaderSize + count_ * kPluRecordSize; }

    void Added() {
        // Flushing at the eighth record keeps count_ below 8 between calls, so NextRecord() points
        // inside block_.
        if (++count_ == kRecordsPerBlock) Flush();
    }

    void Flush() {
        if (count_ == 0) return;
        PutHeader(block_, count_, kPluRecordSize, kOperationPluData);
        out_.write(block_, kHeaderSize + count_ * kPluRecordSize);
        count_ = 0;
    }

private:
    std::ofstream& out_;
    char block_[kHeaderSize + kRecordsPerBlock * kPluRecordSize];
    int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: pluconv_baseline SOURCE BINARY\n", stderr);
        return 64;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    if (!in || !out) return 1;
    out.write(kMagic, sizeof kMagic - 1);
    BlockWriter blocks(out);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An empty line or one that begins with S ends the input, whatever follows it.
        if (line.empty() || line[0] == 'S') break;
        if (line[0] == 'D' || line[0] == 'd') {
            // The records gathered so far go out first, so that the command keeps its place among
            // the articles.
            blocks.Flush();
            WriteCommand(out, line);
        } else if (FillPluRecord(line, blocks.NextRecord())) {
            blocks.Added();
        }
    }
    blocks.Flush();
    // Closing pushes the buffered bytes out, so a failed last write shows in the state tested
    // next. The input is asked for bad() because reaching its end sets the fail bit too.
    out.close();
    return in.bad() || !out ? 1 : 0;
}
