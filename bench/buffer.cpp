// The line list against the raw system calls: loading and saving a 100 MB script, the memory
// a loaded script holds, Enter in a long text, and a compound change of every line and its undo.
#include "ChildProcess.h"
#include "JassGenerator.h"
#include "LineCount.h"
#include "SynEditTextBuffer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using syn::TBufferCoord;
using syn::TSynChangeReason;
using syn::TSynEditStringList;

// Times the line list beside plain system calls on the same generated script, so the cost of the
// list itself can be read from the difference. One corpus, made on first use, supplies the input
// file and the output path to the load, save and memory runs, while the editing runs build their
// own text. Peak memory is measured by starting this program again with a switch that main handles
// before the benchmark library sees it.
constexpr std::size_t kScriptBytes = std::size_t{100} << 20;

struct Corpus
{
    std::string bytes = GenerateJassScript(kScriptBytes, 7);
    // Declared before input and output, whose initialisers use it: members are initialised in
    // declaration order. The process id keeps runs at the same time in separate directories.
    fs::path dir = fs::temp_directory_path() / ("bench-buffer-" + std::to_string(::getpid()));
    std::string input = (dir / "input.j").string();
    std::string output = (dir / "output.j").string();

    Corpus()
    {
        fs::create_directories(dir);
        const int fd = ::open(input.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot write the corpus");
        ::close(fd);
    }
    ~Corpus()
    {
        // The overload with an error code reports a failed removal without throwing, as an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

// Built on the first call rather than at program start, so the child process that measures memory
// never holds the generated script and its peak is not raised by it.
Corpus& TheCorpus()
{
    static Corpus corpus;
    return corpus;
}

// The baseline for BM_LoadFromFile: the same file read and its lines counted, with no list built.
void BM_RawReadAndCountLines(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAndCountLines(corpus.input));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.bytes.size()));
}

void BM_LoadFromFile(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus();
    for (auto _ : state) {
        auto list = std::make_unique<TSynEditStringList>();
        list->LoadFromFile(corpus.input);
        benchmark::DoNotOptimize(list->Count());
        // Freeing the list is kept out of the time. It lives on the heap so that it can be
        // destroyed here, between the pause and the resume, and each round loads into a fresh one.
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.bytes.size()));
}

// The baseline for BM_SaveToFile: one write of the whole script to a file truncated on opening,
// with or without waiting for the disk.
void RawWrite(const Corpus& corpus, bool sync)
{
    const int fd = ::open(corpus.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, corpus.bytes.data(), corpus.bytes.size()));
    if (sync)
        ::fsync(fd);
    ::close(fd);
}

void BM_RawWrite(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus();
    for (auto _ : state)
        RawWrite(corpus, state.range(0) != 0);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.bytes.size()));
}

void BM_SaveToFile(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus();
    // Loaded once outside the timed loop, so that only saving is measured; each round writes over
    // the same output path.
    TSynEditStringList list;
    list.LoadFromFile(corpus.input);
    for (auto _ : state)
        list.SaveToFile(corpus.output);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.bytes.size()));
}

// Run in a process of its own: the high-water mark of a process that only loads the file.
int MeasurePeak(const char* path)
{
    // Read before loading to show what the process takes by itself. The high-water mark never
    // falls, so the second reading also includes buffers that loading used and gave back.
    const long before = StatusKiB("VmHWM");
    TSynEditStringList list;
    list.LoadFromFile(path);
    std::printf("%ld %ld %ld\n", before, StatusKiB("VmHWM"), static_cast<long>(list.Count()));
    return 0;
}

