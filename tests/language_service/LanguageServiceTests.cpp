// The language service: a newer version cancels an older check, results of one document never
// reach another, one load of the API scripts serves every document, and a check on the caller's
// thread waits neither for another document's check nor for its own older one.
#include "LanguageService.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr const char* kApi = "type unit extends handle\n"
                             "native Say takes string message returns nothing\n"
                             "native KillUnit takes unit whichUnit returns nothing\n";
constexpr const char* kBlizzard = "function SayTwice takes string message returns nothing\n"
                                  "    call Say(message)\n"
                                  "    call Say(message)\n"
                                  "endfunction\n";

// A clean script of `functions` functions (about 190 bytes each), every one calling the API.
std::string Script(int functions, const std::string& marker = "F")
{
    std::string text = "globals\n    integer gTotal = 0\nendglobals\n";
    for (int i = 0; i < functions; ++i) {
        const std::string n = marker + std::to_string(i);
        text += "function " + n +
                " takes integer a returns integer\n"
                "    local integer i = a\n"
                "    loop\n"
                "        exitwhen i > 10\n"
                "        set i = i + 1\n"
                "    endloop\n"
                "    call Say(\"" +
                n +
                "\")\n"
                "    set gTotal = gTotal + i\n"
                "    return i\n"
                "endfunction\n";
    }
    return text;
}

// A script big enough that its check is still running when the next version comes.
const std::string& BigScript()
{
    static const std::string text = Script(40000);
    return text;
}

struct Fixture : ::testing::Test
{
    testfiles::TempDir dir;
    std::string common = dir.file("common.j");
    std::string blizzard = dir.file("Blizzard.j");
    jass::LanguageService service;

    Fixture()
    {
        testfiles::WriteBytes(common, kApi);
        testfiles::WriteBytes(blizzard, kBlizzard);
    }

    jass::CheckRequest request(std::uint64_t version, std::string text, std::string name,
                               std::vector<std::string> api = {})
    {
        if (api.empty())
            api = {common};
        return {version, std::move(text), std::move(name), std::move(api)};
    }

    // Waits until the worker is inside the document's check.
    bool waitUntilChecking(jass::LanguageService::DocumentId id)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!service.checking(id)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(100us);
        }
        return true;
    }
};

TEST(CheckerCancel, ACancelledCheckReturnsNothingAndTheNextIsAsFresh)
{
    const std::string v1 = Script(50);
    std::string v2 = v1;
    v2.replace(v2.find("exitwhen i > 10"), 15, "exitwhen j > 10"); // j: unknown name
    jass::Checker checker;
    ASSERT_TRUE(checker.check(v1, "map.j"));
    const std::atomic<bool> cancelled{true};
    EXPECT_EQ(checker.check(v2, "map.j", {}, &cancelled), nullptr);
    // The cancelled version left nothing behind: the next check is the fresh check's equal.
    const auto incremental = checker.check(v2, "map.j");
    const auto fresh = jass::CheckScript(v2, "map.j", jass::Environment::Empty());
    ASSERT_TRUE(incremental);
    ASSERT_EQ(incremental->diagnostics().size(), fresh->diagnostics().size());
    for (std::size_t i = 0; i < fresh->diagnostics().size(); ++i) {
        EXPECT_EQ(incremental->diagnostics()[i].line, fresh->diagnostics()[i].line);
        EXPECT_EQ(incremental->diagnostics()[i].message, fresh->diagnostics()[i].message);
    }
}

TEST_F(Fixture, ANewerVersionCancelsTheRunningCheckOfTheOlder)
{
    const auto id = service.addDocument();
    service.submit(id, request(1, BigScript(), "map.j"));
    ASSERT_TRUE(waitUntilChecking(id));
    service.submit(id, request(2, Script(3), "map.j"));
    ASSERT_TRUE(service.waitUntilIdle(60s));
    const auto results = service.takeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, id);
    EXPECT_EQ(results[0].second.version, 2u);
    ASSERT_TRUE(results[0].second.analysis);
    EXPECT_EQ(results[0].second.analysis->lineCount(), 34u);
    EXPECT_TRUE(results[0].second.analysis->diagnostics().empty());
    EXPECT_EQ(service.checksCancelled(), 1u);
}

