// The main window at start-up: identity, menu, sample text and its colours, the word-list boxes,
// and the first steps of key routing.
#include "FakeDesktop.h"
#include "SynEditKeyCmds.h"
#include "uMain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include <map>

namespace {

// The fakes for one window. Tests declare it before the form, since the form is given pointers to
// its members and must be destroyed first.
struct Desktop
{
    FakeFileDialogs dialogs;
    FakeBoxes boxes;
    FakeBeep beep;
    FakeClipboard clipboard;
    // Fills the first four members of TDesktop and leaves the tool dialogs at their default, as no
    // test here opens one.
    TDesktop seams() { return {&dialogs, &boxes, &beep, &clipboard}; }
};

// The run that paints display column `column` of a line.
const ui::TextRun* runAt(const std::vector<ui::TextRun>& runs, int column)
{
    // The result points into the given vector, so a caller has to keep that vector in a variable
    // for as long as it uses the run.
    for (const ui::TextRun& run : runs) {
        // The end is exclusive: a column equal to EndColumn belongs to the next run.
        if (column >= run.Column && column < run.EndColumn())
            return &run;
    }
    // Null means that no run covers the column, for example past the end of the line; callers test
    // for it.
    return nullptr;
}

} // namespace

class MainWindowTests : public QObject
{
    Q_OBJECT

private slots:
    void startUpShowsTheWindowAsDesigned()
    {
        // Supplies the word lists that the form reads while it is being constructed, so it comes
        // before the form. With both lists there, no error box may appear.
        WorkingDirectory cwd;
        Desktop desktop;
        TForm1 form(desktop.seams());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Valdrenn Script Editor   Ver .21"));
        // The window system may still place the window after it is exposed, so the geometry is
        // retried and not read once.
        QTRY_COMPARE(form.frameGeometry(), QRect(526, 526, 696, 480));
        QVERIFY(!form.windowIcon().isNull());
        QVERIFY(desktop.boxes.Errors.empty());
        QCOMPARE(form.CurrentFileName(), std::string());
        QCOMPARE(form.centralWidget(), form.SynEdit1);
    }

    void startUpShowsTheSampleTextWithNothingToUndo()
    {
        WorkingDirectory cwd;
        Desktop desktop;
        // The form is never shown in this test: the sample text, the lists and the switches must
        // be in place when the constructor returns.
        TForm1 form(desktop.seams());
        const syn::TSynEdit& editor = form.SynEdit1->Editor();
        QCOMPARE(editor.Lines().Count(), 8);
        QCOMPARE(editor.Lines().Text(), form.Highlighter()->SampleText());
        QCOMPARE(editor.CaretXY(), (syn::TBufferCoord{1, 1}));
        // Loading the sample must not count as an edit. Otherwise the first undo would empty the
        // window, and it would start out as modified.
        QVERIFY(!editor.CanUndo());
        QVERIFY(!editor.Modified());
        QVERIFY(editor.Lines().Get(0) != "SynEdit1");
        QVERIFY(form.SynCmpPrp->CaseSensitive());
        QVERIFY(form.SynCmpPrp->UsePrettyText());
        QVERIFY(form.SynCmpPrp->UseInsertList());
        // Both counts come from the files in the working directory, where each list has two
        // entries.
        QCOMPARE(form.SynCmpPrp->InsertList().Count(), 2);
        QCOMPARE(form.SynCmpPrp->ItemList().Count(), 2);
        QCOMPARE(form.SynCmpPrp->InsertList().Get(0), std::string("CreateUnit("));
    }

