// A key press to a finished repaint of an 80 x 40 character editor view, rendered offscreen:
// typing a character and taking it back with BkSp, each followed by a render of the whole view
// (gutter, text, caret and scroll bars) into an image, in a 100-line and a 1,000,000-line script.
// And the render alone of a view of the ASCII script against one whose strings are Chinese and
// whose comments are Russian, shown as UTF-8.
#include "JassGenerator.h"
#include "SynEditView.h"
#include "SynHighlighterJASS.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 40;

// The generated script with its string literals in Chinese (a word of n letters becomes n / 2
// wide characters, so a line keeps about its cells) and its comments in Russian (a letter for a
// letter), in UTF-8.
std::string withCjkStrings(std::string_view ascii)
{
    static constexpr std::array<const char*, 8> kHan = {
        "\xE4\xB8\x96", "\xE7\x95\x8C", "\xE4\xBD\xA0", "\xE5\xA5\xBD",
        "\xE5\x9C\xB0", "\xE5\x9B\xBE", "\xE8\x8B\xB1", "\xE9\x9B\x84"};
    static constexpr std::array<const char*, 8> kCyrillic = {"\xD0\xB0", "\xD0\xB1", "\xD0\xB2",
                                                             "\xD0\xB3", "\xD0\xB4", "\xD0\xB5",
                                                             "\xD0\xB6", "\xD0\xB7"};
    std::string out;
    out.reserve(ascii.size() * 2);
    bool inString = false;
    bool inComment = false;
    int letters = 0;
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        const char c = ascii[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (c == '\r' || c == '\n') {
            inString = inComment = false;
        } else if (!inComment && c == '"') {
            inString = !inString;
        } else if (!inString && c == '/' && i + 1 < ascii.size() && ascii[i + 1] == '/') {
            inComment = true;
        }
        if (inString && letter) {
            if (++letters % 2 == 0)
                out += kHan[static_cast<std::size_t>(c) % kHan.size()];
            continue;
        }
        letters = 0;
        if (inComment && letter) {
            out += kCyrillic[static_cast<std::size_t>(c) % kCyrillic.size()];
            continue;
        }
        out += c;
    }
    return out;
}

struct Fixture
{
    syn::TSynJASSSyn jass;
    ui::SynEditView view;
    QImage image;

    Fixture(const std::string& text, syn::TTextEncoding encoding)
    {
        syn::TSynEdit& editor = view.Editor();
        editor.SetHighlighter(&jass);
        editor.SetText(text);
        editor.SetEncoding(encoding);
        const int lines = editor.Lines().Count();
        // Size the widget so that its viewport holds exactly 80 x 40 characters beside the gutter.
        const QSize wanted(view.TextOffset() + kColumns * view.CharWidth(),
                           kRows * view.LineHeight());
        view.resize(wanted + QSize(200, 200));
        view.show();
        QCoreApplication::processEvents();
        view.resize(view.size() - (view.viewport()->size() - wanted));
        QCoreApplication::processEvents();
        view.SetAlwaysShowCaret(true); // the caret is drawn as with the focus
        editor.SetCaretXY({5, lines / 2});
        editor.EnsureCursorPosVisible();
        image = QImage(view.size(), QImage::Format_RGB32);
    }
};

// One view per script, kept between runs; the widgets must go before the application does.
std::map<std::string, std::unique_ptr<Fixture>>& fixtures()
{
    static std::map<std::string, std::unique_ptr<Fixture>> cache;
    return cache;
}

Fixture& fixtureOfLines(int lines)
{
    auto& slot = fixtures()["ascii " + std::to_string(lines)];
    if (!slot)
        slot =
            std::make_unique<Fixture>(GenerateJassLines(lines, 1), syn::TTextEncoding::Windows1252);
    return *slot;
}

bool isWholeView(benchmark::State& state, const syn::TSynEdit& editor)
{
    if (editor.LinesInWindow() != kRows || editor.CharsInWindow() != kColumns) {
        state.SkipWithError("the view is not 80 x 40 characters");
        return false;
    }
    return true;
}

void pressAndRender(Fixture& f, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&f.view, &press);
    f.view.render(&f.image);
}

void BM_KeyToRepaint(benchmark::State& state)
{
    Fixture& f = fixtureOfLines(static_cast<int>(state.range(0)));
    const syn::TSynEdit& editor = f.view.Editor();
    if (!isWholeView(state, editor))
        return;
    const std::string before(editor.Lines().Get(editor.CaretY() - 1));
    for (auto _ : state) {
        pressAndRender(f, Qt::Key_X, QStringLiteral("x"));
        pressAndRender(f, Qt::Key_Backspace, QString());
    }
    if (std::string(editor.Lines().Get(editor.CaretY() - 1)) != before)
        state.SkipWithError("typing and BkSp did not restore the line");
    state.SetItemsProcessed(2 * state.iterations()); // an iteration is two keys, two renders
    state.counters["lines"] = editor.Lines().Count();
}
BENCHMARK(BM_KeyToRepaint)->Arg(100)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// A render of the whole 80 x 40 view: 0 the ASCII script as it opens (Windows-1252), 1 the same
// script shown as UTF-8, 2 the script with Chinese strings and Russian comments in UTF-8.
void BM_PaintView(benchmark::State& state)
{
    static constexpr int kLines = 2000;
    const auto kind = static_cast<int>(state.range(0));
    auto& slot = fixtures()["paint " + std::to_string(kind)];
    if (!slot) {
        const std::string ascii = GenerateJassLines(kLines, 1);
        slot = std::make_unique<Fixture>(kind == 2 ? withCjkStrings(ascii) : ascii,
                                         kind == 0 ? syn::TTextEncoding::Windows1252
                                                   : syn::TTextEncoding::Utf8);
    }
    Fixture& f = *slot;
    const syn::TSynEdit& editor = f.view.Editor();
    if (!isWholeView(state, editor))
        return;
    for (auto _ : state)
        f.view.render(&f.image);
    state.SetLabel(kind == 0 ? "ascii, windows-1252" : kind == 1 ? "ascii, utf-8" : "cjk, utf-8");
}
BENCHMARK(BM_PaintView)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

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
    fixtures().clear();
    return 0;
}
