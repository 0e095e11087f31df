// The checker's cache against a fresh full check: after every random edit the incremental result
// must equal a fresh one in diagnostics, outline and navigation.
#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

using jass_test::ReadFixture;
using jass_test::RenderFull;
using jass_test::TestApi;

namespace {

// Compares a checker that keeps its cache between calls with a check that starts from nothing, on
// the same text. Random edits run through one long-lived checker, and after each one both results
// are rendered to strings and probed at random positions. Fixed cases then cover what a cache can
// easily get wrong: reuse after a small edit, strings left open, moved chunk ends and changed
// headers. The last test compares the check that passes function bodies over with the full one by
// the same outline rendering.
std::string RenderOutline(const jass::Analysis& a)
{
    std::string out;
    for (const auto& e : a.outline())
        out += std::to_string(e.line) + ':' + std::to_string(e.column) + ' ' + e.signature + '\n';
    return out;
}

std::string RenderSpans(const std::vector<jass::Span>& spans)
{
    std::string out;
    for (const auto& s : spans)
        out += std::to_string(s.line) + ':' + std::to_string(s.column) + '+' +
               std::to_string(s.length) + ' ';
    return out;
}

// The ASSERT macros return from this function only, so the caller has to ask for a fatal failure
// itself. The probes draw from the caller's generator, which makes them part of what a seed
// reproduces; adding or removing a draw here changes the edits that follow.
void ExpectSame(const jass::Analysis& incremental, const jass::Analysis& fresh, std::mt19937& rng)
{
    ASSERT_EQ(RenderFull(incremental.diagnostics()), RenderFull(fresh.diagnostics()));
    ASSERT_EQ(incremental.dialect().reason, fresh.dialect().reason);
    ASSERT_EQ(incremental.lineCount(), fresh.lineCount());
    ASSERT_EQ(RenderOutline(incremental), RenderOutline(fresh));
    for (int probe = 0; probe < 8; ++probe) {
        // Lines and columns count from 1, and the modulo needs a line count of at least 1 even for
        // empty text. A column up to 30 may lie past the end of its line, where both results must
        // still agree.
        const jass::Position at{1 + static_cast<std::uint32_t>(rng() % fresh.lineCount()),
                                1 + static_cast<std::uint32_t>(rng() % 30)};
        const auto s1 = incremental.symbolAt(at);
        const auto s2 = fresh.symbolAt(at);
        ASSERT_EQ(s1.has_value(), s2.has_value());
        if (s1) {
            ASSERT_EQ(s1->signature, s2->signature);
            ASSERT_EQ(s1->line, s2->line);
            // References are compared only where a symbol was found, since both sides are known to
            // have one here.
            ASSERT_EQ(RenderSpans(incremental.references(at)), RenderSpans(fresh.references(at)));
        }
    }
}

// Pieces that open, close or break constructs when they land at a random place. CR and LF also
// come singly, so an edit can split a CRLF or complete one, and the quote and the two-line string
// can change how all the text after them is read.
const char* const kSnippets[] = {
    "a",
    "x",
    "1",
    " ",
    "\n",
    "\r",
    "\r\n",
    "\"",
    "'",
    "//",
    "/",
    "(",
    ")",
    ",",
    "=",
    "_",
    "endfunction\n",
    "function g takes nothing returns nothing\n",
    "globals\n",
    "endglobals\n",
    "endif\n",
    "if true then\n",
    "local integer q\n",
    "//# +rb\n",
    "loop\n",
    "endloop\n",
    "constant ",
    "native n takes nothing returns nothing\n",
    "set ticks = 1\n",
    "call Tick()\n",
    "integer extra = 3\n",
    "library L\n",
    "\"a\nb\"",
    "'ab'",
    "return 1\n",
    "Tick",
    "ticks",
};

void RandomEdits(const std::string& start, unsigned seed, int edits)
{
    // The standard fixes the output of mt19937, and the draws below use plain modulo instead of a
    // library distribution, so a seed gives the same edits with every standard library.
    std::mt19937 rng(seed);
    std::string text = start;
    jass::Checker checker(TestApi());
    // Fills the cache with the start text, so that the first edit already meets stored results.
    checker.check(text, "m.j");
    for (int i = 0; i < edits; ++i) {
        // The offset may equal the text's size, in which case nothing is erased and the snippet is
        // appended.
        const std::size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
        // One edit in four removes up to 39 characters, the others up to 2. The length is cut to
        // what is left: at offset 98 of 100, a draw of 30 removes 2.
        const std::size_t del =
            std::min<std::size_t>(rng() % 4 == 0 ? rng() % 40 : rng() % 3, text.size() - at);
        text.erase(at, del);
        if (rng() % 5 != 0)
            text.insert(at, kSnippets[rng() % std::size(kSnippets)]);
        // About one edit in 97 goes back to the start text, which replaces all the damage gathered
        // so far in a single step of the same checker.
        if (rng() % 97 == 0)
            text = start;
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", edit " << i);
        const auto inc = checker.check(text, "m.j");
        const auto fresh = jass::CheckScript(text, "m.j", TestApi());
        ExpectSame(*inc, *fresh, rng);
        // Stops at the first difference; the edits build on one another, so later ones would
        // mostly repeat it.
        if (testing::Test::HasFatalFailure())
            return;
    }
}

