// The lexer's character classes, keywords and built-in type names as constexpr data, so that
// other modules (the highlighter, jass-wordlists) can be checked against the same tables.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace jass::lexicon {

using namespace std::string_view_literals;

enum CharClass : std::uint8_t
{
    kNone = 0,
    kIdentStart = 1 << 0,    // a letter: starts a name
    kIdentContinue = 1 << 1, // a letter, a digit or '_': may follow inside a name
    kIdentEnd = 1 << 2,      // a letter or a digit: a name must end with one
    kDigit = 1 << 3,
    kHexDigit = 1 << 4,
    kOctalDigit = 1 << 5,
    kWhitespace = 1 << 6, // space and horizontal tab; the BOM is handled as a sequence
    kLineBreak = 1 << 7,  // CR and LF
};

constexpr std::array<std::uint8_t, 256> MakeCharClasses()
{
    std::array<std::uint8_t, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c)
        t[static_cast<std::size_t>(c)] = kIdentStart | kIdentContinue | kIdentEnd;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[static_cast<std::size_t>(c)] = kIdentStart | kIdentContinue | kIdentEnd;
    for (int c = '0'; c <= '9'; ++c)
        t[static_cast<std::size_t>(c)] = kIdentContinue | kIdentEnd | kDigit | kHexDigit;
    for (int c = '0'; c <= '7'; ++c)
        t[static_cast<std::size_t>(c)] |= kOctalDigit;
    for (int c = 'a'; c <= 'f'; ++c)
        t[static_cast<std::size_t>(c)] |= kHexDigit;
    for (int c = 'A'; c <= 'F'; ++c)
        t[static_cast<std::size_t>(c)] |= kHexDigit;
    t[static_cast<std::size_t>('_')] = kIdentContinue;
    t[static_cast<std::size_t>(' ')] = kWhitespace;
    t[static_cast<std::size_t>('\t')] = kWhitespace;
    t[static_cast<std::size_t>('\r')] = kLineBreak;
    t[static_cast<std::size_t>('\n')] = kLineBreak;
    return t;
}

inline constexpr std::array<std::uint8_t, 256> kCharClasses = MakeCharClasses();

constexpr bool Is(unsigned char c, CharClass cls)
{
    return (kCharClasses[c] & cls) != 0;
}

// The byte-order mark is skipped like whitespace wherever it appears outside a literal.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF"sv;

// Every keyword, in the order of the language document.
inline constexpr std::array<std::string_view, 32> kKeywords = {
    "and"sv,    "alias"sv,       "array"sv,      "call"sv,  "constant"sv, "debug"sv,    "else"sv,
    "elseif"sv, "endfunction"sv, "endglobals"sv, "endif"sv, "endloop"sv,  "exitwhen"sv, "extends"sv,
    "false"sv,  "function"sv,    "globals"sv,    "if"sv,    "local"sv,    "loop"sv,     "native"sv,
    "not"sv,    "nothing"sv,     "null"sv,       "or"sv,    "return"sv,   "returns"sv,  "set"sv,
    "takes"sv,  "then"sv,        "true"sv,       "type"sv,
};

// Keywords that must be the first token of their line (`debug` and `constant` may come first).
inline constexpr std::array<std::string_view, 15> kLineStartKeywords = {
    "if"sv,   "type"sv,   "globals"sv, "native"sv, "function"sv, "local"sv,  "set"sv,     "call"sv,
    "else"sv, "elseif"sv, "endif"sv,   "loop"sv,   "exitwhen"sv, "return"sv, "endloop"sv,
};

// Lexed as names but predeclared as types; they cannot name anything else.
inline constexpr std::array<std::string_view, 6> kBuiltinTypes = {
    "integer"sv, "real"sv, "boolean"sv, "string"sv, "handle"sv, "code"sv,
};

// Escapes after a backslash: strings take all of them, rawcodes all but the quote.
inline constexpr std::string_view kStringEscapes = "btrnf\"\\"sv;
inline constexpr std::string_view kRawcodeEscapes = "btrnf\\"sv;

// Single-byte operators and punctuation; `!` exists only inside `!=`.
inline constexpr std::string_view kOperatorBytes = "+-*/%=<>()[],"sv;

constexpr bool IsKeyword(std::string_view word)
{
    for (auto k : kKeywords)
        if (k == word)
            return true;
    return false;
}

constexpr bool IsBuiltinType(std::string_view word)
{
    for (auto k : kBuiltinTypes)
        if (k == word)
            return true;
    return false;
}

// A name: a letter, then letters, digits and underscores, never ending with an underscore.
constexpr bool IsIdentifier(std::string_view word)
{
    if (word.empty() || !Is(static_cast<unsigned char>(word.front()), kIdentStart) ||
        !Is(static_cast<unsigned char>(word.back()), kIdentEnd))
        return false;
    for (char c : word)
        if (!Is(static_cast<unsigned char>(c), kIdentContinue))
            return false;
    return true;
}

static_assert(IsIdentifier("a_b") && !IsIdentifier("a_") && !IsIdentifier("_a"));
static_assert(IsKeyword("endglobals") && !IsKeyword("If"));

} // namespace jass::lexicon
