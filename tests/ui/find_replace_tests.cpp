// The find and replace dialogs driven through their controls: what a press hands to the core,
// the selection and caret it leaves, the beep when nothing is found, and what the dialogs keep.
#include "FakeWindow.h"
#include "uMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

struct Fixture : FakeWindow
{
    explicit Fixture(const char* text)
    {
        editor().SetText(text);
        form.show();
    }
    std::string text() { return editor().Lines().Text(); }
    // The field is filled after the command, not before, because opening the dialog can put the
    // word at the caret into it.
    void find(const char* what)
    {
        form.Find1Click();
        form.FindDialog1->FindEdit()->setText(QString::fromLatin1(what));
        form.FindDialog1->FindNextButton()->click();
    }
    // Just fills the fields; the test presses the button it is about.
    void replaceDialogText(const char* what, const char* with)
    {
        form.Replace1Click();
        form.ReplaceDialog1->FindEdit()->setText(QString::fromLatin1(what));
        form.ReplaceDialog1->ReplaceEdit()->setText(QString::fromLatin1(with));
    }
};

using Coord = syn::TBufferCoord;

} // namespace

class FindReplaceTests : public QObject
{
    Q_OBJECT

private slots:
    void findNextWalksDownAndBeepsAfterTheLast()
    {
        Fixture f("unit a unit\r\nb unit\r\n");
        f.find("unit");
        // The end of a selection is the column after its last character: "unit" covers 1 to 4 and
        // ends at 5. The caret goes there too, so the next search goes on behind this match.
        QCOMPARE(f.editor().BlockBegin(), (Coord{1, 1}));
        QCOMPARE(f.editor().BlockEnd(), (Coord{5, 1}));
        QCOMPARE(f.editor().CaretXY(), (Coord{5, 1}));
        f.form.FindDialog1->FindNextButton()->click();
        QCOMPARE(f.editor().BlockBegin(), (Coord{8, 1}));
        f.form.FindDialog1->FindNextButton()->click();
        QCOMPARE(f.editor().BlockBegin(), (Coord{3, 2}));
        QVERIFY(f.beep.Beeps.empty());
        f.form.FindDialog1->FindNextButton()->click();
        QCOMPARE(f.beep.Beeps, std::vector<unsigned>{64});
        // A search that finds nothing drops the selection but leaves the caret at the end of the
        // last match. It does not start again from the top.
        QVERIFY(!f.editor().SelAvail());
        QCOMPARE(f.editor().CaretXY(), (Coord{7, 2}));
        QVERIFY(f.boxes.Errors.empty());
    }

    void upFindsFromTheLastToTheFirst()
    {
        Fixture f("call x call\r\n");
        // Column 12 is just behind the 11 characters of the line, so the last "call" lies wholly
        // before the caret.
        f.editor().SetCaretXY({12, 1});
        f.form.Find1Click();
        f.form.FindDialog1->UpButton()->setChecked(true);
        f.form.FindDialog1->FindEdit()->setText(QStringLiteral("call"));
        f.form.FindDialog1->FindNextButton()->click();
        QVERIFY(!(f.form.FindDialog1->Options() & syn::frDown));
        // Searching up leaves the caret at the start of the match, 8 and then 1. At the end of the
        // match the next search up would find the same word again.
        QCOMPARE(f.editor().CaretXY(), (Coord{8, 1}));
        f.form.FindDialog1->FindNextButton()->click();
        QCOMPARE(f.editor().CaretXY(), (Coord{1, 1}));
        f.form.FindDialog1->FindNextButton()->click();
        QCOMPARE(f.beep.Beeps.size(), std::size_t(1));
    }

    void optionsFollowTheBoxes_data()
    {
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("found");
        QTest::newRow("any case") << false << false << "CALL" << true;
        QTest::newRow("match case") << true << false << "CALL" << false;
        // An underscore ends a word here, so "unit" is whole in "my_unit" though not in "units".
        // "nit" has a letter in front of it in both places and must fail.
        QTest::newRow("whole word after underscore") << false << true << "unit" << true;
        QTest::newRow("whole word inside units") << false << true << "nit" << false;
    }

