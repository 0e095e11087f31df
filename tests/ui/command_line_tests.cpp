// The program started from the command line: jass-edit [FILE]..., --help and --version; Qt's own
// options do not act on it.
#include "CommandLine.h"
#include "FakeDesktop.h"
#include "uMain.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// The editor is tested in three ways: as a process that runs to its end on a platform Qt does not
// have, as a process on the offscreen platform, and inside the test through the parser and the
// main window. The first way gathers exit code and output in this struct, which the checks for
// help, version and wrong options read. For the second the caller owns the QProcess and has to
// wait for it or kill it.
struct Run
{
    // Stays -1 when the program does not start, crashes or runs past the time limit, so a
    // comparison with 0 or 2 fails.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the editor to its end on a platform that does not exist: a run that needed Qt would fail.
Run runWithoutDisplay(const QStringList& arguments)
{
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuch"));
    env.remove(QStringLiteral("DISPLAY"));
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(JASS_EDIT_BINARY), arguments);
    Run run;
    // Ten seconds is the limit; on a timeout the QProcess destructor kills the program as the
    // function returns.
    if (!editor.waitForFinished(10000))
        return run;
    run.exitCode = editor.exitStatus() == QProcess::NormalExit ? editor.exitCode() : -1;
    run.out = QString::fromLocal8Bit(editor.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(editor.readAllStandardError());
    return run;
}

// Starts the editor on the offscreen platform beside the default word lists.
void startEditor(QProcess& editor, const QStringList& arguments)
{
    editor.setWorkingDirectory(QStringLiteral(JASS_SOURCE_DIR "/wordlists"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(JASS_EDIT_BINARY), arguments);
}

} // namespace

// Qt Test calls each private slot as a test, except that a slot whose name ends in _data fills the
// table for the slot it is named after, which then runs once per row.
class CommandLineTests : public QObject
{
    Q_OBJECT

private slots:
    void qtOptionsOnTheCommandLineAreNotQts()
    {
        // "-platform nosuch" would abort the program if Qt read it; offscreen comes from the
        // environment as always. Read as the editor's own, they are wrong: it says so and ends.
        QProcess editor;
        startEditor(editor, {QStringLiteral("-platform"), QStringLiteral("nosuch"),
                             QStringLiteral("-qwindowtitle"), QStringLiteral("Other")});
        QVERIFY(editor.waitForFinished(10000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 2);
        QVERIFY(QString::fromLocal8Bit(editor.readAllStandardError())
                    .startsWith(QStringLiteral("jass-edit: unknown option -platform\n")));
    }

    void helpAndVersionPrintAndExitWithoutADisplay()
    {
        const Run help = runWithoutDisplay({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.startsWith(QStringLiteral("Usage: jass-edit [FILE]...\n")),
                 qPrintable(help.out));
        QVERIFY(help.out.contains(QStringLiteral("--version")));
        QVERIFY(help.err.isEmpty());
        QCOMPARE(runWithoutDisplay({QStringLiteral("-h")}).out, help.out);

        // Two or three numbers are accepted, such as 1.2 or 1.2.3, followed by a line feed.
        const Run version = runWithoutDisplay({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("^jass-edit \\d+\\.\\d+(\\.\\d+)?\n$"))
                     .match(version.out)
                     .hasMatch(),
                 qPrintable(version.out));
    }

    void wrongCommandLinesExitWithTwo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--bogus")} << QStringLiteral("unknown option --bogus");
        // The option stands behind a file name here: options are looked for beyond the first file
        // too.
        QTest::newRow("unknown option after a file")
            << QStringList{QStringLiteral("a.j"), QStringLiteral("-x")}
            << QStringLiteral("unknown option -x");
    }

    void wrongCommandLinesExitWithTwo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // There is no usable platform in this run, so the error has to come before Qt is started.
        const Run run = runWithoutDisplay(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("jass-edit: ") + message + u'\n'),
                 qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    void parsing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The action travels as an int, which Qt Test can store and compare without the enum being
        // registered as a meta type.
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("fileNames");
        using Action = app::TCommandLine::Action;
        QTest::newRow("nothing") << QStringList{} << int(Action::Run) << QStringList{};
        QTest::newRow("a file") << QStringList{QStringLiteral("war3map.j")} << int(Action::Run)
                                << QStringList{QStringLiteral("war3map.j")};
        QTest::newRow("two files, in order")
            << QStringList{QStringLiteral("war3map.j"), QStringLiteral("common.ai")}
            << int(Action::Run)
            << QStringList{QStringLiteral("war3map.j"), QStringLiteral("common.ai")};
        QTest::newRow("help wins over a file")
            << QStringList{QStringLiteral("x.j"), QStringLiteral("--help")} << int(Action::Help)
            << QStringList{};
        // The "--" itself is dropped and what follows is taken as names, while the name before it
        // is kept.
        QTest::newRow("files that look like options after --")
            << QStringList{QStringLiteral("a.j"), QStringLiteral("--"), QStringLiteral("--help"),
                           QStringLiteral("-x")}
            << int(Action::Run)
            << QStringList{QStringLiteral("a.j"), QStringLiteral("--help"), QStringLiteral("-x")};
        QTest::newRow("a lone dash is a name")
            << QStringList{QStringLiteral("-")} << int(Action::Run) << QStringList{"-"};
        QTest::newRow("an empty name")
            << QStringList{QStringLiteral("a.j"), QString()} << int(Action::Error) << QStringList{};
    }

