// One line seen three ways: where each character stands in bytes, in characters and in display
// cells. A tab reaches to the next multiple of the tab width; beyond the line's end every column
// is one byte, one character and one cell (the caret may stand there). The caret logic, the line
// layout and the view all ask this map, so the rules exist once.
#pragma once

#include "TextCodec.h"
#include "TextColumns.h"

#include <string_view>

namespace syn {

// A place on the line: a character boundary, in all three counts.
struct TLinePlace
{
    std::size_t Byte = 0; // from 0
    int Char = 1;
    int Cell = 1;
};

class TLineMap
{
public:
    TLineMap(std::string_view line, const TTextCodec& codec, int tabWidth)
        : m_line(line), m_codec(codec), m_tabWidth(tabWidth > 0 ? tabWidth : 1)
    {
    }

    std::string_view Line() const { return m_line; }
    int TabWidth() const { return m_tabWidth; }

    // The character at `at` (inside the line), its Cells set to what it covers there; `at`
    // moves past it.
    TDecodedChar Step(TLinePlace& at) const
    {
        TDecodedChar ch;
        const auto byte = static_cast<unsigned char>(m_line[at.Byte]);
        // ASCII reads the same in every encoding: one byte, one character, one cell.
        if (byte < 0x80) {
            ch.CodePoint = byte;
        } else {
            ch = m_codec.Decode(m_line, at.Byte);
        }
        if (ch.CodePoint == U'\t' && ch.Valid)
            ch.Cells = m_tabWidth - (at.Cell - 1) % m_tabWidth;
        at.Byte += static_cast<std::size_t>(ch.Length);
        at.Char += 1;
        at.Cell += ch.Cells;
        return ch;
    }

    // The place of the last boundary at or before byte offset `limit` (capped at the end),
    // walked from `from`, a boundary before it: a long line's known places save the walk from
    // its start.
    TLinePlace PlaceAtByte(std::size_t limit, TLinePlace from = {}) const;
    // The cell where the character at byte column `byte` starts. A column inside a character
    // counts as that character's start. `from` is a known place to walk from when it stands
    // before the column.
    TCellColumn CellOf(TByteColumn byte, TLinePlace from = {}) const;
    // The byte column of the character that covers `cell`, walked from `from` when it stands
    // at or before the cell.
    TByteColumn ByteAtCell(TCellColumn cell, TLinePlace from = {}) const;
    // The character column of byte column `byte` (a column inside a character counts as that
    // character), walked from `from` when it stands at or before the column.
    TCharColumn CharOf(TByteColumn byte, TLinePlace from = {}) const;
    // The byte column where character column `ch` starts, walked from `from` when it stands at
    // or before that character.
    TByteColumn ByteOfChar(TCharColumn ch, TLinePlace from = {}) const;
    // The cell just after the line's last character.
    TCellColumn EndCell() const;
    // The byte column of the next and of the previous character boundary.
    // In a single-byte text they are one byte away, without a call: the caret's every step and
    // every keystroke ask.
    TByteColumn NextChar(TByteColumn byte) const
    {
        return m_codec.SingleByte() ? byte + 1 : nextCharMultiByte(byte);
    }
    TByteColumn PrevChar(TByteColumn byte) const
    {
        if (byte.Value <= 1)
            return TByteColumn(1);
        return m_codec.SingleByte() ? byte - 1 : prevCharMultiByte(byte);
    }
    // The boundary at or before `byte` (a column inside a character moves to its start).
    TByteColumn Boundary(TByteColumn byte) const
    {
        return m_codec.SingleByte() ? byte : boundaryMultiByte(byte);
    }

private:
    TByteColumn nextCharMultiByte(TByteColumn byte) const;
    TByteColumn prevCharMultiByte(TByteColumn byte) const;
    TByteColumn boundaryMultiByte(TByteColumn byte) const;

    std::string_view m_line;
    TTextCodec m_codec;
    int m_tabWidth;
};

} // namespace syn
