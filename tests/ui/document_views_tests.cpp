// Two views on screen showing one document: keys typed into one repaint the other with the new
// text, its caret moved only as far as the edit shifts it; marks set through one are painted by
// both. Each painting is compared with a view of a document of its own holding the same text.
#include "SynEditView.h"
#include "SynHighlighterJASS.h"

#include <QTest>

#include <memory>
#include <string>

namespace {

const std::string kScript = "function f takes nothing returns nothing\n"
                            "    call g()\n"
                            "endfunction\n";

// Shows the view at the size every view here has, without the focus, so that no caret is drawn.
bool shown(ui::SynEditView& view)
{
    view.setFocusPolicy(Qt::NoFocus);
    view.setAttribute(Qt::WA_ShowWithoutActivating);
    view.resize(600, 200);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return false;
    view.clearFocus();
    return true;
}

QImage painted(ui::SynEditView& view)
{
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    view.viewport()->render(&image);
    return image;
}

// Where the first difference between two paintings is, or nothing when they are the same.
QString difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("first at x %1, y %2").arg(x).arg(y);
    return {};
}

// A view of a document of its own with the text and caret given.
std::unique_ptr<ui::SynEditView> reference(syn::TSynJASSSyn& jass, const std::string& text,
                                           syn::TBufferCoord caret)
{
    auto view = std::make_unique<ui::SynEditView>();
    if (!shown(*view))
        return nullptr;
    syn::TSynEdit& editor = view->Editor();
    editor.SetHighlighter(&jass);
    editor.SetText(text);
    editor.SetCaretXY(caret);
    return view;
}

} // namespace

class DocumentViewsTests : public QObject
{
    Q_OBJECT

private slots:
    void typingInOneViewRepaintsTheOtherWithTheNewText()
    {
        syn::TSynJASSSyn jass;
        ui::SynEditView a;
        ui::SynEditView b(a.Editor().SharedDocument());
        QVERIFY(shown(a));
        QVERIFY(shown(b));
        a.Editor().SetHighlighter(&jass);
        a.Editor().SetText(kScript);
        b.Editor().SetCaretXY({10, 2});
        const QImage before = painted(b);

        a.Editor().SetCaretXY({5, 2});
        QTest::keyClicks(&a, "set x = 1 ");
        QCOMPARE(QByteArray(b.Editor().Lines().Get(1).data(),
                            static_cast<qsizetype>(b.Editor().Lines().Get(1).size())),
                 QByteArray("    set x = 1 call g()"));
        // The other caret stood after the typing: it moves with its text, and only that far.
        QCOMPARE(b.Editor().CaretXY(), (syn::TBufferCoord{20, 2}));
        QCOMPARE(a.Editor().CaretXY(), (syn::TBufferCoord{15, 2}));

        const QImage after = painted(b);
        QVERIFY(after != before);
        const std::string typed = "function f takes nothing returns nothing\n"
                                  "    set x = 1 call g()\n"
                                  "endfunction\n";
        // Painted as a view of that text alone paints it, unscrolled.
        auto alone = reference(jass, typed, {20, 2});
        QVERIFY(alone);
        QCOMPARE(b.Editor().LeftChar(), 1);
        QCOMPARE(alone->Editor().LeftChar(), 1);
        QString differs = difference(after, painted(*alone));
        QVERIFY2(differs.isEmpty(), qPrintable(differs));

        // Marks are the document's: set through one view, painted by the other.
        const syn::TSynDecoration mark{2, 5, 8, syn::TSynDecorationKind::Error, "e"};
        a.Editor().SetDecorations(syn::TSynDecorationLayer::Diagnostics, {mark});
        const QImage marked = painted(b);
        QVERIFY(marked != after);
        alone->Editor().SetDecorations(syn::TSynDecorationLayer::Diagnostics, {mark});
        differs = difference(marked, painted(*alone));
        QVERIFY2(differs.isEmpty(), qPrintable(differs));

        // Undo through the other view takes the typing back in both.
        b.Editor().Undo();
        QCOMPARE(a.Editor().Lines().Text(), b.Editor().Lines().Text());
        QVERIFY(!a.Editor().Modified());
        QCOMPARE(a.Editor().CaretXY(), (syn::TBufferCoord{5, 2}));
    }
};

QTEST_MAIN(DocumentViewsTests)
#include "document_views_tests.moc"
