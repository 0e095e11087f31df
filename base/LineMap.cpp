// The walks of the line map: from the line's start to the place asked for.
#include "LineMap.h"

#include <algorithm>
#include <cstring>

namespace syn {

namespace {

// The length of the stretch at the start of text where each byte is a character and a cell: up
// to the first tab, and in a multi-byte encoding also up to the first byte beyond ASCII.
inline std::size_t plainPrefix(std::string_view text, std::size_t limit, bool singleByte)
{
    if (limit == 0) // an empty line's bytes may be no address at all
        return 0;
    if (singleByte) {
        const void* tab = std::memchr(text.data(), '\t', limit);
        return tab == nullptr
                   ? limit
                   : static_cast<std::size_t>(static_cast<const char*>(tab) - text.data());
    }
    std::size_t i = 0;
    while (i < limit) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80 || byte == '\t')
            break;
        ++i;
    }
    return i;
}

} // namespace

TLinePlace TLineMap::PlaceAtByte(std::size_t limit, TLinePlace from) const
{
    limit = std::min(limit, m_line.size());
    if (from.Byte > limit)
        from = TLinePlace{};
    if (limit == from.Byte)
        return from;
    // Plain bytes after a boundary are one character and one cell each, whatever the cell.
    const std::size_t plain =
        plainPrefix(m_line.substr(from.Byte), limit - from.Byte, m_codec.SingleByte());
    TLinePlace at = from;
    at.Byte += plain;
    at.Char += static_cast<int>(plain);
    at.Cell += static_cast<int>(plain);
    while (at.Byte < limit) {
        TLinePlace next = at;
        Step(next);
        if (next.Byte > limit)
            break;
        at = next;
    }
    return at;
}

TCellColumn TLineMap::CellOf(TByteColumn byte, TLinePlace from) const
{
    const std::size_t offset = static_cast<std::size_t>(std::max(0, byte.Value - 1));
    const TLinePlace at = PlaceAtByte(offset, offset < from.Byte ? TLinePlace{} : from);
    const int beyond = offset > m_line.size() ? static_cast<int>(offset - m_line.size()) : 0;
    return TCellColumn(at.Cell + beyond);
}

TByteColumn TLineMap::ByteAtCell(TCellColumn cell, TLinePlace from) const
{
    if (cell.Value < from.Cell || from.Byte > m_line.size())
        from = TLinePlace{};
    // Cells of the plain stretch after a boundary are bytes.
    const std::size_t reach = std::min(
        m_line.size() - from.Byte, static_cast<std::size_t>(std::max(0, cell.Value - from.Cell)));
    const std::size_t plain = plainPrefix(m_line.substr(from.Byte), reach, m_codec.SingleByte());
    if (plain == reach && from.Byte + reach < m_line.size())
        return TByteColumn(static_cast<int>(from.Byte + reach) + 1);
    TLinePlace at = from;
    at.Byte += plain;
    at.Char += static_cast<int>(plain);
    at.Cell += static_cast<int>(plain);
    while (at.Byte < m_line.size()) {
        TLinePlace next = at;
        Step(next);
        if (cell.Value < next.Cell)
            return TByteColumn(static_cast<int>(at.Byte) + 1);
        at = next;
    }
    return TByteColumn(static_cast<int>(m_line.size()) + 1 + std::max(0, cell.Value - at.Cell));
}

TCharColumn TLineMap::CharOf(TByteColumn byte, TLinePlace from) const
{
    if (m_codec.SingleByte())
        return TCharColumn(byte.Value);
    const std::size_t offset = static_cast<std::size_t>(std::max(0, byte.Value - 1));
    const TLinePlace at = PlaceAtByte(offset, offset < from.Byte ? TLinePlace{} : from);
    const int beyond = offset > m_line.size() ? static_cast<int>(offset - m_line.size()) : 0;
    return TCharColumn(at.Char + beyond);
}

TByteColumn TLineMap::ByteOfChar(TCharColumn ch, TLinePlace from) const
{
    if (m_codec.SingleByte())
        return TByteColumn(ch.Value);
    TLinePlace at = from.Char <= ch.Value && from.Byte <= m_line.size() ? from : TLinePlace{};
    while (at.Byte < m_line.size() && at.Char < ch.Value)
        Step(at);
    return TByteColumn(static_cast<int>(at.Byte) + 1 + std::max(0, ch.Value - at.Char));
}

TCellColumn TLineMap::EndCell() const
{
    return TCellColumn(PlaceAtByte(m_line.size()).Cell);
}

// Boundaries need no walk from the line's start: the codec finds them from the bytes nearby.

TByteColumn TLineMap::nextCharMultiByte(TByteColumn byte) const
{
    const std::size_t offset = static_cast<std::size_t>(std::max(0, byte.Value - 1));
    return TByteColumn(static_cast<int>(m_codec.NextBoundary(m_line, offset)) + 1);
}

TByteColumn TLineMap::prevCharMultiByte(TByteColumn byte) const
{
    const auto offset = static_cast<std::size_t>(byte.Value - 1);
    return TByteColumn(static_cast<int>(m_codec.PrevBoundary(m_line, offset)) + 1);
}

TByteColumn TLineMap::boundaryMultiByte(TByteColumn byte) const
{
    const std::size_t offset = static_cast<std::size_t>(std::max(0, byte.Value - 1));
    return TByteColumn(static_cast<int>(m_codec.CharStart(m_line, offset)) + 1);
}

} // namespace syn
