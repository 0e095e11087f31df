// The keys other editors taught: Ctrl+F and Ctrl+H with the word at the caret, F3 and Shift+F3,
// Ctrl+G; the status bar's messages; Whole file Replace All; matches kept clear of the dialogs.
#include "FakeWindow.h"
#include "uMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Coord = syn::TBufferCoord;

// Each test builds its own fixture, so caret, dialogs, recorded beeps and undo history start
// afresh. The helpers drive the real form and its dialogs; the base supplies `form`, `editor()`,
// `beep` and `boxes`.
struct Fixture : FakeWindow
{
    explicit Fixture(const std::string& text)
    {
        editor().SetText(text);
        form.show();
    }
    std::string text() { return editor().Lines().Text(); }
    // Keys go to the editor as a user's would, through the menu's shortcuts first.
    bool focusEditor()
    {
        // Menu shortcuts fire only in an active window, so callers wrap this in QVERIFY and stop
        // the test if activation times out. It is also needed again after a dialog has taken the
        // focus.
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            return false;
        form.SynEdit1->setFocus();
        return true;
    }
    void select(Coord from, Coord to)
    {
        // The first call collapses any selection and anchors it at `from`; the second extends it,
        // leaving the caret at `to`.
        editor().MoveCaretAndSelection(from, from, false);
        editor().MoveCaretAndSelection(from, to, true);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form.SynEdit1, key, modifiers);
    }
    void findWith(const char* what, bool matchCase = false)
    {
        // Opening the dialog may prefill its text from the selection or the word at the caret, so
        // the wanted text has to be set afterwards. The dialog stays open when this returns.
        form.Find1Click();
        form.FindDialog1->FindEdit()->setText(QString::fromLatin1(what));
        form.FindDialog1->MatchCaseBox()->setChecked(matchCase);
        form.FindDialog1->FindNextButton()->click();
    }
    void replaceAll(const char* what, const char* with, bool wholeFile)
    {
        // The caret is left alone here: with `wholeFile` false the result depends on where the
        // caller put it. The box is set on each call because it keeps its state between uses.
        form.Replace1Click();
        form.ReplaceDialog1->FindEdit()->setText(QString::fromLatin1(what));
        form.ReplaceDialog1->ReplaceEdit()->setText(QString::fromLatin1(with));
        form.ReplaceDialog1->WholeFileBox()->setChecked(wholeFile);
        form.ReplaceDialog1->ReplaceAllButton()->click();
    }
    // Where the selection shows on screen.
    QRect selectionOnScreen()
    {
        ui::SynEditView& view = *form.SynEdit1;
        const int line = editor().CaretY();
        const int begin = editor().CharToDisplayColumn(line, editor().BlockBegin().Char);
        const int end = editor().CharToDisplayColumn(line, editor().BlockEnd().Char);
        const int caret = editor().CharToDisplayColumn(line, editor().CaretX());
        const QPoint at = view.mapToGlobal(view.CaretPixelPos());
        return QRect(at.x() - (caret - begin) * view.CharWidth(), at.y(),
                     (end - begin) * view.CharWidth(), view.LineHeight());
    }
};

std::string numberedLines(int count, int markedLine, const char* mark)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text +=
            "line " + std::to_string(i) + (i == markedLine ? std::string(" ") + mark : "") + "\r\n";
    return text;
}

} // namespace

class SearchKeysTests : public QObject
{
    Q_OBJECT

private slots:
    // Find what opens with the selection on one line, else the word at the caret, else what the
    // dialog held.
    void findAndReplaceOpenWithTheWordAtTheCaret()
    {
        Fixture f("call KillUnit(u)\r\nset x = 1\r\n\r\n");
        QVERIFY(f.focusEditor());
        // Column 8 is inside KillUnit, which covers columns 6 to 13, so the whole word must be
        // taken and not just the part after the caret.
        f.editor().SetCaretXY({8, 1});
        f.key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.form.FindDialog1->isVisible());
        QCOMPARE(f.form.FindDialog1->FindText(), std::string("KillUnit"));
        // The text comes up selected, so typing replaces it.
        QCOMPARE(f.form.FindDialog1->FindEdit()->selectedText(), QStringLiteral("KillUnit"));

        QVERIFY(f.focusEditor());
        // The end column is exclusive: 1 to 6 selects the five characters "set x". A selection on
        // one line is taken as it is, spaces included.
        f.select({1, 2}, {6, 2});
        f.key(Qt::Key_H, Qt::ControlModifier);
        QVERIFY(f.form.ReplaceDialog1->isVisible());
        QCOMPARE(f.form.ReplaceDialog1->FindText(), std::string("set x"));

