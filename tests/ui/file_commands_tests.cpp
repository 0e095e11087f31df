// New, Open, Save, Save As and Exit through scripted dialogs and boxes: the byte format, the
// current file name, every failure box, and the questions that keep unsaved work safe.
#include "FakeWindow.h"
#include "uMain.h"

#include <QTest>

namespace {

// Adds typing and line reading to the window with scripted dialogs. A slot builds its own Fixture,
// and the data-driven one builds one per command, so the recorded dialogs, the question counts and
// the empty current file name start afresh.
struct Fixture : FakeWindow
{
    std::string line(int index) { return std::string(editor().Lines().Get(index)); }
    // Sends the text one key press at a time at the caret, so it counts as editing: it sets
    // Modified and can be undone. After a load the caret stands at the start, which is why typing
    // "x" over "first" gives "xfirst".
    void type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            editor().KeyPress(*p);
    }
};

} // namespace

// Qt Test runs the private slots one by one; unsavedWorkQuestion_data is not a test itself but
// supplies the rows for unsavedWorkQuestion.
class FileCommandsTests : public QObject
{
    Q_OBJECT

private slots:
    void openLoadsTheFileAndMakesItCurrent()
    {
        Fixture f;
        const std::string name = f.cwd.Path("a.ai");
        // The last CR LF ends line "b" and does not begin a third one, hence the count of 2 below.
        WriteFile(name, "a\r\nb\r\n");
        // The answer has to be queued before the command, because Open1Click shows its dialog and
        // finishes loading before it returns.
        f.dialogs.Confirm(name);
        f.form.Open1Click();
        QCOMPARE(f.editor().Lines().Count(), 2);
        QCOMPARE(f.line(1), std::string("b"));
        QCOMPARE(f.form.CurrentFileName(), name);
        // Loading must not count as an edit. If it left Modified set, New or Exit right after Open
        // would ask about unsaved changes.
        QVERIFY(!f.editor().CanUndo());
        QVERIFY(!f.editor().Modified());
        QCOMPARE(f.dialogs.Shown.size(), std::size_t(1));
        const ui::TFileDialog& shown = f.dialogs.Shown[0];
        QVERIFY(shown.Kind == ui::TFileDialogKind::Open);
        QCOMPARE(shown.Filter, std::string("AI Files|*.ai|J Files|*.j|All Files|*.*"));
        // Index 1 goes with the first pair of the filter, the AI files; a .j file is confirmed
        // with index 2 further down.
        QCOMPARE(shown.FilterIndex, 1);
        QCOMPARE(shown.DefaultExt, std::string());
        QVERIFY(f.boxes.Errors.empty());
    }

    void cancelledOpenChangesNothing()
    {
        Fixture f;
        f.dialogs.Cancel();
        f.form.Open1Click();
        // A new window starts with the highlighter's sample text, which has 8 lines, so an
        // unchanged count means that nothing was loaded.
        QCOMPARE(f.editor().Lines().Count(), 8);
        QCOMPARE(f.form.CurrentFileName(), std::string());
        QVERIFY(f.boxes.Errors.empty());
    }

    // A failed load reports the system's message and keeps the previous name and text, so a
    // later Save cannot write the old text under the other file's name.
    void failedOpenKeepsThePreviousFileAndText()
    {
        Fixture f;
        const std::string first = f.cwd.Path("first.ai");
        WriteFile(first, "first\r\n");
        f.dialogs.Confirm(first);
        f.form.Open1Click();
        // Leaves an undo step and a changed line behind, so that a failed load which cleared
        // either of them would show.
        f.type("x");
        // Clears the modified state without writing: the disk still holds "first" while the editor
        // holds "xfirst". The next Open therefore goes straight to its dialog, and the undo step
        // survives, as the CanUndo check shows.
        f.editor().Lines().MarkSaved(); // not asked about here
        const std::string missing = f.cwd.Path("missing.ai");
        f.dialogs.Confirm(missing);
        f.form.Open1Click();
        QCOMPARE(f.boxes.Errors, std::vector<std::string>{"Cannot open file " + missing + "."});
        QCOMPARE(f.form.CurrentFileName(), first);
        QCOMPARE(f.line(0), std::string("xfirst"));
        QVERIFY(f.editor().CanUndo());
        // Save writes although MarkSaved has declared the text unmodified, and it writes to
        // first.ai because the failed load did not take over the name.
        f.form.Save1Click();
        QCOMPARE(ReadFile(first), std::string("xfirst\r\n"));
        // Neither the failed Open nor the Save after it may create the missing file.
        QVERIFY(!QFile::exists(QString::fromStdString(missing)));
    }

