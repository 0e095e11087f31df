// Where the editor finds its word lists (the working directory, the user's folder, the installed
// share folder, in that order, a pair from one folder), and Tools > Build Word Lists, which fills
// the user's folder from API scripts and reloads the lists.
#include "FakeDesktop.h"
#include "Settings.h"
#include "uMain.h"

#include <QTest>

#include <filesystem>
#include <sys/stat.h>

namespace {

// Tests the window's word lists against real folders and files. The lists are loaded while TForm1
// is constructed, so a test first fills the folders it wants, then builds the form over the fakes
// of a Desktop, and finally compares the loaded lists and recorded boxes. The user's folder, the
// installed folder and the stored API scripts outlive a single test, and cleanup() resets all
// three between runs.
const char* const kItems = "unitsItemList.txt";
const char* const kInserts = "unitsInsertList.txt";

// Resolved from the folder of the test binary, so it needs the application object to exist: that
// is why this is a function and not a constant. A binary in /b/bin gives
// /b/bin/../share/jass-edit/wordlists, with the ".." left in.
std::string installedFolder()
{
    return (QCoreApplication::applicationDirPath() +
            QStringLiteral("/../share/jass-edit/wordlists"))
        .toStdString();
}

// Writes a pair whose one entry names where it lies.
void writeLists(const std::string& folder, const std::string& entry, bool items = true,
                bool inserts = true)
{
    // WriteFile neither creates folders nor reports a failed open, so without this the lists would
    // silently not be written.
    std::filesystem::create_directories(folder);
    if (items)
        WriteFile(folder + "/" + kItems, entry + "\n");
    // The insert entry carries a "(", so swapped lists would show: "user" gives the item "user"
    // and the insert text "user(".
    if (inserts)
        WriteFile(folder + "/" + kInserts, entry + "(\n");
}

void removeFolder(const std::string& folder)
{
    // With an error code, remove_all does not throw: a missing folder counts as nothing removed,
    // and other failures are ignored.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

// Keeps the permission bits and drops the file type, so a directory's 040700 becomes 0700. A path
// that cannot be read gives 0, which fails a comparison with 0700.
unsigned modeOf(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Owns the fakes whose addresses seams() hands to the form. Declare it before the TForm1, so that
// the form is destroyed first and its pointers stay valid throughout.
struct Desktop
{
    FakeFileDialogs dialogs;
    FakeBoxes boxes;
    FakeBeep beep;
    FakeClipboard clipboard;
    TDesktop seams() { return {&dialogs, &boxes, &beep, &clipboard}; }
};

} // namespace

class WordlistLookupTests : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, also when a check failed and
    // left the test early. Otherwise lists built in one run would be found by the next window.
    void cleanup()
    {
        removeFolder(app::TSettings::UserFolder());
        removeFolder(installedFolder());
        app::TSettings().SetApiScripts({});
    }

    // Only computes paths, so the folders need not exist. The empty string stands for the working
    // directory, and /opt/jass/bin leads to its sibling share folder.
    void theEditorsFoldersInOrder()
    {
        const app::TDataPaths paths =
            app::TDataPaths::ForEditor("/home/u/.config/Valdrenn/jass-edit", "/opt/jass/bin");
        QCOMPARE(paths.Folders(),
                 (std::vector<std::string>{"", "/home/u/.config/Valdrenn/jass-edit",
                                           "/opt/jass/share/jass-edit/wordlists"}));
    }

    // Which folder's lists the window loads; "-" marks a folder without lists, "item" one that
    // holds only the item list. The boxes come only when no folder holds either file.
    void theFirstFolderWithListsWins_data()
    {
        QTest::addColumn<QString>("workingDir");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("installed");
        // The entry expected in the lists, which names its folder; "box" is the expected error
        // text, empty when no error may appear.
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("box");
        QTest::newRow("working directory first") << "cwd"
                                                 << "user"
                                                 << "share"
                                                 << "cwd"
                                                 << "";
        QTest::newRow("then the user's folder") << "-"
                                                << "user"
                                                << "share"
                                                << "user"
                                                << "";
        QTest::newRow("then the installed folder") << "-"
                                                   << "-"
                                                   << "share"
                                                   << "share"
                                                   << "";
        QTest::newRow("nowhere: the described box") << "-"
                                                    << "-"
                                                    << "-"
                                                    << ""
                                                    << "Cannot open file unitsInsertList.txt.";
        // The item list alone is enough to choose the working directory. Its missing insert list
        // then causes the box, and the item list stays empty too, although complete pairs lie in
        // the later folders.
        QTest::newRow("half a pair is not mixed with another folder's")
            << "item"
            << "user"
            << "share"
            << ""
            << "Cannot open file unitsInsertList.txt.";
    }

    void theFirstFolderWithListsWins()
    {
        QFETCH(QString, workingDir);
        QFETCH(QString, user);
        QFETCH(QString, installed);
        QFETCH(QString, loaded);
        QFETCH(QString, box);
        // The arguments are the insert list, then the item list: "cwd" gives both, "item" gives
        // false and true, "-" gives neither.
        WorkingDirectory cwd(workingDir == u"cwd", workingDir == u"cwd" || workingDir == u"item");
        // Replaces the default CreateUnit/KillUnit pair, so that the loaded entry tells which
        // folder it came from.
        if (workingDir == u"cwd")
            writeLists(cwd.Path(""), "cwd");
        if (user != u"-")
            writeLists(app::TSettings::UserFolder(), "user");
        if (installed != u"-")
            writeLists(installedFolder(), "share");
        Desktop desktop;
        TForm1 form(desktop.seams());
        if (box.isEmpty()) {
            QVERIFY(desktop.boxes.Errors.empty());
            QCOMPARE(form.SynCmpPrp->ItemList().Lines(),
                     std::vector<std::string>{loaded.toStdString()});
            QCOMPARE(form.SynCmpPrp->InsertList().Lines(),
                     std::vector<std::string>{loaded.toStdString() + "("});
        } else {
            // Comparing the whole vector also demands exactly one box, even in the row where both
            // files are missing.
            QCOMPARE(desktop.boxes.Errors, std::vector<std::string>{box.toStdString()});
            QCOMPARE(form.SynCmpPrp->ItemList().Count(), 0);
        }
    }

    // The API scripts of the settings, in order, become the user's lists, which the window
    // loads at once.
    void buildWordListsUsesTheApiScriptsOfTheSettings()
    {
        // No lists here: the working directory comes first, and a pair in it would hide the one
        // built into the user's folder.
        WorkingDirectory cwd(false, false);
        WriteFile(cwd.Path("common.j"), "type unit extends handle\n");
        WriteFile(cwd.Path("extra.j"), "native KillUnit takes unit u returns nothing\n");
        Desktop desktop;
        TForm1 form(desktop.seams());
        // Constructing the window without any lists has already recorded an error; drop it so that
        // the check below sees only what the build reports.
        desktop.boxes.Errors.clear();
        form.Settings().SetApiScripts({cwd.Path("common.j"), cwd.Path("extra.j")});
        form.BuildWordLists1Click();
        QVERIFY(desktop.boxes.Errors.empty());
        QVERIFY(desktop.dialogs.Shown.empty());
        const std::string folder = app::TSettings::UserFolder();
        QCOMPARE(modeOf(folder), 0700u);
        const std::string items = ReadFile(folder + "/" + kItems);
        // Return type, name and parameters are separated by tabs. The keyword line checked next
        // comes from neither script: the build adds it.
        QVERIFY(items.find("nothing\tKillUnit\t(unit u)\n") != std::string::npos);
        QVERIFY(items.find("keyword\tlocal\n") != std::string::npos);
        const std::vector<std::string>& shown = form.SynCmpPrp->ItemList().Lines();
        const auto kill = std::find(shown.begin(), shown.end(), "nothing\tKillUnit\t(unit u)");
        QVERIFY(kill != shown.end());
        // The two lists run in parallel: the position of an item is also the position of its
        // insert text.
        QCOMPARE(form.SynCmpPrp->InsertList().Get(static_cast<int>(kill - shown.begin())),
                 std::string("KillUnit("));
        QCOMPARE(form.StatusMessage(), QStringLiteral("Word lists built: %1 entries in %2")
                                           .arg(shown.size())
                                           .arg(QString::fromStdString(folder)));

        // The next window finds them in the user's folder.
        Desktop next;
        TForm1 again(next.seams());
        QVERIFY(next.boxes.Errors.empty());
        QCOMPARE(again.SynCmpPrp->ItemList().Lines(), shown);
    }

    // With no API scripts in the settings, the command asks through the file dialog: first
    // cancelled, then confirmed with one script.
    void withoutApiScriptsTheyAreChosenOnTheSpot()
    {
        WorkingDirectory cwd;
        WriteFile(cwd.Path("a.j"), "globals\n    constant integer LIMIT = 4\nendglobals\n");
        Desktop desktop;
        TForm1 form(desktop.seams());
        desktop.dialogs.Cancel();
        form.BuildWordLists1Click();
        QVERIFY(!std::filesystem::exists(app::TSettings::UserFolder()));
        // Still the two default entries of the working directory.
        QCOMPARE(form.SynCmpPrp->ItemList().Count(), 2);

        desktop.dialogs.ConfirmMany({cwd.Path("a.j")});
        form.BuildWordLists1Click();
        QCOMPARE(desktop.dialogs.Shown.size(), std::size_t(2));
        QVERIFY(desktop.dialogs.Shown[1].MultiSelect);
        QVERIFY(desktop.dialogs.Shown[1].Kind == ui::TFileDialogKind::Open);
        // Checked in the file rather than in the loaded list, because the working directory's own
        // pair still comes before the user's folder.
        QVERIFY(ReadFile(app::TSettings::UserFolder() + "/" + kItems)
                    .find("constant\tLIMIT\tinteger = 4\n") != std::string::npos);
        // Choosing on the spot leaves the API scripts of the settings alone.
        QVERIFY(form.Settings().ApiScripts().empty());
    }

    // A script that cannot be read, or that declares nothing, is reported; the lists in use
    // and any built before stay as they were.
    void failuresLeaveTheListsAlone_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing script") << "missing.j"
                                        << "Cannot open file %1.";
        QTest::newRow("no declarations") << "empty.j"
                                         << "No native, function, constant or type found; "
                                            "nothing written.";
    }