    void parsing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QStringList, fileNames);
        // The first entry stands for the program name, as in main, so the arguments under test
        // start at index 1.
        std::vector<QByteArray> bytes{QByteArrayLiteral("jass-edit")};
        for (const QString& argument : arguments)
            bytes.push_back(argument.toLocal8Bit());
        // Holds pointers into bytes, so it is filled once bytes is complete, and bytes must
        // outlive the parse.
        std::vector<const char*> argv;
        for (const QByteArray& argument : bytes)
            argv.push_back(argument.constData());
        const app::TCommandLine parsed =
            app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        QCOMPARE(int(parsed.action), action);
        QStringList parsedNames;
        for (const std::string& name : parsed.fileNames)
            parsedNames.push_back(QString::fromStdString(name));
        // The names count only for a run; for help and errors the fileNames column is not
        // compared.
        if (parsed.action == app::TCommandLine::Action::Run)
            QCOMPARE(parsedNames, fileNames);
    }

    // The editor opens the file: it lands on top of the recent files in the settings file.
    void theEditorOpensTheFileNamed()
    {
        WorkingDirectory place;
        const std::string file = place.Path("named.j");
        WriteFile(file, "globals\nendglobals\n");
        QProcess editor;
        startEditor(editor, {QString::fromStdString(file)});
        QVERIFY(editor.waitForStarted());
        const std::string settings = g_testHome.ConfigFolder() + "/Valdrenn/jass-edit.conf";
        // The editor writes its settings in its own time, so the file is read again and again for
        // up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(ReadFile(settings).find(file) != std::string::npos, 10000);
        // Still running, so the entry was written while the editor was open, not on its exit.
        QCOMPARE(editor.state(), QProcess::Running);
        // The editor would run on by itself; it is killed and waited for before the QProcess and
        // the folder go.
        editor.kill();
        editor.waitForFinished();
    }

    // In the window: a relative name becomes the full one; a file that cannot be opened gives
    // the usual box, and the window starts as it does without one.
    void startUpOpensOrReports()
    {
        WorkingDirectory cwd;
        WriteFile(cwd.Path("here.ai"), "x\r\n");
        // Shared by both windows and not cleared in between, so the check for exactly one error
        // below also proves that the first start reported none.
        FakeBoxes boxes;
        {
            TForm1 form(TDesktop{nullptr, &boxes, nullptr, nullptr});
            form.StartUp({"here.ai"});
            QCOMPARE(form.CurrentFileName(), cwd.Path("here.ai"));
            QCOMPARE(form.SynEdit1->Editor().Lines().Text(), std::string("x\r\n"));
        }
        TForm1 form(TDesktop{nullptr, &boxes, nullptr, nullptr});
        form.StartUp({"missing.ai"});
        QCOMPARE(boxes.Errors,
                 std::vector<std::string>{"Cannot open file " + cwd.Path("missing.ai") + "."});
        QCOMPARE(form.CurrentFileName(), std::string());
        // With no file opened, the window shows the highlighter's sample text and has no file
        // name.
        QCOMPARE(form.SynEdit1->Editor().Lines().Text(), form.Highlighter()->SampleText());
    }
};

// Supplies main with an application object. The moc file is included after it because a class with
// Q_OBJECT that is declared in a .cpp file needs its meta-object code compiled in the same unit.
QTEST_MAIN(CommandLineTests)
#include "command_line_tests.moc"
