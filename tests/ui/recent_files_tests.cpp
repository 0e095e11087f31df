// File > Recent Files, the dialogs that open in the current file's folder, and the settings file
// that keeps the list: private to the user and shared with the next window.
#include "FakeWindow.h"
#include "Settings.h"
#include "uMain.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <sys/stat.h>

namespace {

// Each test builds its own window, but the recent list is kept in a settings file that outlives
// it. The constructor therefore empties the list, or entries from an earlier test would shift the
// positions and counts checked below.
struct Fixture : FakeWindow
{
    Fixture() { form.Settings().SetRecentFiles({}); }
    std::string file(const std::string& name)
    {
        // The text of the file is its own name, so a test can tell from the editor which file was
        // loaded.
        const std::string path = cwd.Path(name);
        WriteFile(path, name + "\n");
        return path;
    }
    void open(const std::string& path)
    {
        // The answer has to be queued before the click, because the command asks for it while it
        // runs.
        dialogs.Confirm(path);
        form.Open1Click();
    }
};

// The menu's entries as shown.
QStringList entries(const TForm1& form)
{
    QStringList texts;
    for (const QAction* action : form.RecentFiles1->actions())
        texts << action->text();
    return texts;
}

unsigned modeOf(const std::string& path)
{
    struct stat st
    {
    };
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type. A
    // failed stat gives 0, which cannot pass for 0600 or 0700.
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

class RecentFilesTests : public QObject
{
    Q_OBJECT

private slots:
    void openedAndSavedFilesComeFirstOnceAndAtMostEight()
    {
        Fixture f;
        QVERIFY(!f.form.RecentFiles1->menuAction()->isEnabled());
        std::vector<std::string> files;
        // Nine files against a limit of eight: opening f8 pushes out f0.
        for (int i = 0; i < 9; ++i) {
            files.push_back(f.file("f" + std::to_string(i) + ".j"));
            f.open(files.back());
        }
        // The list is now f4, f8, f7, f6, f5, f3, f2, f1, still eight long. Saving under a new
        // name then pushes out f1, so f2 ends up last.
        f.open(files[4]); // again: it moves to the top
        const std::string saved = f.cwd.Path("saved.ai");
        f.dialogs.Confirm(saved);
        f.form.SaveAs1Click();
        QVERIFY(f.form.RecentFiles1->menuAction()->isEnabled());
        const std::vector<std::string> expected = {saved,    files[4], files[8], files[7],
                                                   files[6], files[5], files[3], files[2]};
        QCOMPARE(f.form.Settings().RecentFiles(), expected);
        const QStringList shown = entries(f.form);
        QCOMPARE(shown.size(), 8);
        QCOMPARE(shown.front(), QStringLiteral("&1 ") + QString::fromStdString(saved));
        QCOMPARE(shown.back(), QStringLiteral("&8 ") + QString::fromStdString(files[2]));

        // A failed open adds nothing; a new window shows the same list.
        f.dialogs.Confirm(f.cwd.Path("missing.j"));
        f.form.Open1Click();
        QCOMPARE(f.form.Settings().RecentFiles(), expected);
        FakeBoxes boxes;
        // Only the message boxes are supplied, since this window runs no command and merely has
        // its menu read.
        TForm1 next(TDesktop{nullptr, &boxes, nullptr, nullptr});
        QCOMPARE(entries(next), shown);
    }

    void choosingAnEntryOpensItAfterTheUsualQuestion()
    {
        Fixture f;
        const std::string a = f.file("a.j");
        const std::string b = f.file("b.j");
        f.open(a);
        f.open(b);
        // The typed character makes the text modified; without it there would be no question to
        // cancel.
        f.form.SynEdit1->Editor().KeyPress('x');
        f.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer::Cancel);
        // Entry 0 is b, the file opened last, so entry 1 is a.
        f.form.RecentFiles1->actions().at(1)->trigger();
        QCOMPARE(f.form.CurrentFileName(), b);
        f.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer::Discard);
        f.form.RecentFiles1->actions().at(1)->trigger();
        QCOMPARE(f.form.CurrentFileName(), a);
        QCOMPARE(f.form.SynEdit1->Editor().Lines().Text(), std::string("a.j\n"));
        QCOMPARE(f.form.Settings().RecentFiles(), (std::vector<std::string>{a, b}));

        // A file that is gone: the usual box, the text stays, and the entry leaves the list.
        QVERIFY(QFile::remove(QString::fromStdString(b)));
        // Opening a moved it to the top, so entry 1 is now b. The text is unmodified after that
        // load, so no answer is queued.
        f.form.RecentFiles1->actions().at(1)->trigger();
        QCOMPARE(f.boxes.Errors, std::vector<std::string>{"Cannot open file " + b + "."});
        QCOMPARE(f.form.CurrentFileName(), a);
        QCOMPARE(f.form.Settings().RecentFiles(), std::vector<std::string>{a});
        QCOMPARE(entries(f.form).size(), 1);
    }

    void dialogsOpenInTheFolderOfTheCurrentFile()
    {
        Fixture f;
        QVERIFY(QDir(QString::fromStdString(f.cwd.Path(""))).mkdir(QStringLiteral("sub")));
        const std::string inSub = f.file("sub/in.j");
        f.dialogs.Cancel();
        f.form.Open1Click();
        QCOMPARE(f.dialogs.Shown.back().InitialDir, std::string()); // untitled: as before
        f.open(inSub);
        f.dialogs.Cancel();
        f.form.Open1Click();
        f.dialogs.Cancel();
        f.form.SaveAs1Click();
        const std::string folder = f.cwd.Path("sub");
        // Cancelled dialogs count too: 0 is the untitled Open, 1 the Open that picks the file, 2
        // the cancelled Open and 3 the cancelled Save As.
        QCOMPARE(f.dialogs.Shown.size(), std::size_t(4));
        QCOMPARE(f.dialogs.Shown[2].InitialDir, folder);
        QCOMPARE(f.dialogs.Shown[3].InitialDir, folder);
        QCOMPARE(f.dialogs.Shown[2].FileName, inSub);
    }

    void theSettingsFileIsTheUsersAlone()
    {
        Fixture f;
        f.open(f.file("x.j"));
        const std::string settings = f.form.Settings().FileName();
        QCOMPARE(settings, g_testHome.ConfigFolder() + "/Valdrenn/jass-edit.conf");
        QCOMPARE(modeOf(settings), 0600u);
        QCOMPARE(modeOf(g_testHome.ConfigFolder() + "/Valdrenn"), 0700u);
        // Set by the API Scripts dialog, kept in order.
        f.form.Settings().SetApiScripts({"/b/common.j", "/a/Blizzard.j"});
        app::TSettings other;
        // The paths are deliberately not in alphabetical order, so a list sorted on the way would
        // fail here.
        QCOMPARE(other.ApiScripts(), (std::vector<std::string>{"/b/common.j", "/a/Blizzard.j"}));
        QCOMPARE(app::TSettings::UserFolder(), g_testHome.ConfigFolder() + "/Valdrenn/jass-edit");
    }
};

QTEST_MAIN(RecentFilesTests)
#include "recent_files_tests.moc"
