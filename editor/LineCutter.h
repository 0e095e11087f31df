// Cuts bytes into lines at LF, CR LF or a lone CR, the way files and set-whole-text do.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace syn {

// Calls onLine(std::string_view) for each line. A break at the very end adds no empty line;
// no bytes give no lines. Every other byte, NUL included, stays in its line.
template <class OnLine> void ForEachLine(std::string_view bytes, OnLine&& onLine)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* q = p;
        while (q < end && *q != '\n' && *q != '\r')
            ++q;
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
