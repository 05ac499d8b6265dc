/*
 * Writes a dump as one JSON array of blocks, each with an array of its records. The constructor
 * opens the outer array, the reader's callbacks add blocks and records, and End closes what is
 * open. Each piece is built in one shared string and then handed to the output, so the document is
 * not held whole here.
 */
#include <cstdint>
#include <string>

#include "article/plu_fields.h"
#include "record_writer.h"

namespace pluconv::cli {
namespace {

// A JSON string of valid UTF-8: quotes, backslashes and control characters escaped.
void AppendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : utf8) {
        // Where plain char is signed, UTF-8 bytes from 0x80 up are negative and would pass the
        // test for control characters.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            out += "\\u00";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// The output is one array, streamed: each block opens when the reader
// reaches its header and closes at the next block or at the end, so that a
// fault still leaves a whole document.
class JsonWriter final : public RecordWriter {
public:
    JsonWriter(DumpOutput& out, CodePage codePage, std::string inputName)
        : RecordWriter(out, codePage, std::move(inputName)) {
        out_.Append("[");
    }

    void OnBlock(const BlockInfo& block) override {
        CloseBlock();
        // The separator is written before a block rather than after it, since it is not known yet
        // whether another will follow.
        text_ = blocks_++ == 0 ? "\n" : ",\n";
        text_ += "{\"offset\":" + std::to_string(block.offset) +
                 ",\"operation\":" + std::to_string(static_cast<int>(block.operation)) +
                 ",\"records\":[";
        out_.Append(text_);
        blockOpen_ = true;
        // The count starts again, so that the first record of the new block gets no comma.
        records_ = 0;
    }

    void OnPluRecord(const BlockInfo&, const PluRecordView& r) override {
        BeginRecord(r.offset, r.pluno);
        text_ += ",\"itemCode\":";
        // The item code keeps any trailing spaces, while the text field below loses them.
        AppendJsonString(text_, Utf8Of(r.itemCode, codePage_));
        text_ += ",\"text\":";
        AppendJsonString(text_, StoredText(r.text, codePage_));
        // The price goes out as the stored integer, not as a decimal with two places.
        Number("price", r.price);
        Number("field3", r.field3);
        Number("field5", r.field5);
        Number("field6", r.field6);
        Number("field7", r.field7);
        Number("field8", r.field8);
        Number("field9", r.field9);
        Number("field10", r.field10);
        Number("field11", FlagBit(r.flags, kFlagField11));
        Number("field12", FlagBit(r.flags, kFlagField12));
        Number("field13", FlagBit(r.flags, kFlagField13));
        EndRecord();
    }

    void OnCommand(const BlockInfo&, const CommandView& command) override {
        BeginRecord(command.offset, command.pluNumber);
        EndRecord();
    }

    void End() override {
        // Without any block the output is "[", a line break and "]", which is still a valid empty
        // array.
        CloseBlock();
        out_.Append("\n]\n");
    }

private:
    void BeginRecord(std::uint64_t offset, std::int32_t pluno) {
        // This replaces the shared string, so a record must be completed by EndRecord before the
        // next one begins.
        text_ = records_++ == 0 ? "\n {" : ",\n {";
        text_ += "\"offset\":" + std::to_string(offset);
        Number("pluno", pluno);
    }
    void Number(const char* name, std::int64_t value) {
        // The comma comes first, so a field must already stand in the object; the offset does. The
        // name is written unescaped and must be plain text.
        text_ += ",\"";
        text_ += name;
        text_ += "\":";
        text_ += std::to_string(value);
    }
    void EndRecord() {
        text_ += '}';
        out_.Append(text_);
    }
    void CloseBlock() {
        // The flag keeps the first block from closing one that was never opened.
        if (blockOpen_) out_.Append("\n]}");
        blockOpen_ = false;
    }

    std::string text_;
    std::uint64_t blocks_ = 0;
    std::uint64_t records_ = 0;
    bool blockOpen_ = false;
};

}  // namespace

std::unique_ptr<RecordWriter> MakeJsonWriter(DumpOutput& out, CodePage codePage,
                                             std::string inputName) {
    return std::make_unique<JsonWriter>(out, codePage, std::move(inputName));
}

}  // namespace pluconv::cli