TEST_F(Fixture, ResultsOfOneDocumentNeverReachAnother)
{
    const auto a = service.addDocument();
    const auto b = service.addDocument();
    const auto gone = service.addDocument();
    for (std::uint64_t version = 1; version <= 3; ++version) {
        service.submit(a, request(version, Script(2, "A"), "a.j"));
        service.submit(b, request(version, Script(static_cast<int>(version), "B"), "b.ai"));
    }
    // A document closed while its check runs gets no result, and none lands elsewhere.
    service.submit(gone, request(1, BigScript(), "gone.j"));
    ASSERT_TRUE(waitUntilChecking(gone));
    service.removeDocument(gone);
    ASSERT_TRUE(service.waitUntilIdle(60s));
    const auto results = service.takeResults();
    ASSERT_EQ(results.size(), 2u);
    for (const auto& [id, outcome] : results) {
        ASSERT_TRUE(outcome.analysis);
        EXPECT_EQ(outcome.version, 3u);
        if (id == a) {
            EXPECT_EQ(outcome.analysis->fileName(), "a.j");
            EXPECT_EQ(outcome.analysis->outline().back().name, "A1");
        } else {
            EXPECT_EQ(id, b);
            EXPECT_EQ(outcome.analysis->fileName(), "b.ai");
            EXPECT_EQ(outcome.analysis->outline().back().name, "B2");
        }
    }
    EXPECT_TRUE(service.takeResults().empty());
}

TEST_F(Fixture, OneLoadOfTheApiScriptsServesEveryDocument)
{
    const auto map = service.addDocument();
    const auto other = service.addDocument();
    const auto ai = service.addDocument();
    service.submit(map, request(1, Script(2), "map.j", {common, blizzard}));
    service.submit(other, request(1, Script(3), "other.j", {common, blizzard}));
    // Another list that starts with the same script shares its load too.
    service.submit(ai, request(1,
                               "function F takes nothing returns nothing\n"
                               "    call Say(\"x\")\nendfunction\n",
                               "x.ai", {common}));
    ASSERT_TRUE(service.waitUntilIdle(60s));
    const auto results = service.takeResults();
    ASSERT_EQ(results.size(), 3u);
    for (const auto& [id, outcome] : results) {
        ASSERT_TRUE(outcome.analysis);
        EXPECT_TRUE(outcome.analysis->apiScriptsSet());
        EXPECT_TRUE(outcome.analysis->diagnostics().empty()) << outcome.analysis->fileName();
    }
    EXPECT_EQ(service.apiScriptLoads(), 2u);
    const jass::ApiEnvironment env = service.apiEnvironment({common, blizzard});
    ASSERT_EQ(env.scripts.size(), 2u);
    EXPECT_EQ(env.scripts[1].path, blizzard);
    EXPECT_EQ(env.scripts[1].analysis->lookup("SayTwice")->line, 1u);
    EXPECT_EQ(service.apiScriptLoads(), 2u);

    // A changed script is read again, and so is every script after it; the rest stays.
    testfiles::WriteBytes(common,
                          std::string(kApi) + "native Yell takes nothing returns nothing\n");
    std::filesystem::last_write_time(common, std::filesystem::last_write_time(common) + 2s);
    service.submit(map, request(2,
                                Script(2) + "function G takes nothing returns nothing\n"
                                            "    call Yell()\nendfunction\n",
                                "map.j", {common, blizzard}));
    ASSERT_TRUE(service.waitUntilIdle(60s));
    const auto again = service.takeResults();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].second.analysis->diagnostics().empty());
    EXPECT_EQ(service.apiScriptLoads(), 4u);

    // A script that cannot be read is left out and named.
    service.submit(other, request(2, Script(1), "other.j", {dir.file("missing.j")}));
    ASSERT_TRUE(service.waitUntilIdle(60s));
    const auto missing = service.takeResults();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].second.apiProblem.find("missing.j"), std::string::npos);
}

TEST_F(Fixture, CheckNowWaitsForNoOtherDocumentAndStopsItsOwnOlderCheck)
{
    const auto big = service.addDocument();
    const auto small = service.addDocument();
    service.submit(big, request(1, BigScript(), "big.j"));
    ASSERT_TRUE(waitUntilChecking(big));
    const jass::CheckOutcome now = service.checkNow(small, request(1, Script(2), "small.j"));
    ASSERT_TRUE(now.analysis);
    EXPECT_EQ(now.analysis->fileName(), "small.j");
    // The other document's check was neither waited for nor stopped.
    EXPECT_TRUE(service.checking(big));
    EXPECT_EQ(service.checksCancelled(), 0u);

    // The same document's background check stops at its next chunk for the newer version.
    const jass::CheckOutcome own = service.checkNow(big, request(2, Script(4), "big.j"));
    ASSERT_TRUE(own.analysis);
    EXPECT_EQ(own.version, 2u);
    EXPECT_EQ(own.analysis->outline().size(), 5u); // gTotal and four functions
    EXPECT_EQ(service.checksCancelled(), 1u);
    ASSERT_TRUE(service.waitUntilIdle(60s));
    EXPECT_TRUE(service.takeResults().empty());
}

} // namespace
