// A UTF-8 source: its texts reach the scale as Windows-1251, and whatever
// Windows-1251 cannot hold is told and written as '?'.
#include <gtest/gtest.h>

#include <string>

#include "support/recording_observer.h"
#include "support/run_conversion.h"

namespace pluconv {
namespace {

using test::Event;
using test::RecordingObserver;

// Thirteen numeric fields in 31 bytes, so a text appended to it starts at byte column 32. The
// expected columns below are worked out from its size.
const std::string kPrefix = "12,42,0,9.99,0,0,0,0,0,0,0,0,0,";

// Converts a UTF-8 source to binary and fails the calling test if the result is not 0. A missing
// output comes back as an empty string.
std::string Utf8ToBinary(const std::string& source, RecordingObserver& observer) {
    ConversionOptions options;
    options.encoding = SourceEncoding::kUtf8;
    const test::Conversion done = test::RunObserved(
        source, [](CPluConverter& c) { return c.ConvertToBinary(0); }, observer, options);
    EXPECT_EQ(done.result, 0);
    return done.output.value_or("");
}

// The 28 text bytes of the first record.
std::string FirstText(const std::string& binary) {
    // The text starts at offset 57 and ends at 84. The output must have at least 57 bytes, because
    // substr throws std::out_of_range when it starts past the end.
    return binary.substr(25 + 15 + 17, 28);
}

TEST(SourceEncoding, CyrillicBecomesWindows1251) {
    RecordingObserver observer;
    const std::string binary = Utf8ToBinary(kPrefix + "Яблоки\r\n", observer);
    // Six letters take 12 bytes in the source and 6 in the output, and 22 spaces fill the text up
    // to 28. The literal in the source line relies on this file being saved as UTF-8.
    EXPECT_EQ(FirstText(binary), "\xDF\xE1\xEB\xEE\xEA\xE8" + std::string(22, ' '));
    EXPECT_EQ(observer.Events(), std::vector<Event>{});
}

TEST(SourceEncoding, AByteOrderMarkIsDropped) {
    RecordingObserver observer;
    const std::string withMark = Utf8ToBinary("\xEF\xBB\xBF" + kPrefix + "Pears\r\n", observer);
    EXPECT_EQ(observer.Events(), std::vector<Event>{});
    RecordingObserver plain;
    // Comparing the whole output with that of the unmarked source shows that the mark leaves no
    // trace in the first number either. The second run has its own recorder, so the events of the
    // two runs stay apart.
    EXPECT_EQ(withMark, Utf8ToBinary(kPrefix + "Pears\r\n", plain));
}

TEST(SourceEncoding, WhatWindows1251CannotHoldBecomesAQuestionMark) {
    // The first line above ASCII is UTF-8, so each later fault is told where it is.
    RecordingObserver observer;
    const std::string binary = Utf8ToBinary(kPrefix +
                                                "a\xE4\xB8\xAD"
                                                "b\xE2\x9C\x93"
                                                "c\r\n" +
                                                "13" + kPrefix.substr(2) + "x\xFFy\r\n",
                                            observer);
    EXPECT_EQ(FirstText(binary), "a?b?c" + std::string(23, ' '));
    // The text starts at column 32. The first character that does not fit follows the "a" at 33
    // and takes three bytes, "b" is at 36, and the second is at 37, hence text + 5. The second
    // line puts "13" in place of "12", so its columns are the same and the bad byte is at 33.
    const std::size_t text = kPrefix.size() + 1;
    EXPECT_EQ(observer.Events(), (std::vector<Event>{{1, text + 1, DiagnosticKind::kEncoding},
                                                     {1, text + 5, DiagnosticKind::kEncoding},
                                                     {2, text + 1, DiagnosticKind::kEncoding}}));
    EXPECT_NE(observer.diagnostics[0].message.find("U+4E2D"), std::string::npos);
    EXPECT_NE(observer.diagnostics[1].message.find("U+2713"), std::string::npos);
    EXPECT_NE(observer.diagnostics[2].message.find("invalid UTF-8"), std::string::npos);
}

// The first line is nearly that of the test above, but its 0xFF makes the first line beyond ASCII
// invalid UTF-8. This gives a single event, at the first byte above ASCII in column 33, and the
// second line adds none. The text is still read as UTF-8, with a question mark for what cannot be
// read.
TEST(SourceEncoding, AFirstLineThatIsNotUtf8IsToldOnceForTheWholeSource) {
    RecordingObserver observer;
    const std::string binary = Utf8ToBinary(kPrefix +
                                                "a\xE4\xB8\xAD"
                                                "b\xFF"
                                                "c\r\n" +
                                                "13" + kPrefix.substr(2) + "\xCC\xB8\xE4\r\n",
                                            observer);
    EXPECT_EQ(FirstText(binary), "a?b?c" + std::string(23, ' '));
    EXPECT_EQ(observer.Events(),
              (std::vector<Event>{{1, kPrefix.size() + 2, DiagnosticKind::kEncoding}}));
    EXPECT_NE(observer.diagnostics[0].message.find("looks like Windows-1251"), std::string::npos);
}

TEST(SourceEncoding, TheCutCountsWindows1251Bytes) {
    // 28 Cyrillic letters are 56 bytes of UTF-8 and 28 bytes on the scale.
    std::string letters;
    // Each letter is two bytes here and one byte in Windows-1251. A cut that counted source bytes
    // would leave 14 letters and tell a loss.
    for (int i = 0; i < 28; ++i) letters += "ж";
    RecordingObserver observer;
    const std::string binary = Utf8ToBinary(kPrefix + letters + "\r\n", observer);
    EXPECT_EQ(FirstText(binary), std::string(28, '\xE6'));
    EXPECT_EQ(observer.Events(), std::vector<Event>{});
}

std::string Utf8ReadBack(const std::string& scaleText) {
    ConversionOptions options;
    options.encoding = SourceEncoding::kUtf8;
    // Run takes no options here, so the conversion sets them on the converter itself, before it
    // starts.
    const test::Conversion done = test::Run(scaleText, [&](CPluConverter& c) {
        c.SetOptions(options);
        return c.ConvertScaleTextToSource();
    });
    EXPECT_EQ(done.result, 0);
    return done.output.value_or("");
}

TEST(SourceEncoding, TheReadBackWritesUtf8Texts) {
    // The scale text is made from Windows-1251 bytes, so the UTF-8 seen at the end can only come
    // from the way back.
    const std::string scaleText = test::ToScaleText(0, kPrefix + "\xDF\xE1\xEB\xEE\xEA\xE8\r\n");
    const std::string source = Utf8ReadBack(scaleText);
    EXPECT_TRUE(source.ends_with(",Яблоки\r\n")) << source;
}

TEST(SourceEncoding, TheReadBackWritesTheItemCodesColumnsInUtf8Too) {
    // Whatever bytes stand there are copied, as UTF-8 like the text.
    std::string scaleText = test::ToScaleText(0, kPrefix + "Apples\r\n");
    // Offset 25 is the fourth of the item code's 13 columns, which hold 0000000000042. 0xC0 is the
    // Cyrillic capital A in Windows-1251, so the code must come back as three zeros, that letter
    // and 000000042, with its zeros kept.
    scaleText[25] = '\xC0';
    const std::string source = Utf8ReadBack(scaleText);
    EXPECT_NE(source.find(",000А000000042,"), std::string::npos) << source;
}

}  // namespace
}  // namespace pluconv
