// The line list's storage: 8-byte line records in a gap buffer, their bytes in the loaded block
// or owned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace syn::detail {

// One line in 8 bytes. A line of the loaded text names its bytes in the loaded block by offset
// and length; a line changed after the load points to a heap node that holds its length, its
// capacity and its bytes, so that typing in a long line edits it in place. A line of the loaded
// text too long for the packed length gets a node that points into the block. Zero is an empty
// line.
using LineRecord = std::uint64_t;

// Frees what a record owns (nothing for an empty or loaded line).
void FreeLineRecord(LineRecord record) noexcept;

// The records sit in a gap buffer, so inserting or deleting lines where the user types moves
// only the records between the old gap and the new one. The highlighter ranges stored at the
// line starts live in a second array with the same gap, made only when a range other than 0 is
// stored: a highlighter whose lines all start in range 0 costs no memory per line.
class LineStore
{
public:
    LineStore() = default;
    ~LineStore();
    LineStore(const LineStore&) = delete;
    LineStore& operator=(const LineStore&) = delete;

    int size() const { return static_cast<int>(m_lines.size() - m_gapLength); }
    std::string_view text(int index) const { return view(at(index)); }
    std::intptr_t range(int index) const { return m_ranges.empty() ? 0 : m_ranges[slot(index)]; }
    void setRange(int index, std::intptr_t range)
    {
        if (m_ranges.empty()) {
            if (range == 0)
                return;
            m_ranges.assign(m_lines.size(), 0);
        }
        m_ranges[slot(index)] = range;
    }

    // Drops every line and the loaded block.
    void clear();
    // Makes `block` the text: it is cut at CR LF, lone CR and lone LF. The store must be empty.
    // Returns whether any CR byte occurred. On failure (out of memory) the store stays empty.
    bool adopt(std::unique_ptr<char[]> block, std::size_t size);
    // Exchanges the whole contents, records and loaded block alike, without copying a byte.
    void swap(LineStore& other) noexcept;
    // Sets a line's bytes to the concatenation of `parts`, which may point into this store.
    void setText(int index, std::initializer_list<std::string_view> parts);
    // Replaces `count` bytes at byte offset `pos` of a line by `text`, in place when the line
    // owns room enough, so that an edit near the end of a long line moves only its tail.
    void splice(int index, std::size_t pos, std::size_t count, std::string_view text);
    // Whether a line's record owns no bytes: a copy of the record then keeps the line's text for
    // as long as the loaded block lives, and costs 8 bytes.
    bool sharesBytes(int index) const;
    // A new record that owns the concatenation of `parts`; the caller frees it.
    static LineRecord makeRecord(std::initializer_list<std::string_view> parts);
    // Puts `record` in as the line and hands the old one to the caller.
    LineRecord exchange(int index, LineRecord record) noexcept;
    // Opens `count` empty lines (range 0) before `index`.
    void insertEmpty(int index, int count);
    void erase(int index, int count);

private:
    std::string_view view(LineRecord record) const;
    std::size_t slot(int index) const
    {
        const auto i = static_cast<std::size_t>(index);
        return i < m_gapStart ? i : i + m_gapLength;
    }
    LineRecord& at(int index) { return m_lines[slot(index)]; }
    const LineRecord& at(int index) const { return m_lines[slot(index)]; }
    void moveGap(std::size_t position);
    void reserveGap(std::size_t count);

    std::vector<LineRecord> m_lines;     // records before the gap, the gap, records after it
    std::vector<std::intptr_t> m_ranges; // empty, or laid out as m_lines
    std::size_t m_gapStart = 0;
    std::size_t m_gapLength = 0;
    std::unique_ptr<char[]> m_block;
    std::size_t m_blockSize = 0;
};

} // namespace syn::detail
