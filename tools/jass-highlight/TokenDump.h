// The token rows of a script: one "LINE<TAB>START<TAB>KIND<TAB>HEX" row per token.
#pragma once

#include <string>
#include <string_view>

namespace jass_highlight {

// Lines are cut as the editor loads a file; each line ends with its line-end row (empty HEX).
std::string DumpTokens(std::string_view script);

} // namespace jass_highlight
