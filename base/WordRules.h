// What makes a word, for each part of the program that asks. The parts do not agree, and each
// keeps what its users rely on: the sets stand here side by side, so that a change to one is
// made knowing the others.
//
// - TWordChars, the editor's words (Ctrl+Left/Right, double-click, Ctrl+BkSp, Ctrl+T, Ctrl+F1):
//   the attached highlighter's identifier bytes (JASS: letters and `_`; digits separate words),
//   or IsPlainWordByte when none is attached.
// - IsSearchWordByte and IsSearchWordAt, whole-word search's test either side of a match:
//   letters and digits of Windows-1252, the underscore not.
// - EndsCompletionWord, completion's word left of the caret: every byte but a blank and
//   kEndOfTokenChr.
// - IsNameByte, the call tip's name before "(": ASCII letters, digits and `_`.
//
// Beyond ASCII in UTF-8 the editor's words and whole-word search both take the letters, digits
// and marks of every script (IsWordCharacter); in Windows-1252 every byte keeps its rule.
#pragma once

#include "CodePage.h"
#include "TextCodec.h"
#include "UnicodeTables.h"

#include <bitset>
#include <cstddef>
#include <string_view>

namespace syn::words {

// A set of byte values.
using TByteSet = std::bitset<256>;

// A character beyond ASCII in a multi-byte encoding that belongs to a word: a letter, digit or
// mark of any script. A byte that is no character, and a character drawn as a marker, are none.
inline bool IsWordCharacter(const TDecodedChar& ch)
{
    return ch.Valid && !ch.Marker && unicode::IsWordCharacter(ch.CodePoint);
}

// ---------------------------------------------------------------------------------------------
// The editor's words

// The editor's word bytes when no highlighter is attached: letters and digits of Windows-1252,
// and the underscore.
inline bool IsPlainWordByte(unsigned char byte)
{
    return byte == '_' || codepage::IsAlphaNumeric(byte);
}

inline TByteSet PlainWordBytes()
{
    TByteSet set;
    for (std::size_t b = 0; b < set.size(); ++b)
        set[b] = IsPlainWordByte(static_cast<unsigned char>(b));
    return set;
}

// The editor's words over a line of text: the identifier bytes it is given (the highlighter's,
// or PlainWordBytes) and, beyond ASCII in a multi-byte encoding, IsWordCharacter. Positions step
// by whole characters.
class TWordChars
{
public:
    TWordChars(const TByteSet& ident, const TTextCodec& codec) : m_ident(ident), m_codec(codec) {}

    // Whether the character that starts at text[pos] (pos inside the text) is part of a word.
    bool IsWordAt(std::string_view text, std::size_t pos) const
    {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (m_codec.SingleByte() || byte < 0x80)
            return m_ident[byte];
        return IsWordCharacter(m_codec.Decode(text, pos));
    }
    std::size_t Next(std::string_view text, std::size_t pos) const
    {
        return m_codec.SingleByte() ? pos + 1 : m_codec.NextBoundary(text, pos);
    }
    std::size_t Prev(std::string_view text, std::size_t pos) const
    {
        return m_codec.SingleByte() ? pos - 1 : m_codec.PrevBoundary(text, pos);
    }

private:
    TByteSet m_ident;
    TTextCodec m_codec;
};

// ---------------------------------------------------------------------------------------------
// Whole-word search: a match counts when the characters either side of it are no word
// characters, so `unit` is found in `my_unit` and `unit.x` but not in `units` or `unit2`.

inline bool IsSearchWordByte(unsigned char byte)
{
    return codepage::IsAlphaNumeric(byte);
}

// Whether the character that starts at text[pos] (pos inside the text) is a word character.
inline bool IsSearchWordAt(const TTextCodec& codec, std::string_view text, std::size_t pos)
{
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (codec.SingleByte() || byte < 0x80)
        return IsSearchWordByte(byte);
    return IsWordCharacter(codec.Decode(text, pos));
}

// ---------------------------------------------------------------------------------------------
// Completion: the word left of the caret runs back to the first byte that ends a word.

// The bytes that end it besides the space and the control characters.
inline constexpr std::string_view kEndOfTokenChr = "()[].";

constexpr bool EndsCompletionWord(unsigned char byte)
{
    return byte <= 0x20 || kEndOfTokenChr.find(static_cast<char>(byte)) != std::string_view::npos;
}

// ---------------------------------------------------------------------------------------------
// The language features: the name of the function a call tip is for, read back from "(".

constexpr bool IsNameByte(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '_';
}

} // namespace syn::words
