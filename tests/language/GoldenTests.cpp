// Longer scripts and the diagnostics they must raise, kept as fixtures/NAME.j and NAME.expected
// ("LINE:COL ID" rows), checked against the test API script.
#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using jass_test::ReadFixture;
using jass_test::TestApi;

namespace {

// Reduces each diagnostic to its line, column and id and compares the rows, in order, with stored
// ones, so a finding that is missing, extra or moved fails while a reworded message does not. The
// clean script is checked again under three line break styles, and the API script that the checks
// rely on must itself load without findings.
std::string Rows(const std::vector<jass::Diagnostic>& diags)
{
    std::string out;
    for (const auto& d : diags)
        out += std::to_string(d.line) + ':' + std::to_string(d.column) + ' ' + std::string(d.id()) +
               '\n';
    return out;
}

struct Golden
{
    const char* name;
    const char* switches;
};

TEST(Golden, FixturesRaiseExactlyTheirExpectedDiagnostics)
{
    for (const Golden g : {Golden{"recovery", ""}, Golden{"switches", "+nomodulooperator"},
                           Golden{"clean_map", ""}}) {
        SCOPED_TRACE(g.name);
        jass::Switches sw;
        if (*g.switches != '\0') {
            ASSERT_TRUE(sw.apply(g.switches));
        }
        const std::string source = ReadFixture(std::string(g.name) + ".j");
        // A fixture that cannot be opened reads as an empty string; this stops the test before it
        // checks an empty script.
        ASSERT_FALSE(source.empty());
        const auto a = jass::CheckScript(source, g.name, TestApi(), sw);
        EXPECT_EQ(Rows(a->diagnostics()), ReadFixture(std::string(g.name) + ".expected"));
    }
}

TEST(Golden, CleanMapIsCleanWithEveryLineBreakStyle)
{
    const std::string lf = ReadFixture("clean_map.j");
    std::string crlf;
    std::string cr;
    std::size_t lines = 0;
    for (std::size_t at = 0; at < lf.size();) {
        // Without a last LF, find returns npos and min makes it the text's end: "a\nb" gives "a",
        // then "b", and at = 4 ends the loop.
        const std::size_t end = std::min(lf.find('\n', at), lf.size());
        const std::string line = lf.substr(at, end - at);
        crlf += line + "\r\n";
        // A comment runs to the next LF, so lone-CR text carries no comment lines.
        if (line.rfind("//", 0) != 0)
            cr += line + "\r";
        ++lines;
        at = end + 1;
    }
    ASSERT_GT(lines, 200u);
    for (const std::string* text :
         {&lf, static_cast<const std::string*>(&crlf), static_cast<const std::string*>(&cr)}) {
        const auto a = jass::CheckScript(*text, "clean_map.j", TestApi());
        EXPECT_EQ(Rows(a->diagnostics()), "");
        // Text taken for the extended dialect raises no diagnostics, so the empty rows above mean
        // something only together with this.
        EXPECT_FALSE(a->dialect().extended);
        EXPECT_GT(a->outline().size(), 40u);
    }
    const auto withCrLf = jass::CheckScript(crlf, "clean_map.j", TestApi());
    // The last line got a CRLF too, so an empty line follows it: two lines of text count as 3.
    EXPECT_EQ(withCrLf->lineCount(), lines + 1);
}

TEST(Golden, TestApiScriptIsClean)
{
    const auto api = jass::LoadApiScripts({{"api.j", ReadFixture("api.j")}});
    EXPECT_TRUE(api.diagnostics.empty()) << jass_test::RenderFull(api.diagnostics);
    EXPECT_TRUE(api.environment->hasScripts());
}

} // namespace
