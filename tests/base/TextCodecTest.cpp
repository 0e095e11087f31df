// The Windows-1252 codec: every byte reads as one character and writes back as itself; the
// characters it has no byte for are refused.
#include "TextCodec.h"
#include "CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace syn {
namespace {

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
    std::string out = "x";
    for (const char32_t cp : {U'\u041F', U'\u4E16', U'\U0001F600', U'\u0100'})
        EXPECT_FALSE(codec.Encode(cp, out));
    EXPECT_EQ(out, "x");
}

TEST(TextCodec, Utf8OutputOfCodePoints)
{
    std::string out;
    for (const char32_t cp : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'})
        AppendUtf8(cp, out);
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

} // namespace
} // namespace syn
