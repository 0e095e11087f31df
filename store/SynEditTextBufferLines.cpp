// The gap buffer of line records, the one pass that cuts a loaded block into them, and the
// ownership of their bytes.
#include "SynEditTextBufferLines.h"

#include "LargeBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace syn::detail {

namespace {

// Records kept free beyond the lines, so that the first lines typed need no reallocation.
constexpr std::size_t kMinGap = 64;

// A loaded line: bit 0 set, 24 bits of length, 39 bits of offset into the block.
constexpr int kLengthBits = 24;
constexpr int kOffsetShift = 1 + kLengthBits;
constexpr std::uint64_t kMaxPackedLength = (std::uint64_t{1} << kLengthBits) - 1;
constexpr std::uint64_t kMaxPackedOffset = (std::uint64_t{1} << (64 - kOffsetShift)) - 1;

// An owned line: its length and capacity, then its bytes. A capacity of 0 marks a node that only
// points into the loaded block (a loaded line too long or too far in to pack).
struct LineNode
{
    std::uint32_t size;
    std::uint32_t capacity;

    char* bytes() { return reinterpret_cast<char*>(this + 1); }
};

struct BlockNode
{
    LineNode head; // capacity 0
    const char* data;
    std::size_t size;
};

constexpr std::size_t kMaxOwned = std::numeric_limits<std::uint32_t>::max();

bool isLoaded(LineRecord record)
{
    return (record & 1) != 0;
}

LineNode* nodeOf(LineRecord record)
{
    return reinterpret_cast<LineNode*>(static_cast<std::uintptr_t>(record));
}

LineRecord recordOf(const void* node)
{
    return static_cast<LineRecord>(reinterpret_cast<std::uintptr_t>(node));
}

// A node with room for `capacity` bytes; the program's operator new, so that running out of
// memory throws std::bad_alloc.
LineNode* allocateNode(std::size_t size, std::size_t capacity)
{
    if (capacity > kMaxOwned)
        throw std::bad_alloc();
    auto* node = static_cast<LineNode*>(::operator new(sizeof(LineNode) + capacity));
    node->size = static_cast<std::uint32_t>(size);
    node->capacity = static_cast<std::uint32_t>(capacity);
    return node;
}

bool overlaps(std::string_view text, const char* begin, std::size_t size)
{
    const std::less<const char*> before;
    return !text.empty() && before(text.data(), begin + size) &&
           before(begin, text.data() + text.size());
}

// The room a grown line gets: exact for short lines, half again for long ones so that typing
// at the end of a long line copies it only now and then.
std::size_t grownCapacity(std::size_t needed)
{
    const std::size_t wanted = needed < 256 ? needed : needed + needed / 2;
    return std::min(std::max(wanted, needed), kMaxOwned);
}

} // namespace

void FreeLineRecord(LineRecord record) noexcept
{
    if (record == 0 || isLoaded(record))
        return;
    ::operator delete(nodeOf(record));
}

LineStore::~LineStore()
{
    clear();
}

std::string_view LineStore::view(LineRecord record) const
{
    if (isLoaded(record))
        return {m_block.get() + (record >> kOffsetShift),
                static_cast<std::size_t>((record >> 1) & kMaxPackedLength)};
    if (record == 0)
        return {};
    LineNode* node = nodeOf(record);
    if (node->capacity == 0) {
        const auto* outside = reinterpret_cast<const BlockNode*>(node);
        return {outside->data, outside->size};
    }
    return {node->bytes(), node->size};
}

bool LineStore::sharesBytes(int index) const
{
    const LineRecord record = at(index);
    return record == 0 || isLoaded(record) || nodeOf(record)->capacity == 0;
}

void LineStore::clear()
{
    for (int i = 0; i < size(); ++i)
        FreeLineRecord(at(i));
    m_lines.clear();
    m_lines.shrink_to_fit();
    m_ranges.clear();
    m_ranges.shrink_to_fit();
    m_gapStart = 0;
    m_gapLength = 0;
    m_block.reset();
    m_blockSize = 0;
}