    // Runs Open, Save As, Open, Save As. The first two are confirmed with different names and
    // filters; the last two are cancelled and serve just to record what each dialog proposes, so
    // Shown[2] is compared with the first Open and Shown[3] with the first Save As.
    void eachDialogRemembersItsOwnNameAndFilter()
    {
        Fixture f;
        const std::string openName = f.cwd.Path("in.j");
        WriteFile(openName, "x\n");
        // The second argument is the filter index the user leaves the dialog with; it must come
        // back in Shown[2].
        f.dialogs.Confirm(openName, 2);
        f.form.Open1Click();
        const std::string saveName = f.cwd.Path("out.ai");
        f.dialogs.Confirm(saveName, 3);
        f.form.SaveAs1Click();
        f.dialogs.Cancel();
        f.form.Open1Click();
        f.dialogs.Cancel();
        f.form.SaveAs1Click();
        QCOMPARE(f.dialogs.Shown.size(), std::size_t(4));
        // The save dialog opens first on filter index 0 with ".ai" as its default extension.
        QVERIFY(f.dialogs.Shown[1].Kind == ui::TFileDialogKind::Save);
        QCOMPARE(f.dialogs.Shown[1].FilterIndex, 0);
        QCOMPARE(f.dialogs.Shown[1].DefaultExt, std::string(".ai"));
        // The save dialog proposes no name here although in.j is open, because the two dialogs do
        // not share what they remember.
        QCOMPARE(f.dialogs.Shown[1].FileName, std::string());
        QCOMPARE(f.dialogs.Shown[2].FileName, openName);
        QCOMPARE(f.dialogs.Shown[2].FilterIndex, 2);
        QCOMPARE(f.dialogs.Shown[3].FileName, saveName);
        QCOMPARE(f.dialogs.Shown[3].FilterIndex, 3);
        // A cancelled use is not remembered.
        QCOMPARE(f.form.OpenDialog1.FileName, openName);
    }

    void saveWithANameWritesAtOnceByteForByte()
    {
        Fixture f;
        const std::string name = f.cwd.Path("lf.j");
        // Bare LF and no line end after "b": a save that normalised to CR LF would change the
        // bytes.
        WriteFile(name, "a\nb");
        f.dialogs.Confirm(name);
        f.form.Open1Click();
        f.form.Save1Click();
        QCOMPARE(f.dialogs.Shown.size(), std::size_t(1)); // no dialog for Save
        // The line break style of the loaded file is kept, but the last line gains an end: the 3
        // bytes "a\nb" become the 4 bytes "a\nb\n".
        QCOMPARE(ReadFile(name), std::string("a\nb\n"));
        QVERIFY(!f.editor().Modified());
    }

    void untitledSaveAsksForANameAndWritesCrLf()
    {
        Fixture f;
        const std::string name = f.cwd.Path("new.ai");
        f.dialogs.Confirm(name);
        // With no current name, Save takes the same way as Save As and asks for one first.
        f.form.Save1Click();
        QCOMPARE(f.form.CurrentFileName(), name);
        // The untouched sample must reach the disk byte for byte, line ends included.
        QCOMPARE(ReadFile(name), f.form.Highlighter()->SampleText());
        // new.ai does not exist yet, so there is nothing to ask about replacing.
        QVERIFY(f.boxes.ReplaceQuestions.empty());
    }

