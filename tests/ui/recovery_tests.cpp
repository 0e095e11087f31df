// Recovery copies: written a moment after a change, private, removed once nothing is left to
// lose, and offered at the next start after the editor was killed (a child process of this test
// killed with SIGKILL).
#include "FakeWindow.h"
#include "Recovery.h"
#include "Settings.h"
#include "uMain.h"

#include <QProcess>
#include <QTest>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

namespace {

constexpr int kDelay = 50; // the recovery delay these tests set, in milliseconds
constexpr const char* kChildOption = "--type-and-wait";

unsigned modeOf(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

void clearRecoveryFolder()
{
    std::error_code error;
    std::filesystem::remove_all(app::TSettings::RecoveryFolder(), error);
}

struct Fixture : FakeWindow
{
    app::TDocument& document() { return form.Document(); }
    void type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            editor().KeyPress(*p);
    }
    std::string open(const std::string& name, const std::string& bytes)
    {
        const std::string path = cwd.Path(name);
        WriteFile(path, bytes);
        dialogs.Confirm(path);
        form.Open1Click();
        return path;
    }
};

// The child: opens the file named after the option, types, and waits to be killed.
int typeAndWait(const char* fileName)
{
    int argc = 1;
    char name[] = "recovery-child";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    FakeFileDialogs dialogs;
    FakeBoxes boxes;
    FakeBeep beep;
    FakeClipboard clipboard;
    TForm1 form(TDesktop{&dialogs, &boxes, &beep, &clipboard});
    form.StartUp({fileName});
    for (const char c : std::string_view("typed "))
        form.SynEdit1->Editor().KeyPress(c);
    return QApplication::exec();
}

} // namespace

