// Cuts bytes into lines at LF, CR LF or a lone CR, the way files and set-whole-text do.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace syn {

// The first CR or LF in [p, end), or end. Sixteen bytes at a time where the CPU allows, since
// lines are short and a call per line would cost more than the scan.
inline const char* FindLineBreak(const char* p, const char* const end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf));
        const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
        if (mask != 0)
            return p + __builtin_ctz(mask);
        p += 16;
    }
#endif
    while (p < end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

// Calls onLine(std::string_view) for each line. A break at the very end adds no empty line;
// no bytes give no lines. Every other byte, NUL included, stays in its line.
template <class OnLine> void ForEachLine(std::string_view bytes, OnLine&& onLine)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* q = FindLineBreak(p, end);
        onLine(std::string_view(p, static_cast<std::size_t>(q - p)));
        if (q == end)
            break;
        if (*q == '\r' && q + 1 < end && q[1] == '\n')
            ++q;
        p = q + 1;
    }
}

inline std::vector<std::string> CutLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    ForEachLine(bytes, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

} // namespace syn
