// The encodings' rules: Windows-1252 maps each byte through the code page's table.
#include "TextCodec.h"

#include "CodePage.h"

namespace syn {

TDecodedChar TTextCodec::Decode(std::string_view text, std::size_t pos) const
{
    const auto byte = static_cast<unsigned char>(text[pos]);
    return {codepage::ToUnicode(byte), 1, 1, true};
}

bool TTextCodec::Encode(char32_t codePoint, std::string& out) const
{
    const int byte = codepage::FromUnicode(codePoint);
    if (byte < 0)
        return false;
    out.push_back(static_cast<char>(byte));
    return true;
}

std::size_t TTextCodec::NextBoundary(std::string_view, std::size_t pos) const
{
    // Beyond the end every column is a boundary, as inside a single-byte text.
    return pos + 1;
}

std::size_t TTextCodec::PrevBoundary(std::string_view, std::size_t pos) const
{
    return pos > 0 ? pos - 1 : 0;
}

void AppendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace syn
