// A long line laid out from a scan checkpoint near the visible columns looks exactly as one
// laid out from its start: the same runs, cut at the same places, with the same colours. The
// vJASS highlighter's looks reach the painted runs, across lines too.
#include "SynEditLineLayout.h"
#include "SynEditView.h"
#include "SynHighlighterVJASS.h"

#include <QDebug>
#include <QTest>

namespace {

// Compares the runs in order, field by field, and stops at the first difference. The sizes are
// compared first, so b[i] stays in range. A field added to TextRun must be added here too, or a
// difference in it goes unnoticed.
bool sameRuns(const std::vector<ui::TextRun>& a, const std::vector<ui::TextRun>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const ui::TextRun& x = a[i];
        const ui::TextRun& y = b[i];
        if (x.Column != y.Column || x.Text != y.Text || x.Cells != y.Cells ||
            x.UnitCells != y.UnitCells || x.Foreground != y.Foreground ||
            x.Background != y.Background || x.Style != y.Style || x.Selected != y.Selected ||
            x.Marker != y.Marker || x.Invalid != y.Invalid)
            return false;
    }
    return true;
}

} // namespace

class LineLayoutTests : public QObject
{
    Q_OBJECT

private slots:
    void longLineFromACheckpointLooksAsFromItsStart_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::newRow("Windows-1252") << false;
        QTest::newRow("UTF-8") << true;
    }

    void longLineFromACheckpointLooksAsFromItsStart()
    {
        QFETCH(bool, utf8);
        // Strings, numbers, keywords, tabs and wide characters, ending in a comment.
        std::string line;
        // The pieces repeat with periods of 3, 4 and 9, so the mix recurs only after 36 rounds.
        // The three bytes in the string are one character in UTF-8 and three in Windows-1252,
        // while the lone 0xE9 is a letter in Windows-1252 and malformed in UTF-8. The escaped
        // quote checks that a scan resumed nearby still knows where the string ends.
        for (int i = 0; line.size() < 200000; ++i) {
            line += i % 3 == 0 ? "\tset " : "call F(";
            line += i % 4 == 0 ? "\"\xE4\xBD\xA0 a\\\"b\" " : "42 + $FF ";
            line += i % 9 == 0 ? "\xE9) " : ") ";
        }
        line += "// the end";
        syn::TSynJASSSyn jass;
        ui::SynEditView view;
        syn::TSynEdit& editor = view.Editor();
        editor.SetHighlighter(&jass);
        editor.SetText(line);
        editor.SetEncoding(utf8 ? syn::TTextEncoding::Utf8 : syn::TTextEncoding::Windows1252);
        // Fixes the window at about 80 columns, from which CharsInWindow and so the laid-out range
        // follow.
        view.resize(view.TextOffset() + 80 * view.CharWidth(), 10 * view.LineHeight());
        // The cell just after the last byte. Tabs and wide characters make cells and bytes differ,
        // so it is asked of the editor and not taken from the size.
        const int endCell = editor.CharToDisplayColumn(1, static_cast<int>(line.size()) + 1);
        int resumed = 0;
        for (const int cell : {5, 30000, 65537, 100003, endCell}) {
            // The view scrolls to the caret.
            editor.SetCaretXY({editor.DisplayColumnToChar(1, cell), 1});
            editor.EnsureCursorPosVisible();
            const int left = editor.LeftChar();
            QVERIFY(left <= cell && cell <= left + editor.CharsInWindow());
            syn::TSynScanState state;
            syn::TLinePlace place;
            // A checkpoint inside a character is passed over for one before it.
            if (editor.LayoutResume(1, left, state, place)) {
                // A usable checkpoint lies at or before the first visible cell, or text would be
                // missing on the left, and after byte 0, or nothing would have been saved.
                QVERIFY(place.Cell <= left && place.Byte > 0);
                ++resumed;
            }

            // Carries the same text, range, columns, tab width and codec as the view uses, but no
            // checkpoint, so this layout walks the line from its first byte and serves as the
            // reference.
            ui::LineLayoutRequest fromStart;
            fromStart.Text = editor.Lines().Get(0);
            fromStart.Range = editor.Lines().Range(0);
            fromStart.FirstColumn = left;
            fromStart.LastColumn = left + editor.CharsInWindow();
            fromStart.TabWidth = editor.TabWidth();
            fromStart.Codec = editor.Codec();
            const std::vector<ui::TextRun> expected = ui::LayoutLine(fromStart, &jass);
            QVERIFY(!expected.empty());
            QVERIFY2(sameRuns(view.LineRuns(1), expected), qPrintable(QString::number(left)));
        }
        // At least three of the five places must have started from a checkpoint; otherwise the
        // loop would only have compared two layouts from the start.
        QVERIFY(resumed >= 3);
    }

    void vJassLooksReachThePaintedRuns()
    {
        syn::TSynVJASSSyn vjass;
        ui::SynEditView view;
        syn::TSynEdit& editor = view.Editor();
        editor.SetHighlighter(&vjass);
        editor.SetText("/* a\nb */ struct S\n//! textmacro M\n$A$.x\n//! endtextmacro\n");
        view.resize(view.TextOffset() + 80 * view.CharWidth(), 10 * view.LineHeight());
        // Looks for a run whose whole text matches, so it also tests where runs are cut. With no
        // match it warns and gives a default run.
        auto runOf = [&view](int line, const QString& text) -> ui::TextRun {
            for (const ui::TextRun& run : view.LineRuns(line))
                if (run.Text == text)
                    return run;
            qWarning() << "no run" << text << "on line" << line;
            return {};
        };
        const ui::TextRun comment = runOf(2, "b */");
        QCOMPARE(comment.Foreground, vjass.CommentAttri()->Foreground());
        QVERIFY(comment.Style.contains(syn::fsItalic));
        QVERIFY(runOf(2, "struct").Style.contains(syn::fsBold));
        const ui::TextRun directive = runOf(3, "//! textmacro");
        QCOMPARE(directive.Foreground, vjass.DirectiveAttri()->Foreground());
        QVERIFY(directive.Style.contains(syn::fsBold));
        QCOMPARE(runOf(4, "$A$").Background, vjass.PlaceholderAttri()->Background());
        // The placeholder's background must end with the placeholder.
        QCOMPARE(runOf(4, ".x").Background, syn::clNone);
    }
};

QTEST_MAIN(LineLayoutTests)
#include "line_layout_tests.moc"
