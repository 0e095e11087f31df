// The codecs: Windows-1252 reads every byte as one character and writes it back as itself,
// refusing the characters it has no byte for; UTF-8 reads strict sequences, lets every other byte
// stand alone as a marker, and finds boundaries from any place. Choosing a file's encoding.
#include "TextCodec.h"
#include "CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace syn {
namespace {

// Takes each byte through Decode and back through Encode with a default-built codec. Byte 0x80
// must read as high[0], U+20AC, and be written as 0x80 again; bytes outside 0x80..0x9F read as the
// code point of the same value.
TEST(TextCodec, EveryWindows1252ByteRoundTrips)
{
    const TTextCodec codec;
    // 0x80..0x9F: the code page's own characters; the five it leaves undefined read as the C1
    // control of their value.
    const char32_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE("byte " + std::to_string(b));
        const std::string bytes(1, static_cast<char>(b));
        const TDecodedChar ch = codec.Decode(bytes, 0);
        const char32_t expected = b >= 0x80 && b < 0xA0 ? high[b - 0x80] : static_cast<char32_t>(b);
        EXPECT_EQ(ch.CodePoint, expected);
        EXPECT_EQ(ch.Length, 1);
        EXPECT_EQ(ch.Cells, 1);
        EXPECT_TRUE(ch.Valid);
        std::string out;
        ASSERT_TRUE(codec.Encode(ch.CodePoint, out));
        EXPECT_EQ(out, bytes);
    }
}

TEST(TextCodec, CharactersWithoutAByteAreRefused)
{
    const TTextCodec codec;
    // The starting "x" shows that a refused Encode leaves the output untouched. U+0100 is the
    // first value above one byte; keeping only its low eight bits would write a zero byte.
    std::string out = "x";
    for (const char32_t cp : {U'\u041F', U'\u4E16', U'\U0001F600', U'\u0100'})
        EXPECT_FALSE(codec.Encode(cp, out));
    EXPECT_EQ(out, "x");
}

