// Horspool search over one line: a 256-entry skip table indexed by the mapped last byte of the
// window.
#include "SynEditSearchEngine.h"

#include "CodePage.h"
#include "WordRules.h"

#include <cstring>

namespace syn {

void TSynEditSearch::SetPattern(std::string_view pattern, bool matchCase, bool wholeWord,
                                const TTextCodec& codec)
{
    m_codec = codec;
    for (std::size_t b = 0; b < m_map.size(); ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (matchCase)
            m_map[b] = byte;
        else if (codec.SingleByte())
            m_map[b] = codepage::ToLower(byte);
        else
            m_map[b] = byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 0x20) : byte;
    }
    m_pattern.resize(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i)
        m_pattern[i] = static_cast<char>(m_map[static_cast<unsigned char>(pattern[i])]);
    m_wholeWord = wholeWord;

    const auto m = static_cast<std::uint32_t>(m_pattern.size());
    std::array<std::uint32_t, 256> mappedShift{};
    mappedShift.fill(m == 0 ? 1 : m);
    for (std::uint32_t i = 0; i + 1 < m; ++i)
        mappedShift[static_cast<unsigned char>(m_pattern[i])] = m - 1 - i;
    int enders = 0;
    for (std::size_t b = 0; b < 256; ++b) {
        m_shift[b] = mappedShift[m_map[b]];
        if (m > 0 && m_map[b] == static_cast<unsigned char>(m_pattern.back())) {
            if (enders < 2)
                m_enders[static_cast<std::size_t>(enders)] = static_cast<int>(b);
            ++enders;
        }
    }
    m_enderCount = enders <= 2 ? enders : 0;
}

bool TSynEditSearch::isWholeWord(std::string_view line, std::size_t pos) const
{
    const std::size_t after = pos + m_pattern.size();
    // One byte, one character: the bytes either side decide, without a call per occurrence.
    if (m_codec.SingleByte())
        return (pos == 0 || !words::IsSearchWordByte(static_cast<unsigned char>(line[pos - 1]))) &&
               (after >= line.size() ||
                !words::IsSearchWordByte(static_cast<unsigned char>(line[after])));
    if (pos > 0 && words::IsSearchWordAt(m_codec, line, m_codec.PrevBoundary(line, pos)))
        return false;
    return after >= line.size() || !words::IsSearchWordAt(m_codec, line, after);
}

bool TSynEditSearch::onBoundaries(std::string_view line, std::size_t pos) const
{
    const std::size_t after = pos + m_pattern.size();
    return m_codec.CharStart(line, pos) == pos && m_codec.CharStart(line, after) == after;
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
    auto matchesBefore = [&](std::size_t pos) {
        std::size_t j = m - 1;
        while (j > 0 && m_map[text[pos + j - 1]] == pat[j - 1])
            --j;
        return j == 0;
    };
    const unsigned char* const end = text + n;
    std::array<const unsigned char*, 2> nextEnder{nullptr, nullptr}; // nullptr: not looked for
    std::size_t pos = 0;
    while (pos + m <= n) {
        const unsigned char tail = text[pos + m - 1];
        if (m_map[tail] != pat[m - 1]) {
            if (m_enderCount == 0) {
                pos += m_shift[tail];
                continue;
            }
            // Jump to the next byte that can end a match; each ender's next place is kept, so a
            // line is scanned at most once per ender.
            const unsigned char* from = text + pos + m - 1;
            const unsigned char* next = nullptr;
            for (int e = 0; e < m_enderCount; ++e) {
                const unsigned char*& cached = nextEnder[static_cast<std::size_t>(e)];
                if (!cached || (cached != end && cached < from)) {
                    cached = static_cast<const unsigned char*>(
                        std::memchr(from, m_enders[static_cast<std::size_t>(e)],
                                    static_cast<std::size_t>(end - from)));
                    if (!cached)
                        cached = end;
                }
                if (cached != end && (!next || cached < next))
                    next = cached;
            }
            if (!next)
                return;
            pos = static_cast<std::size_t>(next - text) - (m - 1);
            continue;
        }
        if (matchesBefore(pos) && (m_codec.SingleByte() || onBoundaries(line, pos)) &&
            (!m_wholeWord || isWholeWord(line, pos))) {
            starts.push_back(static_cast<int>(pos));
            pos += m;
        } else {
            pos += m_shift[tail];
        }
    }
}

} // namespace syn
