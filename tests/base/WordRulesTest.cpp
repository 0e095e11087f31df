// The word rules differ on purpose: the bytes where they part are the behaviour each keeps.
#include "WordRules.h"

#include <gtest/gtest.h>

namespace syn::words {
namespace {

TEST(WordRules, EachSetKeepsItsOwnWord)
{
    struct Case
    {
        unsigned char byte;
        bool plainWord; // the editor's words without a highlighter
        bool searchWord;
        bool endsCompletionWord;
        bool nameByte;
    };
    const Case cases[] = {
        {'a', true, true, false, true},    {'Z', true, true, false, true},
        {'7', true, true, false, true},    {'_', true, false, false, true},
        {0xE9, true, true, false, false}, // é in Windows-1252
        {0xB2, true, true, false, false}, // ² counts as a digit there
        {'.', false, false, true, false},  {'(', false, false, true, false},
        {']', false, false, true, false},  {' ', false, false, true, false},
        {'\t', false, false, true, false}, {',', false, false, false, false},
        {'$', false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(IsPlainWordByte(c.byte), c.plainWord);
        EXPECT_EQ(PlainWordBytes()[c.byte], c.plainWord);
        EXPECT_EQ(IsSearchWordByte(c.byte), c.searchWord);
        EXPECT_EQ(EndsCompletionWord(c.byte), c.endsCompletionWord);
        EXPECT_EQ(IsNameByte(c.byte), c.nameByte);
    }
}

TEST(WordRules, BeyondAsciiInUtf8TheEditorAndSearchTakeLettersOfEveryScript)
{
    const TTextCodec utf8(TTextEncoding::Utf8);
    const TWordChars editor(PlainWordBytes(), utf8);
    const std::string_view text = "\xD0\x96\xE2\x80\x94\xC3"; // Ж, an em dash, a stray byte
    EXPECT_TRUE(editor.IsWordAt(text, 0));
    EXPECT_TRUE(IsSearchWordAt(utf8, text, 0));
    EXPECT_EQ(editor.Next(text, 0), 2u);
    EXPECT_FALSE(editor.IsWordAt(text, 2));
    EXPECT_FALSE(IsSearchWordAt(utf8, text, 2));
    EXPECT_FALSE(editor.IsWordAt(text, 5));
    EXPECT_FALSE(IsSearchWordAt(utf8, text, 5));
    // In Windows-1252 the same bytes keep their byte rules: Ð is a letter, the byte 0x96 none.
    const TTextCodec cp1252(TTextEncoding::Windows1252);
    EXPECT_TRUE(IsSearchWordAt(cp1252, text, 0));
    EXPECT_FALSE(IsSearchWordAt(cp1252, text, 1));
}

} // namespace
} // namespace syn::words
