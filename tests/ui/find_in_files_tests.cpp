// Find in Files through the window: Edit > Find in Files asks through the dialog seam (the open
// file's folder, the word at the caret), the panel lists a folder of scripts in both encodings
// with a pipe and a locked file skipped and counted, a click opens the file at the match (asking
// "Save changes?" first), Stop ends a long search, and the dialog's own fields and Browse.
#include "FakeDesktop.h"
#include "FindInFilesDialog.h"
#include "FindInFilesDock.h"
#include "TestFiles.h"
#include "uMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

constexpr const char* kMain = "globals\n"
                              "    unit hero = null\n"
                              "endglobals\n"
                              "function Main takes nothing returns nothing\n"
                              "    call KillUnit(hero)\n"
                              "endfunction\n";
// UTF-8 with CR LF; the first match stands after a two-byte character.
constexpr const char* kUnits = "// t\xC3\xB6tet: KillUnit\r\n"
                               "function Kill takes nothing returns nothing\r\n"
                               "    call KillUnit(null) // t\xC3\xB6tet\r\n"
                               "endfunction\r\n";
// Windows-1252 with lone CRs; the first line's name differs in case.
constexpr const char* kOld = "// alte Einheit f\xFCr killunit\r"
                             "call KillUnit()\r";

// The form gets pointers to the fakes, so they are declared before it: members are destroyed in
// reverse order, and the form goes first. Keep new fakes above the form too.
struct Window
{
    WorkingDirectory cwd;
    FakeFileDialogs dialogs;
    FakeBoxes boxes;
    FakeBeep beep;
    FakeClipboard clipboard;
    FakeToolDialogs tools;
    std::unique_ptr<TForm1> form;
    // Stored instead of checked in the constructor, because a failing QVERIFY would return from
    // the constructor alone and the test would go on.
    bool shown = false;

    Window()
    {
        form = std::make_unique<TForm1>(TDesktop{&dialogs, &boxes, &beep, &clipboard, &tools});
        form->resize(900, 700);
        form->show();
        // The mouse clicks aim at row rectangles of the list, which need a window that has been
        // laid out and shown.
        shown = QTest::qWaitForWindowExposed(form.get());
    }

    syn::TSynEdit& editor() { return form->SynEdit1->Editor(); }
    ui::FindInFilesDock& dock() { return *form->FindInFiles(); }
    std::string project() { return cwd.Path("project"); }
    void open(const std::string& fileName)
    {
        dialogs.Confirm(fileName);
        form->Open1Click();
    }
    // Runs the command with the dialog's answer made from what it showed.
    void findInFiles(std::function<void(syn::TFindInFilesQuery&)> fill)
    {
        // The answer starts as a copy of what the window proposed, so fields that fill leaves
        // alone keep the proposed folder, text and patterns. fill is captured by value because
        // this function stays stored in tools after findInFiles has returned.
        tools.FindInFilesAnswer = [fill](const syn::TFindInFilesQuery& initial) {
            syn::TFindInFilesQuery answer = initial;
            fill(answer);
            return std::optional<syn::TFindInFilesQuery>(answer);
        };
        // Returns once the dialog is answered and the search has begun, not when it is done; call
        // finished() before reading rows or counts.
        form->FindInFiles1->trigger();
    }
    bool finished()
    {
        // qWaitFor keeps the event loop running while it waits, so the window can go on handling
        // the search. After 20 seconds it gives up and returns false, which the caller must check.
        return QTest::qWaitFor([this] { return !dock().Running(); }, 20000);
    }
    // The line's row of a file's row.
    QModelIndex line(int file, int row)
    {
        // The model is a tree: files at the top, their lines as children under column 0, with the
        // line number in column 0 and the text in column 1. line(2, 1) is thus the second match
        // row of the third file.
        const QAbstractItemModel& model = dock().Model();
        return model.index(row, 1, model.index(file, 0));
    }
    void click(const QModelIndex& index)
    {
        QTreeView* list = dock().List();
        // A row that is scrolled out of sight has a rectangle outside the viewport, and a click
        // there would miss it. The click goes to the viewport because visualRect uses its
        // coordinates.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
};

// "file (count)" for each file, "line|text|marked" for each of its lines.
QStringList rows(const ui::FindInFilesDock& dock)
{
    const QAbstractItemModel& model = dock.Model();
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex file = model.index(i, 0);
        out << file.data().toString();
        for (int j = 0; j < model.rowCount(file); ++j) {
            const QModelIndex text = model.index(j, 1, file);
            const QString shown = text.data().toString();
            // Start and length count characters of the text as shown, after the leading blanks are
            // gone: "call KillUnit(hero)" is marked from 5 for 8 characters. Cutting out that part
            // proves that the mark covers the match itself.
            const int start = text.data(ui::FindInFilesModel::kMarkStartRole).toInt();
            const int length = text.data(ui::FindInFilesModel::kMarkLengthRole).toInt();
            out << model.index(j, 0, file).data().toString() + u'|' + shown + u'|' +
                       shown.mid(start, length);
        }
    }
    return out;
}

} // namespace

