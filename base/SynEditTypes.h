// Colours, font styles, positions and shortcuts shared by the editor core and its highlighters.
#pragma once

#include <cstdint>

namespace syn {

// A colour is 0x00BBGGRR; system colours carry the high bit and a system colour index.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clTeal = 0x808000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clHighlight = 0x8000000D;
constexpr TColor clHighlightText = 0x8000000E;
// No colour of its own: the editor's colour applies.
constexpr TColor clNone = 0x1FFFFFFF;

constexpr bool isSystemColor(TColor c)
{
    return (c & 0x80000000u) != 0;
}
constexpr std::uint8_t redOf(TColor c)
{
    return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t greenOf(TColor c)
{
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t blueOf(TColor c)
{
    return static_cast<std::uint8_t>(c >> 16);
}

enum TFontStyle : std::uint8_t
{
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut
};

// A set of font styles; assigning a set replaces the whole set.
class TFontStyles
{
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(TFontStyle s) : m_bits(bit(s)) {}

    constexpr bool contains(TFontStyle s) const { return (m_bits & bit(s)) != 0; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr TFontStyles& include(TFontStyle s)
    {
        m_bits = static_cast<std::uint8_t>(m_bits | bit(s));
        return *this;
    }
    constexpr TFontStyles& exclude(TFontStyle s)
    {
        m_bits = static_cast<std::uint8_t>(m_bits & ~bit(s));
        return *this;
    }
    friend constexpr TFontStyles operator|(TFontStyles a, TFontStyle s) { return a.include(s); }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;
    constexpr std::uint8_t bits() const { return m_bits; }

private:
    static constexpr std::uint8_t bit(TFontStyle s) { return static_cast<std::uint8_t>(1u << s); }
    std::uint8_t m_bits = 0;
};

// A text position: column and line, both counted from 1, columns in bytes.
struct TBufferCoord
{
    int Char = 1;
    int Line = 1;
    friend constexpr bool operator==(TBufferCoord, TBufferCoord) = default;
    friend constexpr bool operator<(TBufferCoord a, TBufferCoord b)
    {
        return a.Line < b.Line || (a.Line == b.Line && a.Char < b.Char);
    }
    friend constexpr bool operator<=(TBufferCoord a, TBufferCoord b) { return !(b < a); }
};

// Modifier flags of a shortcut value: virtual-key code in the low byte.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

enum class TShiftState : std::uint8_t
{
    None = 0,
    Shift = 1,
    Ctrl = 2,
    Alt = 4
};
constexpr TShiftState operator|(TShiftState a, TShiftState b)
{
    return static_cast<TShiftState>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool has(TShiftState set, TShiftState flag)
{
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) != 0;
}

constexpr TShortCut ShortCut(std::uint16_t key, TShiftState shift)
{
    TShortCut sc = static_cast<TShortCut>(key & 0xFF);
    if (has(shift, TShiftState::Shift))
        sc = static_cast<TShortCut>(sc | scShift);
    if (has(shift, TShiftState::Ctrl))
        sc = static_cast<TShortCut>(sc | scCtrl);
    if (has(shift, TShiftState::Alt))
        sc = static_cast<TShortCut>(sc | scAlt);
    return sc;
}

} // namespace syn
