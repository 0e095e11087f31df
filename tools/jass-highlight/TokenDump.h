// The token rows of a script: one "LINE<TAB>START<TAB>KIND<TAB>HEX" row per token.
#pragma once

#include "SynHighlighterJASS.h"

#include <string>
#include <string_view>

namespace jass_highlight {

// Lines are cut as the editor loads a file, and scanned in order, each from the range the line
// before ended in; each line ends with its line-end row (empty HEX).
std::string DumpTokens(std::string_view script,
                       syn::TJassDialect dialect = syn::TJassDialect::Jass);

} // namespace jass_highlight
