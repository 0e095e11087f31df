// Fuzz target: the JASS and vJASS line scanners. Tokens cover every byte of a line once, in
// order, and each kind holds only the bytes it may; the editor's scan order over the lines equals
// a fresh scan of each line from the range stored for it; in JASS the whole text scanned as one
// line equals its lines scanned one by one, once the break bytes are taken out; in vJASS a line
// with none of vJASS's bytes gives JASS's tokens; and the quick scan to a line's end stops in the
// state the token walk stops in.
#include "FuzzSupport.h"
#include "LineBreakRules.h"
#include "SynHighlighterVJASS.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Token = std::pair<int, std::string>;

bool AllOf(std::string_view text, bool (*test)(unsigned char))
{
    for (const char c : text)
        if (!test(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The reserved words, compared without regard to ASCII case.
bool IsReservedWord(std::string_view word)
{
    static constexpr std::string_view kWords[] = {
        "and",        "boolean", "call",    "constant", "else",    "elseif",   "endfunction",
        "endglobals", "endif",   "endloop", "exitwhen", "false",   "function", "globals",
        "if",         "integer", "local",   "loop",     "nothing", "or",       "player",
        "return",     "returns", "set",     "string",   "takes",   "then",     "true",
    };
    std::string lower(word);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    for (const std::string_view w : kWords)
        if (lower == w)
            return true;
    return false;
}

// The kind a token's first byte selects, written out from the rule table's description; an
// identifier may come out as a reserved word, and "/" as a comment.
int KindOfFirstByte(unsigned char c, unsigned char next)
{
    if (c >= 0x01 && c <= 0x20)
        return syn::jtSpace;
    if (c == '\'')
        return syn::jtComment;
    if (c == '"')
        return syn::jtString;
    if (c == '/')
        return next == '/' ? syn::jtComment : syn::jtSymbol;
    if (std::string_view("!*<=>+-(),").find(static_cast<char>(c)) != std::string_view::npos)
        return syn::jtSymbol;
    if (c == '.' || (c >= '0' && c <= '9'))
        return syn::jtNumber;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
        return syn::jtIdentifier;
    return syn::jtOther; // NUL inside a line included: it is a byte like any other
}

// The length of the symbol that starts at `at`: two bytes only for the listed pairs.
std::size_t SymbolLength(std::string_view line, std::size_t at)
{
    const char c = line[at];
    const char next = at + 1 < line.size() ? line[at + 1] : '\0';
    if (std::string_view("!*<=>").find(c) != std::string_view::npos)
        return next == '=' ? 2 : 1;
    if (c == '+' || c == '-')
        return next == '=' || next == c ? 2 : 1;
    return 1;
}

bool IsIdentByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNumberByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}
bool IsSpaceByte(unsigned char c)
{
    return c >= 0x01 && c <= 0x20;
}

// Scans one line and checks what every token must satisfy on the way.
std::vector<Token> Scan(syn::TSynJASSSyn& hl, std::string_view line, int index)
{
    std::vector<Token> tokens;
    std::size_t expected = 0;
    hl.StartLine(line, index);
    while (!hl.AtLineEnd()) {
        const std::string_view text = hl.TokenView();
        const int kind = hl.TokenKindCode();
        FUZZ_CHECK(hl.TokenStartIndex() == static_cast<int>(expected), "a gap or overlap");
        FUZZ_CHECK(!text.empty(), "an empty token before the line end");
        FUZZ_CHECK(text == line.substr(expected, text.size()),
                   "a token's bytes are not the line's");
        FUZZ_CHECK(hl.TokenText() == text, "TokenText differs from TokenView");
        FUZZ_CHECK(kind >= 0 && kind <= 8 && kind != syn::jtLineEnd, "a kind out of range");
        const auto first = static_cast<unsigned char>(text.front());
        const auto next =
            static_cast<unsigned char>(expected + 1 < line.size() ? line[expected + 1] : '\0');
        const int selected = KindOfFirstByte(first, next);
        FUZZ_CHECK(kind == selected || (selected == syn::jtIdentifier && kind == syn::jtKeyword),
                   "a kind other than the first byte selects");
        if (kind == syn::jtIdentifier || kind == syn::jtKeyword) {
            FUZZ_CHECK((kind == syn::jtKeyword) == IsReservedWord(text),
                       "a reserved word taken for an identifier or the reverse");
            FUZZ_CHECK(expected + text.size() == line.size() ||
                           !IsIdentByte(static_cast<unsigned char>(line[expected + text.size()])),
                       "an identifier that stops before its last letter");
        }
        if (kind == syn::jtSymbol)
            FUZZ_CHECK(text.size() == SymbolLength(line, expected), "a symbol's length");
        switch (kind) {
        case syn::jtIdentifier:
        case syn::jtKeyword:
            FUZZ_CHECK(AllOf(text, IsIdentByte), "an identifier of other bytes");
            break;
        case syn::jtNumber:
            FUZZ_CHECK(AllOf(text, IsNumberByte), "a number of other bytes");
            break;
        case syn::jtSpace:
            FUZZ_CHECK(AllOf(text, IsSpaceByte), "a space run of other bytes");
            break;
        case syn::jtString:
            FUZZ_CHECK(text.front() == '"', "a string that does not start with a quote");
            break;
        case syn::jtComment:
            FUZZ_CHECK(text.front() == '\'' || text.substr(0, 2) == "//", "a comment's start");
            break;
        case syn::jtSymbol:
            FUZZ_CHECK(text.size() <= 2, "a symbol longer than two bytes");
            break;
        case syn::jtOther:
            FUZZ_CHECK(text.size() == 1, "an other token of more than one byte");
            break;
        default:
            break;
        }
        tokens.emplace_back(kind, std::string(text));
        expected += text.size();
        hl.NextToken();
    }
    FUZZ_CHECK(expected == line.size(), "the tokens stop before the line's end");
    FUZZ_CHECK(hl.TokenStartIndex() == static_cast<int>(line.size()), "line end not at the end");
    FUZZ_CHECK(hl.TokenText().empty(), "the line end has text");
    hl.NextToken();
    FUZZ_CHECK(hl.AtLineEnd(), "a scan went on after the line end");
    FUZZ_CHECK(hl.CurrentRange() == 0, "a range other than 0 after a line");
    return tokens;
}

// Takes CR and LF bytes out, drops tokens that become empty and joins neighbouring blanks.
std::vector<Token> WithoutBreaks(const std::vector<Token>& tokens)
{
    std::vector<Token> out;
    for (auto [kind, text] : tokens) {
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
        if (text.empty())
            continue;
        if (kind == syn::jtSpace && !out.empty() && out.back().first == syn::jtSpace)
            out.back().second += text;
        else
            out.emplace_back(kind, std::move(text));
    }
    return out;
}

bool SameState(const syn::TSynScanState& a, const syn::TSynScanState& b)
{
    return a.Line.data() == b.Line.data() && a.Line.size() == b.Line.size() && a.Range == b.Range &&
           a.LineIndex == b.LineIndex && a.TokenStart == b.TokenStart && a.ScanPos == b.ScanPos &&
           a.TokenKind == b.TokenKind && a.Details == b.Details;
}

// ScanToLineEnd skips what only the token stream needs: from the line's start and from each of
// its first tokens it must leave the state that stepping every token leaves. So must stepping
// on from a saved state, as painting does from a checkpoint of a long line.
template <class Highlighter> void CheckLineEnd(std::string_view line, std::intptr_t range = 0)
{
    Highlighter stepped;
    stepped.RestoreRange(range);
    stepped.StartLine(line, 0);
    std::vector<syn::TSynScanState> starts;
    while (!stepped.AtLineEnd()) {
        if (starts.size() < 64)
            starts.push_back(stepped.SaveScanState());
        stepped.NextToken();
    }
    const syn::TSynScanState end = stepped.SaveScanState();
    for (const syn::TSynScanState& start : starts) {
        Highlighter fast;
        fast.RestoreScanState(start);
        fast.ScanToLineEnd();
        FUZZ_CHECK(SameState(fast.SaveScanState(), end),
                   "ScanToLineEnd leaves another state than stepping to the end");
        Highlighter resumed;
        resumed.RestoreScanState(start);
        while (!resumed.AtLineEnd())
            resumed.NextToken();
        FUZZ_CHECK(SameState(resumed.SaveScanState(), end),
                   "stepping on from a saved state ends elsewhere");
    }
}

// The words vJASS colours besides JASS's, with their letter case.
bool IsVJassWord(std::string_view word)
{
    static constexpr std::string_view kWords[] = {
        "library",   "library_once", "endlibrary",    "scope",      "endscope",
        "requires",  "needs",        "uses",          "optional",   "initializer",
        "private",   "public",       "static",        "struct",     "endstruct",
        "interface", "endinterface", "method",        "endmethod",  "module",
        "endmodule", "implement",    "readonly",      "stub",       "operator",
        "delegate",  "defaults",     "keyword",       "hook",       "key",
        "thistype",  "this",         "super",         "alias",      "array",
        "debug",     "extends",      "native",        "not",        "null",
        "type",      "SCOPE_PREFIX", "SCOPE_PRIVATE", "DEBUG_MODE",
    };
    for (const std::string_view w : kWords)
        if (word == w)
            return true;
    return word.size() > 8 && word.starts_with("LIBRARY_");
}

bool IsNameByte(unsigned char c)
{
    return IsIdentByte(c) || (c >= '0' && c <= '9');
}

// A vJASS line from the range the scan is in, with what each kind may hold.
std::vector<Token> ScanVJass(syn::TSynVJASSSyn& hl, std::string_view line, int index)
{
    std::vector<Token> tokens;
    std::size_t expected = 0;
    hl.StartLine(line, index);
    while (!hl.AtLineEnd()) {
        const std::string_view text = hl.TokenView();
        const int kind = hl.TokenKindCode();
        FUZZ_CHECK(hl.TokenStartIndex() == static_cast<int>(expected), "a gap or overlap");
        FUZZ_CHECK(!text.empty(), "an empty token before the line end");
        FUZZ_CHECK(text == line.substr(expected, text.size()),
                   "a token's bytes are not the line's");
        FUZZ_CHECK(kind >= 0 && kind <= syn::jtPlaceholder && kind != syn::jtLineEnd,
                   "a kind out of range");
        switch (kind) {
        case syn::jtIdentifier:
        case syn::jtKeyword:
            FUZZ_CHECK(AllOf(text, IsIdentByte), "an identifier of other bytes");
            FUZZ_CHECK(expected + text.size() == line.size() ||
                           !IsIdentByte(static_cast<unsigned char>(line[expected + text.size()])),
                       "an identifier that stops before its last letter");
            FUZZ_CHECK(kind == syn::jtIdentifier || IsReservedWord(text) || IsVJassWord(text),
                       "a word coloured as reserved that is none");
            break;
        case syn::jtNumber:
            FUZZ_CHECK(AllOf(text, IsNumberByte), "a number of other bytes");
            break;
        case syn::jtSpace:
            FUZZ_CHECK(AllOf(text, IsSpaceByte), "a space run of other bytes");
            break;
        case syn::jtSymbol:
            FUZZ_CHECK(text.size() <= 2, "a symbol longer than two bytes");
            break;
        case syn::jtDirective:
            FUZZ_CHECK(text.starts_with("//!"), "a directive without its //!");
            break;
        case syn::jtPlaceholder:
            FUZZ_CHECK(
                text.size() >= 3 && text.front() == '$' && text.back() == '$' &&
                    std::all_of(text.begin() + 1, text.end() - 1,
                                [](char c) { return IsNameByte(static_cast<unsigned char>(c)); }),
                "a placeholder that is no $NAME$");
            break;
        default:
            break;
        }
        tokens.emplace_back(kind, std::string(text));
        expected += text.size();
        hl.NextToken();
    }
    FUZZ_CHECK(expected == line.size(), "the tokens stop before the line's end");
    FUZZ_CHECK(hl.TokenStartIndex() == static_cast<int>(line.size()), "line end not at the end");
    FUZZ_CHECK((hl.CurrentRange() & ~static_cast<std::intptr_t>(syn::vjass_range::kBetweenLines)) ==
                   0,
               "a range that holds more than what crosses lines after a line");
    return tokens;
}

// Without any byte that vJASS reads otherwise, from outside every region, a line gives JASS's
// tokens; only vJASS's words are reserved where JASS has identifiers.
void CheckAgainstJass(std::string_view line, const std::vector<Token>& vjass)
{
    if (line.find_first_of("*!.:$\\") != std::string_view::npos)
        return;
    syn::TSynJASSSyn jass;
    const std::vector<Token> tokens = Scan(jass, line, 0);
    FUZZ_CHECK(tokens.size() == vjass.size(), "vJASS cuts a plain line otherwise than JASS");
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        FUZZ_CHECK(tokens[i].second == vjass[i].second, "vJASS cuts a token otherwise than JASS");
        const bool becameReserved = tokens[i].first == syn::jtIdentifier &&
                                    vjass[i].first == syn::jtKeyword &&
                                    IsVJassWord(tokens[i].second);
        FUZZ_CHECK(tokens[i].first == vjass[i].first || becameReserved,
                   "vJASS gives a plain token another kind than JASS");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = linebreaks::ExpectedLines(text);

    // One instance in the editor's order, with a range restored before each line.
    syn::TSynJASSSyn editorOrder;
    editorOrder.ClearRange();
    std::vector<Token> byLine;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        editorOrder.RestoreRange(editorOrder.CurrentRange());
        const std::vector<Token> walked = Scan(editorOrder, lines[i], static_cast<int>(i));
        syn::TSynJASSSyn fresh;
        FUZZ_CHECK(Scan(fresh, lines[i], 0) == walked,
                   "the editor's order differs from a fresh scan");
        byLine.insert(byLine.end(), walked.begin(), walked.end());
        CheckLineEnd<syn::TSynJASSSyn>(lines[i]);
    }
    CheckLineEnd<syn::TSynJASSSyn>(text);

    // vJASS, in the editor's order: each line starts in the range the line before ended in.
    syn::TSynVJASSSyn vjassOrder;
    vjassOrder.ClearRange();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::intptr_t start = vjassOrder.CurrentRange();
        const std::vector<Token> walked = ScanVJass(vjassOrder, lines[i], static_cast<int>(i));
        syn::TSynVJASSSyn fresh;
        fresh.RestoreRange(start);
        FUZZ_CHECK(ScanVJass(fresh, lines[i], 0) == walked,
                   "the editor's order differs from a fresh scan from the stored range");
        if (start == 0)
            CheckAgainstJass(lines[i], walked);
        CheckLineEnd<syn::TSynVJASSSyn>(lines[i], start);
    }
    CheckLineEnd<syn::TSynVJASSSyn>(text);

    syn::TSynJASSSyn whole;
    FUZZ_CHECK(WithoutBreaks(Scan(whole, text, 0)) == WithoutBreaks(byLine),
               "the whole text scans differently from its lines");
    return 0;
}
