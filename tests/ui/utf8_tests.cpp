// UTF-8 scripts in the window: the encoding chosen on open and shown in the status bar and the
// View menu, characters typed, put in by an input method and pasted through the real clipboard
// as the exact bytes, Find of a Cyrillic word, refusals in Windows-1252, wide characters and
// markers on screen, and the caret that the mouse puts on character boundaries.
#include "FakeWindow.h"
#include "uMain.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

using Coord = syn::TBufferCoord;

// Привет, мир / 你好，世界 in UTF-8.
const std::string kPrivet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
const std::string kMir = "\xD0\xBC\xD0\xB8\xD1\x80";
const std::string kNihao = "\xE4\xBD\xA0\xE5\xA5\xBD";
const std::string kShijie = "\xE4\xB8\x96\xE7\x95\x8C";
const std::string kScript = "function main takes nothing returns nothing\r\n"
                            "    call BJDebugMsg(\"" +
                            kPrivet + ", " + kMir +
                            "\")\r\n"
                            "    call BJDebugMsg(\"" +
                            kNihao + "\xEF\xBC\x8C" + kShijie +
                            "\")\r\n"
                            "endfunction\r\n";

QString utf8(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The window with Qt's own clipboard, a file opened through the File menu.
struct Fixture : QtClipboardWindow
{
    explicit Fixture(const std::string& bytes)
    {
        QGuiApplication::clipboard()->clear();
        WriteFile(path(), bytes);
        dialogs.Confirm(path());
        form.Open1Click();
        form.show();
        form.SynEdit1->setFocus();
    }
    std::string path() const { return cwd.Path("map.j"); }
    std::string text() { return editor().Lines().Text(); }
    std::string line(int number) { return std::string(editor().Lines().Get(number - 1)); }
    bool statusShows(const QString& text)
    {
        for (const QLabel* label : form.statusBar()->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    }
    void typeKey(const QString& character)
    {
        QTest::sendKeyEvent(QTest::Click, form.SynEdit1, Qt::Key_unknown, character,
                            Qt::NoModifier);
    }
};

} // namespace

class Utf8Tests : public QObject
{
    Q_OBJECT

private slots:
    void openingChoosesTheEncodingTheStatusBarAndMenuShow()
    {
        Fixture f(kScript);
        QCOMPARE(f.editor().Codec().Encoding(), syn::TTextEncoding::Utf8);
        QVERIFY(f.statusShows(QStringLiteral("UTF-8")));
        QVERIFY(f.form.UTF81->isChecked());
        QVERIFY(!f.form.Windows12521->isChecked());
        QCOMPARE(f.form.Encoding1->actions().size(), 2);

        // A Windows-1252 file opens as such; the menu switches without changing a byte.
        const std::string cafe = "// caf\xE9\r\n";
        WriteFile(f.cwd.Path("old.j"), cafe);
        f.dialogs.Confirm(f.cwd.Path("old.j"));
        f.form.Open1Click();
        QCOMPARE(f.editor().Codec().Encoding(), syn::TTextEncoding::Windows1252);
        QVERIFY(f.statusShows(QStringLiteral("Windows-1252")));
        QVERIFY(f.form.Windows12521->isChecked());
        f.form.UTF81->trigger();
        QCOMPARE(f.editor().Codec().Encoding(), syn::TTextEncoding::Utf8);
        QVERIFY(f.statusShows(QStringLiteral("UTF-8")));
        QCOMPARE(f.text(), cafe);
        QVERIFY(!f.editor().Modified());
    }

    void typedCharactersBecomeUtf8Bytes()
    {
        Fixture f(kScript);
        f.editor().SetCaretXY({1, 4});
        // QTest::keyClicks knows ASCII keys only: the others come as key events with their text.
        QTest::keyClicks(f.form.SynEdit1, QStringLiteral("// se"));
        f.typeKey(QString::fromUtf8("\xC3\xB1"));
        QTest::keyClicks(f.form.SynEdit1, QStringLiteral("or "));
        for (const QChar ch : utf8(kPrivet + kShijie))
            f.typeKey(QString(ch));
        QCOMPARE(f.line(4), "// se\xC3\xB1or " + kPrivet + kShijie + "endfunction");
        // In overwrite mode a typed character takes the place of one character.
        f.editor().SetCaretXY({11, 4});
        QTest::keyClick(f.form.SynEdit1, Qt::Key_Insert);
        f.typeKey(utf8(kShijie).left(1));
        f.typeKey(QStringLiteral("x"));
        QCOMPARE(f.line(4), "// se\xC3\xB1or " + kShijie.substr(0, 3) + "x" + kPrivet.substr(4) +
                                kShijie + "endfunction");
        // The status bar counts characters and adds the byte column where it differs.
        QCOMPARE(f.editor().CaretX(), 15);
        QVERIFY(f.statusShows(QStringLiteral("Ln 4, Col 12 (byte 15)")));
    }

    void inputMethodTextBecomesUtf8Bytes()
    {
        Fixture f(kScript);
        f.editor().SetCaretXY({1, 4});
        QInputMethodEvent preedit(utf8(kNihao).left(1), {});
        QApplication::sendEvent(f.form.SynEdit1, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(utf8(kNihao + kShijie));
        QApplication::sendEvent(f.form.SynEdit1, &commit);
        QCOMPARE(f.line(4), kNihao + kShijie + "endfunction");
        QCOMPARE(f.editor().CaretXY(), (Coord{13, 4}));
        f.form.Undo1Click();
        QCOMPARE(f.text(), kScript);
    }

    void pasteAndCopyThroughTheRealClipboard()
    {
        Fixture f(kScript);
        QGuiApplication::clipboard()->setText(
            utf8("call BJDebugMsg(\"" + kPrivet + ", " + kMir + "\")"));
        f.editor().SetCaretXY({1, 4});
        f.form.Paste1Click();
        QCOMPARE(f.line(4), "call BJDebugMsg(\"" + kPrivet + ", " + kMir + "\")endfunction");

        // Other programs get the characters; a byte that is no character goes as U+FFFD, while a
        // paste into the same document gives the byte back.
        f.editor().SetText("\xE4\xB8\x96\xE9!\r\n");
        f.editor().SetBlockBegin({1, 1});
        f.editor().SetBlockEnd({6, 1});
        f.form.Copy1Click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromUtf8("\xE4\xB8\x96\xEF\xBF\xBD!"));
        f.editor().SetCaretXY({6, 1});
        f.editor().SetBlockBegin({6, 1});
        f.form.Paste1Click();
        QCOMPARE(f.text(), std::string("\xE4\xB8\x96\xE9!\xE4\xB8\x96\xE9!\r\n"));

        // Into a Windows-1252 document the block's bytes would read as other characters: the
        // text other programs see goes in, in that encoding.
        f.editor().SetText("\xC3\xA9 caf\xE9\r\n");
        f.editor().SetEncoding(syn::TTextEncoding::Utf8);
        f.editor().SetBlockBegin({1, 1});
        f.editor().SetBlockEnd({3, 1});
        f.form.Copy1Click();
        f.editor().SetEncoding(syn::TTextEncoding::Windows1252);
        f.editor().SetCaretXY({8, 1});
        f.editor().SetBlockBegin({8, 1});
        f.form.Paste1Click();
        QCOMPARE(f.text(), std::string("\xC3\xA9 caf\xE9\xE9\r\n"));
    }

    void findOfACyrillicWordSelectsIt()
    {
        Fixture f(kScript);
        f.editor().SetCaretXY({1, 1});
        f.form.Find1Click();
        f.form.FindDialog1->FindEdit()->setText(utf8(kMir));
        f.form.FindDialog1->FindNextButton()->click();
        QCOMPARE(f.editor().SelText(), kMir);
        QCOMPARE(f.editor().BlockBegin(), (Coord{36, 2}));
        QVERIFY(f.beep.Beeps.empty());

        f.form.Replace1Click();
        f.form.ReplaceDialog1->FindEdit()->setText(utf8(kPrivet));
        f.form.ReplaceDialog1->ReplaceEdit()->setText(utf8(kShijie));
        f.editor().SetCaretXY({1, 1});
        f.form.ReplaceDialog1->ReplaceAllButton()->click();
        QCOMPARE(f.line(2), "    call BJDebugMsg(\"" + kShijie + ", " + kMir + "\")");
    }

    void windows1252RefusesWhatItCannotHold()
    {
        Fixture f("// caf\xE9\r\n");
        f.editor().SetCaretXY({8, 1});
        f.typeKey(utf8(kPrivet).left(1));
        QCOMPARE(f.text(), std::string("// caf\xE9\r\n"));
        QCOMPARE(f.beep.Beeps.size(), std::size_t(1));
        QVERIFY(f.form.StatusMessage().contains(QStringLiteral("View > Encoding")));

        // Find cannot find it and says so with the beep; Replace writes no stand-in.
        f.form.Find1Click();
        f.form.FindDialog1->FindEdit()->setText(utf8(kPrivet));
        f.form.FindDialog1->FindNextButton()->click();
        QCOMPARE(f.beep.Beeps.size(), std::size_t(2));
        f.form.Replace1Click();
        f.form.ReplaceDialog1->FindEdit()->setText(QStringLiteral("caf"));
        f.form.ReplaceDialog1->ReplaceEdit()->setText(utf8(kMir));
        f.editor().SetCaretXY({1, 1});
        f.form.ReplaceDialog1->ReplaceAllButton()->click();
        QCOMPARE(f.text(), std::string("// caf\xE9\r\n"));
        QCOMPARE(f.beep.Beeps.size(), std::size_t(3));
    }

    void anAsciiTextTakesUtf8ForItsFirstSuchCharacter()
    {
        Fixture f("// ok\r\n");
        QCOMPARE(f.editor().Codec().Encoding(), syn::TTextEncoding::Windows1252);
        f.editor().SetCaretXY({6, 1});
        f.typeKey(utf8(kShijie).left(1));
        QCOMPARE(f.text(), "// ok" + kShijie.substr(0, 3) + "\r\n");
        QCOMPARE(f.editor().Codec().Encoding(), syn::TTextEncoding::Utf8);
        QVERIFY(f.form.UTF81->isChecked());
        QVERIFY(f.beep.Beeps.empty());
        // The dialogs follow: the replacement goes in as UTF-8.
        f.form.Replace1Click();
        f.form.ReplaceDialog1->FindEdit()->setText(QStringLiteral("ok"));
        f.form.ReplaceDialog1->ReplaceEdit()->setText(utf8(kMir));
        f.editor().SetCaretXY({1, 1});
        f.form.ReplaceDialog1->ReplaceAllButton()->click();
        QCOMPARE(f.text(), "// " + kMir + kShijie.substr(0, 3) + "\r\n");
    }

    void wideCharactersAndMarkersTakeTheirCells()
    {
        Fixture f("\xEF\xBB\xBF" + kShijie + "\xE9" + kPrivet.substr(0, 2) + "x\r\n");
        const std::vector<ui::TextRun> runs = f.form.SynEdit1->LineRuns(1);
        QVERIFY(runs.size() >= 3);
        // The byte-order mark: a marker of three cells; the wide characters two cells each; the
        // byte that is no character a marker of its own; then Cyrillic and ASCII.
        QVERIFY(runs[0].Marker && !runs[0].Invalid);
        QCOMPARE(runs[0].Text, QStringLiteral("BOM"));
        QCOMPARE(runs[0].Column, 1);
        QCOMPARE(runs[0].Cells, 3);
        QCOMPARE(runs[1].Column, 4);
        QCOMPARE(runs[1].Text, utf8(kShijie));
        QCOMPARE(runs[1].Cells, 4);
        QVERIFY(runs[2].Marker && runs[2].Invalid);
        QCOMPARE(runs[2].Text, QStringLiteral("xE9"));
        QCOMPARE(runs[2].Column, 8);
        QCOMPARE(runs.back().EndColumn(), 13);

        // The wide characters are drawn (from a fallback font) inside their four cells.
        f.editor().SetCaretXY({1, 2});
        QImage image(f.form.SynEdit1->viewport()->size(), QImage::Format_RGB32);
        f.form.SynEdit1->viewport()->render(&image);
        const int cell = f.form.SynEdit1->CharWidth();
        const int left = f.form.SynEdit1->TextOffset() + 3 * cell;
        int ink = 0;
        for (int x = left; x < left + 4 * cell; ++x)
            for (int y = 0; y < f.form.SynEdit1->LineHeight(); ++y)
                ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        QVERIFY2(ink > 20, "no glyph painted in the cells of the wide characters");
    }

    void theMouseAndTheCaretKeepToCharacters()
    {
        Fixture f("x" + kShijie + "\r\n");
        ui::SynEditView& view = *f.form.SynEdit1;
        const int cell = view.CharWidth();
        const int y = view.LineHeight() / 2;
        // 世 covers cells 2 and 3: the left part of it puts the caret before, the right after.
        QCOMPARE(view.PixelsToBuffer(QPoint(view.TextOffset() + cell + cell / 2, y)),
                 (Coord{2, 1}));
        QCOMPARE(view.PixelsToBuffer(QPoint(view.TextOffset() + 2 * cell + cell / 2, y)),
                 (Coord{5, 1}));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(view.TextOffset() + 3 * cell + cell / 4, y));
        QCOMPARE(f.editor().CaretXY(), (Coord{5, 1}));
        QTest::keyClick(&view, Qt::Key_Left);
        QCOMPARE(f.editor().CaretXY(), (Coord{2, 1}));
        QTest::keyClick(&view, Qt::Key_Delete);
        QCOMPARE(f.line(1), "x" + kShijie.substr(3));
    }

    void saveWritesTheBytesThatWereOpened()
    {
        const std::string withBom = "\xEF\xBB\xBF" + kScript;
        Fixture f(withBom);
        f.editor().SetCaretXY({5, 2});
        f.typeKey(utf8(kNihao).left(1));
        QTest::keyClick(f.form.SynEdit1, Qt::Key_Backspace);
        f.form.Save1Click();
        QVERIFY(f.boxes.Errors.empty());
        QCOMPARE(ReadFile(f.path()), withBom);
    }
};

QTEST_MAIN(Utf8Tests)
#include "utf8_tests.moc"
