// The reserved words of JASS, as the 24 checks of the keyword table indexed by identifier hash.
#pragma once

#include "SynHighlighterJASSCharTables.h"

#include <array>
#include <cstddef>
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

} // namespace syn