    void optionsFollowTheBoxes()
    {
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(QString, what);
        QFETCH(bool, found);
        Fixture f("call units my_unit\r\n");
        f.form.Find1Click();
        // The boxes are set before find() opens the dialog once more, so the row also relies on
        // that second opening leaving them as they are.
        f.form.FindDialog1->MatchCaseBox()->setChecked(matchCase);
        f.form.FindDialog1->WholeWordBox()->setChecked(wholeWord);
        f.find(what.toLatin1().constData());
        const syn::TFindOptions options = f.form.FindDialog1->Options();
        QCOMPARE((options & syn::frMatchCase) != 0, matchCase);
        QCOMPARE((options & syn::frWholeWord) != 0, wholeWord);
        QVERIFY(!(options & (syn::frReplace | syn::frReplaceAll)));
        QCOMPARE(f.editor().SelAvail(), found);
        // Exactly one of the two happens: a selection when the text is found, a beep when it is
        // not.
        QCOMPARE(f.beep.Beeps.size(), std::size_t(found ? 0 : 1));
    }

    void replaceActsOnWhatFindNextSelected()
    {
        Fixture f("a unit, a unit, a unit\r\n");
        f.replaceDialogText("unit", "UNIT");
        f.form.ReplaceDialog1->FindNextButton()->click();
        QCOMPARE(f.editor().BlockBegin(), (Coord{3, 1}));
        // Find Next selected columns 3 to 6; Replace changes that selection, and the caret ends
        // behind the new word at 7.
        f.form.ReplaceDialog1->ReplaceButton()->click();
        QVERIFY(f.form.ReplaceDialog1->Options() & syn::frReplace);
        QVERIFY(f.form.ReplaceDialog1->Options() & syn::frDown);
        QCOMPARE(f.text(), std::string("a UNIT, a unit, a unit\r\n"));
        QCOMPARE(f.editor().CaretXY(), (Coord{7, 1}));
        // Without a matching selection Replace takes the next occurrence at once.
        f.form.ReplaceDialog1->ReplaceButton()->click();
        // The search goes on from the caret at 7, so the "UNIT" just written is not taken again,
        // even when case is ignored.
        QCOMPARE(f.text(), std::string("a UNIT, a UNIT, a unit\r\n"));
        QVERIFY(f.beep.Beeps.empty());
    }

    void replaceAllFromTheCaretIsOneUndoStep()
    {
        Fixture f("x x\r\nx x\r\n");
        f.editor().SetCaretXY({1, 2});
        f.replaceDialogText("x", "yy");
        f.form.ReplaceDialog1->ReplaceAllButton()->click();
        QVERIFY(f.form.ReplaceDialog1->Options() & syn::frReplaceAll);
        QCOMPARE(f.text(), std::string("x x\r\nyy yy\r\n"));
        // Both replacements in the line must go back with a single Undo.
        f.form.Undo1Click();
        QCOMPARE(f.text(), std::string("x x\r\nx x\r\n"));
        f.form.ReplaceDialog1->ReplaceAllButton()->click(); // the caret is back where it was
        f.form.ReplaceDialog1->FindEdit()->setText(QStringLiteral("zzz"));
        f.form.ReplaceDialog1->ReplaceAllButton()->click();
        // One beep for two presses: the first found its two matches again, which it could do just
        // because Undo had put the caret back before them. The beep belongs to "zzz".
        QCOMPARE(f.beep.Beeps.size(), std::size_t(1));
    }