class FindInFilesTests : public QObject
{
    Q_OBJECT

private slots:
    // One long run whose steps depend on each other: the results of the search feed the clicks,
    // the clicks change the open file, and the last step looks at what the dialog remembers.
    void theCommandSearchesTheFolderAndAChosenLineOpensItsFile()
    {
        Window w;
        const std::string project = w.project();
        // Creates project as well as lib, so the files can be written into both.
        std::filesystem::create_directories(project + "/lib");
        WriteFile(project + "/main.j", kMain);
        WriteFile(project + "/lib/units.ai", kUnits);
        WriteFile(project + "/lib/old.j", kOld);
        // Contains the text but fits neither *.j nor *.ai, so it must appear neither among the
        // files searched nor among those skipped.
        WriteFile(project + "/notes.txt", "KillUnit");
        WriteFile(project + "/locked.j", "KillUnit");
        // Opening a pipe for reading normally blocks until somebody writes to it, so a search that
        // did not check the file type first would hang here.
        QCOMPARE(::mkfifo((project + "/pipe.j").c_str(), 0600), 0);
        ::chmod((project + "/locked.j").c_str(), 0);

        QVERIFY(w.shown);
        w.open(project + "/main.j");
        w.editor().SetCaretXY({12, 5}); // on KillUnit
        bool locked = false;
        {
            // The worker starts under the same rights as the window's thread here.
            const testfiles::PermissionsBind bind;
            // Tries whether mode 0 really keeps this process out; a superuser can read the file
            // all the same. The result decides whether the count of unreadable files is checked
            // below.
            const int fd = ::open((project + "/locked.j").c_str(), O_RDONLY);
            locked = fd < 0;
            if (fd >= 0)
                ::close(fd);
            // Sets just the two options. Folder, text and patterns are what the window proposed
            // from the open file and the caret.
            w.findInFiles([](syn::TFindInFilesQuery& q) {
                q.MatchCase = true;
                q.WholeWord = true;
            });
        }
        if (!locked)
            qWarning("a file without read rights can still be read here: it is searched, and "
                     "the unreadable count is not checked");
        // The search has to end before the mode of locked.j is put back, or the worker might still
        // reach the file when it is readable again.
        QVERIFY(w.finished());
        ::chmod((project + "/locked.j").c_str(), 0600);

        // The dialog opened on the open file's folder, the word at the caret and the patterns.
        QCOMPARE(w.tools.FindInFilesShown.size(), std::size_t(1));
        // Records what the dialog was opened with, before the answer switched on the two options,
        // so both are still false here.
        const syn::TFindInFilesQuery& shown = w.tools.FindInFilesShown[0];
        QCOMPARE(shown.Folder, project);
        QCOMPARE(shown.Text, std::string("KillUnit"));
        QCOMPARE(shown.Patterns, std::string("*.j;*.ai"));
        QVERIFY(!shown.MatchCase && !shown.WholeWord);

        QVERIFY(w.dock().isVisible());
        const QStringList expected = {
            "main.j (1)",
            "5|call KillUnit(hero)|KillUnit",
            "lib/old.j (1)",
            "2|call KillUnit()|KillUnit",
            "lib/units.ai (2)",
            QString::fromUtf8("1|// t\xC3\xB6tet: KillUnit|KillUnit"),
            QString::fromUtf8("3|call KillUnit(null) // t\xC3\xB6tet|KillUnit"),
        };
        QCOMPARE(rows(w.dock()), expected);
        const QString label = w.dock().Label()->text();
        QVERIFY2(
            label.startsWith(QStringLiteral("\"KillUnit\" in %1: 4 matches in 3 files (3 files "
                                            "searched).")
                                 .arg(QString::fromStdString(project))),
            qPrintable(label));
        if (locked)
            QVERIFY2(label.contains(
                         QStringLiteral("Skipped 2 files: 1 not a regular file, 1 unreadable.")),
                     qPrintable(label));
        QVERIFY(!w.dock().StopButton()->isEnabled());

        // Another file while the open one has edits: "Save changes?" first; Cancel stays.
        w.editor().KeyPress('x');
        // File row 2 is lib/units.ai. No answer is queued for the question, and the window must
        // stay on main.j with its edit.
        w.click(w.line(2, 0));
        QCOMPARE(w.boxes.SaveQuestions, 1);
        QCOMPARE(w.form->CurrentFileName(), project + "/main.j");
        w.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer::Discard);
        w.click(w.line(2, 0));
        // The counter keeps adding up: one question from the click that stayed and one from the
        // click that went on.
        QCOMPARE(w.boxes.SaveQuestions, 2);
        QCOMPARE(w.form->CurrentFileName(), project + "/lib/units.ai");
        QVERIFY(w.editor().Codec().Encoding() == syn::TTextEncoding::Utf8);
        // Columns count bytes: "// " takes 3, "t" 1, the two-byte letter 2, "tet" 3 and ": " 2,
        // which makes 11, so the match begins at 12. Counted in characters it would be 11. The
        // caret goes to the start of the match.
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{12, 1})); // the byte after "// tötet: "

        // A line of the open file only moves the caret; Enter chooses as a click does.
        w.dock().List()->setCurrentIndex(w.line(2, 1));
        w.dock().List()->setFocus();
        QTest::keyClick(w.dock().List(), Qt::Key_Return);
        // Still 2: the line belongs to the file already open, so nothing is loaded and there is
        // nothing to ask.
        QCOMPARE(w.boxes.SaveQuestions, 2);
        // Four blanks and "call " put the match at column 10 of the real line, although the list
        // shows it at the sixth character. The row has to keep the position in the file, not the
        // one in the shown text.
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{10, 3}));
        QVERIFY(w.boxes.Errors.empty());

        // The next search opens the dialog with the last one.
        w.tools.FindInFilesAnswer = nullptr;
        w.form->FindInFiles1->trigger();
        QCOMPARE(w.tools.FindInFilesShown.size(), std::size_t(2));
        QCOMPARE(w.tools.FindInFilesShown[1].Folder, project);
        // Unlike the first time, both options are proposed as switched on, because the last query
        // is kept.
        QVERIFY(w.tools.FindInFilesShown[1].MatchCase && w.tools.FindInFilesShown[1].WholeWord);
    }

    void withoutMatchCaseBothEncodingsFoldAsTheEditorDoes()
    {
        Window w;
        const std::string project = w.project();
        std::filesystem::create_directories(project);
        WriteFile(project + "/old.j", kOld);
        // "ÜBUNG" folds to "übung" in both: by the code page and by Unicode's case folding.
        WriteFile(project + "/a.j", "\xDC"
                                    "BUNG \xFC"
                                    "bung\n");
        // The literals are split because a hex escape takes in the hex digits that follow it, and
        // the B of "BUNG" is one. These are the UTF-8 bytes of the same words that a.j holds as
        // single Windows-1252 bytes.
        WriteFile(project + "/b.j", "\xC3\x9C"
                                    "BUNG \xC3\xBC"
                                    "bung\n");
        // No file is open in this window, so the folder has to be given.
        w.findInFiles([&](syn::TFindInFilesQuery& q) {
            q.Folder = project;
            q.Text = "killunit";
        });
        QVERIFY(w.finished());
        // Shown text is Unicode whatever the file's encoding: the byte FC in old.j appears as a
        // proper letter. a.j and b.j hold no match and get no row.
        QCOMPARE(rows(w.dock()),
                 (QStringList{"old.j (2)",
                              QString::fromUtf8("1|// alte Einheit f\xC3\xBCr killunit|killunit"),
                              "2|call KillUnit()|KillUnit"}));
        // The folder stays from the last search.
        w.findInFiles([&](syn::TFindInFilesQuery& q) {
            // The query's text is UTF-8. It has to be found in a.j too, where the same letter is a
            // single byte.
            q.Text = "\xC3\xBC"
                     "bung";
        });
        QVERIFY(w.finished());
        // A line with two matches gets two rows with the same number and text but different marks.
        // The mark shows the spelling in the file, capital or small, not the spelling searched
        // for.
        const QStringList expected = {
            "a.j (2)",
            QString::fromUtf8("1|\xC3\x9C"
                              "BUNG \xC3\xBC"
                              "bung|\xC3\x9C"
                              "BUNG"),
            QString::fromUtf8("1|\xC3\x9C"
                              "BUNG \xC3\xBC"
                              "bung|\xC3\xBC"
                              "bung"),
            "b.j (2)",
            QString::fromUtf8("1|\xC3\x9C"
                              "BUNG \xC3\xBC"
                              "bung|\xC3\x9C"
                              "BUNG"),
            QString::fromUtf8("1|\xC3\x9C"
                              "BUNG \xC3\xBC"
                              "bung|\xC3\xBC"
                              "bung"),
        };
        QCOMPARE(rows(w.dock()), expected);
    }

    void aFolderThatIsNoneIsAnErrorAndNothingStarts()
    {
        Window w;
        const std::string missing = w.cwd.Path("missing");
        w.findInFiles([&](syn::TFindInFilesQuery& q) {
            q.Folder = missing;
            q.Text = "x";
        });
        // Checked without waiting: the folder is tested before the search starts, so the box is
        // already recorded when the command returns.
        QCOMPARE(w.boxes.Errors, std::vector<std::string>{"Cannot open folder " + missing + "."});
        QVERIFY(!w.dock().Running());
        // Differs from a search that found nothing: the panel must still count as never used.
        QVERIFY(!w.dock().Searched());
    }

    void stopEndsALongSearch()
    {
        Window w;
        const std::string project = w.project();
        // 20 folders of 100 files make 2000, enough work for the search to be still running when
        // the button is pressed.
        for (int folder = 0; folder < 20; ++folder) {
            const std::string path = project + "/f" + std::to_string(folder);
            std::filesystem::create_directories(path);
            for (int file = 0; file < 100; ++file)
                WriteFile(path + "/s" + std::to_string(file) + ".j", "call KillUnit()\n");
        }
        w.findInFiles([&](syn::TFindInFilesQuery& q) {
            q.Folder = project;
            q.Text = "KillUnit";
        });
        // Enabled as soon as the command returns, since the search runs beside the window and does
        // not block it.
        QVERIFY(w.dock().StopButton()->isEnabled());
        QTest::mouseClick(w.dock().StopButton(), Qt::LeftButton);
        QVERIFY(w.finished());
        QVERIFY(w.dock().Counts().Stopped);
        // Without this bound the test would also pass for a search that read all 2000 files and
        // merely called itself stopped.
        QVERIFY(w.dock().Counts().FilesSearched < 2000);
        QVERIFY2(w.dock().Label()->text().startsWith(QStringLiteral("Stopped. ")),
                 qPrintable(w.dock().Label()->text()));
        // What was found before the stop stays listed, and the list and the counters must agree on
        // it.
        QCOMPARE(w.dock().Model().FileCount(), w.dock().Counts().FilesMatched);
    }

    // The dialog itself: Browse goes through the file dialogs' seam and fills the folder; Find
    // needs a text and a folder; the query carries every field.
    void theDialogFillsItsFieldsAndBrowsesForAFolder()
    {
        FakeFileDialogs dialogs;
        syn::TFindInFilesQuery initial;
        initial.Folder = "/start";
        ui::FindInFilesDialog dialog(nullptr, dialogs, initial);
        // The folder is filled but the text is empty, and both are needed.
        QVERIFY(!dialog.FindButton()->isEnabled());
        dialog.FindEdit()->setText(QStringLiteral("Kill"));
        QVERIFY(dialog.FindButton()->isEnabled());
        QCOMPARE(dialog.PatternsEdit()->text(), QStringLiteral("*.j;*.ai"));

        dialogs.Confirm("/chosen/folder");
        QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
        QCOMPARE(dialogs.Shown.size(), std::size_t(1));
        QVERIFY(dialogs.Shown[0].Kind == ui::TFileDialogKind::Folder);
        // Browse starts from the folder field's content, not from a fixed place.
        QCOMPARE(dialogs.Shown[0].InitialDir, std::string("/start"));
        QCOMPARE(dialog.FolderEdit()->text(), QStringLiteral("/chosen/folder"));
        dialogs.Cancel();
        QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
        // A cancelled Browse must leave the earlier choice alone instead of clearing the field.
        QCOMPARE(dialog.FolderEdit()->text(), QStringLiteral("/chosen/folder"));

        dialog.PatternsEdit()->setText(QStringLiteral("*.j"));
        dialog.MatchCaseBox()->setChecked(true);
        dialog.WholeWordBox()->setChecked(true);
        // Query reads the controls as they stand; Find need not be pressed first.
        const syn::TFindInFilesQuery query = dialog.Query();
        QCOMPARE(query.Text, std::string("Kill"));
        QCOMPARE(query.Folder, std::string("/chosen/folder"));
        QCOMPARE(query.Patterns, std::string("*.j"));
        QVERIFY(query.MatchCase && query.WholeWord);
        // The text is still "Kill" here, so the empty folder alone must disable the button.
        dialog.FolderEdit()->clear();
        QVERIFY(!dialog.FindButton()->isEnabled());
    }
};

QTEST_MAIN(FindInFilesTests)
#include "find_in_files_tests.moc"