    void saveAsAsksBeforeReplacingAnotherFile()
    {
        Fixture f;
        const std::string other = f.cwd.Path("other.ai");
        WriteFile(other, "keep me\r\n");
        // Unlike the dialog answers, this is a plain setting that holds until it is changed.
        f.boxes.ReplaceAnswer = false;
        f.dialogs.Confirm(other);
        f.form.SaveAs1Click();
        QCOMPARE(f.boxes.ReplaceQuestions, std::vector<std::string>{other});
        QCOMPARE(ReadFile(other), std::string("keep me\r\n"));
        // Refusing the replacement also refuses the name: the window stays untitled, so a later
        // Save cannot hit other.ai by accident.
        QCOMPARE(f.form.CurrentFileName(), std::string());

        f.boxes.ReplaceAnswer = true;
        f.dialogs.Confirm(other);
        f.form.SaveAs1Click();
        QCOMPARE(ReadFile(other), f.form.Highlighter()->SampleText());
        QCOMPARE(f.form.CurrentFileName(), other);

        // The current file itself is replaced without a question.
        f.dialogs.Confirm(other);
        f.form.SaveAs1Click();
        // Two questions in total, one refused and one accepted; the third Save As chose the
        // current file and added none.
        QCOMPARE(f.boxes.ReplaceQuestions.size(), std::size_t(2));
    }

    void failedSaveShowsTheBoxAndKeepsTheNewName()
    {
        Fixture f;
        // The folder is missing, so creating the file has to fail.
        const std::string name = f.cwd.Path("no-such-folder/x.ai");
        f.dialogs.Confirm(name);
        f.form.SaveAs1Click();
        QCOMPARE(f.boxes.Errors, std::vector<std::string>{"Cannot create file " + name + "."});
        // A save takes the new name before it writes and keeps it after a failure, whereas a
        // failed Open keeps the old name. The text stays in the editor, so the user can try again.
        QCOMPARE(f.form.CurrentFileName(), name);
        QCOMPARE(f.editor().Lines().Count(), 8);
    }

    void cancelledSaveAsChangesNothing()
    {
        Fixture f;
        f.dialogs.Cancel();
        f.form.SaveAs1Click();
        QCOMPARE(f.form.CurrentFileName(), std::string());
        QVERIFY(f.boxes.Errors.empty());
    }

    void newOnUnchangedTextAsksNothing()
    {
        Fixture f;
        const std::string name = f.cwd.Path("a.ai");
        WriteFile(name, "a\r\n");
        f.dialogs.Confirm(name);
        f.form.Open1Click();
        f.form.New1Click();
        QCOMPARE(f.boxes.SaveQuestions, 0);
        QCOMPARE(f.editor().Lines().Count(), 0);
        QCOMPARE(f.form.CurrentFileName(), std::string());
        QCOMPARE(f.editor().CaretXY(), (syn::TBufferCoord{1, 1}));
    }

    // Edited text is never dropped without a word: Cancel keeps it, Discard drops it, Save writes
    // it first and goes on only when writing succeeded.
    void unsavedWorkQuestion_data()
    {
        // "discarded" means that the command went on: the text is replaced or the window closes.
        // "written" means that work.ai holds the edited text afterwards. The answer travels as an
        // int and is cast back when it is queued.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<bool>("dialogConfirms");
        QTest::addColumn<bool>("discarded");
        QTest::addColumn<bool>("written");
        const int save = int(ui::TSaveChangesAnswer::Save);
        const int discard = int(ui::TSaveChangesAnswer::Discard);
        const int cancel = int(ui::TSaveChangesAnswer::Cancel);
        QTest::newRow("cancel") << cancel << true << false << false << false;
        QTest::newRow("discard") << discard << true << false << true << false;
        QTest::newRow("save titled") << save << true << false << true << true;
        QTest::newRow("save untitled, named") << save << false << true << true << true;
        // The answer is Save, but without a name nothing can be written, so the command must stop
        // just as it does for Cancel.
        QTest::newRow("save untitled, dialog cancelled")
            << save << false << false << false << false;
    }

