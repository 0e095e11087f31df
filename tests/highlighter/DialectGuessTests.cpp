// The dialect guess: which first words, directives and comments make a script vJASS, and which
// look alike but leave it JASS.
#include "SynHighlighterJASSDialect.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using syn::GuessJassDialect;
using syn::TJassDialect;

struct TGuessCase
{
    std::string_view text;
    TJassDialect dialect;
    std::int64_t line; // where the vJASS construct stands, -1 for JASS
};

TEST(DialectGuess, FirstWordsDirectivesAndComments)
{
    constexpr auto J = TJassDialect::Jass;
    constexpr auto V = TJassDialect::vJass;
    const TGuessCase cases[] = {
        {"", J, -1},
        {"function f takes nothing returns nothing\nendfunction\n", J, -1},
        {"globals\nendglobals\nlibrary A requires B\nendlibrary", V, 2},
        {"  \tlibrary_once A", V, 0},
        {"scope S initializer Init", V, 0},
        {"struct P extends array", V, 0},
        {"x\ninterface I", V, 1},
        {"module M", V, 0},
        {"hook RemoveUnit Log", V, 0},
        {"keyword K", V, 0},
        {"implement M", V, 0},
        {"method f takes nothing returns nothing", V, 0},
        {"static method create takes nothing returns thistype", V, 0},
        {"stub method f takes nothing returns nothing", V, 0},
        {"endmethod", V, 0},
        {"endstruct // the end", V, 0},
        {"function interface F takes nothing returns nothing", V, 0},
        {"private function f takes nothing returns nothing", V, 0},
        {"public constant integer N = 1", V, 0},
        {"//! textmacro M takes A", V, 0},
        {"  //!   novjass", V, 0},
        {"//! import \"a.j\"", V, 0},
        {"//! zinc", V, 0},
        {"set x = 1 /* a */", V, 0},
        {"/*\n*/", V, 0},
        // A word alone, or inside a longer one, is no block: JASS's own mistakes stay JASS.
        {"library", J, -1},
        {"libraryA x", J, -1},
        {"endstructs", J, -1},
        {"private", J, -1},
        {"static integer x", J, -1},
        {"structure x", J, -1},
        // Only at the start of a line, and outside comments and strings.
        {"call f() // library A", J, -1},
        {"// struct P", J, -1},
        {"set s = \"/* not a comment */\"", J, -1},
        {"set s = \"\\\"/*\"", J, -1},
        {"// /* in a comment", J, -1},
        {"set x = 1 // library A /* b */", J, -1},
        // "//!" must be followed by a directive word, and stand outside a function body.
        {"//! this is a note", J, -1},
        {"//!", J, -1},
        {"//!textmacrox", J, -1},
        {"function f takes nothing returns nothing\n//! runtextmacro M()\nendfunction", J, -1},
        {"constant function f takes nothing returns nothing\n//! zinc\nendfunction", J, -1},
        {"function f takes nothing returns nothing\nendfunction\n//! zinc", V, 2},
        // Every line break counts a line.
        {"a\r\nb\rc\nlibrary A", V, 3},
        {"a\r\n\r\nstruct S", V, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
        const auto guess = GuessJassDialect(c.text);
        EXPECT_EQ(guess.dialect, c.dialect);
        EXPECT_EQ(guess.line, c.line);
        EXPECT_EQ(guess.what.empty(), c.dialect == J);
    }
}

TEST(DialectGuess, TheGamesApiScriptsAreJass)
{
    const std::string_view text = "library A\nendlibrary\n";
    for (const std::string_view name :
         {"common.j", "Blizzard.j", "BLIZZARD.J", "scripts/common.ai", "C:\\war3\\common.j"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GuessJassDialect(text, name).dialect, TJassDialect::Jass);
    }
    for (const std::string_view name : {"", "map.j", "my_common.j", "common.j.bak"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GuessJassDialect(text, name).dialect, TJassDialect::vJass);
    }
}

} // namespace
