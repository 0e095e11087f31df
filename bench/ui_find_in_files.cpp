// Find in Files as the user sees it: from Start in the panel to its first rows painted, and to
// the last result listed, over a generated tree of 2,000 scripts, 200 MB, against `grep -rF`
// over the same tree in the same iteration.
#include "FileTreeGenerator.h"
#include "FindInFilesDock.h"

#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

const GeneratedTree& TheTree()
{
    static const GeneratedTree tree(2000, std::size_t{200} << 20);
    return tree;
}

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// 0: a name used in 50 files, Match case; 1: the same without Match case; 2: a name used all
// over every file, Match case (more matches than the panel lists).
void BM_PanelFirstRowsAndWholeSearch(benchmark::State& state)
{
    struct Case
    {
        const char* text;
        bool matchCase;
    };
    constexpr Case kCases[] = {
        {GeneratedTree::kRareName, true}, {GeneratedTree::kRareName, false}, {"GetHero", true}};
    const Case& c = kCases[state.range(0)];
    const GeneratedTree& tree = TheTree();
    ui::FindInFilesDock dock;
    dock.resize(900, 400);
    dock.show();
    syn::TFindInFilesQuery query;
    query.Folder = tree.Root();
    query.Text = c.text;
    query.MatchCase = c.matchCase;
    GrepLines(c.text, tree.Root(), !c.matchCase); // the tree in the page cache

    double grepMs = 0;
    double firstMs = 0;
    double wholeMs = 0;
    for (auto _ : state) {
        const auto g0 = Clock::now();
        GrepLines(c.text, tree.Root(), !c.matchCase);
        grepMs += Milliseconds(Clock::now() - g0);

        const auto t0 = Clock::now();
        dock.Start(query);
        while (dock.Model().FileCount() == 0 && dock.Running())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        dock.List()->viewport()->repaint();
        const auto t1 = Clock::now();
        while (dock.Running())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto t2 = Clock::now();
        firstMs += Milliseconds(t1 - t0);
        wholeMs += Milliseconds(t2 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["files"] = dock.Counts().FilesSearched;
    state.counters["matches"] = static_cast<double>(dock.Counts().Matches);
    state.counters["rows"] = static_cast<double>(dock.Counts().ListedMatches);
    state.counters["first_rows_ms"] = firstMs / n;
    state.counters["whole_ms"] = wholeMs / n;
    state.counters["grep_ms"] = grepMs / n;
    state.counters["x_grep"] = wholeMs / grepMs;
}
BENCHMARK(BM_PanelFirstRowsAndWholeSearch)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
