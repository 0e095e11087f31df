// The walks of the line map: from the line's start to the place asked for.
#include "LineMap.h"

#include <algorithm>
#include <cstring>

namespace syn {

TLinePlace TLineMap::placeAtByte(std::size_t limit) const
{
    TLinePlace at;
    limit = std::min(limit, m_line.size());
    if (m_codec.SingleByte()) {
        // Up to the first tab a byte is a character and a cell.
        // An empty view may have no data at all: memchr must not see a null pointer.
        const void* tab = limit > 0 ? std::memchr(m_line.data(), '\t', limit) : nullptr;
        const std::size_t plain =
            tab == nullptr
                ? limit
                : static_cast<std::size_t>(static_cast<const char*>(tab) - m_line.data());
        at.Byte = plain;
        at.Char = at.Cell = static_cast<int>(plain) + 1;
    }
    while (at.Byte < limit) {
        TLinePlace next = at;
        Step(next);
        if (next.Byte > limit)
            break;
        at = next;
    }
    return at;
}

TCellColumn TLineMap::CellOf(TByteColumn byte) const
{
    const std::size_t offset = static_cast<std::size_t>(std::max(0, byte.Value - 1));
    const TLinePlace at = placeAtByte(offset);
    const int beyond = offset > m_line.size() ? static_cast<int>(offset - m_line.size()) : 0;
    return TCellColumn(at.Cell + beyond);
}

TByteColumn TLineMap::ByteAtCell(TCellColumn cell) const
{
    TLinePlace at;
    if (m_codec.SingleByte()) {
        // Cells before the first tab are bytes.
        const std::size_t reach =
            std::min(m_line.size(), static_cast<std::size_t>(std::max(0, cell.Value - 1)));
        const void* tab = reach > 0 ? std::memchr(m_line.data(), '\t', reach) : nullptr;
        if (tab == nullptr && reach < m_line.size())
            return TByteColumn(std::max(1, cell.Value));
        const std::size_t plain =
            tab == nullptr
                ? reach
                : static_cast<std::size_t>(static_cast<const char*>(tab) - m_line.data());
        at.Byte = plain;
        at.Char = at.Cell = static_cast<int>(plain) + 1;
    }
    while (at.Byte < m_line.size()) {
        TLinePlace next = at;
        Step(next);
        if (cell.Value < next.Cell)
            return TByteColumn(static_cast<int>(at.Byte) + 1);
        at = next;
    }
    return TByteColumn(static_cast<int>(m_line.size()) + 1 + std::max(0, cell.Value - at.Cell));
}

TCharColumn TLineMap::CharOf(TByteColumn byte) const
{
    if (m_codec.SingleByte())
        return TCharColumn(byte.Value);
    const std::size_t offset = static_cast<std::size_t>(std::max(0, byte.Value - 1));
    const TLinePlace at = placeAtByte(offset);
    const int beyond = offset > m_line.size() ? static_cast<int>(offset - m_line.size()) : 0;
    return TCharColumn(at.Char + beyond);
}

TByteColumn TLineMap::ByteOfChar(TCharColumn ch) const
{
    if (m_codec.SingleByte())
        return TByteColumn(ch.Value);
    TLinePlace at;
    while (at.Byte < m_line.size() && at.Char < ch.Value)
        Step(at);
    return TByteColumn(static_cast<int>(at.Byte) + 1 + std::max(0, ch.Value - at.Char));
}

TCellColumn TLineMap::EndCell() const
{
    return TCellColumn(placeAtByte(m_line.size()).Cell);
}

TByteColumn TLineMap::NextChar(TByteColumn byte) const
{
    if (m_codec.SingleByte())
        return byte + 1;
    const std::size_t offset = static_cast<std::size_t>(std::max(0, byte.Value - 1));
    if (offset >= m_line.size())
        return byte + 1;
    TLinePlace at = placeAtByte(offset);
    Step(at);
    return TByteColumn(static_cast<int>(at.Byte) + 1);
}

TByteColumn TLineMap::PrevChar(TByteColumn byte) const
{
    if (byte.Value <= 1)
        return TByteColumn(1);
    if (m_codec.SingleByte())
        return byte - 1;
    const std::size_t offset = static_cast<std::size_t>(byte.Value - 1);
    if (offset > m_line.size())
        return byte - 1;
    return TByteColumn(static_cast<int>(placeAtByte(offset - 1).Byte) + 1);
}

TByteColumn TLineMap::Boundary(TByteColumn byte) const
{
    if (m_codec.SingleByte())
        return byte;
    const std::size_t offset = static_cast<std::size_t>(std::max(0, byte.Value - 1));
    if (offset >= m_line.size())
        return byte;
    return TByteColumn(static_cast<int>(placeAtByte(offset).Byte) + 1);
}

} // namespace syn