class RecoveryTests : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clearRecoveryFolder();
        WriteSetting("recoveryDelay", kDelay);
    }

    void editedTextIsCopiedPrivatelyAndRemovedOnceSaved()
    {
        Fixture f;
        const std::string file = f.open("work.j", "a\nb\n");
        QVERIFY(f.document().RecoveryCopyPath().empty());
        f.type("x");
        QTRY_VERIFY(!f.document().RecoveryCopyPath().empty());
        const std::string copyPath = f.document().RecoveryCopyPath();
        QTRY_VERIFY(exists(copyPath));
        // Named after the document, in the state folder, private.
        const std::filesystem::path copy(copyPath);
        QCOMPARE(copy.parent_path().string(), g_testHome.StateFolder() + "/jass-edit/recovery");
        QVERIFY(copy.filename().string().ends_with("-work.j"));
        QCOMPARE(modeOf(copyPath), 0600u);
        QCOMPARE(modeOf(copy.parent_path().string()), 0700u);
        QCOMPARE(modeOf(copy.parent_path().parent_path().string()), 0700u);
        std::optional<app::TRecoveryCopy> read = app::TRecoveryStore::Read(copyPath);
        QVERIFY(read);
        QCOMPARE(read->FileName, file);
        QCOMPARE(read->Text, std::string("xa\nb\n"));
        QCOMPARE(read->Pid, static_cast<long>(::getpid()));

        // Later edits reach the copy; a save removes it.
        f.type("y");
        QTRY_COMPARE(app::TRecoveryStore::Read(copyPath)->Text, std::string("xya\nb\n"));
        f.form.Save1Click();
        QVERIFY(!exists(copyPath));
        QCOMPARE(ReadFile(file), std::string("xya\nb\n"));
        QVERIFY(f.boxes.Errors.empty());
    }

    // Discarding the edits, undoing back to the saved text and closing the window all leave
    // nothing to recover.
    void copiesGoWhenNothingIsLeftToLose()
    {
        Fixture f;
        f.open("a.j", "a\n");
        f.form.show();
        std::string copy;
        const auto edit = [&] {
            f.type("z");
            const bool written = QTest::qWaitFor([&] {
                return !f.document().RecoveryCopyPath().empty() &&
                       exists(f.document().RecoveryCopyPath());
            });
            copy = f.document().RecoveryCopyPath();
            return written;
        };
        QVERIFY(edit());
        f.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer::Discard);
        f.form.New1Click();
        QVERIFY(!exists(copy));

        QVERIFY(edit());
        f.form.Undo1Click();
        QVERIFY(!f.editor().Modified());
        QTRY_VERIFY(!exists(copy));

        QVERIFY(edit());
        f.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer::Discard);
        f.form.close();
        QCOMPARE(f.boxes.SaveQuestions, 2);
        QVERIFY(!exists(copy));
    }

    void untitledTextTakesTheFirstFreeUntitledName()
    {
        const std::string folder = app::TSettings::RecoveryFolder();
        app::TSettings::MakePrivateFolder(folder);
        WriteFile(folder + "/untitled-1", "left by another editor");
        Fixture f;
        f.form.New1Click();
        f.type("draft");
        QTRY_VERIFY(exists(folder + "/untitled-2"));
        QCOMPARE(f.document().RecoveryCopyPath(), folder + "/untitled-2");
        QCOMPARE(app::TRecoveryStore::Read(folder + "/untitled-2")->FileName, std::string());
    }

    void aCopyOfARunningEditorIsNotOffered()
    {
        Fixture running;
        running.open("busy.j", "busy\n");
        running.type("x");
        QTRY_VERIFY(exists(running.document().RecoveryCopyPath()));
        Fixture starting;
        starting.form.StartUp({});
        QVERIFY(starting.boxes.RecoverQuestions.empty());
        QVERIFY(exists(running.document().RecoveryCopyPath()));
    }

    // The real thing: an editor killed after typing leaves its copy; the next start offers it.
    void aKilledEditorsWorkIsOfferedAtTheNextStart_data()
    {
        QTest::addColumn<bool>("recover");
        QTest::addColumn<bool>("fileOnCommandLine");
        QTest::newRow("recover") << true << false;
        QTest::newRow("discard") << false << false;
        QTest::newRow("recover the file named on the command line") << true << true;
    }

    void aKilledEditorsWorkIsOfferedAtTheNextStart()
    {
        QFETCH(bool, recover);
        QFETCH(bool, fileOnCommandLine);
        WorkingDirectory place;
        const std::string file = place.Path("killed.j");
        WriteFile(file, "function f takes nothing returns nothing\r\nendfunction\r\n");

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kChildOption), QString::fromStdString(file)});
        QVERIFY(child.waitForStarted());
        const app::TRecoveryStore store(app::TSettings::RecoveryFolder());
        const std::string copyPath = store.PathFor(file);
        QTRY_VERIFY_WITH_TIMEOUT(exists(copyPath), 10000);
        QTRY_VERIFY(app::TRecoveryStore::Read(copyPath).has_value());
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const std::string typed =
            "typed function f takes nothing returns nothing\r\nendfunction\r\n";
        QCOMPARE(app::TRecoveryStore::Read(copyPath)->Text, typed);

        // An older copy of another document, left by a run that is gone as well.
        const std::string otherFile = place.Path("other.j");
        const std::string other = store.PathFor(otherFile);
        WriteFile(other, "jass-edit recovery copy\npid 0\nfile " +
                             std::to_string(otherFile.size()) + "\n" + otherFile + "\nother\r\n");
        std::filesystem::last_write_time(other, std::filesystem::last_write_time(copyPath) -
                                                    std::chrono::hours(1));

        Fixture f;
        f.boxes.RecoverAnswers = {recover, false};
        f.form.StartUp(fileOnCommandLine ? std::vector<std::string>{file}
                                         : std::vector<std::string>{});
        QVERIFY(f.boxes.Errors.empty());
        if (fileOnCommandLine) {
            // Only the file's own copy is offered; the other waits for a later start.
            QCOMPARE(f.boxes.RecoverQuestions, std::vector<std::string>{file});
            QVERIFY(exists(other));
        } else {
            QCOMPARE(f.boxes.RecoverQuestions.front(), file);
        }
        if (recover) {
            QCOMPARE(f.editor().Lines().Text(), typed);
            QCOMPARE(f.form.CurrentFileName(), file);
            QVERIFY(f.editor().Modified());
            // The copy is this editor's now, and Undo shows the file as it is on disk.
            QCOMPARE(app::TRecoveryStore::Read(copyPath)->Pid, static_cast<long>(::getpid()));
            f.form.Undo1Click();
            QCOMPARE(f.editor().Lines().Text(), ReadFile(file));
            QVERIFY(!f.editor().Modified());
            f.form.RedoClick();
            f.form.Save1Click();
            QCOMPARE(ReadFile(file), typed);
            QVERIFY(!exists(copyPath));
        } else {
            // Discard deletes the copy, asks about the next, and the file is as it was.
            QVERIFY(!exists(copyPath));
            QCOMPARE(f.boxes.RecoverQuestions.size(), std::size_t(2));
            QVERIFY(!exists(other));
            QCOMPARE(f.form.CurrentFileName(), std::string());
            QCOMPARE(ReadFile(file),
                     std::string("function f takes nothing returns nothing\r\nendfunction\r\n"));
        }
    }

    // An untitled copy comes back as untitled edited text in its line-break style, shown in
    // the encoding its text asks for.
    void anUntitledCopyComesBackUntitled()
    {
        const app::TRecoveryStore store(app::TSettings::RecoveryFolder());
        app::TSettings::MakePrivateFolder(store.Folder());
        const std::string path = store.Folder() + "/untitled-1";
        const std::string text = "line one\nline \xD0\xB4\xD0\xB2\xD0\xB0\n";
        WriteFile(path, "jass-edit recovery copy\npid 0\nfile 0\n\n" + text);
        Fixture f;
        f.form.StartUp({});
        QCOMPARE(f.boxes.RecoverQuestions, std::vector<std::string>{""});
        QCOMPARE(f.editor().Lines().Text(), text);
        QCOMPARE(f.editor().Codec().Encoding(), syn::TTextEncoding::Utf8);
        QCOMPARE(f.form.CurrentFileName(), std::string());
        QVERIFY(f.editor().Modified());
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == kChildOption)
        return typeAndWait(argv[2]);
    QApplication application(argc, argv);
    RecoveryTests tests;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tests, argc, argv);
}

#include "recovery_tests.moc"
