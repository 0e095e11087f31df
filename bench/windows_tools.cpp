// jass-check as a user runs it, on the generated 4 MB map script with its API script: the Linux
// build and the Windows build under wine, one after the other in every iteration, so that both
// meet the same machine. Wine's own start (jass-check.exe --help) is measured too, to tell what the
// check costs under wine from what starting wine costs. The Windows build is build-windows/ or
// $JASS_WINDOWS_BUILD; without it the benchmark says so and skips.
#include "ValidJassGenerator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMapBytes = 4u << 20;
constexpr std::size_t kApiBytes = 512u << 10;

std::string WindowsBuild()
{
    const char* set = std::getenv("JASS_WINDOWS_BUILD");
    return set != nullptr && *set != '\0' ? set : JASS_SOURCE_DIR "/build-windows";
}

// The two scripts, written once into a scratch folder.
struct Corpus
{
    fs::path folder;
    std::string api;
    std::string map;

    Corpus()
    {
        std::string pattern = (fs::temp_directory_path() / "jass-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        folder = pattern;
        api = (folder / "api.j").string();
        map = (folder / "map.j").string();
        std::ofstream(api, std::ios::binary) << bench::GenerateValidApiScript(kApiBytes);
        std::ofstream(map, std::ios::binary) << bench::GenerateValidMapScript(kMapBytes);
    }
    ~Corpus()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// Runs a program with its output thrown away: its wall time in milliseconds, or -1 when it could
// not start or did not exit with 0.
double RunMs(std::vector<std::string> args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_JassCheckLinuxAndUnderWine(benchmark::State& state)
{
    const Corpus corpus;
    const std::string build = WindowsBuild();
    const std::string exe = build + "/tools/jass-check/jass-check.exe";
    const std::string wine = JASS_SOURCE_DIR "/scripts/wine";
    if (corpus.map.empty() || !fs::exists(exe)) {
        state.SkipWithError(("no " + exe + ": build the Windows tools first (README)").c_str());
        return;
    }
    ::setenv("WINEPREFIX", (build + "/wine").c_str(), 1);
    // Wine's first start makes its prefix: not part of any figure.
    if (RunMs({wine, exe, "--help"}) < 0) {
        state.SkipWithError("wine cannot start jass-check.exe");
        return;
    }
    double linuxMs = 0;
    double wineMs = 0;
    double startMs = 0;
    for (auto _ : state) {
        const double linuxRun = RunMs({JASS_CHECK_TOOL, "--api", corpus.api, corpus.map});
        const double wineRun = RunMs({wine, exe, "--api", corpus.api, corpus.map});
        const double startRun = RunMs({wine, exe, "--help"});
        if (linuxRun < 0 || wineRun < 0 || startRun < 0) {
            state.SkipWithError("a check did not end clean");
            return;
        }
        linuxMs += linuxRun;
        wineMs += wineRun;
        startMs += startRun;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["linux_ms"] = linuxMs / n;
    state.counters["wine_ms"] = wineMs / n;
    state.counters["wine_start_ms"] = startMs / n;
    state.counters["wine_over_linux"] = wineMs / linuxMs;
    // The check alone under wine: the run less wine's start, against the Linux run.
    state.counters["check_over_linux"] = (wineMs - startMs) / linuxMs;
}
BENCHMARK(BM_JassCheckLinuxAndUnderWine)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

} // namespace

BENCHMARK_MAIN();
