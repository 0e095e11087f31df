// The completion list window on the offscreen platform, inside the real main window: where it
// opens, its keys and characters, mouse, wheel, Tab to the scroll bar, the menu's shortcuts
// while it is open, and how a formatted row is drawn.
#include "CompletionListWindow.h"
#include "FakeWindow.h"
#include "SynEditKeyCmds.h"
#include "uMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Line 0 is a two-column entry; lines 1..12 all begin with "Create".
std::string itemList()
{
    std::string items = "first\tSecond\r\n";
    for (int i = 1; i <= 12; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "integer\tCreate%02d\t(integer id)\r\n", i);
        items += line;
    }
    return items;
}

std::string insertList()
{
    std::string inserts = "Second\r\n";
    for (int i = 1; i <= 12; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "Create%02d(\r\n", i);
        inserts += line;
    }
    return inserts;
}

// The main window with the test word lists and the desktop's fakes.
struct Window : FakeWindow
{
    Window()
    {
        form.SynCmpPrp->ItemList().SetText(itemList());
        form.SynCmpPrp->InsertList().SetText(insertList());
        form.SynEdit1->Editor().SetOptions(form.SynEdit1->Editor().Options() &
                                           ~syn::eoTrimTrailingSpaces);
        form.show();
    }

    ui::CompletionListWindow* list() { return form.SynCmpPrp->ListWindow(); }
    const syn::CompletionEngine& engine() { return form.SynCmpPrp->Engine(); }
    std::string text() { return std::string(editor().Lines().Get(0)); }
    int selection() { return engine().List().Selection(); }

    // Puts `line` in the editor with the caret at its end and presses Ctrl+Space there; the
    // list's activation may still be on its way.
    bool press(const std::string& line)
    {
        if (!QTest::qWaitForWindowActive(&form))
            return false;
        editor().SetText(line);
        editor().SetCaretXY(syn::TBufferCoord{static_cast<int>(line.size()) + 1, 1});
        form.SynEdit1->setFocus();
        QTest::keyClick(form.SynEdit1, Qt::Key_Space, Qt::ControlModifier);
        return list()->isVisible();
    }

    // As press, and waits until the list is the active window.
    bool open(const std::string& line) { return press(line) && waitUntilListIsFocusWindow(); }

    // Activation is asynchronous, and qWaitForWindowActive does not wait for it here: a tool
    // window counts as active as soon as the main window it belongs to is.
    bool waitUntilListIsFocusWindow()
    {
        return QTest::qWaitFor(
            [this] { return QGuiApplication::focusWindow() == list()->windowHandle(); });
    }

    void wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at(20, 20);
        QWheelEvent event(at, list()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list(), &event);
    }
};

} // namespace

class CompletionWindowTests : public QObject
{
    Q_OBJECT

private slots:
    void opensBelowTheCaretWithItsSizeFrameAndScrollBar()
    {
        Window w;
        QVERIFY(w.open("call Cre"));
        ui::CompletionListWindow* list = w.list();
        QVERIFY(list->windowFlags().testFlag(Qt::Tool));
        QVERIFY(list->windowFlags().testFlag(Qt::FramelessWindowHint));

        const ui::SynEditView* view = w.form.SynEdit1;
        const QPoint anchor =
            view->mapToGlobal(view->CaretPixelPos() + QPoint(0, view->LineHeight()));
        QCOMPARE(list->pos(), anchor);
        QCOMPARE(list->size(), QSize(262, 8 * list->RowHeight() + 2));
        QCOMPARE(w.engine().CurrentWord(), std::string("Cre"));
        QCOMPARE(w.engine().List().Count(), 12);
        QCOMPARE(w.selection(), 0);
        QCOMPARE(w.text(), std::string("call Cre")); // the shortcut typed nothing

        const QScrollBar* bar = list->ScrollBar();
        const int barWidth = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        QCOMPARE(bar->geometry(), QRect(262 - 1 - barWidth, 1, barWidth, list->height() - 2));
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 4);
        QCOMPARE(bar->pageStep(), 8);
        QCOMPARE(list->ListArea(), QRect(1, 1, bar->x() - 2, list->height() - 2));

