// Highlighter throughput on a 50 MB generated script: the editor's scan order and the painter's
// walk, for JASS and for vJASS.
#include "JassGenerator.h"
#include "LineCutter.h"
#include "SynHighlighterVJASS.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A vJASS program of about approxBytes bytes: libraries with requirements, a block comment over
// two lines, a globals block, a textmacro with placeholders and its use, a struct with static and
// instance methods and an operator, member access, functions, and a novjass region of notes.
std::string GenerateVJassScript(std::size_t approxBytes, std::uint32_t seed)
{
    // The xorshift steps below turn zero into zero again, so a seed of 0 is swapped for a nonzero
    // constant; otherwise each number drawn would be 0.
    std::uint32_t state = seed == 0 ? 0x9E3779B9u : seed;
    // Yields 0 to below - 1, and below must not be 0. The sequence depends on the seed alone, so
    // every run measures the same bytes.
    auto next = [&state](std::uint32_t below) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state % below;
    };
    std::string out;
    // The size is tested only before a library is started, so the last one can run past
    // approxBytes; the extra 4096 bytes hold it without a reallocation.
    out.reserve(approxBytes + 4096);
    // Each pass appends one whole library and its novjass region, so the text never stops inside a
    // block. n makes the names differ from pass to pass.
    for (int n = 0; out.size() < approxBytes; ++n) {
        const std::string lib = "Lib" + std::to_string(n);
        const std::string node = "Node" + std::to_string(n);
        // Drawn once per library, since the comment, MAX_NODES and the call of Run all repeat it.
        const std::string count = std::to_string(next(8190));
        auto line = [&out](std::string_view text) {
            out += text;
            out += "\r\n";
        };
        line("library " + lib + " initializer Init requires Lib" + std::to_string(n + 1) +
             ", optional Lib" + std::to_string(n + 2));
        // The comment opens here and closes on the next line, after an inner pair, so the state
        // carried over the line end matters to the scan.
        line("    /* " + lib + " keeps " + count + " nodes; a comment over");
        line("       two lines, /* nested */ as vJASS allows */");
        line("    globals");
        line("        private constant integer MAX_NODES = " + count);
        line("        private key NODE_KEY");
        line("        private real array weights");
        line("    endglobals");
        line("    //! textmacro " + lib + "_FIELD takes TYPE, NAME");
        line("        $TYPE$ $NAME$ = 0 // the field $NAME$");
        line("        method get$NAME$ takes nothing returns $TYPE$");
        line("            return this.$NAME$");
        line("        endmethod");
        line("    //! endtextmacro");
        line("    private struct " + node + " extends array");
        line("        //! runtextmacro " + lib + "_FIELD(\"integer\", \"count\")");
        line("        static method create takes integer i returns thistype");
        line("            local thistype this = thistype(i)");
        line("            set this.count = this.count + " + std::to_string(next(100)));
        // The drawn number is appended without padding: 5 gives 0.5 and 45 gives 0.45.
        line("            set weights[i] = i:weights * 0." + std::to_string(next(1000)));
        line("            return this");
        line("        endmethod");
        line("        method operator value takes nothing returns real");
        line("            return I2R(.count) * weights[this]");
        line("        endmethod");
        line("    endstruct");
        line("    public function Run takes integer i returns nothing");
        line("        local " + node + " n = " + node + ".create(i)");
        line("        if LIBRARY_Lib" + std::to_string(n + 2) + " and DEBUG_MODE then");
        line("            call BJDebugMsg(SCOPE_PREFIX + \"node \" + I2S(n.count) + \" of \" + "
             "I2S(MAX_NODES))");
        line("        endif");
        // Drawing below 10 adds exactly one digit, which keeps four characters between the quotes,
        // such as 'A007'.
        line("        call SaveInteger(hash, NODE_KEY, i, n.getcount()) // 'A00" +
             std::to_string(next(10)) + "'");
        line("    endfunction");
        line("    private function Init takes nothing returns nothing");
        line("        call Run(" + count + ")");
        line("    endfunction");
        line("endlibrary");
        line("//! novjass");
        line("    " + lib + "_Run(integer i): counts node i; see " + lib + " for the fields.");
        line("//! endnovjass");
        line("");
    }
    return out;
}

// The lines are views into text, so text must stay unchanged while they are in use, and the lines
// of a copied Corpus would still point into the source's text.
struct Corpus
{
    std::string text;
    std::vector<std::string_view> lines;
    std::int64_t tokens = 0; // line ends not counted
};

Corpus MakeCorpus(std::string text, syn::TJassDialect dialect)
{
    Corpus c;
    // The text moves to its final place before it is cut; views taken from the parameter would not
    // belong to the Corpus that is returned.
    c.text = std::move(text);
    syn::ForEachLine(c.text, [&](std::string_view line) { c.lines.push_back(line); });
    const auto hl = syn::NewJassHighlighter(dialect);
    // One highlighter goes through the lines in order without a reset, so a block comment left
    // open on one line still counts as a comment on the next.
    for (const auto line : c.lines)
        for (hl->StartLine(line, 0); !hl->AtLineEnd(); hl->NextToken())
            ++c.tokens;
    return c;
}

