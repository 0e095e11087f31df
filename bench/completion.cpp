// Filtering the completion list on each typed character: a 20,000-entry list, the word growing
// one character at a time as the user types it, as word-list entries (prefix matching) and as
// names (prefix and subsequence matching).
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

// The same typing over 20,000 names of the script and the API scripts, which also match by
// subsequence: 0 types a name from its start, 1 a word that only a subsequence finds
// (CreateUnitHero…, SaveUnitHero…).
void BM_FilterNamesPerTypedCharacter(benchmark::State& state)
{
    const auto items = bench::MakeWordListItems(kEntries);
    const std::string_view word = state.range(0) == 0 ? "GetUnitState" : "cuhero";
    syn::CompletionList list;
    for (auto _ : state) {
        // The first character filters every entry, each further one narrows what is shown, as
        // the open list does.
        list.Filter(items, word.substr(0, 1), {}, 0);
        for (std::size_t length = 2; length <= word.size(); ++length) {
            list.Narrow(items, word.substr(0, length), {}, 0);
            benchmark::DoNotOptimize(list.Count());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(word.size()));
    state.counters["shown_at_end"] = list.Count();
    state.counters["us_per_char"] = benchmark::Counter(
        static_cast<double>(state.iterations() * static_cast<std::int64_t>(word.size())),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FilterNamesPerTypedCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The costliest keystroke: the first character typed over the names, which filters them all
// and ranks every name with a word that starts with it (here G: Get…, …Group…).
void BM_FilterNamesFirstCharacter(benchmark::State& state)
{
    const auto items = bench::MakeWordListItems(kEntries);
    syn::CompletionList list;
    for (auto _ : state) {
        list.Filter(items, "G", {}, 0);
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["shown"] = list.Count();
}
BENCHMARK(BM_FilterNamesFirstCharacter)->Unit(benchmark::kMicrosecond);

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
