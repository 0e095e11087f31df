// The Edit menu's Cut, Copy and Paste through the desktop's real clipboard: what other programs
// read from it, the private block format that keeps the selection mode, and text that comes in
// from elsewhere.
#include "FakeWindow.h"
#include "QtClipboard.h"
#include "uMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>

namespace {

using Coord = syn::TBufferCoord;

// The main window with Qt's own clipboard: no fake is given for it.
struct Fixture : QtClipboardWindow
{
    explicit Fixture(const char* text)
    {
        QGuiApplication::clipboard()->clear();
        editor().SetText(text);
        form.show();
    }
    QByteArray text() { return QByteArray::fromStdString(editor().Lines().Text()); }
    void select(Coord from, Coord to, syn::TSynSelectionMode mode)
    {
        editor().SetSelectionMode(mode);
        editor().SetBlockBegin(from);
        editor().SetBlockEnd(to);
    }
    // As a click does: the caret there and nothing selected.
    void place(Coord pos)
    {
        editor().SetCaretXY(pos);
        editor().SetBlockBegin(pos);
    }
    static QByteArray privateData()
    {
        return QGuiApplication::clipboard()->mimeData()->data(
            QString::fromLatin1(ui::kSynEditMimeType));
    }
};

} // namespace

class ClipboardTests : public QObject
{
    Q_OBJECT

private slots:
    void copyPutsPlainTextAndTheBlockWithItsMode()
    {
        Fixture f("call KillUnit(u)\r\nset x = 1\r\n");
        f.select({6, 1}, {14, 1}, syn::smNormal);
        f.form.Copy1Click();
        // Other programs read the text alone, without the terminator the core hands over.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("KillUnit"));
        QCOMPARE(Fixture::privateData(), QByteArray("\0KillUnit\0", 10));
        QVERIFY(f.boxes.Errors.empty());
    }

    void columnBlockRoundTripsAsAColumn()
    {
        Fixture f("abcd\r\nefgh\r\nijkl\r\n");
        f.select({2, 1}, {4, 2}, syn::smColumn);
        f.form.Cut1Click();
        QCOMPARE(f.text(), QByteArray("ad\r\neh\r\nijkl\r\n"));
        QCOMPARE(Fixture::privateData(), QByteArray("\2bc\r\nfg\0", 8));

        f.editor().SetSelectionMode(syn::smNormal);
        f.place({1, 2});
        f.form.Paste1Click();
        // Pasted as the column it was cut as, not as two lines of running text.
        QCOMPARE(f.text(), QByteArray("ad\r\nbceh\r\nfgijkl\r\n"));
    }

    void lineBlockRoundTripsAsWholeLines()
    {
        Fixture f("one\r\ntwo\r\nthree\r\n");
        f.select({2, 2}, {3, 2}, syn::smLine);
        f.form.Copy1Click();
        QCOMPARE(Fixture::privateData().at(0), '\1');
        f.editor().SetSelectionMode(syn::smNormal);
        f.place({1, 1});
        f.form.Paste1Click();
        QCOMPARE(f.text(), QByteArray("two\r\none\r\ntwo\r\nthree\r\n"));
    }

    void textFromAnotherProgramIsPastedAsRunningTextInTheCodePage()
    {
        Fixture f("x\r\n");
        QGuiApplication::clipboard()->setText(QString::fromUtf8("\xE2\x82\xAC 5\nok \xC3\xA9"));
        f.editor().SetCaretXY({2, 1});
        f.form.Paste1Click();
        // The euro sign and e-acute have bytes in the code page.
        QCOMPARE(f.text(), QByteArray("x\x80 5\r\nok \xE9\r\n"));
        QCOMPARE(f.editor().Codec().Encoding(), syn::TTextEncoding::Windows1252);
    }

    // A character the code page lacks: an ASCII text takes UTF-8 for it, any other text refuses
    // the paste with a beep and a word in the status bar, and no "?" stands in for it.
    void charactersTheCodePageLacksSwitchAnAsciiTextOrAreRefused()
    {
        const QString pasted = QString::fromUtf8("\xE2\x82\xAC \xE4\xB8\xAD");
        Fixture ascii("x\r\n");
        QGuiApplication::clipboard()->setText(pasted);
        ascii.editor().SetCaretXY({2, 1});
        ascii.form.Paste1Click();
        QCOMPARE(ascii.text(), QByteArray("x\xE2\x82\xAC \xE4\xB8\xAD\r\n"));
        QCOMPARE(ascii.editor().Codec().Encoding(), syn::TTextEncoding::Utf8);
        QVERIFY(ascii.beep.Beeps.empty());

        Fixture accented("caf\xE9\r\n");
        QGuiApplication::clipboard()->setText(pasted);
        accented.editor().SetCaretXY({5, 1});
        accented.form.Paste1Click();
        QCOMPARE(accented.text(), QByteArray("caf\xE9\r\n"));
        QCOMPARE(accented.editor().Codec().Encoding(), syn::TTextEncoding::Windows1252);
        QCOMPARE(accented.beep.Beeps.size(), std::size_t(1));
        QVERIFY(accented.form.StatusMessage().contains(QStringLiteral("UTF-8")));
        QVERIFY(accented.boxes.Errors.empty());
    }

    // Other programs get the platform's line break; the private block keeps the editor's.
    void otherProgramsGetThePlatformsLineBreak()
    {
        Fixture f("one\r\ntwo\r\nthree\r\n");
        f.select({1, 1}, {4, 2}, syn::smNormal);
        f.form.Copy1Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("one\ntwo"));
        QCOMPARE(Fixture::privateData(), QByteArray("\0one\r\ntwo\0", 10));

        f.select({2, 2}, {2, 3}, syn::smLine);
        f.form.Copy1Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("two\nthree\n"));
        QCOMPARE(Fixture::privateData(), QByteArray("\1two\r\nthree\r\n\0", 14));
    }

    // The block still serves a paste within the editor, so bytes that are no character come
    // back as they were, line breaks and all.
    void aPasteWithinTheEditorTakesTheBlockOverSeveralLines()
    {
        Fixture f("a\xFF\r\nb\xFF\r\n");
        f.editor().SetEncoding(syn::TTextEncoding::Utf8);
        f.select({1, 1}, {3, 2}, syn::smNormal);
        f.form.Copy1Click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromUtf8("a\xEF\xBF\xBD\nb\xEF\xBF\xBD"));
        f.place({3, 2});
        f.form.Paste1Click();
        QCOMPARE(f.text(), QByteArray("a\xFF\r\nb\xFF"
                                      "a\xFF\r\nb\xFF\r\n"));
    }

    // Text from other programs may end its lines with CR LF, LF or a lone CR.
    void aPasteTakesAnyLineBreak()
    {
        Fixture f("x\r\n");
        QGuiApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\rthree\nfour"));
        f.place({2, 1});
        f.form.Paste1Click();
        QCOMPARE(f.text(), QByteArray("xone\r\ntwo\r\nthree\r\nfour\r\n"));
    }

    void codePageBytesReachOtherProgramsAsTheirCharacters()
    {
        Fixture f("\x80\xE9\r\n");
        f.select({1, 1}, {3, 1}, syn::smNormal);
        f.form.Copy1Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("\xE2\x82\xAC\xC3\xA9"));
    }
};

QTEST_MAIN(ClipboardTests)
#include "clipboard_tests.moc"
