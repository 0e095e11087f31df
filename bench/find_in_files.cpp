// Find in Files over a generated tree of 2,000 scripts, 200 MB: the engine on one thread, its
// first result and the whole search, against `grep -rF` over the same tree in the same
// iteration (grep first, so that both read from the page cache).
#include "FileTreeGenerator.h"
#include "FindInFiles.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

const GeneratedTree& TheTree()
{
    static const GeneratedTree tree(2000, std::size_t{200} << 20);
    return tree;
}

struct SearchCase
{
    const char* text;
    bool matchCase;
};

// 0: a name used in 50 files, Match case (grep -rF); 1: the same without Match case (grep
// -rFi); 2: a name used all over every file, Match case.
constexpr SearchCase kCases[] = {
    {GeneratedTree::kRareName, true},
    {GeneratedTree::kRareName, false},
    {"GetHero", true},
};

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_FindInFilesAgainstGrep(benchmark::State& state)
{
    const GeneratedTree& tree = TheTree();
    const SearchCase& c = kCases[state.range(0)];
    syn::TFindInFilesQuery query;
    query.Folder = tree.Root();
    query.Text = c.text;
    query.MatchCase = c.matchCase;
    // The page cache holds the tree before anything is measured.
    GrepLines(c.text, tree.Root(), !c.matchCase);

    double grepMs = 0;
    double oursMs = 0;
    double firstMs = 0;
    long grepLines = 0;
    syn::TFindInFilesCounts counts;
    for (auto _ : state) {
        const auto g0 = Clock::now();
        grepLines = GrepLines(c.text, tree.Root(), !c.matchCase);
        grepMs += Milliseconds(Clock::now() - g0);

        std::atomic<bool> stop{false};
        Clock::time_point first{};
        syn::TFindInFilesEvents events;
        events.OnFile = [&](syn::TFileMatches&& file) {
            if (first == Clock::time_point{})
                first = Clock::now();
            benchmark::DoNotOptimize(file.Matches.data());
        };
        const auto t0 = Clock::now();
        counts = syn::FindInFiles(query, events, stop);
        const auto t1 = Clock::now();
        oursMs += Milliseconds(t1 - t0);
        firstMs += Milliseconds(first - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["files"] = counts.FilesSearched;
    state.counters["MB"] = static_cast<double>(tree.Bytes()) / (1 << 20);
    state.counters["matches"] = static_cast<double>(counts.Matches);
    state.counters["grep_lines"] = static_cast<double>(grepLines);
    state.counters["first_ms"] = firstMs / n;
    state.counters["whole_ms"] = oursMs / n;
    state.counters["grep_ms"] = grepMs / n;
    state.counters["x_grep"] = oursMs / grepMs;
}
BENCHMARK(BM_FindInFilesAgainstGrep)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
