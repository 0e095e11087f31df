// The line map: byte columns to display cells and back, with tabs, beyond the line's end, and
// character steps.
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

} // namespace
} // namespace syn
