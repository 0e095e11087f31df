// A compound command cut short by an error (out of memory while rescanning) still ends as one
// undo step of its own and lets the view repaint; the next change is a step of its own.
#include "EditorScript.h"

#include "SynHighlighterJASS.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace syn::test {
namespace {

// The JASS highlighter, failing as an allocation would on the n-th line it starts once armed.
class FailingHighlighter final : public TSynJASSSyn
{
public:
    void StartLine(std::string_view lineText, int lineIndex) override
    {
        if (m_countdown > 0 && --m_countdown == 0)
            throw std::bad_alloc();
        TSynJASSSyn::StartLine(lineText, lineIndex);
    }
    void FailOnLine(int n) { m_countdown = n; }

private:
    int m_countdown = 0;
};

struct Case
{
    const char* what;
    const char* start;
    TSynSelectionMode mode;
    std::function<void(TSynEdit&)> command;
};

TEST(CompoundFailure, EndsAsOneUndoStepAndRepaints)
{
    const Case cases[] = {
        {"Replace All", "|a a\na a\na a\na a", smNormal,
         [](TSynEdit& e) { e.SearchReplace("a", "bb", ssoReplace | ssoReplaceAll); }},
        {"block indent", "^ab\ncd\nef\ngh|", smNormal,
         [](TSynEdit& e) { Press(e, "{Shift+Ctrl+I}"); }},
        {"block unindent", "^    ab\n    cd\n    ef\n    gh|", smNormal,
         [](TSynEdit& e) { Press(e, "{Shift+Ctrl+U}"); }},
        {"Cut of a column", "a^bc\ndef\nghi\njk|l", smColumn,
         [](TSynEdit& e) { e.CutToClipboard(); }},
        {"Paste of a column", "|abc\ndef\nghi\njkl", smNormal,
         [](TSynEdit& e) { e.PasteFromClipboard(); }},
    };
    for (const Case& c : cases) {
        for (int failAt = 1; failAt <= 4; ++failAt) {
            SCOPED_TRACE(std::string(c.what) + ", failing on line scan " + std::to_string(failAt));
            FailingHighlighter highlighter;
            FakeClipboard clipboard;
            clipboard.block = std::string(1, static_cast<char>(smColumn)) + "XY\r\nXY\r\nXY\r\nXY";
            TSynEdit editor;
            editor.SetClipboard(&clipboard);
            editor.SetHighlighter(&highlighter);
            Load(editor, c.start);
            editor.SetSelectionMode(c.mode);
            const std::string before = editor.Lines().Text();

            int repaints = 0;
            const TConnection repaint = editor.OnInvalidate.Connect([&](int, int) { ++repaints; });
            highlighter.FailOnLine(failAt);
            EXPECT_THROW(c.command(editor), std::bad_alloc);
            highlighter.FailOnLine(0);
            EXPECT_GT(repaints, 0) << "the view was never told to repaint";
            const std::string afterFailure = editor.Lines().Text();

            // Typing afterwards is a step of its own, and one more Undo takes back exactly what
            // the failed command had changed.
            editor.SetSelectionMode(smNormal);
            editor.SetCaretXY({1, 1});
            editor.KeyPress('z');
            EXPECT_NE(editor.Lines().Text(), afterFailure);
            editor.Undo();
            EXPECT_EQ(editor.Lines().Text(), afterFailure);
            editor.Undo();
            EXPECT_EQ(editor.Lines().Text(), before);

            repaints = 0;
            editor.KeyPress('q');
            EXPECT_GT(repaints, 0) << "painting stayed suspended";
            editor.SetHighlighter(nullptr);
        }
    }
}

} // namespace
} // namespace syn::test
