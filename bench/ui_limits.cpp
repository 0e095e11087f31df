// Every figure of the text store, the highlighter, Replace All and very long lines, each timed
// next to a physical reference that this program computes on the same bytes in the same run, so
// that a machine whose speed drifts still gives steady ratios. Two texts: the generated script
// (CR LF, about 44 bytes per line) and text shaped like a map script (lone CR, about 31 bytes per
// line, 2.5 bytes per token). Memory is measured in a child process that does only that step.
#include "ChildProcess.h"
#include "JassGenerator.h"
#include "LineCount.h"
#include "MapScriptGenerator.h"
#include "SynEdit.h"
#include "SynEditSearchEngine.h"
#include "SynEditTextBuffer.h"
#include "SynEditView.h"
#include "SynHighlighterJASS.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kTextBytes = std::size_t{50} << 20;

fs::path TempDir()
{
    static const fs::path dir =
        fs::temp_directory_path() / ("bench-limits-" + std::to_string(::getpid()));
    return dir;
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("cannot write " + path);
    ::close(fd);
}

struct Corpus
{
    std::string name;
    std::string bytes;
    std::string path;
    std::size_t lines = 0;
    std::size_t tokens = 0; // highlighter tokens, line ends not counted

    Corpus(std::string label, std::string text) : name(std::move(label)), bytes(std::move(text))
    {
        fs::create_directories(TempDir());
        path = (TempDir() / (name + ".j")).string();
        WriteFile(path, bytes);
        syn::TSynEditStringList list;
        list.LoadFromBytes(bytes);
        lines = static_cast<std::size_t>(list.Count());
        syn::TSynJASSSyn hl;
        for (int i = 0; i < list.Count(); ++i)
            for (hl.StartLine(list.Get(i), i); !hl.AtLineEnd(); hl.NextToken())
                ++tokens;
    }
};

// The generated script and the map-shaped text, written to files once.
const Corpus& TheCorpus(std::int64_t which)
{
    static const Corpus generated("generated", GenerateJassScript(kTextBytes, 7));
    static const Corpus mapShaped("map-shaped", GenerateMapShapedScript(kTextBytes, 11));
    return which == 0 ? generated : mapShaped;
}

struct Cleanup
{
    ~Cleanup()
    {
        std::error_code ignored;
        fs::remove_all(TempDir(), ignored);
    }
};

