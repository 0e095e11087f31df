// The language layer on a generated 4 MB map script and an API script: full checks, re-checks
// after one keystroke, the memory the result and cache hold, navigation and rename; runs of lone
// CRs; and jass-check as a build step runs it, on scripts shaped like the game's, with its peak
// memory on dense scripts.
#include "Checker.h"
#include "ChildProcess.h"
#include "GameScriptGenerator.h"
#include "ValidJassGenerator.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMapBytes = 4u << 20;
constexpr std::size_t kApiBytes = 512u << 10;

struct Corpus
{
    std::string api = bench::GenerateValidApiScript(kApiBytes);
    std::string map = bench::GenerateValidMapScript(kMapBytes);
    std::shared_ptr<const jass::Environment> env;
    std::string problem; // set when the generated scripts do not check clean

    Corpus()
    {
        auto loaded = jass::LoadApiScripts({{"api.j", api}});
        env = loaded.environment;
        if (!loaded.diagnostics.empty())
            problem = "API script: " + loaded.diagnostics.front().message;
        const auto a = jass::CheckScript(map, "map.j", env);
        if (!a->diagnostics().empty())
            problem = "map script line " + std::to_string(a->diagnostics().front().line) + ": " +
                      a->diagnostics().front().message;
    }
};

const Corpus& TheCorpus()
{
    static const Corpus corpus;
    return corpus;
}

// Wall time of one call, in milliseconds.
template <typename F> double Milliseconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The mean time per iteration and its ratio to the target (below 1 meets it).
void ReportAgainst(benchmark::State& state, double totalMs, double targetMs)
{
    const double mean = totalMs / static_cast<double>(state.iterations());
    state.counters["ms_each"] = mean;
    state.counters["target_ms"] = targetMs;
    state.counters["of_target"] = mean / targetMs;
}

bool Ready(benchmark::State& state)
{
    if (!TheCorpus().problem.empty()) {
        state.SkipWithError(TheCorpus().problem.c_str());
        return false;
    }
    return true;
}

void BM_FullCheckMap(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Corpus& c = TheCorpus();
    double ms = 0;
    for (auto _ : state)
        ms += Milliseconds(
            [&] { benchmark::DoNotOptimize(jass::CheckScript(c.map, "map.j", c.env)); });
    ReportAgainst(state, ms, 100.0);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.map.size()));
    state.counters["functions"] = static_cast<double>(bench::ValidMapFunctionCount(c.map));
    state.counters["script_MB"] = static_cast<double>(c.map.size()) / (1 << 20);
}
BENCHMARK(BM_FullCheckMap)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The API script and the map together: 4.5 MB of script.
void BM_FullCheckApiAndMap(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Corpus& c = TheCorpus();
    double ms = 0;
    for (auto _ : state) {
        ms += Milliseconds([&] {
            auto env = jass::LoadApiScripts({{"api.j", c.api}}).environment;
            benchmark::DoNotOptimize(jass::CheckScript(c.map, "map.j", env));
        });
    }
    ReportAgainst(state, ms, 100.0);
    const double bytes = static_cast<double>(c.api.size() + c.map.size());
    state.SetBytesProcessed(
        static_cast<std::int64_t>(static_cast<double>(state.iterations()) * bytes));
    state.counters["script_MB"] = bytes / (1 << 20);
}
BENCHMARK(BM_FullCheckApiAndMap)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Types a character into a function body (inside its string literal) and re-checks; the next
// iteration takes it out again, in another function each time.
void BM_RecheckAfterKeystroke(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Corpus& c = TheCorpus();
    jass::Checker checker(c.env);
    std::string text = c.map;
    checker.check(text, "map.j");
    const std::size_t functions = bench::ValidMapFunctionCount(text);
    std::size_t step = 0;
    std::size_t typedAt = std::string::npos;
    std::size_t errors = 0;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (typedAt == std::string::npos) {
            const std::string label =
                "\"w" + std::to_string((step * 7919) % (functions - 1)) + "\"";
            typedAt = text.find(label) + 2;
            text.insert(typedAt, 1, 'x');
        } else {
            text.erase(typedAt, 1);
            typedAt = std::string::npos;
        }
        ++step;
        state.ResumeTiming();
        ms += Milliseconds([&] { errors += checker.check(text, "map.j")->diagnostics().size(); });
    }
    ReportAgainst(state, ms, 20.0);
    if (errors != 0)
        state.SkipWithError("a keystroke in a string made the script unclean");
    state.counters["rechecks"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_RecheckAfterKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The heap the result and the checker's cache hold, per byte of script.
void BM_MemoryOfResultAndCache(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Corpus& c = TheCorpus();
    double perByte = 0;
    double counted = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        auto checker = std::make_unique<jass::Checker>(c.env);
        const auto a = checker->check(c.map, "map.j");
        const std::size_t after = mallinfo2().uordblks;
        perByte = static_cast<double>(after - before) / static_cast<double>(c.map.size());
        counted = static_cast<double>(a->memoryUsage()) / static_cast<double>(c.map.size());
    }
    state.counters["heap_bytes_per_script_byte"] = perByte;
    state.counters["counted_bytes_per_script_byte"] = counted;
    state.counters["of_target"] = perByte / 2.0;
}
BENCHMARK(BM_MemoryOfResultAndCache)->Unit(benchmark::kMillisecond)->Iterations(3);

