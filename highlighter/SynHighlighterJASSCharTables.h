// The two character tables of JASS identifiers, shared by every highlighter instance.
#pragma once

#include <array>
#include <cstdint>

namespace syn {

struct TJassCharTables
{
    // True for 'A'..'Z', '_' and 'a'..'z': the bytes an identifier is made of.
    std::array<bool, 256> identFlags{};
    // Per identifier byte its upper-case form minus 0x40 ('A' and 'a' are 1, '_' is 31), else 0.
    std::array<std::int32_t, 256> identHash{};
};

constexpr TJassCharTables BuildCharTables()
{
    TJassCharTables tables;
    for (int b = 0; b < 256; ++b) {
        const bool upper = b >= 'A' && b <= 'Z';
        const bool lower = b >= 'a' && b <= 'z';
        const bool ident = upper || lower || b == '_';
        const auto i = static_cast<std::size_t>(b);
        tables.identFlags[i] = ident;
        tables.identHash[i] = ident ? (lower ? b - 0x20 : b) - 0x40 : 0;
    }
    return tables;
}

// Built while the program is loaded, before any highlighter can exist, and never changed after.
inline constexpr TJassCharTables kJassCharTables = BuildCharTables();
inline constexpr const std::array<bool, 256>& IdentCharFlags = kJassCharTables.identFlags;
inline constexpr const std::array<std::int32_t, 256>& IdentCharHash = kJassCharTables.identHash;

// The scanner relies on this: a byte has a hash value exactly when it is an identifier byte.
constexpr bool HashMarksIdentifierBytes()
{
    for (std::size_t b = 0; b < 256; ++b)
        if (IdentCharFlags[b] != (IdentCharHash[b] != 0))
            return false;
    return true;
}
static_assert(HashMarksIdentifierBytes());

} // namespace syn
