// Another program changes the open file: unedited text is offered a reload once per change,
// edited text is not overwritten by Save without a question, and the editor's own saves ask
// nothing.
#include "FakeWindow.h"
#include "uMain.h"

#include <QTest>

namespace {

struct Fixture : FakeWindow
{
    std::string file = cwd.Path("shared.j");

    explicit Fixture(const std::string& bytes = "ours\n")
    {
        WriteFile(file, bytes);
        dialogs.Confirm(file);
        form.Open1Click();
        form.show();
    }
    std::string text() { return editor().Lines().Text(); }
    void type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            editor().KeyPress(*p);
    }
    // Long enough for the watcher to report and the check after it to run.
    static void settle() { QTest::qWait(400); }
};

} // namespace

class DiskChangeTests : public QObject
{
    Q_OBJECT

private slots:
    // Any change of size or time counts, the same size included.
    void uneditedTextIsOfferedAReload_data()
    {
        QTest::addColumn<QByteArray>("theirs");
        QTest::newRow("longer") << QByteArray("theirs, longer\n");
        QTest::newRow("same size") << QByteArray("ouRs\n");
        // Read afresh, the text shows in the encoding an Open would choose.
        QTest::newRow("now UTF-8") << QByteArray("\"\xD0\x9F\xD1\x80\xD0\xB8\"\n");
    }

    void uneditedTextIsOfferedAReload()
    {
        QFETCH(QByteArray, theirs);
        Fixture f;
        WriteFile(f.file, theirs.toStdString());
        QTRY_COMPARE(f.boxes.ReloadQuestions, std::vector<std::string>{f.file});
        QCOMPARE(f.text(), theirs.toStdString());
        QVERIFY(!f.editor().Modified());
        QVERIFY(!f.editor().CanUndo());
        const bool utf8 = theirs.contains('\xD0');
        QCOMPARE(f.editor().Codec().Encoding(),
                 utf8 ? syn::TTextEncoding::Utf8 : syn::TTextEncoding::Windows1252);

        // The reloaded file is watched again: the next change asks again.
        WriteFile(f.file, "third\n");
        QTRY_COMPARE(f.boxes.ReloadQuestions.size(), std::size_t(2));
        QCOMPARE(f.text(), std::string("third\n"));
        QVERIFY(f.boxes.Errors.empty());
    }

    // No keeps the text; the change is not asked about twice, and Save still warns before it
    // writes over the other program's change. No is the default there, and it keeps the file.
    void keepingTheTextStillGuardsTheirChange()
    {
        Fixture f;
        f.boxes.ReloadAnswer = false;
        WriteFile(f.file, "theirs\n");
        QTRY_COMPARE(f.boxes.ReloadQuestions.size(), std::size_t(1));
        QCOMPARE(f.text(), std::string("ours\n"));
        f.type("x");
        Fixture::settle();
        QCOMPARE(f.boxes.ReloadQuestions.size(), std::size_t(1));

        f.form.Save1Click();
        QCOMPARE(f.boxes.OverwriteQuestions, std::vector<std::string>{f.file});
        QCOMPARE(ReadFile(f.file), std::string("theirs\n"));
        QVERIFY(f.editor().Modified());

        f.boxes.OverwriteAnswer = true;
        f.form.Save1Click();
        QCOMPARE(ReadFile(f.file), std::string("xours\n"));
        QVERIFY(!f.editor().Modified());
    }

    void editedTextIsNotAskedToReloadButSaveAsks()
    {
        Fixture f;
        f.type("x");
        WriteFile(f.file, "theirs\n");
        Fixture::settle();
        QVERIFY(f.boxes.ReloadQuestions.empty());
        QCOMPARE(f.text(), std::string("xours\n"));

        // The question also stands before closing saves the text.
        f.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer::Save);
        f.form.close();
        QCOMPARE(f.boxes.OverwriteQuestions.size(), std::size_t(1));
        QVERIFY(f.form.isVisible());
        QCOMPARE(ReadFile(f.file), std::string("theirs\n"));

        // Save As onto the same file asks the same.
        f.dialogs.Confirm(f.file);
        f.form.SaveAs1Click();
        QCOMPARE(f.boxes.OverwriteQuestions.size(), std::size_t(2));
        QVERIFY(f.boxes.ReplaceQuestions.empty());
        QCOMPARE(ReadFile(f.file), std::string("theirs\n"));
    }

    void theEditorsOwnSavesAskNothing()
    {
        Fixture f;
        for (const char* edit : {"a", "b", "c"}) {
            f.type(edit);
            f.form.Save1Click();
            Fixture::settle();
        }
        QCOMPARE(ReadFile(f.file), std::string("abcours\n"));
        QVERIFY(f.boxes.ReloadQuestions.empty());
        QVERIFY(f.boxes.OverwriteQuestions.empty());
        // The watcher still follows the file its saves put in place.
        WriteFile(f.file, "theirs\n");
        QTRY_COMPARE(f.boxes.ReloadQuestions.size(), std::size_t(1));
        QCOMPARE(f.text(), std::string("theirs\n"));
    }

    void aRemovedFileAsksNothing()
    {
        Fixture f;
        QVERIFY(QFile::remove(QString::fromStdString(f.file)));
        Fixture::settle();
        QVERIFY(f.boxes.ReloadQuestions.empty());
        f.type("x");
        f.form.Save1Click();
        QVERIFY(f.boxes.OverwriteQuestions.empty());
        QCOMPARE(ReadFile(f.file), std::string("xours\n"));
    }
};

QTEST_MAIN(DiskChangeTests)
#include "disk_change_tests.moc"
