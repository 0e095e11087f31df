// Two views of one document: an edit through one moves the other's caret, selection, top line and
// bookmarks with the text and repaints it; marks, the highlighter's scan, the encoding and the
// undo history are the document's.
#include "EditorScript.h"

#include "SynHighlighterJASS.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace syn::test {
namespace {

// Puts a view's caret and selection where the marks say, on the text the document holds.
void Place(TSynEdit& view, std::string_view marked)
{
    const Marked m = ParseMarked(marked);
    if (m.anchor) {
        view.SetBlockBegin(*m.anchor);
        view.SetBlockEnd(m.movingEnd.value_or(m.caret));
    } else {
        view.SetBlockBegin(m.caret);
    }
    view.SetCaretXY(m.caret);
}

struct Views
{
    TSynEdit a;
    TSynEdit b{a.SharedDocument()};
};

TEST(DocumentViews, AnEditThroughOneMovesTheOthersCaretAndSelectionWithTheText)
{
    struct Case
    {
        const char* what;
        const char* a; // the text, with the caret and selection of the view that edits
        const char* b; // the other view's caret and selection on the same text
        std::function<void(TSynEdit&)> edit;
        const char* bAfter; // the other view afterwards
    };
    const auto keys = [](const char* script) {
        return [script](TSynEdit& view) { Press(view, script); };
    };
    const Case cases[] = {
        {"typing before it on its line", "|abc", "ab|c", keys("x"), "xab|c"},
        {"typing after it", "abc|", "a|bc", keys("x"), "a|bcx"},
        {"typing where it stands moves it after the text", "a|bc", "a|bc", keys("x"), "ax|bc"},
        {"a line break before it", "a|bc", "ab|c", keys("{Enter}"), "a\nb|c"},
        {"a line break on a line above", "a|\nbc", "a\nb|c", keys("{Enter}"), "a\n\nb|c"},
        {"its line joined to the one above", "a\n|bc", "a\nb|c", keys("{BkSp}"), "ab|c"},
        {"its line deleted", "x\n|abc\ny", "x\nab|c\ny", keys("{Ctrl+Y}"), "x\n|y"},
        {"the text around it deleted", "a^bcd|e", "ab|cde", keys("{Del}"), "a|e"},
        {"its selection, a line inserted above", "|x\nabcd", "x\na^bc|d", keys("{Enter}"),
         "\nx\na^bc|d"},
        {"its selection, text deleted inside it", "ab|cdef", "a^bcde|f", keys("{Del}{Del}"),
         "a^be|f"},
        {"typing then its undo", "|abc", "ab|c",
         [](TSynEdit& view) {
             Press(view, "xy");
             view.Undo();
         },
         "ab|c"},
        {"Replace All", "|ab ab", "ab a|b",
         [](TSynEdit& view) { view.SearchReplace("a", "xyz", ssoReplace | ssoReplaceAll); },
         "xyzb xyz|b"},
        {"Replace All, then its undo", "|ab ab\ncd", "ab ab\nc|d",
         [](TSynEdit& view) {
             view.SearchReplace("b", "\n", ssoReplace | ssoReplaceAll);
             view.Undo();
         },
         "ab ab\nc|d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Views v;
        Load(v.a, c.a);
        Place(v.b, c.b);
        ASSERT_EQ(Render(v.b), Canonical(c.b));
        c.edit(v.a);
        EXPECT_EQ(Render(v.b), Canonical(c.bAfter));
    }
}

TEST(DocumentViews, TheOthersCaretDoesNotMoveItsOwnView)
{
    Views v;
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    v.a.SetText(text);
    v.b.SetLinesInWindow(5);
    v.b.GotoPosition({1, 30});
    const int top = v.b.TopLine();
    ASSERT_GT(top, 20);

    // Lines put in and taken out above the other view's window: its window shows the same text.
    v.a.SetCaretXY({1, 2});
    Press(v.a, "{Enter}{Enter}{Enter}");
    EXPECT_EQ(v.b.TopLine(), top + 3);
    EXPECT_EQ(v.b.CaretXY(), (TBufferCoord{1, 33}));
    Press(v.a, "{BkSp}{BkSp}");
    EXPECT_EQ(v.b.TopLine(), top + 1);
    EXPECT_EQ(v.b.CaretXY(), (TBufferCoord{1, 31}));
    // The editing view scrolls as its own caret asks, the other not at all.
    v.a.SetLinesInWindow(5);
    v.a.SetCaretXY({1, 1});
    EXPECT_EQ(v.a.TopLine(), 1);
    EXPECT_EQ(v.b.TopLine(), top + 1);
}

TEST(DocumentViews, BookmarksOfTheOtherViewFollowTheirLinesAndGoWithThem)
{
    Views v;
    Load(v.a, "|one\ntwo\nthree");
    v.b.SetBookMark(1, {2, 3});
    Press(v.a, "{Enter}"); // a line above it
    TBufferCoord mark;
    ASSERT_TRUE(v.b.GetBookMark(1, mark));
    EXPECT_EQ(mark, (TBufferCoord{2, 4}));
    EXPECT_EQ(v.b.BookMarkOnLine(4), 1);
    EXPECT_FALSE(v.a.GetBookMark(1, mark)) << "bookmarks are each view's own";

    v.a.SetCaretXY({1, 4});
    Press(v.a, "{Ctrl+Y}"); // its line
    EXPECT_FALSE(v.b.GetBookMark(1, mark));
}

TEST(DocumentViews, MarksAreSharedAndTheOtherViewRepaintsWhatChanged)
{
    Views v;
    Load(v.a, "|l1\nl2\nl3\nl4");
    std::vector<std::pair<int, int>> paints;
    std::uint16_t status = 0;
    const TConnection painting =
        v.b.OnInvalidate.Connect([&](int first, int last) { paints.emplace_back(first, last); });
    const TConnection statusing =
        v.b.OnStatusChange.Connect([&](std::uint16_t changes) { status |= changes; });

    v.a.SetDecorations(TSynDecorationLayer::Diagnostics,
                       {{3, 1, 3, TSynDecorationKind::Error, "e"}});
    ASSERT_EQ(v.b.Decorations().Layer(TSynDecorationLayer::Diagnostics).size(), 1u);
    EXPECT_EQ(paints, (std::vector<std::pair<int, int>>{{3, 3}}));

    // The other view's caret moving is nothing this one shows.
    paints.clear();
    status = 0;
    v.a.SetCaretXY({1, 2});
    EXPECT_TRUE(paints.empty());
    EXPECT_EQ(status, 0);

    // A keystroke repaints its line once, and the text reads as changed.
    v.a.KeyPress('x');
    EXPECT_EQ(paints, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(status & (scText | scModified), scText | scModified);
    EXPECT_EQ(status & (scCaretX | scCaretY), 0) << "its caret stood before the edit";

    // A new line above the mark moves it for both; everything below repaints.
    paints.clear();
    v.a.SetCaretXY({1, 1});
    Press(v.a, "{Enter}");
    EXPECT_EQ(v.b.Decorations().Layer(TSynDecorationLayer::Diagnostics)[0].Line, 4);
    EXPECT_EQ(paints, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(v.b.CaretXY(), (TBufferCoord{1, 2}));

    // Replace All holds painting back in every view and repaints once.
    paints.clear();
    EXPECT_EQ(v.a.SearchReplace("l", "L", ssoReplace | ssoReplaceAll), 4);
    EXPECT_EQ(paints, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST(DocumentViews, UndoIsTheDocumentsFromEitherView)
{
    Views v;
    Load(v.a, "|first\nsecond\nthird");
    Place(v.b, "first\nsecond\nthi|rd");

    Press(v.a, "ab");
    Press(v.b, "{Enter}");
    EXPECT_TRUE(v.a.Modified());
    EXPECT_TRUE(v.b.Modified());
    EXPECT_EQ(Render(v.a), Canonical("ab|first\nsecond\nthi\nrd"));

    // Undo through the first view takes back the other's line break: the undoing view's caret
    // goes where the edit was made, and the other's stays with its text.
    v.a.Undo();
    EXPECT_EQ(Render(v.a), Canonical("abfirst\nsecond\nthi|rd"));
    EXPECT_EQ(Render(v.b), Canonical("abfirst\nsecond\nthi|rd"));
    v.b.Undo();
    EXPECT_EQ(Render(v.b), Canonical("|first\nsecond\nthird"));
    EXPECT_EQ(Render(v.a), Canonical("first\nsecond\nthi|rd"));
    EXPECT_FALSE(v.a.CanUndo());
    EXPECT_FALSE(v.b.Modified());

    // Redo through either view: the redoing view's caret after the text again.
    v.b.Redo();
    EXPECT_EQ(Render(v.b), Canonical("ab|first\nsecond\nthird"));
    EXPECT_TRUE(v.a.CanRedo());
    v.a.Redo();
    EXPECT_EQ(Render(v.a), Canonical("abfirst\nsecond\nthi\n|rd"));
}

TEST(DocumentViews, TypingInOneViewThenTheOtherIsOneRunAsACaretMoveWouldBe)
{
    Views v;
    Load(v.a, "|one\ntwo");
    Place(v.b, "one\n|two");
    Press(v.a, "x");
    Press(v.b, "y");
    v.a.Undo();
    EXPECT_EQ(Render(v.a), Canonical("|one\ntwo"));
    EXPECT_FALSE(v.b.CanUndo());
}

// Counts the lines the highlighter starts.
class CountingHighlighter final : public TSynJASSSyn
{
public:
    void StartLine(std::string_view lineText, int lineIndex) override
    {
        ++started;
        TSynJASSSyn::StartLine(lineText, lineIndex);
    }
    int started = 0;
};

TEST(DocumentViews, TheHighlighterScansTheDocumentOnceForEveryView)
{
    const auto scansOf = [](int viewCount) {
        CountingHighlighter highlighter;
        TSynEdit first;
        std::vector<std::unique_ptr<TSynEdit>> others;
        for (int i = 1; i < viewCount; ++i)
            others.push_back(std::make_unique<TSynEdit>(first.SharedDocument()));
        first.SetText("function f takes nothing returns nothing\nendfunction\n// x\n");
        first.SetHighlighter(&highlighter);
        const int attached = highlighter.started;
        Press(first, "{Down}call f(){Enter}");
        first.SearchReplace("f", "g", ssoReplace | ssoReplaceAll);
        first.Undo();
        first.SetHighlighter(nullptr);
        return std::make_pair(attached, highlighter.started);
    };
    const auto one = scansOf(1);
    EXPECT_EQ(one.first, 3);
    EXPECT_EQ(scansOf(3), one);
}

TEST(DocumentViews, TheEncodingIsTheDocumentsAndEveryViewHearsOfIt)
{
    Views v;
    Load(v.a, "|caf\xC3\xA9");
    Place(v.b, "caf\xC3|\xA9");
    std::uint16_t status = 0;
    const TConnection statusing =
        v.b.OnStatusChange.Connect([&](std::uint16_t changes) { status |= changes; });
    v.a.SetEncoding(TTextEncoding::Utf8);
    EXPECT_EQ(v.b.Codec().Encoding(), TTextEncoding::Utf8);
    EXPECT_NE(status & scEncoding, 0);
    // Its caret stood inside the character: it moves to its start.
    EXPECT_EQ(v.b.CaretXY(), (TBufferCoord{4, 1}));
}

TEST(DocumentViews, TheDocumentLivesAsLongAsAViewOfIt)
{
    auto kept = std::make_unique<TSynEdit>();
    {
        TSynEdit gone(kept->SharedDocument());
        Load(gone, "|text");
        Press(gone, "x");
    }
    EXPECT_EQ(kept->Lines().Text(), "xtext\r\n");
    kept->Undo();
    EXPECT_EQ(kept->Lines().Text(), "text\r\n");

    // A view made on no document has one of its own.
    TSynEdit alone(nullptr);
    EXPECT_NE(&alone.Document(), &kept->Document());
    EXPECT_EQ(alone.Lines().Count(), 0);
}

} // namespace
} // namespace syn::test
