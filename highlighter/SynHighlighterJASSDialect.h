// Which dialect a script is written in, guessed from its text when nobody says.
#pragma once

#include "SynHighlighterJASS.h"

#include <cstdint>
#include <string_view>

namespace syn {

// What made a text vJASS: the 0-based line and the construct found there.
struct TJassDialectGuess
{
    TJassDialect dialect = TJassDialect::Jass;
    std::int64_t line = -1;
    std::string_view what; // "'library'", "a '//!' directive", "a '/*' comment"…
};

// A text is vJASS when, outside comments and literals, a line begins with one of vJASS's block
// or declaration words, "private" or "public" before a declaration, or a "//!" directive outside
// a function body (compiled output keeps such lines in functions as comments), or when a "/*"
// stands outside a "//" comment and a string. Anything else is JASS. The game's API scripts
// (named by fileName, which may be empty) are always JASS.
TJassDialectGuess GuessJassDialect(std::string_view text, std::string_view fileName = {});

} // namespace syn