    void unsavedWorkQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, titled);
        QFETCH(bool, dialogConfirms);
        QFETCH(bool, discarded);
        QFETCH(bool, written);
        // The same question guards New, Open, Exit and closing the window.
        for (const char* command : {"New", "Open", "Exit"}) {
            // A new window for each command keeps the count of questions at one and stops an
            // earlier command's result from leaking into the next.
            Fixture f;
            const std::string name = f.cwd.Path("work.ai");
            if (titled) {
                WriteFile(name, "old\r\n");
                f.dialogs.Confirm(name);
                f.form.Open1Click();
            }
            f.form.show();
            // Typing comes after the optional Open, since loading would leave the text unmodified
            // and no question would follow.
            f.type("edit");
            QVERIFY(f.editor().Modified());
            // Taken after the edit: this is the text a Save has to write and a Cancel has to keep.
            const std::string before = f.editor().Lines().Text();
            f.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer(answer));
            // The save name is queued ahead of the name that Open asks for, because the question's
            // Save shows its own dialog before the command goes on to the open dialog.
            if (!titled && dialogConfirms)
                f.dialogs.Confirm(name);
            const std::string opened = f.cwd.Path("opened.ai");
            WriteFile(opened, "opened\r\n");
            if (std::string_view(command) == "New") {
                f.form.New1Click();
            } else if (std::string_view(command) == "Open") {
                f.dialogs.Confirm(opened);
                f.form.Open1Click();
            } else {
                f.form.Exit1Click();
            }
            QCOMPARE(f.boxes.SaveQuestions, 1);
            // Exit is judged by the window, since closing it need not change the text; New and
            // Open are judged by whether the edited text is still there.
            if (std::string_view(command) == "Exit")
                QCOMPARE(f.form.isVisible(), !discarded);
            else
                QCOMPARE(f.editor().Lines().Text() == before, !discarded);
            // Three outcomes: the file holds the edited text, a titled file keeps "old", or an
            // untitled text leaves no file behind.
            if (written)
                QCOMPARE(ReadFile(name), before);
            else if (titled)
                QCOMPARE(ReadFile(name), std::string("old\r\n"));
            else
                QVERIFY(!QFile::exists(QString::fromStdString(name)));
        }
    }

    // When saving fails the question's Save does not go on to discard the text.
    void failedSaveStopsTheCommand()
    {
        Fixture f;
        f.form.show();
        f.type("edit");
        f.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer::Save);
        const std::string name = f.cwd.Path("no-such-folder/x.ai");
        f.dialogs.Confirm(name);
        f.form.Exit1Click();
        QVERIFY(f.form.isVisible());
        QCOMPARE(f.boxes.Errors, std::vector<std::string>{"Cannot create file " + name + "."});
        // The typed text stands in front of the sample's first line, so just the first four
        // characters are compared.
        QCOMPARE(f.line(0).substr(0, 4), std::string("edit"));
    }

    void exitWithUnchangedTextClosesWithoutAQuestion()
    {
        Fixture f;
        f.form.show();
        // Makes sure the window was really on screen; otherwise the later check for an invisible
        // window would pass without Exit having closed anything.
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        f.form.Exit1Click();
        QVERIFY(!f.form.isVisible());
        QCOMPARE(f.boxes.SaveQuestions, 0);
    }

    void captionNeverChanges()
    {
        Fixture f;
        const std::string name = f.cwd.Path("a.ai");
        WriteFile(name, "a\r\n");
        f.dialogs.Confirm(name);
        f.form.Open1Click();
        f.type("x");
        // Neither the opened name nor the unsaved "x" may show in the title.
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Valdrenn Script Editor   Ver .21"));
    }
};

// Supplies main with an application object. The moc output is included below because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(FileCommandsTests)
#include "file_commands_tests.moc"
