// Three ways to count along a line, kept apart by type: bytes (what the text stores),
// characters (what the caret steps over) and display cells (where the view draws). All count
// from 1.
#pragma once

#include <compare>

namespace syn {

template <class Tag> struct TColumn
{
    int Value = 1;

    constexpr TColumn() = default;
    constexpr explicit TColumn(int value) : Value(value) {}

    friend constexpr auto operator<=>(TColumn, TColumn) = default;
    friend constexpr TColumn operator+(TColumn c, int n) { return TColumn(c.Value + n); }
    friend constexpr TColumn operator-(TColumn c, int n) { return TColumn(c.Value - n); }
    friend constexpr int operator-(TColumn a, TColumn b) { return a.Value - b.Value; }
};

using TByteColumn = TColumn<struct ByteColumnTag>;
using TCharColumn = TColumn<struct CharColumnTag>;
using TCellColumn = TColumn<struct CellColumnTag>;

} // namespace syn
