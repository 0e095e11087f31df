// Highlighter throughput on a 50 MB generated script: the editor's scan order and the painter's
// walk.
#include "JassGenerator.h"
#include "LineCutter.h"
#include "SynHighlighterJASS.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Corpus
{
    std::string text;
    std::vector<std::string_view> lines;
    std::int64_t tokens = 0; // line ends not counted
};

const Corpus& TheCorpus()
{
    static const Corpus corpus = [] {
        Corpus c;
        c.text = GenerateJassScript(50u << 20, 20240601);
        syn::ForEachLine(c.text, [&](std::string_view line) { c.lines.push_back(line); });
        syn::TSynJASSSyn hl;
        for (const auto line : c.lines)
            for (hl.StartLine(line, 0); !hl.AtLineEnd(); hl.NextToken())
                ++c.tokens;
        return c;
    }();
    return corpus;
}

void SetRates(benchmark::State& state, const Corpus& corpus)
{
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus.text.size()));
    state.counters["tokens/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * corpus.tokens), benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(corpus.text.size()) / 1e6;
}

// What the editor does when a highlighter is attached: every line scanned to its end, the start
// range of each line stored.
void BM_EditorScanOrder(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus();
    syn::TSynJASSSyn jass;
    // The editor knows only the base class.
    syn::TSynCustomHighlighter& hl = jass;
    std::vector<std::intptr_t> ranges(corpus.lines.size());
    for (auto _ : state) {
        hl.ClearRange();
        for (std::size_t i = 0; i < corpus.lines.size(); ++i) {
            ranges[i] = hl.CurrentRange();
            hl.StartLine(corpus.lines[i], static_cast<int>(i));
            hl.ScanToLineEnd();
        }
        benchmark::DoNotOptimize(ranges.data());
        benchmark::ClobberMemory();
    }
    SetRates(state, corpus);
}
BENCHMARK(BM_EditorScanOrder)->Unit(benchmark::kMillisecond);

// What painting reads of every token: start, bytes, attribute.
void BM_PainterWalk(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus();
    syn::TSynJASSSyn jass;
    syn::TSynCustomHighlighter& hl = jass;
    for (auto _ : state) {
        for (std::size_t i = 0; i < corpus.lines.size(); ++i) {
            hl.RestoreRange(0);
            for (hl.StartLine(corpus.lines[i], static_cast<int>(i)); !hl.AtLineEnd();
                 hl.NextToken()) {
                benchmark::DoNotOptimize(hl.TokenStartIndex());
                benchmark::DoNotOptimize(hl.TokenView());
                benchmark::DoNotOptimize(hl.AttributeOfToken());
            }
        }
    }
    SetRates(state, corpus);
}
BENCHMARK(BM_PainterWalk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
