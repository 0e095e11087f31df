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
    Utf8,        // one to four bytes a character; a byte that starts no valid sequence stands alone
};

// One character of a text as the codec reads it.
struct TDecodedChar
{
    char32_t CodePoint = 0; // for a byte that is no character: the byte's value
    int Length = 1;         // bytes
    int Cells = 1;          // display cells; a tab's width depends on where it stands
    bool Valid = true;      // false: a byte that starts no character of the encoding
    // Drawn as a boxed label (MarkerLabel) over its cells: a byte that is no character, or a
    // character that draws nothing of its own (the byte-order mark, a zero-width space), so that
    // nothing in the text hides.
    bool Marker = false;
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
    // The byte positions just after and just before the character boundary next to pos. Beyond
    // the text every position is a boundary.
    std::size_t NextBoundary(std::string_view text, std::size_t pos) const;
    std::size_t PrevBoundary(std::string_view text, std::size_t pos) const;
    // The start of the character that covers text[pos] (pos itself at a boundary).
    std::size_t CharStart(std::string_view text, std::size_t pos) const;

    friend constexpr bool operator==(TTextCodec, TTextCodec) = default;

private:
    TTextEncoding m_encoding = TTextEncoding::Windows1252;
};

// The UTF-8 bytes of a code point, for output that is UTF-8 whatever the text's encoding (a web
// page).
void AppendUtf8(char32_t codePoint, std::string& out);
// The UTF-8 character that starts at text[pos] (pos inside the text), read as the UTF-8 codec
// reads it but without working out its display cells: Cells is 1, and Marker is set only for a
// byte that is no character. For scans that need the code points alone (search folding case).
TDecodedChar DecodeUtf8CodePoint(std::string_view text, std::size_t pos);

// The text a marker shows: "xE9" for a byte that is no character, a short name for the
// well-known characters that draw nothing ("BOM", "ZWSP"), the code point in hex for the others.
// As many cells as it has letters.
std::string MarkerLabel(const TDecodedChar& ch);

// How a run of bytes reads as UTF-8, for choosing a file's encoding.
enum class TUtf8Kind : std::uint8_t
{
    Ascii,     // bytes below 0x80 only
    MultiByte, // valid UTF-8 with at least one character of two bytes or more
    Invalid,   // a byte that starts no valid sequence
};
TUtf8Kind ClassifyUtf8(std::string_view bytes);

// The encoding a file is shown in, chosen from its lines: UTF-8 when the first line starts with
// the byte-order mark, or when every line is valid UTF-8 and one of them holds a multi-byte
// character; Windows-1252 otherwise.
class TEncodingGuess
{
public:
    void AddLine(std::string_view line);
    TTextEncoding Result() const;

    // The same choice for a whole text at once: its lines end at LF, CR or CR LF, which no
    // multi-byte character holds, so the text reads as UTF-8 exactly when each line does.
    static TTextEncoding OfText(std::string_view text);

private:
    bool m_first = true;
    bool m_byteOrderMark = false;
    bool m_multiByte = false;
    bool m_invalid = false;
};

} // namespace syn
