// The line list's storage: line records in a gap buffer, their bytes in the loaded block or owned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace syn::detail {

// A line is a pointer, a length and the highlighter range stored at its start: 24 bytes. A
// loaded text keeps its bytes in one block that the lines point into; a line changed after the
// load owns a heap copy of its bytes. The records sit in a gap buffer, so inserting or deleting
// lines where the user types moves only the records between the old gap and the new one.
class LineStore
{
public:
    LineStore() = default;
    ~LineStore();
    LineStore(const LineStore&) = delete;
    LineStore& operator=(const LineStore&) = delete;

    int size() const { return static_cast<int>(m_lines.size() - m_gapLength); }
    std::string_view text(int index) const
    {
        const Line& line = at(index);
        return {line.data, line.size};
    }
    std::intptr_t range(int index) const { return at(index).range; }
    void setRange(int index, std::intptr_t range) { at(index).range = range; }

    // Drops every line and the loaded block.
    void clear();
    // Makes `block` the text: it is cut at CR LF, lone CR and lone LF. The store must be empty.
    // Returns whether any CR byte occurred. On failure (out of memory) the store stays empty.
    bool adopt(std::unique_ptr<char[]> block, std::size_t size);
    // Exchanges the whole contents, records and loaded block alike, without copying a byte.
    void swap(LineStore& other) noexcept;
    // Sets a line's bytes to the concatenation of `parts`, which may point into this store.
    void setText(int index, std::initializer_list<std::string_view> parts);
    // Opens `count` empty lines (range 0) before `index`.
    void insertEmpty(int index, int count);
    void erase(int index, int count);

private:
    struct Line
    {
        const char* data;
        std::size_t size;
        std::intptr_t range;
    };

    std::size_t slot(int index) const
    {
        const auto i = static_cast<std::size_t>(index);
        return i < m_gapStart ? i : i + m_gapLength;
    }
    Line& at(int index) { return m_lines[slot(index)]; }
    const Line& at(int index) const { return m_lines[slot(index)]; }
    bool owns(const Line& line) const;
    void release(Line& line);
    void moveGap(std::size_t position);
    void reserveGap(std::size_t count);

    std::vector<Line> m_lines; // records before the gap, the gap, records after it
    std::size_t m_gapStart = 0;
    std::size_t m_gapLength = 0;
    std::unique_ptr<char[]> m_block;
    std::size_t m_blockSize = 0;
};

} // namespace syn::detail