        // A selection over two lines, or no word at the caret, keeps the last text.
        f.select({1, 1}, {3, 2});
        f.form.Find1Click();
        QCOMPARE(f.form.FindDialog1->FindText(), std::string("KillUnit"));
        f.editor().MoveCaretAndSelection({1, 3}, {1, 3}, false);
        f.form.Replace1Click();
        QCOMPARE(f.form.ReplaceDialog1->FindText(), std::string("set x"));
    }

    void f3AndShiftF3RepeatTheLastSearchWithoutADialog()
    {
        Fixture f("unit a UNIT b unit\r\nunit\r\n");
        f.findWith("unit", true);
        QCOMPARE(f.editor().BlockBegin(), (Coord{1, 1}));
        // With the dialog hidden, F3 has to work from the remembered text and options.
        f.form.FindDialog1->hide();
        QVERIFY(f.focusEditor());
        f.key(Qt::Key_F3); // match case skips UNIT
        QCOMPARE(f.editor().BlockBegin(), (Coord{15, 1}));
        QCOMPARE(f.editor().BlockEnd(), (Coord{19, 1}));
        f.key(Qt::Key_F3);
        QCOMPARE(f.editor().BlockBegin(), (Coord{1, 2}));
        QVERIFY(f.form.StatusMessage().isEmpty());
        // Shift+F3 goes back past the occurrence it stands on.
        f.key(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(f.editor().BlockBegin(), (Coord{15, 1}));
        f.key(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(f.editor().BlockBegin(), (Coord{1, 1}));
        QVERIFY(f.beep.Beeps.empty());
        f.key(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(f.beep.Beeps, std::vector<unsigned>{64});
        QCOMPARE(f.form.StatusMessage(), QStringLiteral("Not found"));
        QVERIFY(!f.form.FindDialog1->isVisible());
        // The next move clears the message.
        f.key(Qt::Key_Right);
        QVERIFY(f.form.StatusMessage().isEmpty());
    }

    void f3BeforeAnySearchOpensFind()
    {
        Fixture f("alpha beta\r\n");
        QVERIFY(f.focusEditor());
        // Column 8 lies in "beta", which covers columns 7 to 10.
        f.editor().SetCaretXY({8, 1});
        f.key(Qt::Key_F3);
        QVERIFY(f.form.FindDialog1->isVisible());
        QCOMPARE(f.form.FindDialog1->FindText(), std::string("beta"));
        QVERIFY(f.beep.Beeps.empty());
    }

    void notFoundAndReplacementCountsShowInTheStatusBar()
    {
        Fixture f("a x x\r\nx\r\n");
        f.findWith("zzz");
        QCOMPARE(f.form.StatusMessage(), QStringLiteral("Not found"));
        QCOMPARE(f.beep.Beeps.size(), std::size_t(1));
        // Without the whole file option the replacement starts at the caret, so it goes back to
        // the start to reach all three matches.
        f.editor().SetCaretXY({1, 1});
        f.replaceAll("x", "y", false);
        QCOMPARE(f.text(), std::string("a y y\r\ny\r\n"));
        QCOMPARE(f.form.StatusMessage(), QStringLiteral("3 replacements"));
        f.editor().SetCaretXY({1, 1});
        f.replaceAll("a", "b", false);
        QCOMPARE(f.form.StatusMessage(), QStringLiteral("1 replacement"));
        // The only "a" is gone by now, and a run that replaces nothing reports "Not found" rather
        // than a count of 0.
        f.replaceAll("a", "b", false);
        QCOMPARE(f.form.StatusMessage(), QStringLiteral("Not found"));
    }

    // Off, Replace All runs from the caret on, as described; on, over the whole text as one undo
    // step, whatever the caret, the direction or the selection mode.
    void wholeFileReplaceAllIsOneUndoStep()
    {
        const std::string text = "x1 x2\r\nx3\r\nx4 x5\r\n";
        Fixture f(text);
        f.form.Replace1Click();
        QVERIFY(!f.form.ReplaceDialog1->WholeFileBox()->isChecked());
        f.editor().SetCaretXY({1, 2});
        f.replaceAll("x", "yy", false);
        QCOMPARE(f.text(), std::string("x1 x2\r\nyy3\r\nyy4 yy5\r\n"));
        f.form.Undo1Click();
        QCOMPARE(f.text(), text);

        // The caret is past the x of "x4", so a run from here would reach only "x5". All five
        // being replaced shows that the caret and the column mode set next are ignored.
        f.editor().SetCaretXY({2, 3});
        f.editor().SetSelectionMode(syn::smColumn);
        f.replaceAll("x", "yy", true);
        QVERIFY(f.form.ReplaceDialog1->Options() & syn::frWholeFile);
        QCOMPARE(f.text(), std::string("yy1 yy2\r\nyy3\r\nyy4 yy5\r\n"));
        QCOMPARE(f.form.StatusMessage(), QStringLiteral("5 replacements"));
        QCOMPARE(f.editor().SelectionMode(), syn::smColumn);
        f.form.Undo1Click();
        QCOMPARE(f.text(), text);
        // One undo brought back the text and emptied the history, so the five replacements formed
        // a single step.
        QVERIFY(!f.editor().CanUndo());
        f.form.RedoClick();
        QCOMPARE(f.text(), std::string("yy1 yy2\r\nyy3\r\nyy4 yy5\r\n"));
        // The box keeps its state between uses.
        f.form.ReplaceDialog1->hide();
        f.form.Replace1Click();
        QVERIFY(f.form.ReplaceDialog1->WholeFileBox()->isChecked());
    }

    void ctrlGAsksForALineAndShowsTheRange()
    {
        Fixture f(numberedLines(40, 0, ""));
        QVERIFY(f.focusEditor());
        f.editor().SetCaretXY({3, 5});
        QString messageWhileAsking;
        f.boxes.WhileAsking = [&] { messageWhileAsking = f.form.StatusMessage(); };
        // One answer is used per question, in this order: a valid line, a cancel, and a line
        // beyond the 40 there are.
        f.boxes.LineAnswers = {30, std::nullopt, 99};
        f.key(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(f.boxes.LineQuestions, (std::vector<std::pair<int, int>>{{5, 40}}));
        QCOMPARE(messageWhileAsking, QStringLiteral("Go to line 1 to 40"));
        // The jump goes to column 1 and doesn't keep column 3.
        QCOMPARE(f.editor().CaretXY(), (Coord{1, 30}));
        QVERIFY(f.form.StatusMessage().isEmpty());
        const int top = f.editor().TopLine();
        QVERIFY(top <= 30 && 30 < top + f.editor().LinesInWindow());
        f.key(Qt::Key_G, Qt::ControlModifier); // cancelled
        QCOMPARE(f.editor().CaretXY(), (Coord{1, 30}));
        f.key(Qt::Key_G, Qt::ControlModifier); // past the end: the last line
        QCOMPARE(f.editor().CaretXY(), (Coord{1, 40}));
        QVERIFY(f.form.StatusMessage().isEmpty());
    }

    // The user puts the dialog over the match the search shows: the next search of it moves it
    // clear, by scrolling the view, or near either end of the text by moving the dialog.
    void aMatchIsNeverLeftUnderTheDialog_data()
    {
        // The column names and types must match the QFETCH calls in the test. `viewScrolls` says
        // which of the two gives way: true means the view scrolls and the dialog stays, false the
        // reverse.
        QTest::addColumn<int>("markedLine");
        QTest::addColumn<bool>("viewScrolls");
        QTest::newRow("middle of the text") << 100 << true;
        QTest::newRow("near the top: the smaller band, above") << 6 << true;
        QTest::newRow("first lines") << 2 << false;
        QTest::newRow("last lines") << 199 << false;
    }

    void aMatchIsNeverLeftUnderTheDialog()
    {
        QFETCH(int, markedLine);
        QFETCH(bool, viewScrolls);
        Fixture f(numberedLines(200, markedLine, "target"));
        f.form.resize(700, 500);
        // Screen positions are measured below, so both windows must be showing first.
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        f.findWith("target");
        ui::TFindDialog& dialog = *f.form.FindDialog1;
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect match = f.selectionOnScreen();
        const int top = f.editor().TopLine();

        // Back before the match without scrolling, and the dialog over it.
        f.editor().SetCaretXY({1, markedLine});
        // The caret is now ahead of the match on its own line, so the next forward search finds
        // the same one again. An unchanged top line keeps the rectangle measured above valid.
        QCOMPARE(f.editor().TopLine(), top);
        dialog.move(match.left() - 30, match.top() - 20);
        // A window system may carry out a move later, so this waits until the dialog really covers
        // the match before its position is recorded.
        QTRY_VERIFY(dialog.frameGeometry().contains(match.center()));
        const QPoint placed = dialog.pos();
        dialog.FindNextButton()->click();
        // Exactly one of the two may change; scrolling the view and moving the dialog together
        // would fail one of these checks.
        QCOMPARE(f.editor().TopLine() != top, viewScrolls);
        QCOMPARE(dialog.pos() == placed, viewScrolls);
        QCOMPARE(f.editor().BlockBegin().Line, markedLine);
        // The rectangle is measured again, since the view may have scrolled.
        QVERIFY2(!f.selectionOnScreen().intersects(dialog.frameGeometry()),
                 qPrintable(QStringLiteral("match at y %1, dialog from y %2 to %3")
                                .arg(f.selectionOnScreen().y())
                                .arg(dialog.frameGeometry().top())
                                .arg(dialog.frameGeometry().bottom())));
        const ui::SynEditView& view = *f.form.SynEdit1;
        // Clearing the dialog isn't enough: the match must also lie wholly inside the visible text
        // area, compared here in screen coordinates.
        const QRect viewport(view.viewport()->mapToGlobal(QPoint(0, 0)), view.viewport()->size());
        QVERIFY(viewport.contains(f.selectionOnScreen()));
    }
};

// Supplies `main` with a QApplication and runs the slots. The class is declared in a .cpp file, so
// its moc output has to be included below.
QTEST_MAIN(SearchKeysTests)
#include "search_keys_tests.moc"
