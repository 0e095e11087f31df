// Navigation on a generated 4 MB map script with 10,000 functions: narrowing the outline per
// typed character, and a rename of a global used 20,000 times with its undo record.
#include "CheckController.h"
#include "Checker.h"
#include "Document.h"
#include "FileIO.h"
#include "LanguageFeatures.h"
#include "OutlineDock.h"
#include "SynEdit.h"
#include "SynEditKeyCmds.h"
#include "ValidJassGenerator.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

constexpr std::size_t kMapBytes = 4u << 20;
}

namespace ui {
// The document's dialogs and boxes, never shown in a benchmark.
struct FileDialogsStub final : IFileDialogs
{
    struct Boxes final : IMessageBoxes
    {
        void ShowError(const std::string&) override {}
        TSaveChangesAnswer AskSaveChanges() override { return TSaveChangesAnswer::Cancel; }
        bool AskReplaceFile(const std::string&) override { return false; }
        bool AskRecover(const std::string&) override { return false; }
        bool AskReload(const std::string&) override { return false; }
        bool AskOverwriteChanged(const std::string&) override { return false; }
        std::optional<int> AskLineNumber(int, int) override { return std::nullopt; }
    } boxes;
    TFileDialog open;
    TFileDialog save;
    std::optional<TFileDialogAnswer> Show(const TFileDialog&) override { return std::nullopt; }
};
} // namespace ui

namespace {

struct Corpus
{
    std::string api = bench::GenerateValidApiScript(512u << 10);
    std::string map = bench::GenerateValidMapScript(kMapBytes);
    std::shared_ptr<const jass::Environment> env =
        jass::LoadApiScripts({{"api.j", api}}).environment;
    std::shared_ptr<const jass::Analysis> analysis = jass::CheckScript(map, "map.j", env);
};

const Corpus& TheCorpus()
{
    static const Corpus corpus;
    return corpus;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The outline of the map, then a name typed into the filter box one character at a time; the
// figure is per typed character.
void BM_OutlineFilterPerTypedCharacter(benchmark::State& state)
{
    const Corpus& c = TheCorpus();
    std::vector<ui::OutlineRow> rows;
    int functions = 0;
    for (const jass::OutlineEntry& e : c.analysis->outline()) {
        functions += e.kind == jass::SymbolKind::Function;
        rows.push_back({QString::fromLatin1(jass::SymbolKindName(e.kind).data()),
                        QString::fromStdString(e.name), static_cast<int>(e.line),
                        static_cast<int>(e.column), QString::fromStdString(e.signature)});
    }
    ui::OutlineModel model;
    model.SetRows(rows);
    const QString typed = QStringLiteral("w5000");
    int shown = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i <= typed.size(); ++i)
            model.SetFilter(typed.left(i));
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start) / typed.size());
        shown = model.ShownCount();
        state.PauseTiming();
        model.SetFilter({});
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(rows.size());
    state.counters["functions"] = functions;
    state.counters["shown_at_end"] = shown;
}
BENCHMARK(BM_OutlineFilterPerTypedCharacter)->UseManualTime()->Unit(benchmark::kMillisecond);

// The rename the window makes: the plan from the checker, then every use replaced through the
// editor as one undo step (its record included). The undo is timed apart.
void BM_RenameBusyGlobalWithItsUndoRecord(benchmark::State& state)
{
    const Corpus& c = TheCorpus();
    syn::TSynEdit editor;
    editor.SetText(c.map);
    const std::size_t at = c.map.find("gCounter");
    jass::Position decl{1, 1};
    for (std::size_t i = 0; i < at; ++i) {
        if (c.map[i] == '\n') {
            ++decl.line;
            decl.column = 1;
        } else {
            ++decl.column;
        }
    }
    std::size_t uses = 0;
    double undoSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const jass::RenamePlan plan = c.analysis->planRename(decl, "gTicks");
        app::ReplaceSpansOf(editor, plan.spans, "gTicks");
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        uses = plan.spans.size();
        const auto undoStart = std::chrono::steady_clock::now();
        editor.Undo();
        undoSeconds += Seconds(std::chrono::steady_clock::now() - undoStart);
    }
    if (editor.Lines().Text().find("gTicks") != std::string::npos)
        state.SkipWithError("the undo did not take the rename back");
    state.counters["uses_renamed"] = static_cast<double>(uses);
    state.counters["undo_ms"] = 1000 * undoSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenameBusyGlobalWithItsUndoRecord)->UseManualTime()->Unit(benchmark::kMillisecond);

// A keystroke in a function body of the open map, then the window's checker brought up to date
// (the copy of the lines it checks and the incremental check); in the window the check itself
// runs off the main thread, the copy on it.
void BM_KeystrokeToFreshCheck(benchmark::State& state)
{
    const Corpus& c = TheCorpus();
    syn::TSynEdit editor;
    ui::FileDialogsStub dialogs;
    app::TDocument document(editor, dialogs, dialogs.boxes, dialogs.open, dialogs.save);
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string path = (folder / "jass-bench-map.j").string();
    const std::string apiPath = (folder / "jass-bench-api.j").string();
    syn::WriteFileSafely(path, c.map);
    syn::WriteFileSafely(apiPath, c.api);
    document.Open(path);
    app::TCheckService checks;
    app::TCheckController checker(editor, document, checks);
    checks.SetApiScripts({apiPath});
    checker.CheckNow();
    const std::size_t at = c.map.find("call W5000(");
    int line = 1 + static_cast<int>(
                       std::count(c.map.begin(), c.map.begin() + static_cast<long>(at), '\n'));
    double snapshotless = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        editor.SetCaretXY({5, line});
        editor.KeyPress('x');
        const auto typed = std::chrono::steady_clock::now();
        if (!checker.CheckNow())
            state.SkipWithError("no result");
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        snapshotless += Seconds(typed - start);
        state.PauseTiming();
        editor.KeyDown(syn::VK_BACK, syn::TShiftState::None);
        checker.CheckNow();
        state.ResumeTiming();
    }
    state.counters["keystroke_ms"] = 1000 * snapshotless / static_cast<double>(state.iterations());
    std::filesystem::remove(path);
    std::filesystem::remove(apiPath);
}
BENCHMARK(BM_KeystrokeToFreshCheck)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
