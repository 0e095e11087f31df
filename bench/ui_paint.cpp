// A key press to a finished repaint of an 80 x 40 character editor view, rendered offscreen:
// typing a character and taking it back with BkSp, each followed by a render of the whole view
// (gutter, text, caret and scroll bars) into an image, in a 100-line and a 1,000,000-line script.
#include "JassGenerator.h"
#include "SynEditView.h"
#include "SynHighlighterJASS.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 40;

struct Fixture
{
    syn::TSynJASSSyn jass;
    ui::SynEditView view;
    QImage image;

    explicit Fixture(int lines)
    {
        syn::TSynEdit& editor = view.Editor();
        editor.SetHighlighter(&jass);
        editor.SetText(GenerateJassLines(lines, 1));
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

// One view per size, kept between runs; the widgets must go before the application does.
std::map<int, std::unique_ptr<Fixture>>& fixtures()
{
    static std::map<int, std::unique_ptr<Fixture>> cache;
    return cache;
}

Fixture& fixtureOfLines(int lines)
{
    auto& slot = fixtures()[lines];
    if (!slot)
        slot = std::make_unique<Fixture>(lines);
    return *slot;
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
    if (editor.LinesInWindow() != kRows || editor.CharsInWindow() != kColumns) {
        state.SkipWithError("the view is not 80 x 40 characters");
        return;
    }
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
