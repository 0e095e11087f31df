// The reserved words of JASS, as the 24 checks of the keyword table indexed by identifier hash.
#pragma once

#include "SynHighlighterJASSCharTables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace syn {

// The keyword table has one entry per hash value 0..125; "endfunction" has the largest hash.
inline constexpr int kKeywordTableSize = 126;

// One check of the keyword table: the words it compares with, in order.
struct TKeywordCheckWords
{
    int hash;
    std::string_view first;
    std::string_view second;
};

inline constexpr std::array<TKeywordCheckWords, 24> kKeywordChecks = {{
    {15, "if", {}},          {19, "and", {}},           {28, "call", {}},
    {33, "or", {}},          {38, "endif", {}},         {41, "else", {}},
    {43, "local", "false"},  {44, "set", {}},           {47, "then", {}},
    {56, "takes", "elseif"}, {58, "loop", {}},          {64, "true", "boolean"},
    {68, "globals", {}},     {77, "player", {}},        {78, "integer", {}},
    {81, "endloop", {}},     {87, "nothing", "string"}, {91, "endglobals", {}},
    {96, "return", {}},      {102, "function", {}},     {106, "constant", {}},
    {108, "exitwhen", {}},   {115, "returns", {}},      {125, "endfunction", {}},
}};

constexpr int WordHash(std::string_view word)
{
    int sum = 0;
    for (const char c : word)
        sum += IdentCharHash[static_cast<unsigned char>(c)];
    return sum;
}

// Every word sits in the entry of its own hash, inside the table, one check per hash.
constexpr bool KeywordChecksAreConsistent()
{
    int previous = -1;
    for (const auto& check : kKeywordChecks) {
        if (check.hash <= previous || check.hash >= kKeywordTableSize)
            return false;
        if (WordHash(check.first) != check.hash)
            return false;
        if (!check.second.empty() && WordHash(check.second) != check.hash)
            return false;
        previous = check.hash;
    }
    return true;
}
static_assert(KeywordChecksAreConsistent());

// A reserved word as eight-byte words, the first byte in the lowest: its first eight bytes and,
// when it is longer, its last eight.
struct TKeywordBytes
{
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
};

constexpr std::uint64_t BytesOfWord(std::string_view bytes)
{
    std::uint64_t word = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        word = (word << 8) | static_cast<unsigned char>(bytes[i]);
    return word;
}

constexpr TKeywordBytes KeywordBytes(std::string_view word)
{
    return {BytesOfWord(word.substr(0, 8)),
            word.size() > 8 ? BytesOfWord(word.substr(word.size() - 8)) : 0};
}

// The eight-byte comparison relies on this: every word is 1 to 16 lower-case letters.
constexpr bool KeywordsAreShortLowerCaseWords()
{
    auto ok = [](std::string_view word) {
        if (word.empty() || word.size() > 16)
            return false;
        for (const char c : word)
            if (c < 'a' || c > 'z')
                return false;
        return true;
    };
    for (const auto& check : kKeywordChecks)
        if (!ok(check.first) || (!check.second.empty() && !ok(check.second)))
            return false;
    return true;
}
static_assert(KeywordsAreShortLowerCaseWords());

} // namespace syn
