// The editor's costs: a keystroke (typing a character, pressing Enter) in the middle of a
// 1,000,000-line script against a 100-line one, highlighter rescan included; a search through the
// whole 1,000,000-line script for a word it does not hold, in either encoding, also for a word
// whose letters fold by Unicode; and Replace All of
// about 1,000,000 occurrences in a 50 MB script followed by its Undo.
#include "JassGenerator.h"
#include "SynEdit.h"
#include "SynHighlighterJASS.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Fixture
{
    syn::TSynJASSSyn jass;
    syn::TSynEdit editor;
};

// One editor per size, kept between runs: building a million lines is not what is measured.
Fixture& fixtureOfLines(int lines)
{
    static std::map<int, std::unique_ptr<Fixture>> cache;
    auto& slot = cache[lines];
    if (!slot) {
        slot = std::make_unique<Fixture>();
        slot->editor.SetHighlighter(&slot->jass);
        slot->editor.SetText(GenerateJassLines(lines, 1));
        slot->editor.SetLinesInWindow(40);
    }
    const int middle = lines / 2;
    slot->editor.SetCaretXY({5, middle});
    return *slot;
}

// Types a character and takes it back with BkSp: two keystrokes, the text unchanged.
void BM_TypeCharacter(benchmark::State& state)
{
    Fixture& f = fixtureOfLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.editor.KeyPress('x');
        f.editor.KeyDown(syn::VK_BACK, syn::TShiftState::None);
    }
    state.SetItemsProcessed(2 * state.iterations()); // an iteration is two keystrokes
}
BENCHMARK(BM_TypeCharacter)->Arg(100)->Arg(1'000'000);

// Presses Enter and joins the line again with BkSp.
void BM_PressEnter(benchmark::State& state)
{
    Fixture& f = fixtureOfLines(static_cast<int>(state.range(0)));
    f.editor.SetCaretXY({1, static_cast<int>(state.range(0)) / 2});
    for (auto _ : state) {
        f.editor.KeyDown(syn::VK_RETURN, syn::TShiftState::None);
        f.editor.KeyDown(syn::VK_BACK, syn::TShiftState::None);
    }
    state.SetItemsProcessed(2 * state.iterations()); // an iteration is two keystrokes
}
BENCHMARK(BM_PressEnter)->Arg(100)->Arg(1'000'000);

// Find from the first line to the last, matching no case and finding nothing: every line is
// searched. 0: the script as it opens (Windows-1252), 1: the same bytes shown as UTF-8, 2: the
// same UTF-8 text searched for a Cyrillic word (its letters fold, the lines hold ASCII only), 3: a
// UTF-8 script whose every line ends in a Cyrillic comment, searched for that Cyrillic word (each
// line is folded character by character).
void BM_FindThroughScript(benchmark::State& state)
{
    const int variant = static_cast<int>(state.range(0));
    static Fixture commented;
    Fixture* f = &fixtureOfLines(1'000'000);
    if (variant == 3) {
        if (commented.editor.Lines().Count() == 0) {
            std::string text = GenerateJassLines(1'000'000, 1);
            std::string withComments;
            withComments.reserve(text.size() * 2);
            std::size_t start = 0;
            for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
                 start = end + 1) {
                withComments.append(text, start, end - start);
                withComments += " // \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n";
            }
            commented.editor.SetHighlighter(&commented.jass);
            commented.editor.SetText(withComments);
        }
        f = &commented;
    }
    f->editor.SetEncoding(variant == 0 ? syn::TTextEncoding::Windows1252
                                       : syn::TTextEncoding::Utf8);
    // ЦЕППЕЛИН: no line holds it.
    const std::string_view search =
        variant < 2 ? std::string_view("zeppelin")
                    : std::string_view("\xD0\xA6\xD0\x95\xD0\x9F\xD0\x9F\xD0\x95\xD0\x9B"
                                       "\xD0\x98\xD0\x9D");
    for (auto _ : state) {
        f->editor.SetCaretXY({1, 1});
        benchmark::DoNotOptimize(f->editor.SearchReplace(search, {}, 0));
    }
    f->editor.SetEncoding(syn::TTextEncoding::Windows1252);
}
BENCHMARK(BM_FindThroughScript)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Replace All over a 50 MB script, then Undo of that one step. The search text is chosen to
// occur about a million times in the generated script; the counter says how often exactly.
void BM_ReplaceAllThenUndo(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::string script = GenerateJassScript(std::size_t{50} << 20, 7);
    double replaceSeconds = 0;
    double undoSeconds = 0;
    int occurrences = 0;
    for (auto _ : state) {
        // Building and tearing down the 50 MB editor is not measured: the time is set by hand.
        syn::TSynJASSSyn jass;
        syn::TSynEdit editor;
        editor.SetHighlighter(&jass);
        editor.SetText(script);

        const auto t0 = Clock::now();
        occurrences = editor.SearchReplace("s", "S", syn::ssoReplaceAll | syn::ssoMatchCase);
        const auto t1 = Clock::now();
        editor.Undo();
        const auto t2 = Clock::now();
        replaceSeconds += std::chrono::duration<double>(t1 - t0).count();
        undoSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        benchmark::DoNotOptimize(editor.Lines().Count());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["occurrences"] = occurrences;
    state.counters["bytes"] = static_cast<double>(script.size());
    state.counters["replace_all_s"] = replaceSeconds / n;
    state.counters["undo_s"] = undoSeconds / n;
}
BENCHMARK(BM_ReplaceAllThenUndo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