const Corpus& TheCorpus()
{
    // Built on the first call and kept until the program ends. The benchmarks pass it as an
    // argument, so generating and counting are over before their timed loops start.
    static const Corpus corpus =
        MakeCorpus(GenerateJassScript(50u << 20, 20240601), syn::TJassDialect::Jass);
    return corpus;
}

const Corpus& TheVJassCorpus()
{
    static const Corpus corpus =
        MakeCorpus(GenerateVJassScript(50u << 20, 20240601), syn::TJassDialect::vJass);
    return corpus;
}

// The JASS corpus's tokens as the vJASS highlighter cuts them (few differ: "." and ":").
const Corpus& TheJassCorpusInVJass()
{
    // Takes its own copy of the text, so its lines do not depend on the other corpus, and builds
    // that corpus first if no benchmark has yet.
    static const Corpus corpus = MakeCorpus(TheCorpus().text, syn::TJassDialect::vJass);
    return corpus;
}

// Call this after the timed loop, when the iteration count is final.
void SetRates(benchmark::State& state, const Corpus& corpus)
{
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus.text.size()));
    state.counters["tokens/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * corpus.tokens), benchmark::Counter::kIsRate);
    // Counted in units of 1,000,000 bytes: a text of 50 << 20 = 52,428,800 bytes shows as about
    // 52.4.
    state.counters["MB"] = static_cast<double>(corpus.text.size()) / 1e6;
}

// What the editor does when a highlighter is attached: every line scanned to its end, the start
// range of each line stored.
void EditorScanOrder(benchmark::State& state, const Corpus& corpus, syn::TJassDialect dialect)
{
    const auto highlighter = syn::NewJassHighlighter(dialect);
    // The editor knows only the base class.
    syn::TSynCustomHighlighter& hl = *highlighter;
    // Allocated once outside the loop, so an iteration pays only for storing the ranges.
    std::vector<std::intptr_t> ranges(corpus.lines.size());
    for (auto _ : state) {
        // Without this, a pass would begin in the state the last line of the previous pass left
        // behind.
        hl.ClearRange();
        for (std::size_t i = 0; i < corpus.lines.size(); ++i) {
            // Read before StartLine and the scan: what the previous line ended with is the start
            // range of this one.
            ranges[i] = hl.CurrentRange();
            hl.StartLine(corpus.lines[i], static_cast<int>(i));
            hl.ScanToLineEnd();
        }
        // Together with ClobberMemory this makes the stored ranges count as read, so the compiler
        // can't drop the stores.
        benchmark::DoNotOptimize(ranges.data());
        benchmark::ClobberMemory();
    }
    SetRates(state, corpus);
}

// What painting reads of every token: start, bytes, attribute.
void PainterWalk(benchmark::State& state, const Corpus& corpus, syn::TJassDialect dialect)
{
    const auto highlighter = syn::NewJassHighlighter(dialect);
    syn::TSynCustomHighlighter& hl = *highlighter;
    // The start range of every line, as the editor stores them.
    std::vector<std::intptr_t> ranges(corpus.lines.size());
    // This untimed pass fills the ranges in line order, because each start range comes from
    // scanning the line before.
    hl.ClearRange();
    for (std::size_t i = 0; i < corpus.lines.size(); ++i) {
        ranges[i] = hl.CurrentRange();
        hl.StartLine(corpus.lines[i], static_cast<int>(i));
        hl.ScanToLineEnd();
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < corpus.lines.size(); ++i) {
            // Restoring the stored range lets a line be walked without rescanning those above it;
            // it has to come before StartLine, which cuts the first token.
            hl.RestoreRange(ranges[i]);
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

void BM_EditorScanOrder(benchmark::State& state)
{
    EditorScanOrder(state, TheCorpus(), syn::TJassDialect::Jass);
}
BENCHMARK(BM_EditorScanOrder)->Unit(benchmark::kMillisecond);

void BM_PainterWalk(benchmark::State& state)
{
    PainterWalk(state, TheCorpus(), syn::TJassDialect::Jass);
}
BENCHMARK(BM_PainterWalk)->Unit(benchmark::kMillisecond);

void BM_VJassEditorScanOrder(benchmark::State& state)
{
    EditorScanOrder(state, TheVJassCorpus(), syn::TJassDialect::vJass);
}
BENCHMARK(BM_VJassEditorScanOrder)->Unit(benchmark::kMillisecond);

void BM_VJassPainterWalk(benchmark::State& state)
{
    PainterWalk(state, TheVJassCorpus(), syn::TJassDialect::vJass);
}
BENCHMARK(BM_VJassPainterWalk)->Unit(benchmark::kMillisecond);

// The JASS corpus in vJASS mode: what the mode costs on the same bytes.
void BM_VJassEditorScanOrderOnJass(benchmark::State& state)
{
    // Compare the bytes per second with BM_EditorScanOrder: the text is the same, while tokens/s
    // rests on the vJASS token count, which differs a little.
    EditorScanOrder(state, TheJassCorpusInVJass(), syn::TJassDialect::vJass);
}
BENCHMARK(BM_VJassEditorScanOrderOnJass)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
