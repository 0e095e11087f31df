// The gap buffer of line records and the ownership of their bytes.
#include "SynEditTextBufferLines.h"

#include "LineCutter.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace syn::detail {

namespace {

// Records kept free beyond the lines, so that the first lines typed need no reallocation.
constexpr std::size_t kMinGap = 64;

char* allocateText(std::size_t size)
{
    return std::allocator<char>().allocate(size);
}

void freeText(const char* data, std::size_t size)
{
    std::allocator<char>().deallocate(const_cast<char*>(data), size);
}

} // namespace

LineStore::~LineStore()
{
    clear();
}

bool LineStore::owns(const Line& line) const
{
    if (line.size == 0)
        return false;
    const std::less<const char*> before;
    const char* const block = m_block.get();
    return block == nullptr || before(line.data, block) || !before(line.data, block + m_blockSize);
}

void LineStore::release(Line& line)
{
    if (owns(line))
        freeText(line.data, line.size);
    line.data = nullptr;
    line.size = 0;
}

void LineStore::clear()
{
    for (int i = 0; i < size(); ++i)
        release(at(i));
    m_lines.clear();
    m_lines.shrink_to_fit();
    m_gapStart = 0;
    m_gapLength = 0;
    m_block.reset();
    m_blockSize = 0;
}

bool LineStore::adopt(std::unique_ptr<char[]> block, std::size_t size)
{
    const std::string_view bytes(block.get(), size);
    // Counting first lets the records take exactly the memory they need, without the copies
    // and the slack of a growing vector.
    std::size_t count = 0;
    ForEachLine(bytes, [&](std::string_view) { ++count; });
    m_lines.reserve(count + kMinGap);
    bool sawCr = false;
    ForEachLine(bytes, [&](std::string_view line) {
        m_lines.push_back({line.empty() ? nullptr : line.data(), line.size(), 0});
        const std::size_t end = static_cast<std::size_t>(line.data() - bytes.data()) + line.size();
        sawCr = sawCr || (end < size && bytes[end] == '\r');
    });
    m_gapStart = m_lines.size();
    m_gapLength = kMinGap;
    m_lines.resize(m_lines.size() + kMinGap, Line{nullptr, 0, 0});
    m_block = std::move(block);
    m_blockSize = size;
    return sawCr;
}

void LineStore::swap(LineStore& other) noexcept
{
    m_lines.swap(other.m_lines);
    std::swap(m_gapStart, other.m_gapStart);
    std::swap(m_gapLength, other.m_gapLength);
    m_block.swap(other.m_block);
    std::swap(m_blockSize, other.m_blockSize);
}

void LineStore::setText(int index, std::initializer_list<std::string_view> parts)
{
    std::size_t total = 0;
    for (const std::string_view part : parts)
        total += part.size();
    char* data = total == 0 ? nullptr : allocateText(total);
    char* out = data;
    for (const std::string_view part : parts) {
        if (!part.empty())
            std::memcpy(out, part.data(), part.size());
        out += part.size();
    }
    // The parts may be this very line's bytes: free them only after the copy.
    Line& line = at(index);
    release(line);
    line.data = data;
    line.size = total;
}

void LineStore::moveGap(std::size_t position)
{
    if (position < m_gapStart) {
        const std::size_t n = m_gapStart - position;
        std::memmove(&m_lines[position + m_gapLength], &m_lines[position], n * sizeof(Line));
    } else if (position > m_gapStart) {
        const std::size_t n = position - m_gapStart;
        std::memmove(&m_lines[m_gapStart], &m_lines[m_gapStart + m_gapLength], n * sizeof(Line));
    }
    m_gapStart = position;
}

void LineStore::reserveGap(std::size_t count)
{
    if (m_gapLength >= count)
        return;
    const std::size_t used = m_lines.size() - m_gapLength;
    const std::size_t capacity = std::max({m_lines.size() * 2, used + count + kMinGap});
    const std::size_t after = m_lines.size() - m_gapStart - m_gapLength;
    std::vector<Line> grown(capacity, Line{nullptr, 0, 0});
    std::copy_n(m_lines.begin(), m_gapStart, grown.begin());
    std::copy_n(m_lines.end() - static_cast<std::ptrdiff_t>(after), after,
                grown.end() - static_cast<std::ptrdiff_t>(after));
    m_lines.swap(grown);
    m_gapLength = capacity - used;
}

void LineStore::insertEmpty(int index, int count)
{
    if (count <= 0)
        return;
    const auto n = static_cast<std::size_t>(count);
    reserveGap(n);
    moveGap(static_cast<std::size_t>(index));
    std::fill_n(m_lines.begin() + static_cast<std::ptrdiff_t>(m_gapStart), n, Line{nullptr, 0, 0});
    m_gapStart += n;
    m_gapLength -= n;
}

void LineStore::erase(int index, int count)
{
    if (count <= 0)
        return;
    for (int i = index; i < index + count; ++i)
        release(at(i));
    moveGap(static_cast<std::size_t>(index) + static_cast<std::size_t>(count));
    m_gapStart -= static_cast<std::size_t>(count);
    m_gapLength += static_cast<std::size_t>(count);
}

} // namespace syn::detail
