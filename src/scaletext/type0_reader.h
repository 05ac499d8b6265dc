#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "article/record_codes.h"
#include "base/diagnostics.h"
#include "scaletext/scale_text_layout.h"
#include "scaletext/type0_read_back.h"

namespace pluconv {

// The lines of type-0 scale text, told apart as the read-back tells them
// apart, or else by their length or start.
enum class ScaleLineKind {
    kArticle207,   // 107 characters
    kArticle208,   // 47
    kCommand207,   // 45, or more for a number of more than six characters
    kCommand208,   // 22, or more
    kPassThrough,  // starting as the pass-through lines of the source do, of at least 895
    kKeyword,      // REPEAT_TRS
    kUnknown,      // none of these
};

struct ScaleTextLine {
    std::uint64_t number;  // from 1
    ScaleLineKind kind;
    std::uint64_t length;  // in characters, the line end not counted
    // The line; of a line longer than an article's 207 line, its start. The
    // view points into the reader and is valid only during the call.
    std::string_view text;
    // Of an article or command line whose operation is 0, 1 or 8.
    std::optional<Operation> operation;
    bool faulty;  // an error was found on the line
};

// What the reader finds, line by line. A line's findings, of the
// kScaleText kinds, come right before the line itself, in the order of
// their columns.
class Type0Visitor {
public:
    virtual ~Type0Visitor() = default;
    virtual void OnIssue(const Diagnostic&) {}
    virtual void OnLine(const ScaleTextLine&) {}
};

// How far `from-scale-text` reads the file back: every line type 0 writes,
// up to the first line of another kind.
struct ReadBackEnd {
    std::uint64_t articles = 0;
    std::uint64_t commands = 0;
    std::uint64_t copied = 0;       // pass-through and keyword lines
    std::uint64_t line = 0;         // the line it stops at; 0 when it reads the whole file
    std::string reason;             // what that line is: "a 207 line without a line end"
    DiagnosticValues reasonValues;  // the same as values: Type0ReadBack::StopValues()
};

// Reads type-0 scale text pushed to it in pieces of any size, holding no
// more than the start of one line, and checks every line against what the
// conversion writes: the line's length and kind, the record type and the
// operation in the prefix, digits in the number fields, four hexadecimal
// digits for the flags, the fixed characters of the line's template, each
// 207 line followed by its 208 line with the same PLU number, and CR LF at
// the end of every line. Everything but the line ends is an error.
class Type0Reader {
public:
    explicit Type0Reader(Type0Visitor& visitor) : visitor_(visitor) {}

    void Feed(const char* data, std::size_t size);
    // Ends the file: true when no error was found.
    bool Finish();

    std::uint64_t Errors() const { return errors_; }
    // Complete after Finish().
    const ReadBackEnd& ReadBack() const { return readBackEnd_; }

    // The most of a line that is kept: the longest line read field by field.
    static constexpr std::size_t kKeptLength = type0::kPluLine207.size();

private:
    // A 207 line waiting for its 208 line.
    struct Pending207 {
        ScaleLineKind kind;
        std::uint64_t line;
        std::string pluno;
        std::string operation;
    };

    void Append(const char* data, std::size_t size);
    void EndLine(bool terminated);
    void CheckPairing(const ScaleTextLine& line, std::vector<Diagnostic>& issues);
    void FollowReadBack(const ScaleTextLine& line, bool terminated);
    void Emit(Diagnostic issue);

    Type0Visitor& visitor_;
    std::string kept_;  // the line's start, with room for a CR after it
    std::uint64_t length_ = 0;
    char lastByte_ = 0;
    std::uint64_t lineNumber_ = 0;
    std::optional<Pending207> pending207_;
    Type0ReadBack readBack_;
    bool readBackStopped_ = false;
    ReadBackEnd readBackEnd_;
    std::uint64_t errors_ = 0;
};

}  // namespace pluconv