namespace {

// Where each line of a block ends, in one pass: calls onLine(begin, end) for every line, with
// the rules of ForEachLine (CR LF, lone CR and lone LF end a line; a final break adds none).
// Returns whether a CR occurred.
template <class OnLine> bool cutLines(const char* const begin, const char* const end, OnLine onLine)
{
    const char* lineStart = begin;
    bool sawCr = false;
    auto atBreak = [&](const char* q) {
        // The LF of a CR LF was taken with its CR.
        if (q < lineStart)
            return;
        onLine(lineStart, q);
        const bool cr = *q == '\r';
        sawCr = sawCr || cr;
        lineStart = q + 1 + (cr && q + 1 < end && q[1] == '\n' ? 1 : 0);
    };
    const char* p = begin;
#if defined(__SSE2__)
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, crs), _mm_cmpeq_epi8(chunk, lfs))));
        while (mask != 0) {
            atBreak(p + std::countr_zero(mask));
            mask &= mask - 1;
        }
    }
#endif
    for (; p < end; ++p)
        if (*p == '\n' || *p == '\r')
            atBreak(p);
    if (lineStart < end)
        onLine(lineStart, end);
    return sawCr;
}

// How many lines cutLines finds, counted sixteen bytes at a time.
std::size_t countLines(const char* const begin, const char* const end)
{
    std::size_t count = 0;
    const char* p = begin;
    bool crBefore = false; // the byte before p is a CR
#if defined(__SSE2__)
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto cr = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, crs)));
        const auto lf = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lfs)));
        // Every CR ends a line, and every LF that does not follow a CR.
        const std::uint32_t crBeforeEach = (cr << 1) | (crBefore ? 1u : 0u);
        count += static_cast<std::size_t>(std::popcount(cr | (lf & ~crBeforeEach & 0xFFFFu)));
        crBefore = (cr & 0x8000u) != 0;
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\r' || (*p == '\n' && !crBefore))
            ++count;
        crBefore = *p == '\r';
    }
    const bool lastEnded = end == begin || end[-1] == '\n' || end[-1] == '\r';
    return count + (lastEnded ? 0 : 1);
}

} // namespace

bool LineStore::adopt(std::unique_ptr<char[]> block, std::size_t size)
{
    const char* const begin = block.get();
    const char* const end = begin + size;
    // Counting first lets the records take exactly the memory they need, without the copies
    // and the slack of a growing vector; the count runs at the speed of memory.
    m_lines.reserve(countLines(begin, end) + kMinGap);
    AdviseHugePages(m_lines.data(), m_lines.capacity() * sizeof(LineRecord));
    try {
        const bool sawCr = cutLines(begin, end, [&](const char* from, const char* to) {
            const auto offset = static_cast<std::uint64_t>(from - begin);
            const auto length = static_cast<std::uint64_t>(to - from);
            if (length == 0) {
                m_lines.push_back(0);
            } else if (length <= kMaxPackedLength && offset <= kMaxPackedOffset) {
                m_lines.push_back(offset << kOffsetShift | length << 1 | 1);
            } else {
                m_lines.push_back(0);
                auto* node = static_cast<BlockNode*>(::operator new(sizeof(BlockNode)));
                *node = BlockNode{{0, 0}, from, static_cast<std::size_t>(length)};
                m_lines.back() = recordOf(node);
            }
        });
        m_gapStart = m_lines.size();
        m_gapLength = kMinGap;
        m_lines.resize(m_lines.size() + kMinGap, 0);
        m_block = std::move(block);
        m_blockSize = size;
        return sawCr;
    } catch (...) {
        m_gapStart = m_lines.size();
        m_gapLength = 0;
        clear();
        throw;
    }
}

void LineStore::swap(LineStore& other) noexcept
{
    m_lines.swap(other.m_lines);
    m_ranges.swap(other.m_ranges);
    std::swap(m_gapStart, other.m_gapStart);
    std::swap(m_gapLength, other.m_gapLength);
    m_block.swap(other.m_block);
    std::swap(m_blockSize, other.m_blockSize);
}

LineRecord LineStore::makeRecord(std::initializer_list<std::string_view> parts)
{
    std::size_t total = 0;
    for (const std::string_view part : parts)
        total += part.size();
    if (total == 0)
        return 0;
    LineNode* node = allocateNode(total, total);
    char* out = node->bytes();
    for (const std::string_view part : parts) {
        if (!part.empty())
            std::memcpy(out, part.data(), part.size());
        out += part.size();
    }
    return recordOf(node);
}

LineRecord LineStore::exchange(int index, LineRecord record) noexcept
{
    LineRecord& line = at(index);
    const LineRecord old = line;
    line = record;
    return old;
}

