// How a document's bytes read as characters: the one place that knows an encoding. The text
// itself stays bytes; the view, the keyboard and the clipboard go through a document's codec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace syn {

enum class TTextEncoding : std::uint8_t
{
    Windows1252, // one byte, one character
};

// One character of a text as the codec reads it.
struct TDecodedChar
{
    char32_t CodePoint = 0;
    int Length = 1;    // bytes
    int Cells = 1;     // display cells; a tab's width depends on where it stands
    bool Valid = true; // false: a byte that starts no character of the encoding
};

class TTextCodec
{
public:
    constexpr TTextCodec() = default;
    constexpr explicit TTextCodec(TTextEncoding encoding) : m_encoding(encoding) {}

    constexpr TTextEncoding Encoding() const { return m_encoding; }
    void SetEncoding(TTextEncoding encoding) { m_encoding = encoding; }
    // Whether every byte is a character of its own.
    constexpr bool SingleByte() const { return m_encoding == TTextEncoding::Windows1252; }

    // The character that starts at text[pos]; pos must lie inside the text.
    TDecodedChar Decode(std::string_view text, std::size_t pos) const;
    // Appends the bytes of a code point; false (and nothing appended) when the encoding has no
    // such character.
    bool Encode(char32_t codePoint, std::string& out) const;
    // The byte positions just after and just before the character boundary next to pos.
    std::size_t NextBoundary(std::string_view text, std::size_t pos) const;
    std::size_t PrevBoundary(std::string_view text, std::size_t pos) const;

    friend constexpr bool operator==(TTextCodec, TTextCodec) = default;

private:
    TTextEncoding m_encoding = TTextEncoding::Windows1252;
};

// The UTF-8 bytes of a code point, for output that is UTF-8 whatever the text's encoding (a web
// page).
void AppendUtf8(char32_t codePoint, std::string& out);

} // namespace syn
