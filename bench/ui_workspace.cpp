// Ten open documents of 4 MB each in one window, with the API scripts set: how often the API
// scripts are read and checked, the memory each open document takes against one document alone
// in the window, and a keystroke in one of the ten until its check is fresh. Memory is measured in
// child processes that do only that step.
#include "ChildProcess.h"
#include "FileIO.h"
#include "ValidJassGenerator.h"
#include "uMain.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMapBytes = 4u << 20;
constexpr int kDocuments = 10;

// The window's dialogs and boxes, never shown in a benchmark.
struct Desktop final : ui::IFileDialogs, ui::IMessageBoxes, syn::IBeep
{
    std::optional<ui::TFileDialogAnswer> Show(const ui::TFileDialog&) override
    {
        return std::nullopt;
    }
    void ShowError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    ui::TSaveChangesAnswer AskSaveChanges() override { return ui::TSaveChangesAnswer::Discard; }
    bool AskReplaceFile(const std::string&) override { return false; }
    bool AskRecover(const std::string&) override { return false; }
    bool AskReload(const std::string&) override { return false; }
    bool AskOverwriteChanged(const std::string&) override { return false; }
    std::optional<int> AskLineNumber(int, int) override { return std::nullopt; }
    void MessageBeep(unsigned) override {}
};

// The scripts on disk: one API script and ten map scripts (the same text under ten names).
struct Corpus
{
    fs::path folder =
        fs::temp_directory_path() / ("jass-bench-workspace-" + std::to_string(::getpid()));
    std::string api;
    std::vector<std::string> maps;
    std::string mapText;

    Corpus()
    {
        fs::create_directories(folder);
        api = (folder / "api.j").string();
        syn::WriteFileSafely(api, bench::GenerateValidApiScript(512u << 10));
        mapText = bench::GenerateValidMapScript(kMapBytes);
        for (int i = 0; i < kDocuments; ++i) {
            maps.push_back((folder / ("map" + std::to_string(i) + ".j")).string());
            syn::WriteFileSafely(maps.back(), mapText);
        }
    }
    ~Corpus()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// Heap in use, all arenas and mapped blocks: what the program holds, not what malloc keeps.
double HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// A window with the API scripts set; its settings and copies go to a folder of the run's own.
struct Window
{
    Desktop desktop;
    TForm1 form{TDesktop{&desktop, &desktop, &desktop, nullptr, nullptr}};

    explicit Window(const Corpus& corpus)
    {
        form.resize(1000, 800);
        form.Checks().SetApiScripts({corpus.api});
    }
    bool settle()
    {
        if (!form.Checks().WaitUntilIdle(600000))
            return false;
        QCoreApplication::processEvents();
        return true;
    }
};

// The child: the window with the API scripts loaded, then `count` documents open; prints the
// heap before and after, and how often the API scripts were read.
int ChildOpen(int count)
{
    const Corpus corpus;
    Window w(corpus);
    w.form.Checks().Service().apiEnvironment({corpus.api});
    w.settle();
    const double before = HeapBytes();
    w.form.StartUp(std::vector<std::string>(corpus.maps.begin(), corpus.maps.begin() + count));
    if (!w.settle() || w.form.Workspace().Count() != count)
        return 1;
    for (int i = 0; i < count; ++i) {
        const auto& checker = w.form.Workspace().At(i)->Checker();
        if (!checker.UpToDate() || !checker.Latest()->diagnostics().empty())
            return 1;
    }
    const double after = HeapBytes();
    std::printf("%.0f %.0f %zu\n", before, after, w.form.Checks().Service().apiScriptLoads());
    return 0;
}

// The memory of one open document alone in a window against each of ten; the API scripts are read
// once for all ten.
void BM_TenDocumentsMemoryAndApiLoads(benchmark::State& state)
{
    std::array<double, 4> one{};
    std::array<double, 4> ten{};
    for (auto _ : state) {
        one = RunSelf({"--child-open", "1"}, 3);
        ten = RunSelf({"--child-open", std::to_string(kDocuments)}, 3);
    }
    const double alone = one[1] - one[0];
    const double each = (ten[1] - ten[0]) / kDocuments;
    state.counters["api_loads_one"] = one[2];
    state.counters["api_loads_ten"] = ten[2];
    state.counters["MB_one_document"] = alone / 1e6;
    state.counters["MB_per_document_of_ten"] = each / 1e6;
    state.counters["ratio"] = each / alone;
    state.counters["of_target"] = (each / alone) / 1.05;
}
BENCHMARK(BM_TenDocumentsMemoryAndApiLoads)->Iterations(1)->Unit(benchmark::kMillisecond);

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// A keystroke in a function body of the last of 1 or 10 open maps, then its check brought up to
// date on the window's thread (the copy of its lines, the incremental check, and what the window
// does with the result), as a command that needs exact positions does; the other documents stay
// open and checked.
void BM_KeystrokeToFreshCheckAmongTen(benchmark::State& state)
{
    static const Corpus corpus;
    const auto count = static_cast<std::size_t>(state.range(0));
    Window w(corpus);
    w.form.StartUp(std::vector<std::string>(corpus.maps.begin(), corpus.maps.begin() + count));
    if (!w.settle()) {
        state.SkipWithError("checks did not settle");
        return;
    }
    w.form.Workspace().SetCurrent(w.form.Workspace().At(static_cast<int>(count) - 1));
    syn::TSynEdit& editor = w.form.SynEdit1->Editor();
    app::TCheckController& checker = w.form.CurrentTab().Checker();
    const std::size_t at = corpus.mapText.find("call W5000(");
    const int line =
        1 + static_cast<int>(std::count(corpus.mapText.begin(),
                                        corpus.mapText.begin() + static_cast<long>(at), '\n'));
    double typing = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        editor.SetCaretXY({5, line});
        editor.KeyPress('x');
        const auto typed = Clock::now();
        if (!checker.CheckNow())
            state.SkipWithError("no result");
        state.SetIterationTime(Seconds(Clock::now() - start));
        typing += Seconds(typed - start);
        state.PauseTiming();
        editor.KeyDown(syn::VK_BACK, syn::TShiftState::None);
        checker.CheckNow();
        state.ResumeTiming();
    }
    state.counters["keystroke_ms"] = 1000 * typing / static_cast<double>(state.iterations());
    state.counters["api_loads"] = static_cast<double>(w.form.Checks().Service().apiScriptLoads());
    state.counters["documents"] = w.form.Workspace().Count();
}
BENCHMARK(BM_KeystrokeToFreshCheckAmongTen)
    ->Arg(1)
    ->Arg(kDocuments)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The run's own settings and recovery folders: a benchmark never touches the user's.
    const fs::path home =
        fs::temp_directory_path() / ("jass-bench-home-" + std::to_string(::getpid()));
    if (std::getenv("JASS_BENCH_HOME") == nullptr) {
        fs::create_directories(home);
        ::setenv("JASS_BENCH_HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The word lists are looked up in the working directory: the default pair is there.
    QDir::setCurrent(QStringLiteral(JASS_SOURCE_DIR "/wordlists"));
    QApplication application(argc, argv);
    int status = 0;
    if (argc == 3 && std::strcmp(argv[1], "--child-open") == 0) {
        status = ChildOpen(std::atoi(argv[2]));
    } else {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::error_code ignored;
    if (std::getenv("JASS_BENCH_HOME") != nullptr &&
        home.string() == std::getenv("JASS_BENCH_HOME"))
        fs::remove_all(home, ignored);
    return status;
}
