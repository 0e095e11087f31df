// The dialect guess: one pass over the lines, reading the first words of each and looking for a
// "/*" in the rest.
#include "SynHighlighterJASSDialect.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace syn {
namespace {

using namespace std::string_view_literals;

// Words that start a line only in vJASS, when a name follows them.
constexpr std::array kOpeningWords = {
    "library"sv, "library_once"sv, "scope"sv,   "struct"sv,    "interface"sv,
    "module"sv,  "hook"sv,         "keyword"sv, "implement"sv, "method"sv,
};
// Words that end a vJASS block, alone on their line or before a comment.
constexpr std::array kClosingWords = {"endmethod"sv, "endstruct"sv};

// The words after "//!" that make a directive; any other makes an ordinary comment.
constexpr std::array kDirectiveWords = {
    "textmacro"sv,        "textmacro_once"sv, "endtextmacro"sv, "runtextmacro"sv, "novjass"sv,
    "endnovjass"sv,       "zinc"sv,           "endzinc"sv,      "import"sv,       "inject"sv,
    "endinject"sv,        "dovjassinit"sv,    "loaddata"sv,     "external"sv,     "externalblock"sv,
    "endexternalblock"sv, "library"sv,        "endlibrary"sv,   "scope"sv,        "endscope"sv,
};

// The game's API scripts, which are JASS whatever they hold.
constexpr std::array kApiScripts = {"common.j"sv, "blizzard.j"sv, "common.ai"sv};

template <std::size_t N>
bool OneOf(std::string_view word, const std::array<std::string_view, N>& set)
{
    return std::find(set.begin(), set.end(), word) != set.end();
}

constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr bool IsWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A line read word by word from its start.
class TLineWords
{
public:
    explicit TLineWords(std::string_view line) : m_line(line) { SkipBlanks(); }

    // The word at the read position, and the position after it and the blanks that follow.
    std::string_view Next()
    {
        std::size_t end = m_pos;
        while (end < m_line.size() && IsWordByte(m_line[end]))
            ++end;
        const std::string_view word = m_line.substr(m_pos, end - m_pos);
        m_pos = end;
        SkipBlanks();
        return word;
    }

    bool StartsWith(std::string_view text) const { return Rest().starts_with(text); }
    std::string_view Rest() const { return m_line.substr(m_pos); }
    // Skips count bytes and the blanks after them.
    void Skip(std::size_t count)
    {
        m_pos = std::min(m_line.size(), m_pos + count);
        SkipBlanks();
    }
    // The end of the line, or a "//" comment.
    bool AtEnd() const { return m_pos == m_line.size() || StartsWith("//"); }

private:
    void SkipBlanks()
    {
        while (m_pos < m_line.size() && IsBlank(m_line[m_pos]))
            ++m_pos;
    }

    std::string_view m_line;
    std::size_t m_pos = 0;
};

// A "/*" in the line outside a string and before a "//" comment.
bool OpensBlockComment(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i)
                if (line[i] == '\\')
                    ++i;
        } else if (c == '/' && i + 1 < line.size()) {
            if (line[i + 1] == '/')
                return false;
            if (line[i + 1] == '*')
                return true;
        }
    }
    return false;
}

bool IsApiScript(std::string_view fileName)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    std::string lower(fileName);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return OneOf(lower, kApiScripts);
}

} // namespace

TJassDialectGuess GuessJassDialect(std::string_view text, std::string_view fileName)
{
    TJassDialectGuess guess;
    if (IsApiScript(fileName))
        return guess;
    bool inFunction = false;
    std::int64_t lineIndex = 0;
    auto found = [&guess, &lineIndex](std::string_view what) {
        guess.dialect = TJassDialect::vJass;
        guess.line = lineIndex;
        guess.what = what;
        return guess;
    };
    for (std::size_t start = 0; start <= text.size(); ++lineIndex) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);

        TLineWords words(line);
        if (words.StartsWith("//!")) {
            words.Skip(3);
            if (!inFunction && OneOf(words.Next(), kDirectiveWords))
                return found("a '//!' directive");
            continue;
        }
        std::string_view first = words.Next();
        if (first == "constant" && words.Rest().starts_with("function"))
            first = words.Next();
        if (OneOf(first, kOpeningWords) && !words.AtEnd() && IsWordByte(words.Rest()[0]))
            return found("a vJASS block or declaration word");
        if (OneOf(first, kClosingWords) && words.AtEnd())
            return found("a vJASS block or declaration word");
        if (first == "function") {
            if (words.Next() == "interface")
                return found("a vJASS block or declaration word");
            inFunction = true;
        } else if (first == "endfunction") {
            inFunction = false;
        } else if (first == "static" || first == "stub") {
            if (words.Next() == "method")
                return found("a vJASS block or declaration word");
        } else if (first == "private" || first == "public") {
            if (!words.AtEnd() && IsWordByte(words.Rest()[0]))
                return found("'private' or 'public'");
        }
        if (OpensBlockComment(line))
            return found("a '/*' comment");
    }
    return guess;
}

} // namespace syn
