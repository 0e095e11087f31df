// The language layer on a generated 4 MB map script and an API script: full checks, re-checks
// after one keystroke, the memory the result and cache hold, navigation and rename.
#include "Checker.h"
#include "ValidJassGenerator.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <string>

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

} // namespace

BENCHMARK_MAIN();
