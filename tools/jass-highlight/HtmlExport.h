// A standalone HTML page of a script, coloured as the editor's main window colours it.
#pragma once

#include "SynHighlighterJASS.h"

#include <string>
#include <string_view>

namespace jass_highlight {

// The script's bytes are Windows-1252; the page is UTF-8. The title, a file name, is UTF-8.
std::string ExportHtml(std::string_view script, std::string_view title,
                       syn::TJassDialect dialect = syn::TJassDialect::Jass);

} // namespace jass_highlight
