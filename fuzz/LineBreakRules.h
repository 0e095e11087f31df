// The line-break rules of script files written out plainly, as the reference that loading and
// saving are held to by the fuzz targets and the robustness tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace linebreaks {

// The lines bytes load as: cut at CR LF, lone CR and lone LF; a break at the very end adds no
// line; no bytes give no lines; every other byte, NUL included, stays in its line.
inline std::vector<std::string> ExpectedLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n')
        lines.push_back(current);
    return lines;
}

// The bytes a save writes after loading `bytes` with nothing edited: every line followed by
// CR LF when the bytes held any CR, by LF alone otherwise.
inline std::string ExpectedSave(std::string_view bytes)
{
    const std::string_view lineBreak = bytes.find('\r') != std::string_view::npos ? "\r\n" : "\n";
    std::string out;
    for (const std::string& line : ExpectedLines(bytes)) {
        out += line;
        out += lineBreak;
    }
    return out;
}

// Whether saving must give back exactly these bytes: every break is CR LF, or every break is a
// lone LF, and the bytes end with a break (or are empty).
inline bool SavesBackUnchanged(std::string_view bytes)
{
    if (bytes.empty())
        return true;
    if (bytes.back() != '\n')
        return false;
    bool crlf = false;
    bool lf = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n')
                return false; // a lone CR is written back as CR LF
            crlf = true;
            ++i;
        } else if (bytes[i] == '\n') {
            lf = true;
        }
    }
    return !(crlf && lf);
}

} // namespace linebreaks
