// A word list of the completion pop-up: lines of bytes loaded whole from a text file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace syn {

class WordList
{
public:
    // Replaces the entries with the lines of the file. The file is read whole and cut at CR LF,
    // lone CR and lone LF; a final break adds no entry, and a NUL ends the text. Throws ESynError
    // "Cannot open file %s" with the name as passed (the list is unchanged) or "Stream read
    // error".
    void LoadFromFile(const std::string& fileName);
    // The same cutting for bytes already in memory.
    void SetText(std::string_view bytes);

    int Count() const { return static_cast<int>(m_lines.size()); }
    bool Empty() const { return m_lines.empty(); }
    // Line `index` from 0; the caller keeps the index within Count().
    const std::string& Get(int index) const { return m_lines[static_cast<std::size_t>(index)]; }
    bool Has(int index) const { return index >= 0 && index < Count(); }
    const std::vector<std::string>& Lines() const { return m_lines; }

    void Add(std::string line) { m_lines.push_back(std::move(line)); }
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

} // namespace syn
