// The window as a workspace of documents, one tab each: the command line with several files, the
// tab keys, closing a tab with its question, opening a file that is open, going to a declaration
// in an API script and back, references and problems across the open documents, files dropped on
// the window, and the window's own settings.
#include "FakeDesktop.h"
#include "OutlineDock.h"
#include "ProblemsDock.h"
#include "Recovery.h"
#include "ReferencesDock.h"
#include "Settings.h"
#include "uMain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <filesystem>

namespace {

constexpr const char* kApi = "type agent extends handle\n"                            // 1
                             "type unit extends agent\n"                              // 2
                             "native KillUnit takes unit whichUnit returns nothing\n" // 3
                             "native Say takes string message, integer times returns nothing\n";

constexpr const char* kMap = "globals\n"                                    // 1
                             "    unit hero = null\n"                       // 2
                             "endglobals\n"                                 // 3
                             "function Run takes nothing returns nothing\n" // 4
                             "    call KillUnit(hero)\n"                    // 5
                             "endfunction\n";                               // 6

constexpr const char* kOther = "function Other takes unit u returns nothing\n" // 1
                               "    // KillUnit in a comment is no use\n"      // 2
                               "    call KillUnit(u)\n"                        // 3
                               "    call KillUnit(u)\n"                        // 4
                               "endfunction\n";                                // 5

struct Window
{
    WorkingDirectory cwd;
    FakeFileDialogs dialogs;
    FakeBoxes boxes;
    FakeBeep beep;
    FakeClipboard clipboard;
    FakeToolDialogs tools;
    std::unique_ptr<TForm1> form;

    // The window on screen, in the size its panels need unless it keeps a size of its own.
    explicit Window(bool sized = true)
    {
        // common.j in the working directory is the map scripts' API script when none is set.
        WriteFile(cwd.Path("common.j"), kApi);
        WriteFile(cwd.Path("map.j"), kMap);
        WriteFile(cwd.Path("other.j"), kOther);
        WriteFile(cwd.Path("notes.txt"), "first\nsecond\n");
        form = std::make_unique<TForm1>(TDesktop{&dialogs, &boxes, &beep, &clipboard, &tools});
        if (sized)
            form->resize(900, 700);
        form->show();
        exposed = QTest::qWaitForWindowExposed(form.get());
    }
    bool exposed = false;

    app::TWorkspace& tabs() { return form->Workspace(); }
    syn::TSynEdit& editor() { return form->SynEdit1->Editor(); }
    QTabBar* bar() { return tabs().TabBar(); }
    QStringList titles()
    {
        QStringList titles;
        for (int i = 0; i < bar()->count(); ++i)
            titles.push_back(bar()->tabText(i));
        return titles;
    }
    std::string current() { return form->CurrentFileName(); }
    void open(std::initializer_list<const char*> names)
    {
        std::vector<std::string> files;
        for (const char* name : names)
            files.push_back(cwd.Path(name));
        form->StartUp(files);
    }
    bool checked()
    {
        return QTest::qWaitFor([this] {
            for (int i = 0; i < tabs().Count(); ++i)
                if (!tabs().At(i)->Checker().UpToDate())
                    return false;
            return true;
        });
    }
    // Keys reach the window as a user's do: through the menu's shortcuts first.
    bool active()
    {
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            return false;
        form->SynEdit1->setFocus();
        return true;
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->SynEdit1, key, modifiers);
    }
    void type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            editor().KeyPress(*p);
    }
    QStringList rows(QTreeWidget* list)
    {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            rows.push_back(item->text(0));
            for (int j = 0; j < item->childCount(); ++j)
                rows.push_back(QStringLiteral("  ") + item->child(j)->text(0));
        }
        return rows;
    }
    void click(QTreeWidget* list, QTreeWidgetItem* item)
    {
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }
};

} // namespace

class WorkspaceTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Each test starts with the settings of a first start.
    void init()
    {
        QSettings(QStringLiteral("Valdrenn"), QStringLiteral("jass-edit")).clear();
        std::error_code error;
        std::filesystem::remove(g_testHome.ConfigFolder() + "/Valdrenn/jass-edit.conf", error);
        std::filesystem::remove_all(app::TSettings::RecoveryFolder(), error);
    }

    void theCommandLineOpensEachFileInATabTheFirstCurrent()
    {
        Window w;
        QVERIFY(w.bar()->isHidden()); // one document looks as it always did
        w.open({"map.j", "missing.j", "notes.txt"});
        // The file that cannot be read says so; the others open, the sample text gives way.
        QCOMPARE(w.boxes.Errors,
                 std::vector<std::string>{"Cannot open file " + w.cwd.Path("missing.j") + "."});
        QCOMPARE(w.tabs().Count(), 2);
        QVERIFY(!w.bar()->isHidden());
        QCOMPARE(w.titles(), (QStringList{"map.j", "notes.txt"}));
        QCOMPARE(w.bar()->tabToolTip(1), QString::fromStdString(w.cwd.Path("notes.txt")));
        QCOMPARE(w.current(), w.cwd.Path("map.j"));
        QCOMPARE(w.editor().Lines().Text(), std::string(kMap));
        QCOMPARE(w.tabs().At(1)->Editor().Lines().Text(), std::string("first\nsecond\n"));
        // A modified document is marked in its tab.
        w.type("x");
        QCOMPARE(w.titles(), (QStringList{"*map.j", "notes.txt"}));
        w.editor().Undo();
        QCOMPARE(w.titles(), (QStringList{"map.j", "notes.txt"}));
    }

    void ctrlTabCyclesRoundTheTabsAndTabStillIndents()
    {
        Window w;
        w.open({"map.j", "other.j", "notes.txt"});
        QVERIFY(w.active());
        w.key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.current(), w.cwd.Path("other.j"));
        w.key(Qt::Key_Tab, Qt::ControlModifier);
        w.key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.current(), w.cwd.Path("map.j"));
        w.key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.current(), w.cwd.Path("notes.txt"));
        QCOMPARE(w.bar()->currentIndex(), 2);
        QCOMPARE(QApplication::focusWidget(), w.form->SynEdit1);
        // Tab alone is the editor's.
        w.key(Qt::Key_Tab);
        QCOMPARE(w.editor().Lines().Get(0), std::string("    first"));
        QCOMPARE(w.current(), w.cwd.Path("notes.txt"));
    }

    void closingAModifiedTabAsksAndCancelKeepsIt()
    {
        Window w;
        w.open({"map.j", "notes.txt"});
        QVERIFY(w.active());
        w.type("edit ");
        w.key(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.boxes.SaveQuestions, 1); // Cancel, as none is queued
        QCOMPARE(w.tabs().Count(), 2);
        QCOMPARE(w.editor().Lines().Get(0), std::string("edit globals"));
        // Discard closes it; the next tab comes and the bar goes with the second document.
        w.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer::Discard);
        w.key(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.tabs().Count(), 1);
        QCOMPARE(w.current(), w.cwd.Path("notes.txt"));
        QVERIFY(w.bar()->isHidden());
        QCOMPARE(ReadFile(w.cwd.Path("map.j")), std::string(kMap));
        // The last document is emptied rather than closed.
        w.key(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.tabs().Count(), 1);
        QCOMPARE(w.current(), std::string());
        QCOMPARE(w.editor().Lines().Count(), 0);
        QCOMPARE(w.boxes.SaveQuestions, 2);
    }

    void aMiddleClickClosesATabAndCloseOthersAsksForEachModifiedOne()
    {
        Window w;
        w.open({"map.j", "other.j", "notes.txt"});
        QVERIFY(w.exposed);
        QTest::mouseClick(w.bar(), Qt::MiddleButton, {}, w.bar()->tabRect(2).center());
        QCOMPARE(w.titles(), (QStringList{"map.j", "other.j"}));
        w.tabs().At(1)->Editor().KeyPress('y');
        w.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer::Cancel);
        w.form->CloseOthers1->trigger();
        QCOMPARE(w.titles(), (QStringList{"map.j", "*other.j"}));
        QCOMPARE(w.current(), w.cwd.Path("map.j")); // back where Close Others was chosen
        w.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer::Discard);
        w.form->CloseOthers1->trigger();
        QCOMPARE(w.titles(), (QStringList{"map.j"}));
        QCOMPARE(w.boxes.SaveQuestions, 2);
    }

    void openingAFileThatIsOpenGoesToItsTab()
    {
        Window w;
        w.open({"map.j", "notes.txt"});
        // Open keeps its way (the question, then the current document) but shows an open
        // file's own tab rather than opening it twice.
        w.dialogs.Confirm(w.cwd.Path("notes.txt"));
        w.form->Open1Click();
        QCOMPARE(w.tabs().Count(), 2);
        QCOMPARE(w.current(), w.cwd.Path("notes.txt"));
        // Open in New Tab, and the entry point of the panels, with another name for the file.
        w.dialogs.Confirm(w.cwd.Path("./map.j"));
        w.form->OpenInNewTab1Click();
        QCOMPARE(w.tabs().Count(), 2);
        QCOMPARE(w.current(), w.cwd.Path("map.j"));
        QVERIFY(w.form->OpenFileAt(w.cwd.Path("notes.txt"), 2, 3));
        QCOMPARE(w.tabs().Count(), 2);
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{3, 2}));
        // Open in New Tab with a file not open adds a tab; Open without the option replaces.
        w.dialogs.Confirm(w.cwd.Path("other.j"));
        w.form->OpenInNewTab1Click();
        QCOMPARE(w.titles(), (QStringList{"map.j", "notes.txt", "other.j"}));
        w.dialogs.Confirm(w.cwd.Path("common.j"));
        w.form->Open1Click();
        QCOMPARE(w.titles(), (QStringList{"map.j", "notes.txt", "common.j"}));
        // Recent Files does as Open.
        emit w.form->RecentFiles1->aboutToShow();
        for (QAction* recent : w.form->RecentFiles1->actions())
            if (recent->text().endsWith(QStringLiteral("/map.j")))
                recent->trigger();
        QCOMPARE(w.tabs().Count(), 3);
        QCOMPARE(w.current(), w.cwd.Path("map.j"));
        QVERIFY(w.boxes.Errors.empty());
        QCOMPARE(w.boxes.SaveQuestions, 0);
    }

    void openFilesInTabsMakesOpenAddATabAndIsKept()
    {
        Window w;
        w.open({"map.j"});
        QVERIFY(!w.form->OpenFilesInTabs1->isChecked()); // off at first
        w.form->OpenFilesInTabs1->trigger();
        w.type("x");
        w.dialogs.Confirm(w.cwd.Path("other.j"));
        w.form->Open1Click();
        QCOMPARE(w.boxes.SaveQuestions, 0);
        QCOMPARE(w.titles(), (QStringList{"*map.j", "other.j"}));
        app::TSettings settings;
        QVERIFY(settings.OpenFilesInTabs());
        w.editor().Undo();
    }

    void untitledDocumentsAreNumbered()
    {
        Window w;
        w.type("draft"); // the sample text, edited: Untitled
        w.form->OpenFileAt(w.cwd.Path("notes.txt"));
        w.form->New1Click();
        QCOMPARE(w.titles(), (QStringList{"*Untitled", "Untitled 2"}));
        QCOMPARE(w.bar()->tabToolTip(1), QStringLiteral("Untitled 2"));
        // An untitled text no one touched gives way to the next file opened.
        w.form->OpenFileAt(w.cwd.Path("map.j"));
        QCOMPARE(w.titles(), (QStringList{"*Untitled", "map.j"}));
    }

    void goToDefinitionOpensTheApiScriptAtTheDeclarationAndBackReturns()
    {
        Window w;
        w.open({"map.j"});
        QVERIFY(w.checked());
        w.editor().SetCaretXY({12, 5}); // call KillUnit(hero)
        w.form->GoToDefinition1->trigger();
        QCOMPARE(w.current(), w.cwd.Path("common.j"));
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{8, 3}));
        QCOMPARE(w.titles(), (QStringList{"map.j", "common.j"}));
        // The API script is checked as itself: nothing before it, nothing unknown.
        QVERIFY(w.checked());
        QVERIFY(w.tabs().Current()->Checker().Latest()->diagnostics().empty());
        w.form->Back1->trigger();
        QCOMPARE(w.current(), w.cwd.Path("map.j"));
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{12, 5}));
        // Again: the open script's tab is used.
        w.form->GoToDefinition1->trigger();
        QCOMPARE(w.tabs().Count(), 2);
        QCOMPARE(w.current(), w.cwd.Path("common.j"));
        QVERIFY(w.beep.Beeps.empty());
        QVERIFY(w.boxes.Errors.empty());
    }

    void referencesListUsesInEveryOpenDocumentAndTheApiScripts()
    {
        Window w;
        w.open({"map.j", "other.j"});
        QVERIFY(w.checked());
        w.editor().SetCaretXY({10, 5}); // KillUnit in map.j
        w.form->FindReferences1->trigger();
        ui::ReferencesDock* refs = w.form->Language().References();
        QVERIFY(!refs->isHidden());
        QTreeWidget* list = refs->List();
        QCOMPARE(w.rows(list), (QStringList{"map.j (1)", "  5:10", "other.j (2)", "  3:10",
                                            "  4:10", "common.j (1)", "  3:8"}));
        QVERIFY(refs->findChild<QLabel*>(QStringLiteral("ReferencesLabel"))
                    ->text()
                    .startsWith(QStringLiteral("KillUnit: 4 references")));
        // A row of another document goes to its tab; one of the API script opens it.
        w.click(list, list->topLevelItem(1)->child(1));
        QCOMPARE(w.current(), w.cwd.Path("other.j"));
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{10, 4}));
        w.click(list, list->topLevelItem(2)->child(0));
        QCOMPARE(w.current(), w.cwd.Path("common.j"));
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{8, 3}));
        // A name of one file only stays in that file, listed plainly.
        w.form->OpenFileAt(w.cwd.Path("map.j"), 5, 20); // hero
        w.form->FindReferences1->trigger();
        QCOMPARE(w.rows(list), (QStringList{"2:10", "5:19"}));
    }

    void problemsOfEveryDocumentAreGroupedAndF8WalksAcrossTheTabs()
    {
        Window w;
        WriteFile(w.cwd.Path("bad.j"), "function Bad takes nothing returns nothing\n"
                                       "    call Nowhere()\n"
                                       "endfunction\n");
        w.open({"map.j", "other.j", "bad.j"});
        w.tabs().SetCurrent(w.tabs().At(0));
        w.editor().SetCaretXY({5, 5});
        w.type("x"); // xcall: a syntax error in map.j
        QVERIFY(w.checked());
        QTreeWidget* list = w.form->Language().Problems()->List();
        const QStringList rows = w.rows(list);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], QStringLiteral("*map.j (1)"));
        QCOMPARE(rows[2], QStringLiteral("bad.j (1)"));
        // F8 goes from the last problem of one document to the first of the next that has one.
        w.editor().SetCaretXY({1, 6});
        w.form->NextProblem1->trigger();
        QCOMPARE(w.current(), w.cwd.Path("bad.j"));
        QCOMPARE(w.editor().CaretXY(), (syn::TBufferCoord{10, 2}));
        w.form->NextProblem1->trigger(); // round to the first
        QCOMPARE(w.current(), w.cwd.Path("map.j"));
        QCOMPARE(w.editor().CaretY(), 5);
        w.form->PreviousProblem1->trigger();
        QCOMPARE(w.current(), w.cwd.Path("bad.j"));
        // A row of the panel goes to its document.
        w.click(list, list->topLevelItem(0)->child(0));
        QCOMPARE(w.current(), w.cwd.Path("map.j"));
        // Outline follows the current tab.
        w.form->ShowOutline1->trigger();
        QCOMPARE(w.form->Language().Outline()->Model().RowAt(0).Name, QStringLiteral("hero"));
        w.form->NextTab1->trigger();
        QCOMPARE(w.form->Language().Outline()->Model().RowAt(0).Name, QStringLiteral("Other"));
        w.tabs().SetCurrent(w.tabs().At(0));
        w.editor().Undo();
    }

    void filesDroppedOnTheWindowOpenInTabs()
    {
        Window w;
        QVERIFY(w.exposed);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(w.cwd.Path("map.j"))),
                      QUrl::fromLocalFile(QString::fromStdString(w.cwd.Path("other.j")))});
        const QPoint at = w.form->SynEdit1->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.get(), &drop);
        QCOMPARE(w.titles(), (QStringList{"map.j", "other.j"}));
        QCOMPARE(w.current(), w.cwd.Path("map.j"));
    }

    void eachModifiedDocumentHasItsRecoveryCopyAndClosingAsksForEach()
    {
        WriteSetting("recoveryDelay", 50);
        Window w;
        w.open({"map.j", "other.j"});
        w.tabs().At(0)->Editor().KeyPress('a');
        w.tabs().At(1)->Editor().KeyPress('b');
        QTRY_VERIFY(!w.tabs().At(0)->Document().RecoveryCopyPath().empty() &&
                    !w.tabs().At(1)->Document().RecoveryCopyPath().empty());
        const std::string first = w.tabs().At(0)->Document().RecoveryCopyPath();
        const std::string second = w.tabs().At(1)->Document().RecoveryCopyPath();
        QVERIFY(first != second);
        QTRY_COMPARE(app::TRecoveryStore::Read(second)->Text, "b" + std::string(kOther));
        // Closing the window asks for each; Cancel on the second keeps everything.
        w.boxes.SaveAnswers = {ui::TSaveChangesAnswer::Discard, ui::TSaveChangesAnswer::Cancel};
        QVERIFY(!w.form->close());
        QCOMPARE(w.boxes.SaveQuestions, 2);
        QCOMPARE(w.current(), w.cwd.Path("other.j"));
        QVERIFY(std::filesystem::exists(second));
    }

    void aFileChangedOnDiskInAnotherTabIsOfferedAReload()
    {
        Window w;
        w.open({"map.j", "other.j"});
        WriteFile(w.cwd.Path("other.j"), "// theirs\n");
        QTRY_COMPARE(w.boxes.ReloadQuestions, std::vector<std::string>{w.cwd.Path("other.j")});
        QCOMPARE(w.tabs().At(1)->Editor().Lines().Text(), std::string("// theirs\n"));
        QCOMPARE(w.current(), w.cwd.Path("map.j"));
    }

    void theWindowItsPanelsAndColourNamesAreKeptForTheNextStart()
    {
        QRect placed;
        {
            Window w;
            QVERIFY(w.exposed);
            w.form->setGeometry(100, 120, 800, 600);
            w.form->ShowOutline1->trigger();
            w.form->ColourNames1->trigger();
            QTRY_COMPARE(w.form->geometry(), QRect(100, 120, 800, 600));
            placed = w.form->geometry();
            QVERIFY(w.form->close());
        }
        Window again(false);
        QVERIFY(again.exposed);
        QTRY_COMPARE(again.form->geometry(), placed);
        QVERIFY(again.form->ShowOutline1->isChecked());
        QVERIFY(!again.form->Language().Outline()->isHidden());
        QVERIFY(again.form->ColourNames1->isChecked());
        QVERIFY(again.form->Language().ColourNamesByKind());
    }
};

QTEST_MAIN(WorkspaceTests)
#include "workspace_tests.moc"