std::shared_ptr<const jass::Analysis> MapAnalysis()
{
    static const auto a = jass::CheckScript(TheCorpus().map, "map.j", TheCorpus().env);
    return a;
}

// The position of `needle`'s first byte (1-based line and column).
jass::Position Find(const std::string& text, const std::string& needle)
{
    const std::size_t at = text.find(needle);
    jass::Position p{1, 1};
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

// Go to definition and all references from a use: argument 0 is a call of a function that two
// places use, argument 1 a read of the global that every function uses twice.
void BM_GoToDefinitionAndReferences(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const auto a = MapAnalysis();
    const std::string& map = TheCorpus().map;
    jass::Position use{};
    if (state.range(0) == 0) {
        const jass::Position call = Find(map, "call W5000(");
        use = {call.line, call.column + 5};
    } else {
        const jass::Position set = Find(map, "set gCounter = gCounter");
        use = {set.line, set.column + 15};
    }
    std::size_t refs = 0;
    double ms = 0;
    for (auto _ : state) {
        ms += Milliseconds([&] {
            const auto def = a->symbolAt(use);
            benchmark::DoNotOptimize(def);
            refs = a->references(use).size();
        });
    }
    ReportAgainst(state, ms, 10.0);
    state.counters["references"] = static_cast<double>(refs);
}
BENCHMARK(BM_GoToDefinitionAndReferences)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RenamePlanOfBusyGlobal(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const auto a = MapAnalysis();
    const jass::Position decl = Find(TheCorpus().map, "gCounter");
    std::size_t spans = 0;
    bool ok = true;
    double ms = 0;
    for (auto _ : state) {
        ms += Milliseconds([&] {
            const auto plan = a->planRename(decl, "gTicks");
            spans = plan.spans.size();
            ok = plan.ok;
        });
    }
    ReportAgainst(state, ms, 100.0);
    if (!ok)
        state.SkipWithError("the rename plan was refused");
    state.counters["uses_renamed"] = static_cast<double>(spans);
}
BENCHMARK(BM_RenamePlanOfBusyGlobal)->Unit(benchmark::kMillisecond);

// Runs of lone CRs, which were once measured again at every CR of the run: 200,000 of them in a
// string (0), in a comment (1) and as blank lines of code (2), checked as the editor checks.
void BM_LoneCrRuns(benchmark::State& state)
{
    const std::string run(200000, '\r');
    std::string text;
    switch (state.range(0)) {
    case 0:
        text = "globals\nstring s = \"" + run + "\"\nendglobals\n";
        break;
    case 1:
        text = "globals\nendglobals\n// a note" + run + "\n";
        break;
    default:
        text = "function f takes nothing returns nothing" + run + "endfunction\n";
        break;
    }
    const auto env = jass::Environment::Empty();
    double ms = 0;
    std::size_t lines = 0;
    for (auto _ : state)
        ms += Milliseconds([&] { lines = jass::CheckScript(text, "cr.j", env)->lineCount(); });
    // The standard checker's whole process takes 90 ms on such a file.
    ReportAgainst(state, ms, 90.0);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_LoneCrRuns)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The game-shaped scripts: the API scripts at the game's size, map scripts of 1, 4 and 16 MB.
void WriteGameScripts(const std::string& dir)
{
    WriteFile(dir + "/common.j", bench::GenerateCommonScript(bench::kCommonScriptBytes));
    WriteFile(dir + "/Blizzard.j", bench::GenerateBlizzardScript(bench::kBlizzardScriptBytes));
    for (int mb : {1, 4, 16})
        WriteFile(dir + "/map" + std::to_string(mb) + "mb.j",
                  bench::GenerateSampleShapedMap(static_cast<std::size_t>(mb) << 20));
}

// Dense scripts: a 10 MB expression on one line (0), a million `call g()` lines (1).
std::string DenseScript(std::int64_t kind)
{
    if (kind == 0) {
        std::string s = "function f takes nothing returns integer\nlocal integer x = 1\nreturn x";
        s.reserve(10u << 20);
        while (s.size() < (10u << 20))
            s += "+x";
        return s + "\nendfunction\n";
    }
    std::string s = "function g takes nothing returns nothing\nendfunction\n"
                    "function f takes nothing returns nothing\n";
    s.reserve(9'000'100);
    for (int i = 0; i < 1'000'000; ++i)
        s += "call g()\n";
    return s + "endfunction\n";
}

// A scratch folder for files that a program run by the benchmarks reads.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "jass-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no scratch folder");
        m_path = pattern;
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

const ScratchFolder& Scratch()
{
    static const ScratchFolder folder;
    return folder;
}

#ifdef JASS_CHECK_PROGRAM
const std::string& GameScriptsFolder()
{
    static const std::string dir = [] {
        WriteGameScripts(Scratch().path());
        return Scratch().path();
    }();
    return dir;
}

// jass-check as a build step runs it: the two API scripts and a map script of the sample's shape
// (argument: its size in MiB), the whole process timed. With JASS_CHECK_BASELINE naming another
// build's jass-check, that one runs in turn in the same iterations: `ratio` is ours over its,
// and `of_target` that ratio over 0.42 (three times as fast as the standard checker, which
// took 0.81 of the time that the build before this one took).
void BM_WholeProcess(benchmark::State& state)
{
    const std::string& dir = GameScriptsFolder();
    const std::string map = dir + "/map" + std::to_string(state.range(0)) + "mb.j";
    const std::vector<std::string> args = {"--api", dir + "/common.j", "--api", dir + "/Blizzard.j",
                                           map};
    const char* baseline = std::getenv("JASS_CHECK_BASELINE");
    double ms = 0;
    double baselineMs = 0;
    for (auto _ : state) {
        const ProgramRun run = RunProgram(JASS_CHECK_PROGRAM, args);
        if (run.exitStatus != 0) {
            state.SkipWithError("jass-check did not find the generated scripts clean");
            return;
        }
        state.SetIterationTime(run.wallMs / 1000);
        ms += run.wallMs;
        if (baseline != nullptr)
            baselineMs += RunProgram(baseline, args).wallMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_each"] = ms / n;
    state.counters["map_MB"] = static_cast<double>(std::filesystem::file_size(map)) / (1 << 20);
    if (baseline != nullptr) {
        state.counters["baseline_ms"] = baselineMs / n;
        state.counters["ratio"] = ms / baselineMs;
        state.counters["of_target"] = ms / baselineMs / 0.42;
    }
}
BENCHMARK(BM_WholeProcess)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

// Peak memory per byte of a dense script (argument as DenseScript): of the jass-check process,
// and of a process that checks it as the editor does (navigation kept), over what that process
// held before the check; the target is 4 bytes a byte.
void BM_PeakMemoryDense(benchmark::State& state)
{
    const std::string path = Scratch().path() + "/dense" + std::to_string(state.range(0)) + ".j";
    if (!std::filesystem::exists(path))
        WriteFile(path, DenseScript(state.range(0)));
    const auto size = static_cast<double>(std::filesystem::file_size(path));
    double tool = 0;
    double library = 0;
    for (auto _ : state) {
        const ProgramRun run = RunProgram(JASS_CHECK_PROGRAM, {path}, true);
        if (run.exitStatus != 0) {
            state.SkipWithError("jass-check did not find the dense script clean");
            return;
        }
        tool = static_cast<double>(run.peakKiB) * 1024 / size;
        const std::array<double, 4> v = RunSelf({"--measure-check", path}, 2);
        library = (v[1] - v[0]) * 1024 / size;
    }
    state.counters["script_MB"] = size / (1 << 20);
    state.counters["jass_check_peak_per_byte"] = tool;
    state.counters["editor_check_peak_per_byte"] = library;
    state.counters["of_target"] = std::max(tool, library) / 4.0;
}
BENCHMARK(BM_PeakMemoryDense)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

// The child of BM_PeakMemoryDense: reads a script, checks it as the editor does, and prints the
// peak resident memory before and after the check, in KiB.
int MeasureCheck(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    const long before = StatusKiB("VmHWM");
    const auto a = jass::CheckScript(text, "dense.j", jass::Environment::Empty());
    benchmark::DoNotOptimize(a);
    std::printf("%ld %ld\n", before, StatusKiB("VmHWM"));
    return a->diagnostics().empty() ? 0 : 1;
}

} // namespace

// `--write-scripts DIR` writes the game-shaped scripts the whole-process figure uses, so that
// another build's jass-check can be timed on the same files.
int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--write-scripts") {
        WriteGameScripts(argv[2]);
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--measure-check")
        return MeasureCheck(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
