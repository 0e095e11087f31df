// Filtering the completion list on each typed character: a 20,000-entry list, the word growing
// one character at a time as the user types it.
#include "CompletionList.h"
#include "WordListCorpus.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

constexpr int kEntries = 20000;

// One iteration types the whole word, refiltering after every character, as the open list does.
void BM_FilterPerTypedCharacter(benchmark::State& state)
{
    const auto items = bench::MakeWordListItems(kEntries);
    const std::string_view word = "GetUnitState";
    syn::CompletionList list;
    for (auto _ : state) {
        for (std::size_t length = 1; length <= word.size(); ++length) {
            list.Filter(items, word.substr(0, length));
            benchmark::DoNotOptimize(list.Count());
        }
    }
    // Items are typed characters: the reported time per item is the time per character.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(word.size()));
    state.counters["shown_at_end"] = list.Count();
    state.counters["us_per_char"] = benchmark::Counter(
        static_cast<double>(state.iterations() * static_cast<std::int64_t>(word.size())),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FilterPerTypedCharacter)->Unit(benchmark::kMicrosecond);

// Opening with an empty word shows every entry: the largest shown list there is.
void BM_FilterEmptyWord(benchmark::State& state)
{
    const auto items = bench::MakeWordListItems(kEntries);
    syn::CompletionList list;
    for (auto _ : state) {
        list.Filter(items, "");
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_FilterEmptyWord)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
