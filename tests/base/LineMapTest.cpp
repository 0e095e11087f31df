// The line map: byte columns to display cells and back, with tabs, beyond the line's end, and
// character steps, in a single-byte text and in UTF-8 with characters of every length, wide
// characters, markers and bytes that are no character.
#include "LineMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace syn {
namespace {

struct Case
{
    const char* line;
    // The cell of byte columns 1, 2, ... (one past the end and one more included).
    std::vector<int> cells;
};

TEST(LineMap, BytesToCellsAndBack)
{
    const Case cases[] = {
        {"", {1, 2, 3}},
        {"abc", {1, 2, 3, 4, 5}},
        {"\tx", {1, 5, 6, 7}},         // a tab at the start is four cells
        {"ab\tx", {1, 2, 3, 5, 6, 7}}, // one at column 3 reaches to cell 5
        {"abc\t\t", {1, 2, 3, 4, 5, 9, 10}},
        {"abcd\t", {1, 2, 3, 4, 5, 9, 10}}, // a tab at a stop is four cells wide
        {"\xE9\x80\t", {1, 2, 3, 5, 6}},    // high bytes are one cell each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\"");
        const TLineMap map(c.line, TTextCodec(), 4);
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const TByteColumn byte(static_cast<int>(i) + 1);
            EXPECT_EQ(map.CellOf(byte).Value, c.cells[i]) << "byte column " << byte.Value;
            // Back from the cell where a character starts to its byte, and from every cell a tab
            // covers to the tab.
            EXPECT_EQ(map.ByteAtCell(TCellColumn(c.cells[i])), byte);
            const int next = i + 1 < c.cells.size() ? c.cells[i + 1] : c.cells[i] + 1;
            for (int cell = c.cells[i]; cell < next; ++cell)
                EXPECT_EQ(map.ByteAtCell(TCellColumn(cell)), byte) << "cell " << cell;
        }
        const std::string line(c.line);
        EXPECT_EQ(map.EndCell().Value, c.cells[line.size()]);
    }
}

TEST(LineMap, SingleByteCharactersAreBytes)
{
    const TLineMap map("a\tb", TTextCodec(), 4);
    EXPECT_EQ(map.CharOf(TByteColumn(3)), TCharColumn(3));
    EXPECT_EQ(map.ByteOfChar(TCharColumn(7)), TByteColumn(7));
    EXPECT_EQ(map.NextChar(TByteColumn(2)), TByteColumn(3));
    EXPECT_EQ(map.PrevChar(TByteColumn(1)), TByteColumn(1));
    EXPECT_EQ(map.Boundary(TByteColumn(9)), TByteColumn(9));
}

// Where each character of a UTF-8 line stands: its byte, character and cell column.
struct Utf8Case
{
    const char* name;
    std::string line;
    std::vector<TLinePlace> places; // every character's start, then the end
};

