// The editor on hostile files: a 50 MB script of one line, a file of 1,000,000 empty lines and a
// compiled program. Load time (highlighter scan included), one keystroke at the end of the long
// line and in the middle of the many lines (highlighter rescan included), and the walk over the
// visible lines that painting does.
#include "SynEdit.h"
#include "SynHighlighterJASS.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kLinesInWindow = 40;
constexpr int kCharsInWindow = 120;

// The files, written once into a scratch folder that goes when the program ends.
class Files
{
public:
    Files()
    {
        std::string pattern = (fs::temp_directory_path() / "jass-hostile-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_dir = pattern;

        // Code of many short tokens, ending in no blank, so that typing at its end and taking
        // the character back gives the line back.
        std::string line;
        const std::string piece = "call KillUnit(u, 'hfoo', \"str\", 1.5) ";
        while (line.size() < (std::size_t{50} << 20))
            line += piece;
        line.back() = ';';
        write("one-line.j", line);
        write("empty-lines.j", std::string(1000000, '\n'));
        std::error_code error;
        fs::copy_file("/bin/ls", path("program.j"), error);
    }
    ~Files()
    {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    std::string path(const std::string& name) const { return m_dir + "/" + name; }

private:
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string m_dir;
};

const Files& TheFiles()
{
    static const Files files;
    return files;
}

struct Editor
{
    syn::TSynJASSSyn highlighter;
    syn::TSynEdit editor;

    explicit Editor(const std::string& path)
    {
        editor.SetHighlighter(&highlighter);
        editor.SetLinesInWindow(kLinesInWindow);
        editor.SetCharsInWindow(kCharsInWindow);
        editor.Lines().LoadFromFile(path);
    }
};

// One editor per file, kept between runs: loading is measured on its own.
Editor& Opened(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<Editor>> cache;
    auto& slot = cache[name];
    if (!slot)
        slot = std::make_unique<Editor>(TheFiles().path(name));
    return *slot;
}

const char* const kNames[] = {"one-line.j", "empty-lines.j", "program.j"};

void BM_Load(benchmark::State& state)
{
    const std::string path = TheFiles().path(kNames[state.range(0)]);
    state.SetLabel(kNames[state.range(0)]);
    for (auto _ : state) {
        Editor opened(path);
        benchmark::DoNotOptimize(opened.editor.Lines().Count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_Load)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Types a character and takes it back with BkSp: two keystrokes, the text unchanged.
void TypeAndTakeBack(benchmark::State& state, syn::TSynEdit& editor, syn::TBufferCoord at)
{
    const std::size_t length = editor.Lines().Get(at.Line - 1).size();
    for (auto _ : state) {
        editor.SetCaretXY(at);
        editor.KeyPress('x');
        editor.KeyDown(syn::VK_BACK, syn::TShiftState::None);
    }
    if (editor.Lines().Get(at.Line - 1).size() != length)
        state.SkipWithError("the keystrokes did not give the text back");
}

void BM_KeystrokePairAtEndOfTheLongLine(benchmark::State& state)
{
    syn::TSynEdit& editor = Opened("one-line.j").editor;
    const auto length = static_cast<int>(editor.Lines().Get(0).size());
    TypeAndTakeBack(state, editor, {length + 1, 1});
}
BENCHMARK(BM_KeystrokePairAtEndOfTheLongLine)->Unit(benchmark::kMillisecond);

void BM_KeystrokePairInTheMiddleOfAMillionLines(benchmark::State& state)
{
    syn::TSynEdit& editor = Opened("empty-lines.j").editor;
    TypeAndTakeBack(state, editor, {1, 500000});
}
BENCHMARK(BM_KeystrokePairInTheMiddleOfAMillionLines)->Unit(benchmark::kMicrosecond);

// What painting reads of the visible lines: each line's tokens from its start until the first
// token that starts right of the window, with tabs expanded to find the columns.
std::int64_t WalkVisibleLines(syn::TSynEdit& editor, syn::TSynJASSSyn& highlighter)
{
    const int first = editor.TopLine();
    const int last = std::min(first + editor.LinesInWindow() - 1, editor.Lines().Count());
    const int lastColumn = editor.LeftChar() + editor.CharsInWindow();
    const int tab = editor.TabWidth();
    std::int64_t tokens = 0;
    for (int line = first; line <= last; ++line) {
        const std::string_view text = editor.Lines().Get(line - 1);
        int column = 1;
        highlighter.RestoreRange(0);
        for (highlighter.StartLine(text, line - 1);
             !highlighter.AtLineEnd() && column <= lastColumn; highlighter.NextToken()) {
            for (const char c : highlighter.TokenView())
                column += c == '\t' ? tab - (column - 1) % tab : 1;
            benchmark::DoNotOptimize(highlighter.AttributeOfToken());
            ++tokens;
        }
    }
    return tokens;
}

void BM_PaintWalk(benchmark::State& state)
{
    const char* name = state.range(0) == 2 ? "empty-lines.j" : "one-line.j";
    Editor& opened = Opened(name);
    syn::TSynEdit& editor = opened.editor;
    switch (state.range(0)) {
    case 0:
        state.SetLabel("long line, view at its start");
        editor.SetCaretXY({1, 1});
        break;
    case 1:
        state.SetLabel("long line, view at its end");
        editor.SetCaretXY({static_cast<int>(editor.Lines().Get(0).size()) + 1, 1});
        break;
    default:
        state.SetLabel("million lines, view in the middle");
        editor.SetCaretXY({1, 500000});
        break;
    }
    std::int64_t tokens = 0;
    for (auto _ : state)
        tokens = WalkVisibleLines(editor, opened.highlighter);
    state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(BM_PaintWalk)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
