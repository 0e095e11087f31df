// The tools on a script in a folder named in Chinese and Russian: they open it, and what they
// print names it as it was given. On Windows, where a program's argv and the ANSI file calls
// cannot hold such names, this is what the wide command line and file calls are for.
#include "RunProgram.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testfiles::RunProgram;

const std::string kFolder = "地图 Карты";
const std::string kScript = kFolder + "/脚本-скрипт.j";
const std::string kApi = kFolder + "/общий.j";

// A scratch folder with the folder, an API script and a script with two findings in it.
struct Scripts
{
    testfiles::TempDir dir;

    Scripts()
    {
        fs::create_directory(testfiles::PathOf(dir.file(kFolder)));
        testfiles::WriteBytes(dir.file(kApi),
                              "type unit extends handle\nnative Log takes string s returns "
                              "nothing\nconstant native GetHeroCount takes nothing returns "
                              "integer\n");
        testfiles::WriteBytes(dir.file(kScript), "function f takes nothing returns nothing\n"
                                                 "return 1\ncall Nope()\nendfunction\n");
    }
};

std::string Findings(const std::string& name)
{
    return name + ":2:8: error: a function returning nothing cannot return a value [R1]\n" + name +
           ":3:6: error: undeclared function 'Nope' [N2]\n";
}

TEST(NonAsciiNames, JassCheckOpensAndNamesTheScript)
{
    const Scripts s;
    // Names relative to the folder the tool runs in, and whole paths.
    const auto relative = RunProgram(JASS_CHECK_TOOL, {"--api", kApi, kScript}, s.dir.path());
    EXPECT_EQ(relative.exitCode, 1);
    EXPECT_EQ(relative.out, Findings(kScript));
    EXPECT_EQ(relative.err, "");

    const std::string whole = s.dir.file(kScript);
    const auto absolute = RunProgram(JASS_CHECK_TOOL, {"--api", s.dir.file(kApi), whole});
    EXPECT_EQ(absolute.exitCode, 1);
    EXPECT_EQ(absolute.out, Findings(whole));

    const std::string missing = s.dir.file(kFolder + "/缺失.j");
    const auto notThere = RunProgram(JASS_CHECK_TOOL, {missing});
    EXPECT_EQ(notThere.exitCode, 2);
    EXPECT_EQ(notThere.err, "jass-check: Cannot open file " + missing + "\n");
}

TEST(NonAsciiNames, JassHighlightTitlesThePageWithTheFileName)
{
    const Scripts s;
    const auto html = RunProgram(JASS_HIGHLIGHT_TOOL, {"--html", s.dir.file(kScript)});
    EXPECT_EQ(html.exitCode, 0);
    EXPECT_NE(html.out.find("<title>脚本-скрипт.j</title>"), std::string::npos) << html.out;

    const auto tokens = RunProgram(JASS_HIGHLIGHT_TOOL, {"--tokens", kScript}, s.dir.path());
    EXPECT_EQ(tokens.exitCode, 0);
    EXPECT_EQ(tokens.out.rfind("0\t0\t2\t66756e6374696f6e\n", 0), 0u) << tokens.out;
}

TEST(NonAsciiNames, JassWordlistsWritesIntoANewFolder)
{
    const Scripts s;
    const std::string lists = s.dir.file(kFolder + "/列表/списки");
    const auto run = RunProgram(JASS_WORDLISTS_TOOL, {"-o", lists, s.dir.file(kApi)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(" written to " + lists), std::string::npos) << run.out;
    EXPECT_NE(testfiles::ReadBytes(lists + "/unitsItemList.txt").find("GetHeroCount"),
              std::string::npos);
    EXPECT_NE(testfiles::ReadBytes(lists + "/unitsInsertList.txt").find("GetHeroCount()"),
              std::string::npos);
}

// Every line the tools print ends as the system's lines end: CR LF on Windows, LF elsewhere.
TEST(ToolOutput, LinesEndAsTheSystemEndsThem)
{
    const Scripts s;
    const std::vector<testfiles::ProgramResult> runs = {
        RunProgram(JASS_CHECK_TOOL, {"--help"}),
        RunProgram(JASS_CHECK_TOOL, {"--api", kApi, kScript}, s.dir.path()),
        RunProgram(JASS_HIGHLIGHT_TOOL, {"--tokens", kScript}, s.dir.path()),
        RunProgram(JASS_HIGHLIGHT_TOOL, {"--html", kScript}, s.dir.path()),
        RunProgram(JASS_WORDLISTS_TOOL, {"-o", s.dir.file("lists"), s.dir.file(kApi)}),
    };
    for (const auto& run : runs) {
        ASSERT_GE(run.exitCode, 0);
        const std::string& raw = run.rawOut;
        const std::size_t lineFeeds =
            static_cast<std::size_t>(std::count(raw.begin(), raw.end(), '\n'));
        EXPECT_GT(lineFeeds, 0u);
#ifdef _WIN32
        const std::size_t crLfs = raw.size() - testfiles::WithLineFeeds(raw).size();
        EXPECT_EQ(crLfs, lineFeeds) << raw;
#else
        EXPECT_EQ(raw.find('\r'), std::string::npos) << raw;
#endif
    }
}

} // namespace