TEST(LineMap, Utf8CharactersInBytesCharactersAndCells)
{
    const Utf8Case cases[] = {
        {"ascii", "ab", {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}}},
        {"two-byte", "\xD0\x9F\xD1\x80x", {{0, 1, 1}, {2, 2, 2}, {4, 3, 3}, {5, 4, 4}}},
        {"three-byte narrow", "\xE2\x82\xACx", {{0, 1, 1}, {3, 2, 2}, {4, 3, 3}}},
        {"wide",
         "a\xE4\xB8\x96\xE7\x95\x8C"
         "b",
         {{0, 1, 1}, {1, 2, 2}, {4, 3, 4}, {7, 4, 6}, {8, 5, 7}}},
        {"four-byte wide", "\xF0\x9F\x98\x80!", {{0, 1, 1}, {4, 2, 3}, {5, 3, 4}}},
        {"four-byte narrow", "\xF0\x9D\x84\x9E!", {{0, 1, 1}, {4, 2, 2}, {5, 3, 3}}},
        {"tab after a wide character",
         "\xE4\xB8\x96\tx",
         {{0, 1, 1}, {3, 2, 3}, {4, 3, 5}, {5, 4, 6}}},
        {"tab after two-byte characters",
         "\xD0\x9F\xD0\x9F\xD0\x9F\tx",
         {{0, 1, 1}, {2, 2, 2}, {4, 3, 3}, {6, 4, 4}, {7, 5, 5}, {8, 6, 6}}},
        {"byte-order mark", "\xEF\xBB\xBF//", {{0, 1, 1}, {3, 2, 4}, {4, 3, 5}, {5, 4, 6}}},
        {"invalid bytes",
         "\xE9\x80"
         "a",
         {{0, 1, 1}, {1, 2, 4}, {2, 3, 7}, {3, 4, 8}}},
        {"cut-short lead", "\xE4\xB8", {{0, 1, 1}, {1, 2, 4}, {2, 3, 7}}},
        {"combining mark", "e\xCC\x81", {{0, 1, 1}, {1, 2, 2}, {3, 3, 3}}},
    };
    const TTextCodec codec(TTextEncoding::Utf8);
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TLineMap map(c.line, codec, 4);
        // Stepping visits exactly the places.
        TLinePlace at;
        for (std::size_t i = 0; i + 1 < c.places.size(); ++i) {
            EXPECT_EQ(at.Byte, c.places[i].Byte);
            EXPECT_EQ(at.Char, c.places[i].Char);
            EXPECT_EQ(at.Cell, c.places[i].Cell);
            map.Step(at);
        }
        EXPECT_EQ(at.Byte, c.places.back().Byte);
        EXPECT_EQ(map.EndCell().Value, c.places.back().Cell);
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            const TLinePlace& p = c.places[i];
            const TByteColumn byte(static_cast<int>(p.Byte) + 1);
            SCOPED_TRACE("byte column " + std::to_string(byte.Value));
            EXPECT_EQ(map.CellOf(byte).Value, p.Cell);
            EXPECT_EQ(map.CharOf(byte).Value, p.Char);
            EXPECT_EQ(map.ByteOfChar(TCharColumn(p.Char)), byte);
            // Walked from a known place: on from one before, from the start for one after.
            for (const TLinePlace& from : c.places) {
                EXPECT_EQ(map.CharOf(byte, from).Value, p.Char);
                EXPECT_EQ(map.ByteOfChar(TCharColumn(p.Char), from), byte);
            }
            EXPECT_EQ(map.Boundary(byte), byte);
            const bool last = i + 1 == c.places.size();
            // Every cell a character covers leads back to its start.
            const int endCell = last ? p.Cell + 1 : c.places[i + 1].Cell;
            for (int cell = p.Cell; cell < endCell; ++cell)
                EXPECT_EQ(map.ByteAtCell(TCellColumn(cell)), byte) << "cell " << cell;
            if (last)
                continue;
            const TByteColumn next(static_cast<int>(c.places[i + 1].Byte) + 1);
            EXPECT_EQ(map.NextChar(byte), next);
            EXPECT_EQ(map.PrevChar(next), byte);
            // A column inside the character counts as its start.
            for (int inside = byte.Value + 1; inside < next.Value; ++inside) {
                EXPECT_EQ(map.Boundary(TByteColumn(inside)), byte);
                EXPECT_EQ(map.CellOf(TByteColumn(inside)).Value, p.Cell);
                EXPECT_EQ(map.NextChar(TByteColumn(inside)), next);
                EXPECT_EQ(map.PrevChar(TByteColumn(inside)), byte);
            }
        }
        // Beyond the end a byte is a character and a cell.
        const TLinePlace& end = c.places.back();
        const TByteColumn past(static_cast<int>(end.Byte) + 3);
        EXPECT_EQ(map.CellOf(past).Value, end.Cell + 2);
        EXPECT_EQ(map.CharOf(past).Value, end.Char + 2);
        EXPECT_EQ(map.ByteAtCell(TCellColumn(end.Cell + 2)), past);
        EXPECT_EQ(map.ByteOfChar(TCharColumn(end.Char + 2)), past);
    }
}

} // namespace
} // namespace syn