// One code point of each UTF-8 length, 1 to 4 bytes, goes into the same string, so AppendUtf8 must
// add to what is there and not replace it.
TEST(TextCodec, Utf8OutputOfCodePoints)
{
    std::string out;
    for (const char32_t cp : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'})
        AppendUtf8(cp, out);
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

// What decoding at offset 0 must give for the first character of the bytes. Where no valid
// sequence starts, the code point is the value of the first byte alone and the length is 1,
// whatever follows.
struct DecodeCase
{
    const char* name;
    std::string bytes;
    char32_t codePoint;
    int length;
    int cells;
    bool valid;
    // Independent of valid: a byte-order mark is a valid character shown as a marker, while a
    // stray byte is a marker and not valid.
    bool marker;
};

TEST(TextCodec, Utf8DecodesStrictSequencesAndLetOtherBytesStandAlone)
{
    const TTextCodec codec(TTextEncoding::Utf8);
    const DecodeCase cases[] = {
        {"ascii", "A", U'A', 1, 1, true, false},
        {"two bytes", "\xD0\x9F", U'\u041F', 2, 1, true, false},
        {"three bytes", "\xE2\x82\xAC", U'\u20AC', 3, 1, true, false},
        {"wide", "\xE4\xB8\x96", U'\u4E16', 3, 2, true, false},
        {"hangul", "\xEC\x95\x88", U'\uC548', 3, 2, true, false},
        {"four bytes wide", "\xF0\x9F\x98\x80", U'\U0001F600', 4, 2, true, false},
        {"four bytes narrow", "\xF0\x9D\x84\x9E", U'\U0001D11E', 4, 1, true, false},
        {"combining mark", "\xCC\x81", U'\u0301', 2, 1, true, false},
        {"byte-order mark", "\xEF\xBB\xBF", U'\uFEFF', 3, 3, true, true},
        {"zero-width space", "\xE2\x80\x8B", U'\u200B', 3, 4, true, true},
        {"bidi override", "\xE2\x80\xAE", U'\u202E', 3, 4, true, true},
        {"lone continuation", "\x80", 0x80, 1, 3, false, true},
        {"latin-1 byte", "\xE9", 0xE9, 1, 3, false, true},
        {"cut short", "\xE4\xB8", 0xE4, 1, 3, false, true},
        {"lead before ascii",
         "\xD0"
         "A",
         0xD0, 1, 3, false, true},
        {"overlong", "\xC0\xAF", 0xC0, 1, 3, false, true},
        {"overlong three", "\xE0\x80\xAF", 0xE0, 1, 3, false, true},
        {"surrogate", "\xED\xA0\x80", 0xED, 1, 3, false, true},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0xF4, 1, 3, false, true},
        {"no lead", "\xF8\x88\x80\x80\x80", 0xF8, 1, 3, false, true},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TDecodedChar ch = codec.Decode(c.bytes, 0);
        EXPECT_EQ(ch.CodePoint, c.codePoint);
        EXPECT_EQ(ch.Length, c.length);
        EXPECT_EQ(ch.Cells, c.cells);
        EXPECT_EQ(ch.Valid, c.valid);
        EXPECT_EQ(ch.Marker, c.marker);
        // A marker takes as many cells as its label has characters: "BOM" and "xE9" take 3, "200B"
        // takes 4. Changing a label's form therefore changes the width too.
        if (ch.Marker) {
            EXPECT_EQ(static_cast<int>(MarkerLabel(ch).size()), ch.Cells);
        }
        // Invalid bytes cannot make the round trip: 0xE9 standing alone gives code point 0xE9,
        // which encodes as the two bytes C3 A9.
        if (ch.Valid) {
            std::string out;
            ASSERT_TRUE(codec.Encode(ch.CodePoint, out));
            EXPECT_EQ(out, c.bytes.substr(0, static_cast<std::size_t>(c.length)));
        }
    }
}

// The label has three forms: "x" and two hex digits for a byte that is no character, a short name
// for some characters, and otherwise the code point in hex, with at least four digits and more
// where needed, as in E0001.
TEST(TextCodec, MarkersNameWhatTheyStandFor)
{
    const TTextCodec codec(TTextEncoding::Utf8);
    EXPECT_EQ(MarkerLabel(codec.Decode("\xE9", 0)), "xE9");
    EXPECT_EQ(MarkerLabel(codec.Decode("\x0F", 0)), "000F"); // not a marker, but labelled alike
    EXPECT_EQ(MarkerLabel(codec.Decode("\xEF\xBB\xBF", 0)), "BOM");
    EXPECT_EQ(MarkerLabel(codec.Decode("\xE2\x80\x8D", 0)), "ZWJ");
    EXPECT_EQ(MarkerLabel(codec.Decode("\xE2\x81\xA6", 0)), "2066");
    EXPECT_EQ(MarkerLabel(codec.Decode("\xF3\xA0\x80\x81", 0)), "E0001");
}

// Tries both ends of the surrogate range and the first value past the last code point. The output
// must still be empty after the three refusals, so the final comparison sees only the four bytes
// of U+10FFFF.
TEST(TextCodec, Utf8RefusesOnlySurrogatesAndBeyond)
{
    const TTextCodec codec(TTextEncoding::Utf8);
    std::string out;
    EXPECT_FALSE(codec.Encode(0xD800, out));
    EXPECT_FALSE(codec.Encode(0xDFFF, out));
    EXPECT_FALSE(codec.Encode(0x110000, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(codec.Encode(0x10FFFF, out));
    EXPECT_EQ(out, "\xF4\x8F\xBF\xBF");
}

// Compares CharStart, NextBoundary and PrevBoundary at every byte offset, the end included, with
// answers worked out from the list of character starts.
TEST(TextCodec, BoundariesFromAnyPlace)
{
    // a | П (2) | 世 (3) | stray continuation | 😀 (4) | lead cut short by ASCII | b
    const std::string text = "a\xD0\x9F\xE4\xB8\x96\x80\xF0\x9F\x98\x80\xE4"
                             "z";
    const std::vector<std::size_t> starts = {0, 1, 3, 6, 7, 11, 12};
    const TTextCodec codec(TTextEncoding::Utf8);
    std::size_t index = 0;
    for (std::size_t pos = 0; pos <= text.size(); ++pos) {
        SCOPED_TRACE("pos " + std::to_string(pos));
        // Moves on to the last start not beyond pos; it never has to go back because pos only
        // rises. At pos 9 it rests on start 7, the four-byte character.
        while (index + 1 < starts.size() && starts[index + 1] <= pos)
            ++index;
        // The end counts as its own start: pos 13 gives 13, although the last character starts at
        // 12.
        const std::size_t start = pos == text.size() ? pos : starts[index];
        EXPECT_EQ(codec.CharStart(text, pos), start);
        // From inside a character the next boundary is the following start, so pos 8 gives 11. The
        // last character leads to the end, 13, and the end itself to 14.
        const std::size_t next = pos == text.size()          ? pos + 1
                                 : index + 1 < starts.size() ? starts[index + 1]
                                                             : text.size();
        EXPECT_EQ(codec.NextBoundary(text, pos), next);
        if (pos > 0) {
            // From a start, the step back reaches the start of the character holding the byte
            // before, so pos 3 gives 1. From inside, it reaches the character's own start, so pos
            // 9 gives 7.
            const std::size_t prev = pos == start ? codec.CharStart(text, pos - 1) : start;
            EXPECT_EQ(codec.PrevBoundary(text, pos), prev);
        }
    }
    // Walking back from the end visits every start.
    std::vector<std::size_t> back;
    // Ends only because each PrevBoundary is smaller than the position it was given. The starts
    // are gathered last to first, hence the reversed comparison.
    for (std::size_t pos = text.size(); pos > 0;) {
        pos = codec.PrevBoundary(text, pos);
        back.push_back(pos);
    }
    EXPECT_EQ(std::vector<std::size_t>(back.rbegin(), back.rend()), starts);
    // Beyond the end every byte is a boundary.
    EXPECT_EQ(codec.NextBoundary(text, 20), 21u);
    EXPECT_EQ(codec.PrevBoundary(text, 20), 19u);
}

// A leading byte-order mark decides for UTF-8 even when a later line has a stray byte. Without
// one, a single invalid line outweighs valid multi-byte lines, and pure ASCII stays Windows-1252.
TEST(TextCodec, FileEncodingIsChosenFromItsLines)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        TTextEncoding expected;
    };
    const Case cases[] = {
        {"ascii", {"function f takes nothing returns nothing", ""}, TTextEncoding::Windows1252},
        {"empty", {}, TTextEncoding::Windows1252},
        {"cyrillic", {"// x", "call BJDebugMsg(\"\xD0\x9F\")"}, TTextEncoding::Utf8},
        {"windows-1252 accent", {"// caf\xE9"}, TTextEncoding::Windows1252},
        {"mixed", {"\xD0\x9F", "caf\xE9"}, TTextEncoding::Windows1252},
        {"byte-order mark only",
         {"\xEF\xBB\xBF"
          "function"},
         TTextEncoding::Utf8},
        {"byte-order mark with a stray byte", {"\xEF\xBB\xBF", "caf\xE9"}, TTextEncoding::Utf8},
        {"byte-order mark on a later line", {"a", "\xEF\xBB\xBF"}, TTextEncoding::Utf8},
        {"long ascii then a character",
         {std::string(100, 'x') + "\xE4\xB8\x96" + std::string(9, 'y')},
         TTextEncoding::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The guess gathers evidence over all lines added to it, so each case needs a new one.
        TEncodingGuess guess;
        for (const std::string& line : c.lines)
            guess.AddLine(line);
        EXPECT_EQ(guess.Result(), c.expected);
    }
    EXPECT_EQ(ClassifyUtf8("plain words, eight+"), TUtf8Kind::Ascii);
    EXPECT_EQ(ClassifyUtf8("0123456789abcdef\xC3\xA9"), TUtf8Kind::MultiByte);
    EXPECT_EQ(ClassifyUtf8("0123456789abcdef\xC3"), TUtf8Kind::Invalid);
    // ASCII is skipped in blocks: a character or a stray byte is seen at every place in them.
    const std::string ascii(130, 'x');
    EXPECT_EQ(ClassifyUtf8(ascii), TUtf8Kind::Ascii);
    // The bound keeps both bytes inside the text: the last place tried is 128 of 130, and the
    // length never changes.
    for (std::size_t at = 0; at + 2 <= ascii.size(); ++at) {
        SCOPED_TRACE(at);
        std::string text = ascii;
        text.replace(at, 2, "\xC3\xA9");
        EXPECT_EQ(ClassifyUtf8(text), TUtf8Kind::MultiByte);
        // Overwriting the second byte leaves the lead 0xC3 followed by ASCII, a sequence cut
        // short.
        text[at + 1] = 'x';
        EXPECT_EQ(ClassifyUtf8(text), TUtf8Kind::Invalid);
    }
}

} // namespace
} // namespace syn