TEST(Incremental, RandomEditsGiveTheResultOfAFreshCheck)
{
    const std::string map = ReadFixture("clean_map.j");
    const std::string broken = ReadFixture("recovery.j");
    ASSERT_FALSE(map.empty());
    // JASS_LANGUAGE_SEEDS runs more seeds for a longer soak.
    const char* env = std::getenv("JASS_LANGUAGE_SEEDS");
    // Without the variable seeds 1 to 6 run. strtoul gives 0 for text that does not begin with a
    // number, and then no seed runs.
    const unsigned seeds =
        env != nullptr ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 6;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        // Odd seeds start from the clean script, even ones from the script with errors followed by
        // the clean one.
        RandomEdits(seed % 2 ? map : broken + map, seed, 300);
        if (HasFatalFailure())
            return;
    }
}

TEST(Incremental, TypingIntoOneFunctionReusesTheOthers)
{
    const std::string map = ReadFixture("clean_map.j");
    jass::Checker checker(TestApi());
    const auto before = checker.check(map, "m.j");
    const std::size_t at = map.find("set ticks = ticks + 1");
    ASSERT_NE(at, std::string::npos);
    std::string edited = map;
    // Adds one line inside a function, so what follows in the file moves down by a line and still
    // has to be reused.
    edited.insert(at, "set ticks = 0\n    ");
    const auto after = checker.check(edited, "m.j");
    std::size_t shared = 0;
    for (const auto& p : after->m_chunks)
        for (const auto& q : before->m_chunks)
            shared += p.chunk == q.chunk ? 1 : 0;
    // Only the edited function is new; the globals and every other function are reused.
    EXPECT_EQ(shared + 1, after->m_chunks.size());
    EXPECT_EQ(RenderFull(after->diagnostics()),
              RenderFull(jass::CheckScript(edited, "m.j", TestApi())->diagnostics()));
}

TEST(Incremental, AnUnclosedStringSwallowsLaterFunctionsAndClosingItRestoresThem)
{
    const std::string map = ReadFixture("clean_map.j");
    jass::Checker checker(TestApi());
    checker.check(map, "m.j");
    const std::size_t at = map.find("call ApiLog(\"tick \"");
    ASSERT_NE(at, std::string::npos);
    std::string open = map;
    // The new quote pairs with the one before "tick", which turns tick into code and makes the
    // quote after it open a string that runs on over the line breaks.
    open.insert(at, "\"");
    const auto broken = checker.check(open, "m.j");
    const auto fresh = jass::CheckScript(open, "m.j", TestApi());
    EXPECT_FALSE(broken->diagnostics().empty());
    EXPECT_EQ(RenderFull(broken->diagnostics()), RenderFull(fresh->diagnostics()));
    // The same checker goes from the broken text back to the first one, so nothing cached for the
    // broken text may survive in the result.
    const auto restored = checker.check(map, "m.j");
    EXPECT_TRUE(restored->diagnostics().empty()) << RenderFull(restored->diagnostics());
}