    void dialogsAreModelessAndKeepTextsOptionsAndPlace()
    {
        // The caret stands on no word, so the dialogs open with what they held.
        Fixture f("abc\r\n\r\n");
        f.editor().SetCaretXY({1, 2});
        f.form.Find1Click();
        ui::TFindDialog& find = *f.form.FindDialog1;
        QVERIFY(find.isVisible());
        QVERIFY(!find.isModal());
        QCOMPARE(find.FindEdit()->maxLength(), 255);
        find.FindEdit()->setText(QStringLiteral("b"));
        find.MatchCaseBox()->setChecked(true);
        find.UpButton()->setChecked(true);
        find.move(40, 50);
        // Read back after the move, since the system may place the window elsewhere than asked;
        // the later check compares with the real position.
        const QPoint place = find.pos();
        // Cancel hides the dialog and does not destroy it, so the reference stays valid and the
        // fields keep their content.
        find.CancelButton()->click();
        QVERIFY(!find.isVisible());
        f.form.Find1Click();
        QCOMPARE(find.FindText(), std::string("b"));
        QVERIFY(find.MatchCaseBox()->isChecked());
        QVERIFY(find.UpButton()->isChecked());
        QCOMPARE(find.pos(), place);
        // Both dialogs can show at once; the editor stays usable.
        f.form.Replace1Click();
        QVERIFY(find.isVisible() && f.form.ReplaceDialog1->isVisible());
        f.editor().KeyPress('z');
        // The key lands in the empty second line, where the caret was put at the start: neither
        // dialog moved it.
        QCOMPARE(f.text(), std::string("abc\r\nz\r\n"));
    }

    // Tab walks Find what, Replace with, the boxes, then the buttons.
    void replaceDialogTabOrder()
    {
        Fixture f("abc\r\n");
        const ui::TReplaceDialog& dialog = *f.form.ReplaceDialog1;
        // Gathers the widgets in the order in which Tab reaches them, leaving out those that do
        // not accept focus by Tab, such as labels.
        std::vector<QWidget*> order;
        QWidget* widget = dialog.FindEdit();
        // The focus chain is a ring, so the walk ends when it is back at the first field. The
        // limit of 20 ends it should the order grow unexpectedly long.
        do {
            if (widget->focusPolicy() & Qt::TabFocus)
                order.push_back(widget);
            widget = widget->nextInFocusChain();
        } while (widget != dialog.FindEdit() && order.size() < 20);
        const std::vector<QWidget*> expected = {
            dialog.FindEdit(),      dialog.ReplaceEdit(),      dialog.WholeWordBox(),
            dialog.MatchCaseBox(),  dialog.WholeFileBox(),     dialog.FindNextButton(),
            dialog.ReplaceButton(), dialog.ReplaceAllButton(), dialog.CancelButton()};
        QCOMPARE(order, expected);
    }

    // Find Next has nothing to do without a text, as in the desktop's dialogs.
    void emptyFindTextDisablesTheButtons()
    {
        // The leading blank matters: the caret at column 1 then stands on no word, and the field
        // opens empty.
        Fixture f(" abc\r\n");
        f.form.Replace1Click();
        ui::TReplaceDialog& dialog = *f.form.ReplaceDialog1;
        QVERIFY(!dialog.FindNextButton()->isEnabled());
        QVERIFY(!dialog.ReplaceAllButton()->isEnabled());
        QVERIFY(dialog.CancelButton()->isEnabled());
        // The buttons follow the field while the user types; the dialog need not be opened again.
        dialog.FindEdit()->setText(QStringLiteral("a"));
        QVERIFY(dialog.ReplaceButton()->isEnabled());
    }

    void findTextTravelsInTheScriptCodePage()
    {
        Fixture f("caf\xE9 \x80\r\n");
        f.form.Find1Click();
        // Set directly instead of through find(), whose Latin-1 conversion has no euro sign and
        // would turn byte 80 into a control character.
        f.form.FindDialog1->FindEdit()->setText(QStringLiteral("é €"));
        f.form.FindDialog1->FindNextButton()->click();
        // The field holds Unicode, but the core gets one byte per character, E9 and 80 in
        // Windows-1252, the same bytes as in the text. Passed on as UTF-8 they would match
        // nothing.
        QCOMPARE(f.form.FindDialog1->FindText(), std::string("\xE9 \x80"));
        // "caf" fills columns 1 to 3, so the match begins at 4.
        QCOMPARE(f.editor().BlockBegin(), (Coord{4, 1}));
    }
};

QTEST_MAIN(FindReplaceTests)
#include "find_replace_tests.moc"
