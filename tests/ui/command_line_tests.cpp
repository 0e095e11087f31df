// The program started from the command line: Qt's own options do not act on it.
#include <QProcess>
#include <QTest>

class CommandLineTests : public QObject
{
    Q_OBJECT

private slots:
    void qtOptionsOnTheCommandLineAreNotQts()
    {
        // "-platform nosuch" would abort the program if Qt read it; offscreen comes from the
        // environment as always.
        QProcess editor;
        editor.setWorkingDirectory(QStringLiteral(JASS_SOURCE_DIR "/wordlists"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        editor.setProcessEnvironment(env);
        editor.start(QStringLiteral(JASS_EDIT_BINARY),
                     {QStringLiteral("-platform"), QStringLiteral("nosuch"),
                      QStringLiteral("-qwindowtitle"), QStringLiteral("Other")});
        QVERIFY(editor.waitForStarted());
        QVERIFY2(!editor.waitForFinished(1500),
                 qPrintable(QStringLiteral("ended with %1: %2")
                                .arg(editor.exitCode())
                                .arg(QString::fromLocal8Bit(editor.readAllStandardError()))));
        editor.kill();
        editor.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(CommandLineTests)
#include "command_line_tests.moc"
