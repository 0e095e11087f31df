// Reading declarations out of JASS API scripts, line by line.
#include "JassDeclarations.h"

#include "LineCutter.h"

#include <algorithm>
#include <set>
#include <utility>

namespace wordlists {

namespace {

// Each line is handled on its own: its comment is cut off, the rest is split into words that
// remember their offsets, and the first word picks the parser that fills a Declaration. A parser
// checks the line before it writes to its output, and a line it turns down adds nothing to the
// result. Words serve for checks and names, while parameter lists and values are cut from the line
// by offset and tidied by collapseSpace. Sorting and dropping repeats is a separate step over the
// collected vector.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr bool isIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

constexpr bool isIdentChar(char c)
{
    return isIdentStart(c) || (c >= '0' && c <= '9');
}

bool isIdentifier(std::string_view s)
{
    return !s.empty() && isIdentStart(s.front()) && std::all_of(s.begin(), s.end(), isIdentChar);
}

// The line up to a `//` comment that is not inside a string or a character literal.
std::string_view stripComment(std::string_view line)
{
    // Holds the character that opened the current literal, or 0 outside one. Only the same
    // character closes it, so the slashes in "a//b" are kept.
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote != 0) {
            // A backslash takes the next byte with it, so an escaped quote does not end the
            // literal.
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            return line.substr(0, i);
        }
    }
    return line;
}

// Blanks and control bytes collapse to single spaces; the ends are trimmed. Control bytes would
// break the list file's lines or act as formatting codes.
std::string collapseSpace(std::string_view text)
{
    std::string out;
    // A space is only noted, then written before the next kept character, which trims the end;
    // noting none while the output is empty trims the start.
    bool pendingSpace = false;
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control bytes. Tabs are caught here too.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            pendingSpace = !out.empty();
            continue;
        }
        if (c == ' ') {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace)
            out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

// Splits at blanks, remembering where each word starts in the line.
struct Word
{
    // A view into the split line, valid only as long as that line's bytes.
    std::string_view text;
    std::size_t at;
};

std::vector<Word> splitWords(std::string_view line)
{
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        // Trailing blanks leave nothing between start and the end of the line, so no empty word is
        // added.
        if (i > start)
            words.push_back(Word{line.substr(start, i - start), start});
    }
    return words;
}

// native|function NAME takes PARAMS returns TYPE, from words[first] on.
bool parseCallable(std::string_view line, const std::vector<Word>& words, std::size_t first,
                   Declaration& out)
{
    // Five words from `first` on is the least that fits, with nothing between "takes" and
    // "returns"; the test also keeps the indexes here in range.
    if (words.size() < first + 5 || !isIdentifier(words[first + 1].text) ||
        words[first + 2].text != "takes")
        return false;
    // 0 can mean "not found" because the search starts at first + 3.
    std::size_t returnsAt = 0;
    for (std::size_t i = first + 3; i < words.size(); ++i) {
        if (words[i].text == "returns") {
            returnsAt = i;
            break;
        }
    }
    if (returnsAt == 0 || returnsAt + 1 >= words.size())
        return false;
    // The parameters run from the end of "takes" to the start of "returns", however they are
    // spaced.
    const std::size_t paramsBegin = words[first + 2].at + words[first + 2].text.size();
    std::string params = collapseSpace(line.substr(paramsBegin, words[returnsAt].at - paramsBegin));
    if (params == "nothing")
        params.clear();
    // "integer a , real b" reads better as "integer a, real b".
    for (std::size_t pos = 0; (pos = params.find(" ,", pos)) != std::string::npos;)
        params.erase(pos, 1);

    out.name = std::string(words[first + 1].text);
    out.kind = std::string(words[returnsAt + 1].text);
    out.detail = "(" + params + ")";
    // Without parameters the call is complete, as in "Foo()"; otherwise it stops at "Foo(" for the
    // arguments to follow.
    out.insert = out.name + (params.empty() ? "()" : "(");
    return true;
}