template <class F> double Seconds(F&& f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void SetLabel(benchmark::State& state, const Corpus& corpus)
{
    state.SetLabel(corpus.name);
}

// --- References ---

// A lexer of the plainest kind: the first byte's class from a 256-entry table picks how far the
// token runs. Words, numbers and blanks run while the class holds; anything else is one byte.
enum class LexClass : std::uint8_t
{
    Other,
    Blank,
    Word,
    Digit,
    Quote,
};

constexpr std::array<LexClass, 256> BuildLexTable()
{
    std::array<LexClass, 256> table{};
    for (int b = 1; b <= 0x20; ++b)
        table[static_cast<std::size_t>(b)] = LexClass::Blank;
    for (int b = 'a'; b <= 'z'; ++b)
        table[static_cast<std::size_t>(b)] = LexClass::Word;
    for (int b = 'A'; b <= 'Z'; ++b)
        table[static_cast<std::size_t>(b)] = LexClass::Word;
    table['_'] = LexClass::Word;
    for (int b = '0'; b <= '9'; ++b)
        table[static_cast<std::size_t>(b)] = LexClass::Digit;
    table['"'] = LexClass::Quote;
    table['\''] = LexClass::Quote;
    return table;
}

constexpr std::array<LexClass, 256> kLexTable = BuildLexTable();

std::size_t TableLexTokens(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    std::size_t tokens = 0;
    while (p < end) {
        const LexClass cls = kLexTable[*p];
        const unsigned char first = *p++;
        ++tokens;
        switch (cls) {
        case LexClass::Blank:
        case LexClass::Digit:
            while (p < end && kLexTable[*p] == cls)
                ++p;
            break;
        case LexClass::Word:
            while (p < end && (kLexTable[*p] == LexClass::Word || kLexTable[*p] == LexClass::Digit))
                ++p;
            break;
        case LexClass::Quote:
            while (p < end && *p != first && *p != '\n' && *p != '\r')
                ++p;
            p += p < end && *p == first;
            break;
        case LexClass::Other:
            break;
        }
    }
    return tokens;
}

// --- Load ---

// LoadFromFile into a fresh line list against memchr counting the lines of the same bytes in
// memory, and against read() into a fresh buffer plus that count.
void BM_Load(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus(state.range(0));
    std::vector<double> load, memchrRef, readRef;
    for (auto _ : state) {
        memchrRef.push_back(
            Seconds([&] { benchmark::DoNotOptimize(CountLinesWithMemchr(corpus.bytes)); }));
        readRef.push_back(
            Seconds([&] { benchmark::DoNotOptimize(ReadAndCountLines(corpus.path)); }));
        auto list = std::make_unique<syn::TSynEditStringList>();
        load.push_back(Seconds([&] { list->LoadFromFile(corpus.path); }));
        if (static_cast<std::size_t>(list->Count()) != corpus.lines)
            state.SkipWithError("the load cut a different number of lines");
        list.reset();
        state.SetIterationTime(load.back());
    }
    SetLabel(state, corpus);
    state.counters["load_ms"] = Median(load) * 1e3;
    state.counters["memchr_ms"] = Median(memchrRef) * 1e3;
    state.counters["read+memchr_ms"] = Median(readRef) * 1e3;
    state.counters["x_memchr"] = Median(load) / Median(memchrRef);
    state.counters["bytes/line"] =
        static_cast<double>(corpus.bytes.size()) / static_cast<double>(corpus.lines);
    state.counters["bytes/token"] =
        static_cast<double>(corpus.bytes.size()) / static_cast<double>(corpus.tokens);
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// Loading into an editor with the highlighter attached, against loading without it plus one
// full scan on its own (attaching the highlighter to the loaded text).
void BM_LoadWithHighlighter(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus(state.range(0));
    std::vector<double> plain, scan, coloured, ratio;
    for (auto _ : state) {
        syn::TSynJASSSyn jass;
        auto editor = std::make_unique<syn::TSynEdit>();
        plain.push_back(Seconds([&] { editor->Lines().LoadFromFile(corpus.path); }));
        scan.push_back(Seconds([&] { editor->SetHighlighter(&jass); }));
        editor = std::make_unique<syn::TSynEdit>();
        editor->SetHighlighter(&jass);
        coloured.push_back(Seconds([&] { editor->Lines().LoadFromFile(corpus.path); }));
        editor.reset();
        ratio.push_back(coloured.back() / (plain.back() + scan.back()));
        state.SetIterationTime(coloured.back());
    }
    SetLabel(state, corpus);
    state.counters["load_ms"] = Median(plain) * 1e3;
    state.counters["scan_ms"] = Median(scan) * 1e3;
    state.counters["coloured_load_ms"] = Median(coloured) * 1e3;
    state.counters["x_load+scan"] = Median(ratio);
}
BENCHMARK(BM_LoadWithHighlighter)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- Colouring ---

// The editor's full scan (attaching the highlighter) against the table lexer on the same bytes.
void BM_ColouringScan(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus(state.range(0));
    syn::TSynEdit editor;
    editor.Lines().LoadFromBytes(corpus.bytes);
    std::vector<double> scan, lexer;
    for (auto _ : state) {
        lexer.push_back(Seconds([&] { benchmark::DoNotOptimize(TableLexTokens(corpus.bytes)); }));
        syn::TSynJASSSyn jass;
        scan.push_back(Seconds([&] { editor.SetHighlighter(&jass); }));
        editor.SetHighlighter(nullptr);
        state.SetIterationTime(scan.back());
    }
    const double megabytes = static_cast<double>(corpus.bytes.size()) / 1e6;
    SetLabel(state, corpus);
    state.counters["scan_MB/s"] = megabytes / Median(scan);
    state.counters["lexer_MB/s"] = megabytes / Median(lexer);
    state.counters["x_lexer_speed"] = Median(lexer) / Median(scan);
}
BENCHMARK(BM_ColouringScan)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- Replace All ---

struct ReplaceCase
{
    const char* search;
    const char* replace;
    syn::TSynSearchOptions options;
};

constexpr std::array<ReplaceCase, 2> kReplaceCases = {{
    {"a", "AA", syn::ssoMatchCase},
    {"call", "invoke", syn::ssoMatchCase | syn::ssoWholeWord},
}};

// Counts the occurrences line by line with the editor's own search engine: the work Replace All
// cannot avoid.
std::size_t CountHits(const syn::TSynEditStringList& lines, const ReplaceCase& c,
                      std::size_t* changedLines = nullptr, std::size_t* changedBytes = nullptr)
{
    syn::TSynEditSearch search;
    search.SetPattern(c.search, true, (c.options & syn::ssoWholeWord) != 0);
    std::vector<int> starts;
    std::size_t hits = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        search.FindAll(lines.Get(i), starts);
        hits += starts.size();
        if (!starts.empty()) {
            if (changedLines)
                ++*changedLines;
            if (changedBytes)
                *changedBytes += lines.Get(i).size() +
                                 starts.size() * (std::strlen(c.replace) - std::strlen(c.search));
        }
    }
    return hits;
}

long MinorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// FNV-1a over every line and its end.
std::uint64_t LinesDigest(const syn::TSynEditStringList& lines)
{
    std::uint64_t h = 14695981039346656037ull;
    for (int i = 0; i < lines.Count(); ++i) {
        for (const char c : lines.Get(i))
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        h = (h ^ '\n') * 1099511628211ull;
    }
    return h;
}

// Replace All and its Undo in an editor with the highlighter attached, against counting the
// same occurrences.
void BM_ReplaceAll(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus(state.range(0));
    const ReplaceCase& c = kReplaceCases[static_cast<std::size_t>(state.range(1))];
    std::vector<double> replace, undo, count;
    int hits = 0;
    long faults = 0; // page faults during Replace All: new memory costs one per 4 KiB
    for (auto _ : state) {
        syn::TSynJASSSyn jass;
        auto editor = std::make_unique<syn::TSynEdit>();
        editor->SetHighlighter(&jass);
        editor->Lines().LoadFromBytes(corpus.bytes);
        const std::uint64_t digest = LinesDigest(editor->Lines());
        count.push_back(Seconds([&] { benchmark::DoNotOptimize(CountHits(editor->Lines(), c)); }));
        const long faultsBefore = MinorFaults();
        replace.push_back(Seconds([&] {
            hits = editor->SearchReplace(c.search, c.replace, c.options | syn::ssoReplaceAll);
        }));
        faults = MinorFaults() - faultsBefore;
        undo.push_back(Seconds([&] { editor->Undo(); }));
        if (LinesDigest(editor->Lines()) != digest)
            state.SkipWithError("undo did not restore the text");
        state.SetIterationTime(replace.back());
        editor.reset();
    }
    SetLabel(state, corpus);
    state.counters["hits"] = hits;
    state.counters["page_faults"] = static_cast<double>(faults);
    state.counters["replace_ms"] = Median(replace) * 1e3;
    state.counters["undo_ms"] = Median(undo) * 1e3;
    state.counters["count_ms"] = Median(count) * 1e3;
    state.counters["x_count"] = Median(replace) / Median(count);
    state.counters["undo_x_count"] = Median(undo) / Median(count);
}
BENCHMARK(BM_ReplaceAll)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- Memory, each step in a process of its own ---

// Child: loads the file into an editor and prints the resident KiB before, after, at the peak.
int ChildLoad(const char* path)
{
    const long before = StatusKiB("VmRSS");
    syn::TSynEdit editor;
    editor.Lines().LoadFromFile(path);
    std::printf("%ld %ld %ld\n", before, StatusKiB("VmRSS"), StatusKiB("VmHWM"));
    return 0;
}

// Child: loads the file into an editor with the highlighter, runs one Replace All case and prints
// the resident KiB before and after it, the lines it changed and their new bytes.
int ChildReplace(const char* path, const char* caseIndex)
{
    const ReplaceCase& c = kReplaceCases[static_cast<std::size_t>(std::atoi(caseIndex))];
    syn::TSynJASSSyn jass;
    syn::TSynEdit editor;
    editor.SetHighlighter(&jass);
    editor.Lines().LoadFromFile(path);
    std::size_t changed = 0;
    std::size_t changedBytes = 0;
    CountHits(editor.Lines(), c, &changed, &changedBytes);
    const long before = StatusKiB("VmRSS");
    editor.SearchReplace(c.search, c.replace, c.options | syn::ssoReplaceAll);
    std::printf("%ld %ld %zu %zu\n", before, StatusKiB("VmRSS"), changed, changedBytes);
    return 0;
}

// Resident memory a loaded text adds, per byte of the file; the reference is the file itself.
void BM_MemoryAfterLoad(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus(state.range(0));
    std::array<double, 4> v{};
    for (auto _ : state)
        v = RunSelf({"--child-load", corpus.path}, 3);
    const double size = static_cast<double>(corpus.bytes.size());
    SetLabel(state, corpus);
    state.counters["per_text_byte"] = (v[1] - v[0]) * 1024 / size;
    state.counters["peak_per_text_byte"] = (v[2] - v[0]) * 1024 / size;
    state.counters["reference"] = 1.0;
}
BENCHMARK(BM_MemoryAfterLoad)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Resident memory that Replace All adds, per changed line, in all and beyond the changed lines'
// new bytes themselves.
void BM_MemoryOfReplaceAll(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus(state.range(0));
    std::array<double, 4> v{};
    for (auto _ : state)
        v = RunSelf({"--child-replace", corpus.path, std::to_string(state.range(1))}, 4);
    const double added = (v[1] - v[0]) * 1024;
    SetLabel(state, corpus);
    state.counters["changed_lines"] = v[2];
    state.counters["B/changed_line"] = added / v[2];
    state.counters["B/line_beyond_new_text"] = (added - v[3]) / v[2];
}
BENCHMARK(BM_MemoryOfReplaceAll)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// --- One very long line ---

// The generated script on one line, joined by blanks. Its comments go first: a "//" comment runs
// to the end of its line, so the rest of the script would be one comment token.
std::string OneLongLine()
{
    const std::string script = GenerateJassScript(kTextBytes, 7);
    std::string text;
    text.reserve(script.size());
    std::size_t pos = 0;
    while (pos < script.size()) {
        std::size_t end = script.find('\n', pos);
        end = end == std::string::npos ? script.size() : end + 1;
        std::string_view line(script.data() + pos, end - pos);
        line = line.substr(0, std::min(line.find("//"), line.find_first_of("\r\n")));
        text.append(line);
        text += ' ';
        pos = end;
    }
    // Trailing blanks would be trimmed by the keystrokes that follow.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A character typed at the end of a 50 MB line and taken back with BkSp, highlighter attached:
// the time of one keystroke, rescan included.
void BM_KeystrokeAtLongLineEnd(benchmark::State& state)
{
    const std::string text = OneLongLine();
    syn::TSynJASSSyn jass;
    syn::TSynEdit editor;
    editor.SetHighlighter(&jass);
    editor.SetText(text);
    editor.SetLinesInWindow(40);
    editor.SetCaretXY({static_cast<int>(text.size()) + 1, 1});
    const double first = Seconds([&] { editor.KeyPress('x'); });
    editor.KeyDown(syn::VK_BACK, syn::TShiftState::None);
    std::vector<double> keys;
    for (auto _ : state) {
        keys.push_back(Seconds([&] { editor.KeyPress('x'); }));
        keys.push_back(Seconds([&] { editor.KeyDown(syn::VK_BACK, syn::TShiftState::None); }));
        state.SetIterationTime(keys.back() + keys[keys.size() - 2]);
    }
    if (editor.Lines().Get(0).size() != text.size())
        state.SkipWithError("typing and BkSp did not restore the line");
    state.counters["keystroke_ms"] = Median(keys) * 1e3;
    state.counters["line_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["first_keystroke_ms"] = first * 1e3;
}
BENCHMARK(BM_KeystrokeAtLongLineEnd)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Rendering an 80 x 40 view whose caret stands at the end of that line, shown there.
void BM_PaintAtLongLineEnd(benchmark::State& state)
{
    const std::string text = OneLongLine();
    syn::TSynJASSSyn jass;
    ui::SynEditView view;
    syn::TSynEdit& editor = view.Editor();
    editor.SetHighlighter(&jass);
    editor.SetText(text);
    view.resize(view.TextOffset() + 80 * view.CharWidth(), 40 * view.LineHeight());
    view.show();
    QCoreApplication::processEvents();
    view.SetAlwaysShowCaret(true);
    editor.SetCaretXY({static_cast<int>(text.size()) + 1, 1});
    editor.EnsureCursorPosVisible();
    QImage image(view.size(), QImage::Format_RGB32);
    std::vector<double> paints;
    for (auto _ : state) {
        paints.push_back(Seconds([&] { view.render(&image); }));
        state.SetIterationTime(paints.back());
    }
    state.counters["paint_ms"] = Median(paints) * 1e3;
    state.counters["left_column"] = editor.LeftChar();
}
BENCHMARK(BM_PaintAtLongLineEnd)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child-load") == 0)
        return ChildLoad(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--child-replace") == 0)
        return ChildReplace(argv[2], argv[3]);
    const Cleanup cleanup;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
