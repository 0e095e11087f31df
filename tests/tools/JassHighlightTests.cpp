// Runs the built jass-highlight on small script files and checks what it prints and returns.
#include "RunProgram.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;
namespace fs = std::filesystem;

namespace {

// The tests write scripts as exact bytes into a scratch folder, run the built program on them and
// compare exit code, output and error text with literals. A row from --tokens holds line, column,
// kind and the token's bytes in hex, parted by tabs; lines and columns count from zero, and
// columns count bytes. With --html the program prints a whole page instead. GoogleTest builds a
// new fixture for each test, so no test sees another's files.
const std::string kTool = JASS_HIGHLIGHT_TOOL;

class JassHighlight : public testing::Test
{
protected:
    // The name counts as well as the bytes where a test depends on it, as with Blizzard.j or the
    // page title. Bytes that hold a NUL must come as an sv literal, because a plain literal would
    // be cut at its first NUL.
    fs::path WriteFixture(const std::string& name, std::string_view bytes) const
    {
        const fs::path path = m_dir / name;
        // Binary mode keeps CR LF and lone breaks as given on any platform. The stream is a
        // temporary, so it is flushed and closed at the end of this statement, before the program
        // reads the file.
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static testfiles::ProgramResult Run(const std::vector<std::string>& args)
    {
        return testfiles::RunProgram(kTool, args);
    }

    const testfiles::TempDir m_scratch;
    // Made from m_scratch, which must stay declared above it because members are initialised in
    // order of declaration.
    const fs::path m_dir = testfiles::PathOf(m_scratch.path());
};

TEST_F(JassHighlight, TokenRowsOfEveryLine)
{
    // CR LF, a lone CR, a lone LF, an empty line, a NUL and a high byte; the final break adds no
    // line.
    const auto file = WriteFixture("a.j", "if x!=1 // c\r\ncall F('h')\r\rs=\"\0\xe9\"\n"sv);
    const auto r = Run({"--tokens", file.string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // The word "if" at column 0 gives 6966 with kind 2, and the 12-byte line ends with a row of
    // kind 3 at column 12 that has no bytes. In the last line the NUL cuts the string short: the
    // opening quote stands alone as kind 6, the NUL and the high byte are kind 8 each, and the
    // closing quote is a kind 6 token again.
    EXPECT_EQ(r.out, "0\t0\t2\t6966\n"
                     "0\t2\t5\t20\n"
                     "0\t3\t1\t78\n"
                     "0\t4\t7\t213d\n"
                     "0\t6\t4\t31\n"
                     "0\t7\t5\t20\n"
                     "0\t8\t0\t2f2f2063\n"
                     "0\t12\t3\t\n"
                     "1\t0\t2\t63616c6c\n"
                     "1\t4\t5\t20\n"
                     "1\t5\t1\t46\n"
                     "1\t6\t7\t28\n"
                     "1\t7\t0\t276827\n"
                     "1\t10\t7\t29\n"
                     "1\t11\t3\t\n"
                     "2\t0\t3\t\n"
                     "3\t0\t1\t73\n"
                     "3\t1\t7\t3d\n"
                     "3\t2\t6\t22\n"
                     "3\t3\t8\t00\n"
                     "3\t4\t8\te9\n"
                     "3\t5\t6\t22\n"
                     "3\t6\t3\t\n");
}

// In vJASS a comment carries over to the next line, "//!" starts a directive (kind 9), a
// textmacro's placeholder is kind 10 and vJASS's words are reserved; in JASS none of that.
TEST_F(JassHighlight, VJassDialectTokenRows)
{
    const auto file =
        WriteFixture("v.j", "/* a\r\nb */struct\r\n//! textmacro M\r\n$X$\r\n"sv).string();
    const auto vjass = Run({"--dialect=vjass", "--tokens", file});
    EXPECT_EQ(vjass.exitCode, 0);
    EXPECT_EQ(vjass.err, "");
    EXPECT_EQ(vjass.out, "0\t0\t0\t2f2a2061\n"
                         "0\t4\t3\t\n"
                         "1\t0\t0\t62202a2f\n"
                         "1\t4\t2\t737472756374\n"
                         "1\t10\t3\t\n"
                         "2\t0\t9\t2f2f2120746578746d6163726f\n"
                         "2\t13\t0\t204d\n"
                         "2\t15\t3\t\n"
                         "3\t0\t10\t245824\n"
                         "3\t3\t3\t\n");
    // The option may come after the mode too; JASS is the default, and says so.
    EXPECT_EQ(Run({"--tokens", "--dialect=vjass", file}).out, vjass.out);
    // In JASS the opening slash and star are two symbols of kind 7, so the first three rows are
    // enough to tell the dialects apart.
    const auto jass = Run({"--tokens", file});
    EXPECT_EQ(jass.exitCode, 0);
    EXPECT_TRUE(jass.out.starts_with("0\t0\t7\t2f\n0\t1\t7\t2a\n0\t2\t5\t20\n")) << jass.out;
    EXPECT_EQ(Run({"--dialect=jass", "--tokens", file}).out, jass.out);
}

// "auto" reads the script: a vJASS block word or directive makes it vJASS, a plain script and
// the game's API scripts stay JASS.
TEST_F(JassHighlight, AutoDialectGuessesFromTheScript)
{
    const std::string_view vjassText = "struct S\r\n/* a\r\nb */\r\nendstruct\r\n"sv;
    const auto vjassFile = WriteFixture("s.j", vjassText).string();
    const auto guessed = Run({"--dialect=auto", "--tokens", vjassFile});
    EXPECT_EQ(guessed.exitCode, 0);
    EXPECT_EQ(guessed.err, "");
    EXPECT_EQ(guessed.out, Run({"--dialect=vjass", "--tokens", vjassFile}).out);
    // Shows that the dialects differ on this script; without it the comparison above would also
    // pass if the option changed nothing.
    EXPECT_NE(guessed.out, Run({"--tokens", vjassFile}).out);
    // The comment's second line is a comment only in vJASS.
    EXPECT_NE(guessed.out.find("2\t0\t0\t62202a2f\n"), std::string::npos) << guessed.out;

    // The same bytes under the name of a game script, so it can only be the file name that keeps
    // this one JASS.
    const auto apiFile = WriteFixture("Blizzard.j", vjassText).string();
    EXPECT_EQ(Run({"--dialect=auto", "--tokens", apiFile}).out, Run({"--tokens", apiFile}).out);

    // None of these may turn the guess to vJASS: the directive is indented inside a function, and
    // the block word and the block comment stand behind "//".
    const auto jassFile = WriteFixture("j.j", "function f takes nothing returns nothing\r\n"
                                              "    //! runtextmacro M()\r\n"
                                              "    return // library A /* b */\r\n"
                                              "endfunction\r\n"sv)
                              .string();
    const auto plain = Run({"--tokens", jassFile});
    EXPECT_EQ(Run({"--dialect=auto", "--tokens", jassFile}).out, plain.out);
    EXPECT_NE(Run({"--dialect=vjass", "--tokens", jassFile}).out, plain.out);
    EXPECT_EQ(Run({"--html", "--dialect=auto", jassFile}).out, Run({"--html", jassFile}).out);
    EXPECT_EQ(Run({"--html", "--dialect=auto", vjassFile}).out,
              Run({"--html", "--dialect=vjass", vjassFile}).out);
}

TEST_F(JassHighlight, VJassHtmlHasTheDirectiveAndPlaceholderLooks)
{
    const auto file =
        WriteFixture("v.j", "//! textmacro M\n$X$ x.y\n//! endtextmacro\n"sv).string();
    const auto r = Run({"--dialect=vjass", "--html", file});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("pre.jass .directive { color: #c06000; font-weight: bold; }"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("pre.jass .macro-placeholder { background-color: #ffffc0; }"),
              std::string::npos);
    EXPECT_NE(r.out.find("<span class=\"directive\">//! textmacro</span>"
                         "<span class=\"comment\"> M</span>\n"
                         "<span class=\"macro-placeholder\">$X$</span> x"
                         "<span class=\"symbol\">.</span>y\n"),
              std::string::npos)
        << r.out;
    // The style rule itself is left out of a JASS page, not just its use.
    const auto jass = Run({"--html", file});
    EXPECT_EQ(jass.out.find(".directive"), std::string::npos);
}

TEST_F(JassHighlight, EmptyFileHasNoRows)
{
    const auto r = Run({"--tokens", WriteFixture("empty.j", "").string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    // A break ends the line before it and starts none, so a file of one CR LF has a single empty
    // line and gives one row.
    const auto breakOnly = Run({"--tokens", WriteFixture("break.j", "\r\n").string()});
    EXPECT_EQ(breakOnly.out, "0\t0\t3\t\n");
}

TEST_F(JassHighlight, HtmlColoursEscapesAndDecodes)
{
    // The byte e9 and the NUL near the end are there for the decoding: in the page they become the
    // UTF-8 pair c3 a9 and the visible sign U+2400. The literal 'A' takes the comment look, in
    // line with kind 0 for 'h' in the token rows.
    const auto file =
        WriteFixture("page.j", "\r\nif a<b then // x & y\r\nset s = \"<\xe9>\" + 'A' 1.5\0\r\n"sv);
    const auto r = Run({"--html", file.string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    const std::string& html = r.out;
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<title>page.j</title>"), std::string::npos);
    // The main window's looks.
    for (const std::string_view rule : {
             "pre.jass .reserved-word { color: #0000ff; font-weight: bold; }"sv,
             "pre.jass .string { color: #ff0000; }"sv,
             "pre.jass .number { color: #008080; }"sv,
             "pre.jass .symbol { color: #ff00ff; font-weight: bold; }"sv,
             "pre.jass .comment { color: #808000; font-style: italic; }"sv,
         })
        EXPECT_NE(html.find(rule), std::string::npos) << rule;
    // The first line is empty and must survive the newline a parser drops after <pre>.
    const std::string body =
        "<pre class=\"jass\">\n"
        "\n"
        "<span class=\"reserved-word\">if</span> a<span class=\"symbol\">&lt;</span>b "
        "<span class=\"reserved-word\">then</span> <span class=\"comment\">// x &amp; y</span>\n"
        "<span class=\"reserved-word\">set</span> s <span class=\"symbol\">=</span> "
        "<span class=\"string\">&quot;&lt;\xc3\xa9&gt;&quot;</span> "
        "<span class=\"symbol\">+</span> <span class=\"comment\">&#39;A&#39;</span> "
        "<span class=\"number\">1.5</span>\xe2\x90\x80\n"
        "</pre>\n";
    EXPECT_NE(html.find(body), std::string::npos) << html;
    EXPECT_TRUE(html.ends_with("</pre>\n</body>\n</html>\n"));
}

TEST_F(JassHighlight, HtmlDecodesWindows1252)
{
    // No line break ends this file, yet the page closes its line with one before the closing pre.
    const auto file = WriteFixture("cp.j", "\x80\x93\xff\x81\x7f\t"sv);
    const auto r = Run({"--html", file.string()});
    EXPECT_EQ(r.exitCode, 0);
    // Euro sign, left double quote, y with diaeresis, the undefined 0x81, DEL, and a tab.
    EXPECT_NE(r.out.find("\n\xe2\x82\xac\xe2\x80\x9c\xc3\xbf\xef\xbf\xbd\xe2\x90\xa1\t\n</pre>"),
              std::string::npos)
        << r.out;
}

TEST_F(JassHighlight, UnreadableFilesFailWithOneLineAndNoOutput)
{
    for (const char* mode : {"--tokens", "--html"}) {
        SCOPED_TRACE(mode);
        const auto missing = Run({mode, (m_dir / "missing.j").string()});
        EXPECT_EQ(missing.exitCode, 1);
        EXPECT_EQ(missing.out, "");
        EXPECT_NE(missing.err.find("missing.j"), std::string::npos);
        // One line feed in all and one at the very end together mean a single, complete line.
        EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1);
        EXPECT_EQ(missing.err.back(), '\n');

        // A folder exists but cannot be read as a script; it has to fail with the same code as a
        // missing file.
        const auto directory = Run({mode, m_dir.string()});
        EXPECT_EQ(directory.exitCode, 1);
        EXPECT_EQ(directory.out, "");
        EXPECT_EQ(std::count(directory.err.begin(), directory.err.end(), '\n'), 1);
    }
}

TEST_F(JassHighlight, UsageErrorsExitWithTwo)
{
    const auto file = WriteFixture("u.j", "x").string();
    // Among the wrong lines are a repeated dialect, even with the same value, and a value in other
    // letter case. The value must also be joined with "=": in the last case option and value are
    // separate arguments.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--tokens"},
        {"--html"},
        {"--colour", file},
        {file},
        {"--tokens", file, file},
        {"--tokens", "--html", file},
        {"--dialect=zinc", "--tokens", file},
        {"--dialect=auto", "--dialect=auto", "--tokens", file},
        {"--dialect=Auto", "--tokens", file},
        {"--dialect=", "--tokens", file},
        {"--dialect=VJASS", "--tokens", file},
        {"--dialect=vjass", "--dialect=jass", "--tokens", file},
        {"--dialect=vjass", file},
        {"--dialect", "vjass", "--tokens", file},
    };
    for (const auto& args : cases) {
        const auto r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << args.size();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("usage: jass-highlight", 0), 0u) << r.err;
    }
}

} // namespace
