// Word boundaries and prefix matching for the completion list.
#include "CompletionMatch.h"

#include "WordRules.h"

namespace syn {

namespace {

constexpr unsigned char foldAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

} // namespace

std::string_view WordLeftOfCaret(std::string_view line, int caretX)
{
    const int left = caretX - 1;
    if (left < 0 || static_cast<std::size_t>(left) > line.size())
        return {};
    auto k = static_cast<std::size_t>(left);
    const std::size_t end = k;
    while (k > 0 && !words::EndsCompletionWord(static_cast<unsigned char>(line[k - 1])))
        --k;
    return line.substr(k, end - k);
}

std::string_view MatchText(std::string_view entry, bool usePrettyText)
{
    if (!usePrettyText)
        return entry;
    const auto tab = entry.find('\t');
    return tab == std::string_view::npos ? entry : entry.substr(tab + 1);
}

bool MatchesWord(std::string_view matchText, std::string_view word)
{
    if (matchText.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (foldAscii(static_cast<unsigned char>(matchText[i])) !=
            foldAscii(static_cast<unsigned char>(word[i])))
            return false;
    }
    return true;
}

} // namespace syn