void BM_PeakMemoryHoldingTheScript(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus();
    long before = 0;
    long peak = 0;
    long lines = 0;
    for (auto _ : state) {
        // The child prints its figures in this order: mark before loading, peak, line count.
        const std::array<double, 4> v = RunSelf({"--measure-peak", corpus.input}, 3);
        before = static_cast<long>(v[0]);
        peak = static_cast<long>(v[1]);
        lines = static_cast<long>(v[2]);
    }
    const double size = static_cast<double>(corpus.bytes.size());
    state.counters["file_MiB"] = size / (1 << 20);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    // The peak is in KiB and the size in bytes, hence the factor: 204800 KiB over a file of
    // 104857600 bytes gives 2.
    state.counters["peak_over_size"] = static_cast<double>(peak) * 1024 / size;
    state.counters["process_before_MiB"] = static_cast<double>(before) / 1024;
}

// Enter in the middle of a text of n lines, and the break taken out again.
void BM_EnterMidText(benchmark::State& state)
{
    const auto lines = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "    call DoNothing()\n";
    TSynEditStringList list;
    list.SetText(text);
    list.SetMaxUndo(0);
    const int mid = lines / 2;
    for (auto _ : state) {
        // Column 5 is just after the four blanks, so the break parts the indent from the call. The
        // second change removes from there to the start of the next line, which joins the two
        // again, so each round starts from the same text.
        list.Replace({5, mid}, {5, mid}, "\n", TSynChangeReason::crLineBreak, {});
        list.Replace({5, mid}, {1, mid + 1}, "", TSynChangeReason::crDelete, {});
    }
}

constexpr int kCompoundLines = 1'000'000;

void ReplaceEveryLine(TSynEditStringList& list)
{
    list.BeginUndoBlock();
    // Columns 5 up to but not including 9 hold "call", and the new word has the same length, so no
    // line changes its length and the line count stays as it was. The block around the loop makes
    // the million changes one undo step.
    for (int line = 1; line <= list.Count(); ++line)
        list.Replace({5, line}, {9, line}, "CALL", TSynChangeReason::crReplace, {});
    list.EndUndoBlock();
}

std::string CompoundText()
{
    std::string text;
    for (int i = 0; i < kCompoundLines; ++i)
        text += "    call DoSomething(" + std::to_string(i) + ")\n";
    return text;
}

void BM_CompoundChangeOfEveryLine(benchmark::State& state)
{
    const std::string text = CompoundText();
    TSynEditStringList list;
    for (auto _ : state) {
        // Each round needs the text in its unchanged state, and setting it up is not part of the
        // measured change.
        state.PauseTiming();
        list.SetText(text);
        state.ResumeTiming();
        ReplaceEveryLine(list);
    }
    state.counters["lines"] = kCompoundLines;
}

void BM_UndoCompoundChangeOfEveryLine(benchmark::State& state)
{
    const std::string text = CompoundText();
    TSynEditStringList list;
    for (auto _ : state) {
        state.PauseTiming();
        list.SetText(text);
        ReplaceEveryLine(list);
        state.ResumeTiming();
        // One undo must take back the whole block. Had it reverted only the last change, the first
        // line would still read "CALL". Get counts lines from 0, unlike the positions passed to
        // Replace.
        if (!list.Undo(true) || list.Get(0) != "    call DoSomething(0)")
            state.SkipWithError("undo did not restore the text");
    }
    state.counters["lines"] = kCompoundLines;
}

BENCHMARK(BM_RawReadAndCountLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();
// Argument 0 leaves the data to the system's cache and 1 adds the fsync. Real time is used because
// waiting for the disk takes no processor time and would otherwise hardly show.
BENCHMARK(BM_RawWrite)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("fsync")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
// One round is enough: its result is the memory counters, not the time, and a further round would
// only overwrite them.
BENCHMARK(BM_PeakMemoryHoldingTheScript)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EnterMidText)->Arg(100)->Arg(1'000'000);
// A fixed count, because the paused setup of a million lines is slow but does not count towards
// the time by which the library would choose the number of rounds.
BENCHMARK(BM_CompoundChangeOfEveryLine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoCompoundChangeOfEveryLine)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the library reads the arguments, which would report this switch as
    // unrecognised. Returning here also means the child runs no benchmark.
    if (argc == 3 && std::strcmp(argv[1], "--measure-peak") == 0)
        return MeasurePeak(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
