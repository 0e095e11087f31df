// The JASS and vJASS highlighters' display texts in one table, so a translation touches no code.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace syn {

enum class TJassText : std::size_t
{
    AttrComment,
    AttrIdentifier,
    AttrReservedWord,
    AttrNumber,
    AttrSpace,
    AttrString,
    AttrSymbol,
    DefaultFilter,
    LanguageTitle,
    AttrDirective,
    AttrPlaceholder,
    VJassLanguageTitle,
    Count
};

inline constexpr std::array<std::string_view, static_cast<std::size_t>(TJassText::Count)>
    kJassTexts = {
        "Comment",                   // AttrComment
        "Identifier",                // AttrIdentifier
        "Reserved word",             // AttrReservedWord
        "Number",                    // AttrNumber
        "Space",                     // AttrSpace
        "String",                    // AttrString
        "Symbol",                    // AttrSymbol
        "All files (*.*)|*.*",       // DefaultFilter
        "General Multi-Highlighter", // LanguageTitle
        "Directive",                 // AttrDirective
        "Macro placeholder",         // AttrPlaceholder
        "vJASS",                     // VJassLanguageTitle
};

constexpr std::string_view JassText(TJassText id)
{
    return kJassTexts[static_cast<std::size_t>(id)];
}

} // namespace syn
