// Horspool search over one line: a 256-entry skip table indexed by the mapped last byte of the
// window.
#include "SynEditSearchEngine.h"

#include "CodePage.h"

namespace syn {

void TSynEditSearch::SetPattern(std::string_view pattern, bool matchCase, bool wholeWord)
{
    for (std::size_t b = 0; b < m_map.size(); ++b) {
        const auto byte = static_cast<unsigned char>(b);
        m_map[b] = matchCase ? byte : codepage::ToLower(byte);
    }
    m_pattern.resize(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i)
        m_pattern[i] = static_cast<char>(m_map[static_cast<unsigned char>(pattern[i])]);
    m_wholeWord = wholeWord;

    const auto m = static_cast<std::uint32_t>(m_pattern.size());
    m_shift.fill(m == 0 ? 1 : m);
    for (std::uint32_t i = 0; i + 1 < m; ++i)
        m_shift[static_cast<unsigned char>(m_pattern[i])] = m - 1 - i;
}

bool TSynEditSearch::isWholeWord(std::string_view line, std::size_t pos) const
{
    if (pos > 0 && codepage::IsAlphaNumeric(static_cast<unsigned char>(line[pos - 1])))
        return false;
    const std::size_t after = pos + m_pattern.size();
    return after >= line.size() ||
           !codepage::IsAlphaNumeric(static_cast<unsigned char>(line[after]));
}

void TSynEditSearch::FindAll(std::string_view line, std::vector<int>& starts) const
{
    starts.clear();
    const std::size_t m = m_pattern.size();
    const std::size_t n = line.size();
    if (m == 0 || m > n)
        return;
    const auto* text = reinterpret_cast<const unsigned char*>(line.data());
    const auto* pat = reinterpret_cast<const unsigned char*>(m_pattern.data());
    const unsigned char last = pat[m - 1];
    std::size_t pos = 0;
    while (pos + m <= n) {
        const unsigned char tail = m_map[text[pos + m - 1]];
        if (tail == last) {
            std::size_t j = m - 1;
            while (j > 0 && m_map[text[pos + j - 1]] == pat[j - 1])
                --j;
            if (j == 0 && (!m_wholeWord || isWholeWord(line, pos))) {
                starts.push_back(static_cast<int>(pos));
                pos += m;
                continue;
            }
        }
        pos += m_shift[tail];
    }
}

} // namespace syn