        // The frame is black; the column between the rows and the scroll bar is background.
        const QImage shot = list->grab().toImage();
        QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(list->width() - 1, list->height() / 2), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(bar->x() - 1, list->height() - 3),
                 QApplication::palette().color(QPalette::Active, QPalette::Base));

        // While open the editor keeps its caret and sends its focus requests to the list.
        QVERIFY(view->AlwaysShowCaret());
        QCOMPARE(view->FocusRedirect(), static_cast<QWidget*>(list));

        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!list->isVisible());
        QVERIFY(!view->AlwaysShowCaret());
        QCOMPARE(view->FocusRedirect(), static_cast<QWidget*>(nullptr));
        QTRY_VERIFY(view->hasFocus());
        QCOMPARE(w.text(), std::string("call Cre"));
    }

    void keysAndCharacters()
    {
        Window w;
        QVERIFY(w.open("call Cre"));
        ui::CompletionListWindow* list = w.list();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(w.selection(), 2);
        QTest::keyClick(list, Qt::Key_PageDown);
        QCOMPARE(w.selection(), 10);
        QCOMPARE(w.engine().List().TopRow(), 3);
        QCOMPARE(list->ScrollBar()->value(), 3);
        QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(w.selection(), 0);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(w.selection(), 11);

        // Characters narrow the list and go into the editor; Backspace widens it again.
        QTest::keyClicks(list, "ate1");
        QCOMPARE(w.text(), std::string("call Create1"));
        QCOMPARE(w.engine().List().Count(), 3);
        QTest::keyClick(list, Qt::Key_Backspace);
        QCOMPARE(w.text(), std::string("call Create"));
        QCOMPARE(w.engine().List().Count(), 12);
        // '(' is typed like any other character and neither accepts nor closes.
        QTest::keyClick(list, Qt::Key_ParenLeft, Qt::ShiftModifier);
        QCOMPARE(w.text(), std::string("call Create("));
        QVERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Backspace);

        // Space accepts; the space itself is not typed.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(!list->isVisible());
        QCOMPARE(w.text(), std::string("call Create02("));
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{15, 1}));
        QVERIFY(!w.editor().SelAvail());
        QTRY_VERIFY(w.form.SynEdit1->hasFocus());

        // Enter accepts, and its character changes nothing more.
        QVERIFY(w.open("x Create1"));
        QTest::keyClick(w.list(), Qt::Key_Return);
        QCOMPARE(w.text(), std::string("x Create10("));

        // '{' closes and is not typed.
        QVERIFY(w.open("x Cre"));
        QTest::keyClick(w.list(), Qt::Key_BraceLeft, Qt::ShiftModifier);
        QVERIFY(!w.list()->isVisible());
        QCOMPARE(w.text(), std::string("x Cre"));
    }

    void keysSentToTheEditorBeforeTheListIsActiveGoToTheList()
    {
        Window w;
        QVERIFY(w.press("call Cre"));
        // The window system has not activated the list yet: it still sends keys to the editor.
        QVERIFY(QGuiApplication::focusWindow() != w.list()->windowHandle());
        QTest::keyClicks(w.form.SynEdit1, "ate1");
        QCOMPARE(w.engine().CurrentWord(), std::string("Create1"));
        QCOMPARE(w.engine().List().Count(), 3);
        QCOMPARE(w.text(), std::string("call Create1"));
        QTest::keyClick(w.form.SynEdit1, Qt::Key_Return);
        QVERIFY(!w.list()->isVisible());
        QCOMPARE(w.text(), std::string("call Create10("));

        // Once the list has closed, keys are the editor's again.
        QTest::keyClick(w.form.SynEdit1, Qt::Key_X);
        QCOMPARE(w.text(), std::string("call Create10(x"));
    }

    void acceptingWithNothingToTakeBeepsAndKeepsTheWord()
    {
        Window w;
        QVERIFY(w.open("call Cre"));
        QTest::keyClicks(w.list(), "zz");
        QCOMPARE(w.engine().List().Count(), 0);
        QTest::keyClick(w.list(), Qt::Key_Return);
        QVERIFY(!w.list()->isVisible());
        QCOMPARE(w.text(), std::string("call Crezz"));
        QVERIFY(!w.editor().SelAvail());
        QCOMPARE(w.beep.Beeps.size(), std::size_t(1));
        QVERIFY(w.boxes.Errors.empty());
    }

    void mouseSelectsAndDoubleClickAccepts()
    {
        Window w;
        QVERIFY(w.open("call Cre"));
        ui::CompletionListWindow* list = w.list();
        const int row = list->RowHeight();
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(30, 1 + 2 * row + row / 2));
        QCOMPARE(w.selection(), 2);
        QTest::mouseClick(list, Qt::RightButton, {}, QPoint(30, 1 + 5 * row + 1));
        QCOMPARE(w.selection(), 5);

        // Below the last entry nothing changes.
        QVERIFY(w.open("call Create0"));
        QCOMPARE(w.engine().List().Count(), 9);
        QTest::mouseClick(w.list(), Qt::LeftButton, {}, QPoint(30, 1 + 3 * row));
        QCOMPARE(w.selection(), 3);
        QVERIFY(w.open("call Create1"));
        QCOMPARE(w.engine().List().Count(), 3);
        QTest::mouseClick(w.list(), Qt::LeftButton, {}, QPoint(30, 1 + 1 * row));
        QTest::mouseClick(w.list(), Qt::LeftButton, {}, QPoint(30, 1 + 6 * row));
        QCOMPARE(w.selection(), 1);

        // A double-click selects the entry under it and inserts its line.
        QTest::mouseDClick(w.list(), Qt::LeftButton, {}, QPoint(30, 1 + 2 * row + 1));
        QVERIFY(!w.list()->isVisible());
        QCOMPARE(w.text(), std::string("call Create12("));
    }

    void wheelMovesTheSelectionWithCarriedRemainders()
    {
        const int savedLines = QApplication::wheelScrollLines();
        QApplication::setWheelScrollLines(3);
        Window w;
        QVERIFY(w.open("call Cre"));
        w.wheel(-120);
        QCOMPARE(w.selection(), 3);
        w.wheel(-60);
        QCOMPARE(w.selection(), 3);
        w.wheel(-60);
        QCOMPARE(w.selection(), 6);
        w.wheel(120, Qt::ControlModifier);
        QCOMPARE(w.selection(), 0); // 8 rows up would pass the first entry
        w.wheel(-120, Qt::ControlModifier);
        QCOMPARE(w.selection(), 8);
        w.wheel(-120);
        QCOMPARE(w.selection(), 11);
        w.wheel(-120); // past the last entry: nothing
        QCOMPARE(w.selection(), 11);
        QApplication::setWheelScrollLines(100);
        w.wheel(240);
        QCOMPARE(w.selection(), 0); // capped at 8 per notch: 11 - 16 stops at the first
        QApplication::setWheelScrollLines(savedLines);
    }

    void tabMovesToTheScrollBarWhichScrollsAndGivesTheFocusBack()
    {
        Window w;
        QVERIFY(w.open("call Cre"));
        ui::CompletionListWindow* list = w.list();
        QTest::keyClick(list, Qt::Key_Tab);
        QVERIFY(list->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list->ScrollBar()));
        QCOMPARE(w.text(), std::string("call Cre"));

        // The bar's own key scrolls one row; the selection is pulled into view and the list
        // has the focus again.
        QTest::keyClick(list->ScrollBar(), Qt::Key_Down);
        QCOMPARE(w.engine().List().TopRow(), 1);
        QCOMPARE(w.selection(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));

        QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list->ScrollBar()));
        QTest::keyClick(list->ScrollBar(), Qt::Key_End);
        QCOMPARE(w.engine().List().TopRow(), 4);
        QCOMPARE(w.selection(), 4);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QVERIFY(list->isVisible());
    }

    void keysTheScrollBarDoesNotUseGoNowhere()
    {
        Window w;
        QVERIFY(w.open("call Cre"));
        ui::CompletionListWindow* list = w.list();
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list->ScrollBar()));
        const int shown = static_cast<int>(w.engine().List().LineNumbers().size());
        QTest::keyClicks(list->ScrollBar(), QStringLiteral("x"));
        QTest::keyClick(list->ScrollBar(), Qt::Key_Return);
        QTest::keyClick(list->ScrollBar(), Qt::Key_Escape);
        QTest::keyClick(list->ScrollBar(), Qt::Key_Backspace);
        QCOMPARE(w.text(), std::string("call Cre"));
        QVERIFY(list->isVisible());
        QCOMPARE(static_cast<int>(w.engine().List().LineNumbers().size()), shown);
        QCOMPARE(w.selection(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list->ScrollBar()));
    }

    void menuShortcutsStillRunTheirCommandsWhileTheListIsOpen()
    {
        Window w;
        QVERIFY(w.open("call Cre"));
        QSignalSpy undo(w.form.Undo1, &QAction::triggered);
        QSignalSpy copy(w.form.Copy1, &QAction::triggered);
        QTest::keyClick(w.list(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(w.list(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(undo.count(), 1);
        QCOMPARE(copy.count(), 1);
        // Such a key reaches neither the list nor the editor's key handling.
        QVERIFY(w.list()->isVisible());
        QCOMPARE(w.engine().CurrentWord(), std::string("Cre"));

        QTest::keyClick(w.list(), Qt::Key_Escape);
        QCOMPARE(w.form.Undo1->shortcutContext(), Qt::WindowShortcut);
    }

    void hidesWhenAnotherWindowOfTheProgramIsActivated()
    {
        Window w;
        QVERIFY(w.open("call Cre"));
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!w.list()->isVisible());
        QCOMPARE(w.form.SynEdit1->FocusRedirect(), static_cast<QWidget*>(nullptr));
        QCOMPARE(w.text(), std::string("call Cre"));
    }

    // The selected entry's whole text stands beside the list while the list's columns cut it.
    void aCutEntryShowsWholeInATipBesideTheList()
    {
        Window w;
        w.form.SynCmpPrp->ItemList().SetText(
            "integer\tShort\t()\r\n"
            "unit\tCreateUnitAtLocSaveLast\t(player whichPlayer, integer unitId, location "
            "where, real facing)\r\n"
            "locationlocationlocation\tX\r\n");
        w.form.SynCmpPrp->InsertList().SetText("Short()\r\nCreateUnitAtLocSaveLast(\r\nX\r\n");
        QVERIFY(w.open("call "));
        ui::CompletionListWindow* list = w.list();
        const QLabel* tip = list->DeclarationTip();
        QVERIFY(!tip->isVisible()); // "Short" fits

        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->text(),
                 QStringLiteral("<nobr>unit <b>CreateUnitAtLocSaveLast</b>(player whichPlayer, "
                                "integer unitId, location where, real facing)</nobr>"));
        // Right of the list, level with the selected row.
        QCOMPARE(tip->pos(), list->mapToGlobal(QPoint(list->width(), 1 + list->RowHeight())));

        QTest::keyClick(list, Qt::Key_Down); // a first column cut at the biggest word
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->text(), QStringLiteral("<nobr>locationlocationlocation <b>X</b></nobr>"));
        QTest::keyClick(list, Qt::Key_Home);
        QVERIFY(!tip->isVisible());

        QTest::keyClick(list, Qt::Key_End);
        QVERIFY(tip->isVisible());
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!list->isVisible());
        QVERIFY(!tip->isVisible());
    }

    void aFormattedRowShowsTheNameInBoldRightOfTheBiggestWord()
    {
        Window w;
        QVERIFY(w.open("call Se"));
        QCOMPARE(w.engine().List().Count(), 1);
        ui::CompletionListWindow* list = w.list();
        const QImage rows = list->RenderListArea();
        const int rowHeight = list->RowHeight();
        const QFont normal = list->ListFont();
        QFont bold = normal;
        bold.setBold(true);
        const int nameX =
            QFontMetrics(bold).horizontalAdvance(QStringLiteral("PopLastCommand")) + 1;
        QCOMPARE(list->TextWidth("PopLastCommand", syn::TFontStyles(syn::fsBold)) + 1, nameX);

        // The selected row drawn by hand: "first" normal at x = 1, "Second" at nameX.
        const QPalette colors = QApplication::palette();
        const auto reference = [&](const QFont& nameFont) {
            QImage image(rows.size(), rows.format());
            image.fill(colors.color(QPalette::Active, QPalette::Base));
            QPainter painter(&image);
            painter.fillRect(QRect(0, 0, image.width(), rowHeight),
                             colors.color(QPalette::Active, QPalette::Highlight));
            painter.setPen(colors.color(QPalette::Active, QPalette::HighlightedText));
            const int baseline = QFontMetrics(normal).ascent();
            painter.setFont(normal);
            painter.drawText(QPoint(1, baseline), QStringLiteral("first"));
            painter.setFont(nameFont);
            painter.drawText(QPoint(nameX, baseline), QStringLiteral("Second"));
            return image;
        };
        const QRect nameColumn(nameX, 0, rows.width() - nameX, rowHeight);
        const QRect firstColumn(0, 0, nameX, rowHeight);
        QCOMPARE(rows.copy(firstColumn), reference(bold).copy(firstColumn));
        QCOMPARE(rows.copy(nameColumn), reference(bold).copy(nameColumn));
        QVERIFY(rows.copy(nameColumn) != reference(normal).copy(nameColumn));
        // Nothing is drawn below the one row.
        const QRect rest(0, rowHeight, rows.width(), rows.height() - rowHeight);
        QCOMPARE(rows.copy(rest), reference(bold).copy(rest));
    }
};

QTEST_MAIN(CompletionWindowTests)
#include "completion_window_tests.moc"