    void menuTreeHasCaptionsSeparatorsAndShortcuts_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        // The object name doubles as the row's tag, so it shows up in a failure report and has to
        // be unique. An empty caption marks a separator; an empty shortcut means the entry has no
        // key.
        const auto row = [](const char* menu, int index, const char* name, const char* caption,
                            const char* shortcut) {
            QTest::newRow(name) << menu << index << name << caption << shortcut;
        };
        row("File1", 0, "New1", "&New", "Ctrl+N");
        row("File1", 1, "Open1", "&Open", "Ctrl+O");
        row("File1", 2, "RecentFiles1", "&Recent Files", "");
        row("File1", 3, "N3", "", "");
        row("File1", 4, "Save1", "&Save", "Ctrl+S");
        row("File1", 5, "SaveAs1", "Save &As...", "");
        row("File1", 6, "N2", "", "");
        row("File1", 7, "Exit1", "E&xit", "");
        row("Edit1", 0, "Undo1", "&Undo", "Ctrl+Z");
        row("Edit1", 1, "Redo", "Redo", "Shift+Ctrl+Z");
        row("Edit1", 2, "N6", "", "");
        row("Edit1", 3, "Cut1", "Cu&t", "Ctrl+X");
        row("Edit1", 4, "Copy1", "&Copy", "Ctrl+C");
        row("Edit1", 5, "Paste1", "&Paste", "Ctrl+V");
        row("Edit1", 6, "N5", "", "");
        row("Edit1", 7, "Find1", "&Find...", "Ctrl+F");
        row("Edit1", 8, "FindNext1", "Find &Next", "F3");
        row("Edit1", 9, "FindPrevious1", "Find Pre&vious", "Shift+F3");
        row("Edit1", 10, "Replace1", "R&eplace...", "Ctrl+H");
        row("Edit1", 11, "FindInFiles1", "Find &in Files...", "Shift+Ctrl+F");
        row("Edit1", 12, "N7", "", "");
        row("Edit1", 13, "GoToLine1", "&Go to Line...", "Ctrl+G");
        // The language features' menus come after the two described ones; none of their keys
        // is one of the editor's key map.
        row("View1", 0, "ShowProblems1", "&Problems", "");
        row("View1", 1, "ShowOutline1", "&Outline", "");
        row("View1", 3, "ColourNames1", "&Colour names by kind", "");
        row("View1", 4, "N13", "", "");
        row("View1", 5, "Encoding1", "&Encoding", "");
        row("Navigate1", 0, "NextProblem1", "&Next Problem", "F8");
        row("Navigate1", 1, "PreviousProblem1", "&Previous Problem", "Shift+F8");
        row("Navigate1", 3, "GoToDefinition1", "Go to &Definition", "F12");
        row("Navigate1", 4, "Back1", "&Back", "Alt+Left");
        row("Navigate1", 5, "FindReferences1", "Find &References", "Shift+F12");
        row("Navigate1", 6, "RenameSymbol1", "Re&name Symbol...", "F2");
        row("Navigate1", 8, "CallTip1", "&Call Tip", "Shift+Ctrl+Space");
        row("Tools1", 0, "ApiScripts1", "&API Scripts...", "");
        row("Tools1", 1, "BuildWordLists1", "Build &Word Lists...", "");
    }

    void menuTreeHasCaptionsSeparatorsAndShortcuts()
    {
        QFETCH(QString, menu);
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        WorkingDirectory cwd;
        Desktop desktop;
        TForm1 form(desktop.seams());
        // The rows name a menu by its object name; the order and captions of the menu bar itself
        // are held here and so are tested again for each row.
        const QList<QAction*> menus = form.MainMenu1->actions();
        QCOMPARE(menus.size(), 5);
        QCOMPARE(menus[0]->text(), QStringLiteral("&File"));
        QCOMPARE(menus[1]->text(), QStringLiteral("&Edit"));
        QCOMPARE(menus[2]->text(), QStringLiteral("&View"));
        QCOMPARE(menus[3]->text(), QStringLiteral("&Navigate"));
        QCOMPARE(menus[4]->text(), QStringLiteral("&Tools"));
        auto* popup = form.MainMenu1->findChild<QMenu*>(menu);
        QVERIFY(popup);
        // Index 2 of View1 and indices 2 and 7 of Navigate1 have no row of their own, and only
        // these totals account for them. A new entry needs its total raised here and the index of
        // the entries after it moved on.
        const std::map<QString, qsizetype> sizes = {
            {"File1", 8}, {"Edit1", 14}, {"View1", 6}, {"Navigate1", 9}, {"Tools1", 2}};
        QCOMPARE(popup->actions().size(), sizes.at(menu));
        QAction* action = popup->actions().at(index);
        // RecentFiles1 and Encoding1 take this way out. Their object name sits on the submenu and
        // not on the action, and returning here also skips the tests for enabled and visible.
        if (action->menu()) {
            // A submenu: its entries come and go with the files used.
            QCOMPARE(action->menu()->objectName(), name);
            QCOMPARE(action->text(), caption);
            return;
        }
        QCOMPARE(action->objectName(), name);
        QVERIFY(action->isEnabled());
        QVERIFY(action->isVisible());
        // A separator has no text or key to compare, so the test ends with its kind.
        if (caption.isEmpty()) {
            QVERIFY(action->isSeparator());
            return;
        }
        // The text holds caption and shortcut parted by a tab, as in "Redo", tab, "Shift+Ctrl+Z".
        // Without a tab there is one part, and the shortcut counts as empty.
        const QStringList parts = action->text().split(u'\t');
        QCOMPARE(parts.front(), caption);
        QCOMPARE(parts.size() > 1 ? parts[1] : QString(), shortcut);
        // The part after the tab is only drawn; this compares the key that is really bound, so
        // that the two can't drift apart.
        QCOMPARE(
            action->shortcut(),
            QKeySequence(shortcut == u"Shift+Ctrl+Z" ? QStringLiteral("Ctrl+Shift+Z") : shortcut));
    }

    // Each token is painted with its attribute after the window's overrides.
    void sampleTextIsColouredByTheOverrides_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("token");
        QTest::addColumn<uint>("foreground");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // Colours travel as uint, a type that the test data can hold and print, and are cast the
        // same way when compared.
        const auto row = [](const char* name, int line, const char* token, syn::TColor fg,
                            bool bold, bool italic) {
            QTest::newRow(name) << line << QString::fromLatin1(token) << uint(fg) << bold << italic;
        };
        // The colour clNone means that the token has none of its own and is painted in the
        // palette's text colour.
        row("identifier", 1, "Sample", syn::clNone, false, false);
        row("keyword exitwhen", 2, "exitwhen", syn::clBlue, true, false);
        row("keyword and", 2, "and", syn::clBlue, true, false);
        row("keyword player", 3, "player", syn::clBlue, true, false);
        row("string", 3, "\"Strings\"", syn::clRed, false, false);
        row("comment", 4, "// This style", syn::clOlive, false, true);
        row("number", 5, "1235", syn::clTeal, false, false);
        row("keyword if", 6, "if", syn::clBlue, true, false);
        row("symbol", 6, "!=", syn::clFuchsia, true, false);
        row("symbol minus", 7, "-", syn::clFuchsia, true, false);
    }

    void sampleTextIsColouredByTheOverrides()
    {
        QFETCH(int, line);
        QFETCH(QString, token);
        QFETCH(uint, foreground);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        WorkingDirectory cwd;
        Desktop desktop;
        TForm1 form(desktop.seams());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const std::string text(form.SynEdit1->Editor().Lines().Get(line - 1));
        // Takes the first match in the line, so a token chosen for the table must not occur
        // earlier in that line as part of something else.
        const auto at = text.find(token.toStdString());
        QVERIFY(at != std::string::npos);
        // Kept in a variable because runAt returns a pointer into it.
        const auto runs = form.SynEdit1->LineRuns(line);
        // The position counts from 0 and columns from 1: exitwhen is found at 43 and painted from
        // column 44.
        const ui::TextRun* run = runAt(runs, static_cast<int>(at) + 1);
        QVERIFY(run);
        // A run may begin before the token. If it began at column 40, the token at column 44 would
        // start four characters into its text.
        QVERIFY(run->Text.mid(static_cast<int>(at) + 1 - run->Column).startsWith(token));
        QCOMPARE(uint(run->Foreground), foreground);
        QCOMPARE(run->Style.contains(syn::fsBold), bold);
        QCOMPARE(run->Style.contains(syn::fsItalic), italic);
        QVERIFY(!run->Style.contains(syn::fsUnderline));
        QCOMPARE(uint(run->Background), uint(syn::clNone));
    }

    // The painted pixels carry the colours: the keyword's cells hold pure blue, the string's
    // pure red, and a plain identifier's neither.
    void paintedPixelsCarryTheColours()
    {
        WorkingDirectory cwd;
        Desktop desktop;
        TForm1 form(desktop.seams());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ui::SynEditView& view = *form.SynEdit1;
        // Taken once, after the window is exposed; all the checks below read this one picture.
        const QImage image = view.viewport()->grab().toImage();
        // The rectangle of some cells of a line: column 44 with count 8 starts 43 character widths
        // after the text offset and is 8 wide. It assumes an unscrolled view.
        const auto cells = [&](int line, int column, int count) {
            return QRect(view.TextOffset() + (column - 1) * view.CharWidth(),
                         (line - 1) * view.LineHeight(), count * view.CharWidth(),
                         view.LineHeight());
        };
        // Looks for a single pixel of exactly this colour. Smoothed edges of letters blend with
        // the background, so asking for more than one full pixel would depend on the font.
        const auto holds = [&](const QRect& rect, QColor color) {
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    if (image.pixelColor(x, y) == color)
                        return true;
            return false;
        };
        const QColor blue(0, 0, 255), red(255, 0, 0), fuchsia(255, 0, 255);
        QVERIFY(holds(cells(2, 44, 8), blue));   // exitwhen
        QVERIFY(holds(cells(3, 44, 9), red));    // "Strings"
        QVERIFY(holds(cells(6, 4, 2), fuchsia)); // !=
        QVERIFY(!holds(cells(1, 1, 6), blue));   // Sample
        QVERIFY(!holds(cells(1, 1, 6), red));
        // Shows that the identifier was painted at all; on blank cells the two checks above would
        // pass as well.
        QVERIFY(holds(cells(1, 1, 6), view.palette().color(QPalette::Text)));
    }

    void missingInsertListGivesOneBoxAndSkipsTheItemList()
    {
        // The first flag provides the insert list, the second the item list. Here only the insert
        // list is missing.
        WorkingDirectory cwd(false, true);
        Desktop desktop;
        TForm1 form(desktop.seams());
        QCOMPARE(desktop.boxes.Errors,
                 std::vector<std::string>{"Cannot open file unitsInsertList.txt."});
        QCOMPARE(form.SynCmpPrp->InsertList().Count(), 0);
        // The item list is empty although its file is there: the insert list is read first, and
        // its failure ends the loading of both.
        QCOMPARE(form.SynCmpPrp->ItemList().Count(), 0);
        // Start-up goes on: the sample text and the switches are there.
        QCOMPARE(form.SynEdit1->Editor().Lines().Count(), 8);
        QVERIFY(form.SynCmpPrp->UseInsertList());
    }

    void missingItemListGivesOneBoxAndKeepsTheInsertList()
    {
        WorkingDirectory cwd(true, false);
        Desktop desktop;
        TForm1 form(desktop.seams());
        QCOMPARE(desktop.boxes.Errors,
                 std::vector<std::string>{"Cannot open file unitsItemList.txt."});
        // What was read before the failure stays, so the insert list keeps its two entries.
        QCOMPARE(form.SynCmpPrp->InsertList().Count(), 2);
        QCOMPARE(form.SynCmpPrp->ItemList().Count(), 0);
    }

    void bothListsMissingReportOnlyTheInsertList()
    {
        WorkingDirectory cwd(false, false);
        Desktop desktop;
        TForm1 form(desktop.seams());
        // The first failure skips the second file, so it can't raise a box of its own.
        QCOMPARE(desktop.boxes.Errors,
                 std::vector<std::string>{"Cannot open file unitsInsertList.txt."});
    }

    void ctrlNRunsNewInsteadOfBreakingTheLine()
    {
        WorkingDirectory cwd;
        Desktop desktop;
        TForm1 form(desktop.seams());
        form.show();
        // Menu shortcuts work only in an active window; being exposed, which is enough for
        // painting, would not do here.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.SynEdit1->setFocus();
        QTest::keyClick(form.SynEdit1, Qt::Key_N, Qt::ControlModifier);
        // New leaves no lines at all. A line break in the sample of 8 lines would have given 9, so
        // the count tells which of the two took the key.
        QCOMPARE(form.SynEdit1->Editor().Lines().Count(), 0);
        QVERIFY(!form.SynEdit1->Editor().CanUndo());
    }

    void menuUndoAndKeyMapUndoGiveTheSameResult()
    {
        WorkingDirectory cwd;
        Desktop desktop;
        TForm1 form(desktop.seams());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.SynEdit1->setFocus();
        // The three letters typed in a row form one undo step: a single Ctrl+Z below brings back
        // "Samp".
        QTest::keyClicks(form.SynEdit1, "xyz");
        QCOMPARE(form.SynEdit1->Editor().Lines().Get(0).substr(0, 4), "xyzS");
        QTest::keyClick(form.SynEdit1, Qt::Key_Z, Qt::ControlModifier); // the menu's Undo
        QCOMPARE(form.SynEdit1->Editor().Lines().Get(0).substr(0, 4), "Samp");
        QTest::keyClick(form.SynEdit1, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(form.SynEdit1->Editor().Lines().Get(0).substr(0, 4), "xyzS");
        // Undoes the same step as the menu did, after the redo has put it back, which proves that
        // both ways work on one history.
        QTest::keyClick(form.SynEdit1, Qt::Key_Backspace, Qt::AltModifier); // the key map's
        QCOMPARE(form.SynEdit1->Editor().Lines().Get(0).substr(0, 4), "Samp");
        QVERIFY(desktop.beep.Beeps.empty());
    }

    // Qt reports Shift+Ctrl+1 as "!" on the usual layout; the binding of the 1 key must fire.
    void shiftCtrlDigitSetsTheBookmarkByThePhysicalKey()
    {
        WorkingDirectory cwd;
        Desktop desktop;
        TForm1 form(desktop.seams());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.SynEdit1->setFocus();
        syn::TSynEdit& editor = form.SynEdit1->Editor();
        editor.SetCaretXY({3, 2});
        // The key is sent as "!" with Shift and Ctrl, the way it arrives from the keyboard, so the
        // test fails if only the reported character is looked up.
        QTest::keyClick(form.SynEdit1, Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(editor.BookMarkOnLine(2), 1);
        QCOMPARE(editor.Lines().Get(1).substr(0, 4), "This"); // nothing typed
        // The caret is moved away first; otherwise the jump of Ctrl+1 could not be told from doing
        // nothing.
        editor.SetCaretXY({1, 5});
        QTest::keyClick(form.SynEdit1, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(editor.CaretXY(), (syn::TBufferCoord{3, 2}));
        // The same key on the line that already has the bookmark takes it off, and -1 stands for
        // no bookmark.
        QTest::keyClick(form.SynEdit1, Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(editor.BookMarkOnLine(2), -1);
    }

    void tabKeysReachTheEditorAndKeepTheFocus()
    {
        WorkingDirectory cwd;
        Desktop desktop;
        TForm1 form(desktop.seams());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.SynEdit1->setFocus();
        // Qt normally uses Tab and Backtab to move the focus between widgets, so the focus is
        // compared after each key as well as the caret.
        QTest::keyClick(form.SynEdit1, Qt::Key_Tab);
        // From column 1 the tab puts in four spaces, which leaves the caret at column 5.
        QCOMPARE(form.SynEdit1->Editor().Lines().Get(0).substr(0, 10), "    Sample");
        QCOMPARE(form.SynEdit1->Editor().CaretX(), 5);
        QCOMPARE(QApplication::focusWidget(), form.SynEdit1);
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, so that is the one sent.
        QTest::keyClick(form.SynEdit1, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(form.SynEdit1->Editor().CaretX(), 1);
        QCOMPARE(QApplication::focusWidget(), form.SynEdit1);
    }

    void typedCharactersGoThroughTheCodePage()
    {
        WorkingDirectory cwd;
        Desktop desktop;
        TForm1 form(desktop.seams());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.SynEdit1->setFocus();
        // The events are built by hand to carry their text. Two of them have an unknown key code,
        // so only the text can decide what is typed.
        QKeyEvent eacute(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"));
        QApplication::sendEvent(form.SynEdit1, &eacute);
        QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("€"));
        QApplication::sendEvent(form.SynEdit1, &euro);
        // A character the code page lacks types nothing.
        QKeyEvent alpha(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("α"));
        QApplication::sendEvent(form.SynEdit1, &alpha);
        // In Windows-1252 the é is byte 0xE9 and the euro sign 0x80. The S of "Sample" follows
        // directly, so the alpha has left no replacement character behind.
        QCOMPARE(std::string(form.SynEdit1->Editor().Lines().Get(0).substr(0, 3)),
                 std::string("\xE9\x80S"));
        QVERIFY(form.SynEdit1->Editor().Modified());
    }

    void theGutterWidensToShowEveryDigitOfTheLastLineNumber()
    {
        WorkingDirectory cwd;
        Desktop desktop;
        TForm1 form(desktop.seams());
        ui::SynEditView* view = form.SynEdit1;
        const int fourDigits = view->GutterWidth();
        // The sample has 8 lines, yet the gutter has room for four digits: that is its smallest
        // width.
        QCOMPARE(fourDigits, view->MarkLaneWidth() + 4 * view->CharWidth() + 2 + 2);
        // These line breaks still need only four digits, the limit before the gutter has to grow.
        view->Editor().SetText(std::string(9999, '\n'));
        QCOMPARE(view->GutterWidth(), fourDigits);
        // A last line number of six digits needs two more than the smallest width holds.
        view->Editor().SetText(std::string(124093, '\n'));
        QCOMPARE(view->GutterWidth(), fourDigits + 2 * view->CharWidth());
        // The number ends 4 pixels before the edge and stays clear of the mark lane.
        const QFontMetrics digits(view->GutterFont());
        QVERIFY(view->MarkLaneWidth() + digits.horizontalAdvance(QStringLiteral("124093")) <=
                view->GutterWidth() - 4);
        // The gutter must shrink again with the text, and not just grow.
        view->Editor().SetText("x");
        QCOMPARE(view->GutterWidth(), fourDigits);
    }

    void draggingTheScrollBoxShowsTheHintBesideIt()
    {
        WorkingDirectory cwd;
        Desktop desktop;
        TForm1 form(desktop.seams());
        std::string text;
        // Enough lines to give the bar a range to scroll; in a text that fits the window, position
        // 15 could not be reached.
        for (int i = 0; i < 200; ++i)
            text += "call Sleep(1)\r\n";
        form.SynEdit1->Editor().SetText(text);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QScrollBar* bar = form.SynEdit1->verticalScrollBar();
        const QLabel* hint = form.SynEdit1->ScrollHint();
        // Pressing the slider and then setting its position imitates a drag without mouse events.
        // The hint belongs to the drag, so the order matters.
        bar->setSliderDown(true);
        bar->setSliderPosition(15);
        QVERIFY(hint->isVisible());
        const int lines = form.SynEdit1->Editor().LinesInWindow();
        // The hint gives the top line and the top line plus the lines that fit: with 20 lines in
        // the window it reads "15 - 35".
        QCOMPARE(hint->text(), QStringLiteral("15 - %1").arg(15 + lines));
        QCOMPARE(form.SynEdit1->Editor().TopLine(), 15);
        // Left of the bar and over the editor, not somewhere else on the screen.
        const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        const QRect viewOnScreen(form.SynEdit1->mapToGlobal(QPoint(0, 0)), form.SynEdit1->size());
        QVERIFY(hint->geometry().right() < barOnScreen.left());
        QVERIFY(viewOnScreen.contains(hint->geometry()));

        // Letting the slider go ends the drag, and the hint must go with it.
        bar->setSliderDown(false);
        QVERIFY(!hint->isVisible());
    }
};

QTEST_MAIN(MainWindowTests)
#include "main_window_tests.moc"