TEST(Incremental, EditsThatMoveAChunkBoundary)
{
    // Each pair: a text, then an edit of it that changes where a chunk ends.
    const std::pair<std::string, std::string> cases[] = {
        {"globals\ninteger a = 1\nfunction F takes nothing returns nothing\nendfunction\n",
         "globals\ninteger a = 1\nfunctio F takes nothing returns nothing\nendfunction\n"},
        {"function E takes nothing returns nothing\nloop\nfunction F takes nothing returns "
         "nothing\nendfunction\n",
         "function E takes nothing returns nothing\nloop\nfunctio F takes nothing returns "
         "nothing\nendfunction\n"},
        {"native N takes nothing returns nothing\n// note\n//# +rb\nfunction F takes handle h "
         "returns integer\nreturn h\nreturn 0\nendfunction\n",
         "native N takes nothing returns nothing\n// note\n//# +rb\nfunctionF takes handle h "
         "returns integer\nreturn h\nreturn 0\nendfunction\n"},
        {"function F takes nothing returns nothing\nendfunction\r",
         "function F takes nothing returns nothing\nendfunction\r\n"},
    };
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(second);
        jass::Checker checker(TestApi());
        checker.check(first, "m.j");
        EXPECT_EQ(RenderFull(checker.check(second, "m.j")->diagnostics()),
                  RenderFull(jass::CheckScript(second, "m.j", TestApi())->diagnostics()));
        // The way back matters as well: the checker now holds the edited text's chunks and must
        // find the old boundary again.
        EXPECT_EQ(RenderFull(checker.check(first, "m.j")->diagnostics()),
                  RenderFull(jass::CheckScript(first, "m.j", TestApi())->diagnostics()));
    }
}

TEST(Incremental, HeaderChangesReachLaterCallers)
{
    const std::string text = "function A takes integer x returns nothing\nendfunction\n"
                             "function B takes nothing returns nothing\ncall A(1)\nendfunction\n";
    jass::Checker checker(TestApi());
    EXPECT_TRUE(checker.check(text, "m.j")->diagnostics().empty());
    std::string changed = text;
    // 9 is the length of "integer x". Only the header of A changes; the text of B stays as it was,
    // yet its call must now be reported.
    changed.replace(changed.find("integer x"), 9, "string x");
    EXPECT_EQ(jass_test::Render(checker.check(changed, "m.j")->diagnostics()), "4:8 C3");
    EXPECT_TRUE(checker.check(text, "m.j")->diagnostics().empty());
}

} // namespace

// The lean read that the API scripts get passes function bodies over; it must still find every
// header that a full check finds, whatever the passed-over lines hold.
TEST(DeclarationsOnly, FindsTheHeadersAFullCheckFinds)
{
    // The literals are split after \x1d because a hex escape takes every hex digit that follows,
    // and the f of "function" is one. In the second text b lies inside a string, so both outlines
    // must hold a and c only.
    const char* const texts[] = {
        // A stray byte before the header that ends an unclosed function.
        "\x1d" "function a takes nothing returns nothing\n\x1d" "function b takes nothing returns "
        "nothing\nendfunction\n",
        // A string that runs over the line breaks hides what looks like a header.
        "function a takes nothing returns nothing\n    call Log(\"x\nfunction b takes nothing "
        "returns nothing\n\")\nendfunction\nfunction c takes nothing returns nothing\nendfunction\n",
        // Comments and blank lines in the body, a header after a missing endfunction.
        "function a takes nothing returns nothing\n    // function x\n\n  \t\nconstant function b "
        "takes nothing returns integer\n    return 1\nendfunction\n",
    };
    jass::CheckOptions lean;
    lean.navigation = false;
    lean.functionBodies = false;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const auto full = jass::CheckScript(text, "f.j", TestApi());
        const auto declarations = jass::CheckScript(text, "f.j", TestApi(), {}, lean);
        EXPECT_EQ(RenderOutline(*declarations), RenderOutline(*full));
        // Passed-over body lines still count, or the headers after them would be given wrong
        // lines.
        EXPECT_EQ(declarations->lineCount(), full->lineCount());
    }
}