    void failuresLeaveTheListsAlone()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        WorkingDirectory cwd;
        WriteFile(cwd.Path("empty.j"), "globals\nendglobals\n");
        // Gives the user's folder known contents, so that a failed build that overwrote or removed
        // them would be noticed.
        writeLists(app::TSettings::UserFolder(), "built before");
        Desktop desktop;
        TForm1 form(desktop.seams());
        const std::string path = cwd.Path(script.toStdString());
        form.Settings().SetApiScripts({path});
        form.BuildWordLists1Click();
        // Only the first row's message has a %1 to fill; for the other, arg() returns the text
        // unchanged, with a warning from Qt.
        QCOMPARE(desktop.boxes.Errors,
                 std::vector<std::string>{message.arg(QString::fromStdString(path)).toStdString()});
        QCOMPARE(ReadFile(app::TSettings::UserFolder() + "/" + kItems),
                 std::string("built before\n"));
        QCOMPARE(form.SynCmpPrp->ItemList().Count(), 2); // the working directory's pair
    }
};

// Creates the application object before any slot runs, as the forms and installedFolder() need.
// The .moc include must follow because the Q_OBJECT class is defined in this .cpp; without it the
// program does not link.
QTEST_MAIN(WordlistLookupTests)
#include "wordlist_lookup_tests.moc"