// constant TYPE NAME = VALUE
bool parseConstant(std::string_view line, const std::vector<Word>& words, Declaration& out)
{
    if (words.size() < 3 || !isIdentifier(words[1].text))
        return false;
    // The name may run straight into the '=': "constant real SIZE=2.0".
    const std::string_view nameWord = words[2].text;
    std::size_t nameLength = 0;
    while (nameLength < nameWord.size() && isIdentChar(nameWord[nameLength]))
        ++nameLength;
    const std::string_view name = nameWord.substr(0, nameLength);
    // The name must end at the end of its word or at '=', so a word such as "SIZE-2" is turned
    // down.
    if (!isIdentifier(name) || (nameLength < nameWord.size() && nameWord[nameLength] != '='))
        return false;
    out.kind = "constant";
    out.name = std::string(name);
    out.detail = std::string(words[1].text);
    const std::size_t afterName = words[2].at + nameLength;
    // The search starts right after the name, so it finds an '=' in the same word or further on.
    // "constant real SIZE=2.0" gets the detail "real = 2.0"; without a value it is just "real".
    if (const auto eq = line.find('=', afterName); eq != std::string_view::npos) {
        const std::string value = collapseSpace(line.substr(eq + 1));
        if (!value.empty())
            out.detail += " = " + value;
    }
    out.insert = out.name;
    return true;
}

// type NAME extends PARENT
bool parseType(std::string_view line, const std::vector<Word>& words, Declaration& out)
{
    if (words.size() < 2 || !isIdentifier(words[1].text))
        return false;
    out.kind = "type";
    out.name = std::string(words[1].text);
    const std::size_t afterName = words[1].at + words[1].text.size();
    // Takes whatever follows the name, without a check for "extends"; a bare "type unit" gets an
    // empty detail.
    out.detail = collapseSpace(line.substr(afterName));
    out.insert = out.name;
    return true;
}

bool parseLine(std::string_view rawLine, Declaration& out)
{
    const std::string_view line = stripComment(rawLine);
    const std::vector<Word> words = splitWords(line);
    if (words.empty())
        return false;
    const std::string_view head = words[0].text;
    if (head == "native" || head == "function")
        return parseCallable(line, words, 0, out);
    if (head == "constant") {
        // One extra word stands in front here, so parsing starts at index 1 instead of 0.
        if (words.size() > 1 && words[1].text == "native")
            return parseCallable(line, words, 1, out);
        return parseConstant(line, words, out);
    }
    if (head == "type")
        return parseType(line, words, out);
    return false;
}

// Folding to upper case affects the order: '_' (0x5F) sorts after the letters, where folding to
// lower case would put it before them.
std::string foldAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    }
    return out;
}

} // namespace

std::vector<Declaration> ParseDeclarations(std::string_view script)
{
    std::vector<Declaration> found;
    syn::ForEachLine(script, [&](std::string_view line) {
        Declaration declaration;
        if (parseLine(line, declaration))
            found.push_back(std::move(declaration));
    });
    return found;
}

void SortAndDeduplicate(std::vector<Declaration>& declarations)
{
    std::stable_sort(declarations.begin(), declarations.end(),
                     [](const Declaration& a, const Declaration& b) {
                         return foldAscii(a.name) < foldAscii(b.name);
                     });
    // Entries are repeats only when both the item line and the insert text match, so one name with
    // two different parameter lists stays twice.
    std::set<std::pair<std::string, std::string>> seen;
    std::erase_if(declarations, [&](const Declaration& d) {
        return !seen.emplace(ItemLine(d), d.insert).second;
    });
}

std::string ItemLine(const Declaration& declaration)
{
    std::string line = declaration.kind + '\t' + declaration.name;
    // An empty detail leaves out its tab as well. Parsed fields hold no tabs themselves: kind and
    // name are single words, and collapseSpace removes tabs from the detail.
    if (!declaration.detail.empty())
        line += '\t' + declaration.detail;
    return line;
}

} // namespace wordlists