void LineStore::setText(int index, std::initializer_list<std::string_view> parts)
{
    // The parts may be this very line's bytes: free them only after the copy.
    FreeLineRecord(exchange(index, makeRecord(parts)));
}

void LineStore::splice(int index, std::size_t pos, std::size_t count, std::string_view text)
{
    const LineRecord record = at(index);
    const std::string_view old = view(record);
    const std::size_t tail = old.size() - pos - count;
    const std::size_t size = old.size() - count + text.size();
    LineNode* node = record == 0 || isLoaded(record) ? nullptr : nodeOf(record);
    if (node == nullptr || node->capacity == 0 || overlaps(text, old.data(), old.size()) ||
        size == 0) {
        setText(index, {old.substr(0, pos), text, old.substr(pos + count)});
        return;
    }
    if (size <= node->capacity) {
        char* bytes = node->bytes();
        if (text.size() != count && tail > 0)
            std::memmove(bytes + pos + text.size(), bytes + pos + count, tail);
        if (!text.empty())
            std::memcpy(bytes + pos, text.data(), text.size());
        node->size = static_cast<std::uint32_t>(size);
        return;
    }
    LineNode* grown = allocateNode(size, grownCapacity(size));
    char* bytes = grown->bytes();
    std::memcpy(bytes, old.data(), pos);
    if (!text.empty())
        std::memcpy(bytes + pos, text.data(), text.size());
    if (tail > 0)
        std::memcpy(bytes + pos + text.size(), old.data() + pos + count, tail);
    at(index) = recordOf(grown);
    ::operator delete(node);
}

void LineStore::moveGap(std::size_t position)
{
    auto move = [&](auto& records) {
        using Record = std::decay_t<decltype(records[0])>;
        if (position < m_gapStart) {
            const std::size_t n = m_gapStart - position;
            std::memmove(&records[position + m_gapLength], &records[position], n * sizeof(Record));
        } else if (position > m_gapStart) {
            const std::size_t n = position - m_gapStart;
            std::memmove(&records[m_gapStart], &records[m_gapStart + m_gapLength],
                         n * sizeof(Record));
        }
    };
    move(m_lines);
    if (!m_ranges.empty())
        move(m_ranges);
    m_gapStart = position;
}

void LineStore::reserveGap(std::size_t count)
{
    if (m_gapLength >= count)
        return;
    const std::size_t used = m_lines.size() - m_gapLength;
    const std::size_t capacity = std::max({m_lines.size() * 2, used + count + kMinGap});
    const std::size_t after = m_lines.size() - m_gapStart - m_gapLength;
    auto grow = [&](auto& records) {
        std::decay_t<decltype(records)> grown;
        grown.reserve(capacity);
        AdviseHugePages(grown.data(), capacity * sizeof(grown[0]));
        grown.resize(capacity, 0);
        std::copy_n(records.begin(), m_gapStart, grown.begin());
        std::copy_n(records.end() - static_cast<std::ptrdiff_t>(after), after,
                    grown.end() - static_cast<std::ptrdiff_t>(after));
        return grown;
    };
    // Both arrays are built before either is replaced, so running out of memory changes nothing.
    std::vector<LineRecord> lines = grow(m_lines);
    std::vector<std::intptr_t> ranges;
    if (!m_ranges.empty())
        ranges = grow(m_ranges);
    m_lines.swap(lines);
    m_ranges.swap(ranges);
    m_gapLength = capacity - used;
}

void LineStore::insertEmpty(int index, int count)
{
    if (count <= 0)
        return;
    const auto n = static_cast<std::size_t>(count);
    reserveGap(n);
    moveGap(static_cast<std::size_t>(index));
    std::fill_n(m_lines.begin() + static_cast<std::ptrdiff_t>(m_gapStart), n, 0);
    if (!m_ranges.empty())
        std::fill_n(m_ranges.begin() + static_cast<std::ptrdiff_t>(m_gapStart), n, 0);
    m_gapStart += n;
    m_gapLength -= n;
}

void LineStore::erase(int index, int count)
{
    if (count <= 0)
        return;
    for (int i = index; i < index + count; ++i)
        FreeLineRecord(exchange(i, 0));
    moveGap(static_cast<std::size_t>(index) + static_cast<std::size_t>(count));
    m_gapStart -= static_cast<std::size_t>(count);
    m_gapLength += static_cast<std::size_t>(count);
}

} // namespace syn::detail
