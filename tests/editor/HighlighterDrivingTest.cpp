// The order in which the editor drives a highlighter: attaching scans every line, an edit
// rescans from the line before the change, attribute changes repaint.
#include "EditorScript.h"

#include "SynHighlighterVJASS.h"

#include "LineMap.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

namespace syn::test {
namespace {

// A highlighter that records the calls and carries a range over lines ending in '\'.
class SpyHighlighter : public TSynCustomHighlighter
{
public:
    SpyHighlighter()
    {
        m_attr = RegisterAttribute(std::make_unique<TSynHighlighterAttributes>("Text"));
        ConnectAttributeChanges();
    }
    TSynHighlighterAttributes* AttributeForRole(int) const override { return nullptr; }
    TSynIdentChars IdentifierCharSet() const override { return {}; }
    std::string LanguageTitle() const override { return "Spy"; }
    bool AtLineEnd() const override { return m_atEnd; }
    std::intptr_t CurrentRange() const override { return m_range; }
    std::string TokenText() const override { return std::string(m_line); }
    std::string_view TokenView() const override { return m_line; }
    TSynHighlighterAttributes* AttributeOfToken() const override { return m_attr; }
    int TokenKindCode() const override { return 0; }
    int TokenStartIndex() const override { return 0; }
    void NextToken() override
    {
        m_range = !m_line.empty() && m_line.back() == '\\' ? 1 : 0;
        m_atEnd = true;
    }
    void StartLine(std::string_view lineText, int lineIndex) override
    {
        calls.push_back("start " + std::to_string(lineIndex));
        m_line = lineText;
        m_atEnd = false;
    }
    void RestoreRange(std::intptr_t range) override
    {
        calls.push_back("restore " + std::to_string(range));
        m_range = range;
    }
    void ClearRange() override
    {
        calls.push_back("clear");
        m_range = 0;
    }
    TSynScanState SaveScanState() const override
    {
        TSynScanState state;
        state.Line = m_line;
        state.Range = m_range;
        state.TokenKind = m_atEnd ? 1 : 0;
        return state;
    }
    void RestoreScanState(const TSynScanState& state) override
    {
        m_line = state.Line;
        m_range = state.Range;
        m_atEnd = state.TokenKind != 0;
    }
    TSynHighlighterAttributes* Attr() { return m_attr; }

    std::vector<std::string> calls;

private:
    TSynHighlighterAttributes* m_attr = nullptr;
    std::string_view m_line;
    std::intptr_t m_range = 0;
    bool m_atEnd = true;
};

using Calls = std::vector<std::string>;

TEST(HighlighterDriving, AttachingScansEveryLineInOrder)
{
    SpyHighlighter spy;
    TSynEdit editor;
    editor.SetText("a\nb\\\nc");
    editor.SetHighlighter(&spy);
    EXPECT_EQ(spy.calls, (Calls{"clear", "start 0", "start 1", "start 2"}));
    EXPECT_EQ(editor.Lines().Range(0), 0);
    EXPECT_EQ(editor.Lines().Range(1), 0);
    EXPECT_EQ(editor.Lines().Range(2), 1); // the line after the '\' starts in range 1
}

TEST(HighlighterDriving, AnEditRescansFromTheLineBefore)
{
    SpyHighlighter spy;
    TSynEdit editor;
    editor.SetText("a\nb\nc\nd");
    editor.SetHighlighter(&spy);

    spy.calls.clear();
    Load(editor, "a\nb|\nc\nd");
    spy.calls.clear();
    Press(editor, "x"); // a change in line 2 (index 1): from index 0, stops where ranges agree
    EXPECT_EQ(spy.calls, (Calls{"restore 0", "start 0", "start 1"}));

    spy.calls.clear();
    Press(editor, "\\"); // now the range carries into line 3
    EXPECT_EQ(spy.calls, (Calls{"restore 0", "start 0", "start 1", "start 2"}));
    EXPECT_EQ(editor.Lines().Range(2), 1);

    spy.calls.clear();
    Press(editor, "{Ctrl+Home}y"); // the first line: the range is cleared
    EXPECT_EQ(spy.calls, (Calls{"clear", "start 0"}));
}

TEST(HighlighterDriving, AttributeChangesRepaint)
{
    SpyHighlighter spy;
    TSynEdit editor;
    editor.SetHighlighter(&spy);
    int everything = 0;
    const TConnection repaint = editor.OnInvalidate.Connect([&](int first, int last) {
        if (first == 0 && last == 0)
            ++everything;
    });
    spy.Attr()->SetForeground(clRed);
    EXPECT_EQ(everything, 1);
    spy.Attr()->SetForeground(clRed); // the same value: no notification
    EXPECT_EQ(everything, 1);
    editor.SetHighlighter(nullptr);
    everything = 0;
    spy.Attr()->SetForeground(clBlue); // detached: no longer told
    EXPECT_EQ(everything, 0);
}

TEST(HighlighterDriving, AKeystrokeRepaintsOnlyItsLine)
{
    TSynJASSSyn jass;
    TSynEdit editor;
    editor.SetHighlighter(&jass);
    Load(editor, "a\nb|\nc");
    std::vector<std::pair<int, int>> repaints;
    const TConnection repaint = editor.OnInvalidate.Connect(
        [&](int first, int last) { repaints.emplace_back(first, last); });
    Press(editor, "x");
    EXPECT_EQ(repaints, (std::vector<std::pair<int, int>>{{2, 2}}));
}

} // namespace
// A long line keeps scan checkpoints, and the caret, the selection, painting, Tab and Shift+Tab
// count cells and characters from the nearest one: every count must equal a walk from the
// line's start, in both encodings and after an edit drops the checkpoints behind it.
TEST(HighlighterDriving, ColumnsOfALongLineMatchAWalkFromItsStart)
{
    std::string line;
    for (int i = 0; line.size() < 300000; ++i) {
        line += i % 7 == 0 ? "\tcall " : "set x = ";
        line += i % 5 == 0 ? "\"\xE4\xBD\xA0\xE5\xA5\xBD\" " : "\"\xD0\x9F\xD1\x80\" ";
        line += i % 11 == 0 ? "\xE9 " : "";
    }
    TSynJASSSyn jass;
    TSynEdit editor;
    editor.SetHighlighter(&jass);
    editor.SetText(line + "\nshort\n");
    auto expectWalkedColumns = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::string_view text = editor.Lines().Get(0);
        const TLineMap map(text, editor.Codec(), editor.TabWidth());
        for (std::size_t byte = 1; byte <= text.size() + 3; byte += 4099) {
            const int column = static_cast<int>(byte);
            const int cell = map.CellOf(TByteColumn(column)).Value;
            ASSERT_EQ(editor.CharToDisplayColumn(1, column), cell) << "byte " << byte;
            ASSERT_EQ(editor.DisplayColumnToChar(1, cell + 1),
                      map.ByteAtCell(TCellColumn(cell + 1)).Value)
                << "cell " << cell + 1;
            const int character = map.CharOf(TByteColumn(column)).Value;
            ASSERT_EQ(editor.CharacterColumn(1, column), character) << "byte " << byte;
            ASSERT_EQ(editor.ByteColumnOfCharacter(1, character + 1),
                      map.ByteOfChar(TCharColumn(character + 1)).Value)
                << "character " << character + 1;
        }
    };
    for (const TTextEncoding encoding : {TTextEncoding::Windows1252, TTextEncoding::Utf8}) {
        editor.SetEncoding(encoding);
        expectWalkedColumns(encoding == TTextEncoding::Utf8 ? "UTF-8" : "Windows-1252");
    }
    // A wide character typed in the middle shifts every cell after it.
    editor.SetCaretXY({150001, 1});
    editor.ExecuteCommand(ecString, "\xE4\xBD\xA0");
    expectWalkedColumns("after typing in the middle");
    editor.Undo();
    expectWalkedColumns("after undo");

    // Tab and Shift+Tab in and under the long line land where they do in an editor without a
    // highlighter, which keeps no checkpoints.
    TSynEdit plain;
    for (TSynEdit* each : {&editor, &plain}) {
        each->SetEncoding(TTextEncoding::Utf8);
        each->SetText(line + "\n" + line + "\n");
        each->SetCaretXY({150001, 2});
    }
    for (const char* keys : {"{Tab}", "{Shift+Tab}", "{Shift+Tab}"}) {
        SCOPED_TRACE(keys);
        Press(editor, keys);
        Press(plain, keys);
        ASSERT_EQ(editor.CaretXY(), plain.CaretXY());
        ASSERT_EQ(editor.Lines().Get(1), plain.Lines().Get(1));
    }
}

namespace {

// The start range of every line as a fresh scan of the whole text stores it.
std::vector<std::intptr_t> FreshRanges(const TSynEdit& editor)
{
    TSynVJASSSyn fresh;
    fresh.ClearRange();
    std::vector<std::intptr_t> ranges;
    for (int i = 0; i < editor.Lines().Count(); ++i) {
        ranges.push_back(fresh.CurrentRange());
        fresh.StartLine(editor.Lines().Get(i), i);
        fresh.ScanToLineEnd();
    }
    return ranges;
}

std::vector<std::intptr_t> StoredRanges(const TSynEdit& editor)
{
    std::vector<std::intptr_t> ranges;
    for (int i = 0; i < editor.Lines().Count(); ++i)
        ranges.push_back(editor.Lines().Range(i));
    return ranges;
}

// A vJASS comment or region reaches past its line: an edit rescans until the ranges agree again,
// and the ranges the editor keeps are those of a fresh scan after every edit.
TEST(HighlighterDriving, VJassRangesAfterEditsAreThoseOfAFreshScan)
{
    TSynVJASSSyn vjass;
    TSynEdit editor;
    editor.SetHighlighter(&vjass);
    Load(editor, "library A|\nfunction f\n//! textmacro M\nx\n//! endtextmacro\ny");
    Press(editor, " /*");
    const std::vector<std::intptr_t> inComment = StoredRanges(editor);
    EXPECT_EQ(inComment, (std::vector<std::intptr_t>{0, 1, 1, 1, 1, 1}));
    Press(editor, "*/");
    EXPECT_EQ(StoredRanges(editor), (std::vector<std::intptr_t>{0, 0, 0, vjass_range::kTextMacro,
                                                                vjass_range::kTextMacro, 0}));

    const std::vector<std::string_view> pieces = {"/*",
                                                  "*/",
                                                  "//! novjass",
                                                  "//! endnovjass",
                                                  "//! textmacro M",
                                                  "//! endtextmacro",
                                                  "//! zinc",
                                                  "//! endzinc",
                                                  "$A$",
                                                  "\"",
                                                  "'",
                                                  "x",
                                                  " ",
                                                  "//"};
    std::mt19937 rng(20240611);
    for (int step = 0; step < 400; ++step) {
        const int line =
            1 + static_cast<int>(rng() % static_cast<unsigned>(editor.Lines().Count()));
        const auto length = static_cast<unsigned>(editor.Lines().Get(line - 1).size());
        editor.SetCaretXY({1 + static_cast<int>(rng() % (length + 1)), line});
        switch (rng() % 6) {
        case 0:
            editor.ExecuteCommand(ecLineBreak);
            break;
        case 1:
            editor.ExecuteCommand(ecDeleteChar);
            break;
        default:
            editor.ExecuteCommand(ecString, pieces[rng() % pieces.size()]);
            break;
        }
        ASSERT_EQ(StoredRanges(editor), FreshRanges(editor)) << "after step " << step;
    }
}

// A long line keeps scan checkpoints; painting resumes at one with the vJASS range there (inside
// a comment or a string of a textmacro body, after a dot): the tokens from it are those of a walk
// from the line's start, also after an edit in the middle of the line.
TEST(HighlighterDriving, AVJassLongLineResumesAtItsCheckpointsAsAWalkDoes)
{
    std::string line;
    for (int i = 0; line.size() < 200000; ++i) {
        line += i % 9 == 0 ? "/* a $A$ /* b */\tc */ " : "set this.x = ";
        line += i % 4 == 0 ? "\"s\\\"/*$B$\" " : "'/*' */ ";
        line += "thistype.key:y $A$.z ";
    }
    TSynVJASSSyn vjass;
    TSynEdit editor;
    editor.SetHighlighter(&vjass);
    editor.SetText("//! textmacro M takes A, B\n" + line + "\n//! endtextmacro\n");
    using Token = std::tuple<int, int, std::size_t>; // start, kind, length
    auto expectResumedTokens = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::string_view text = editor.Lines().Get(1);
        std::vector<Token> walked;
        vjass.RestoreRange(editor.Lines().Range(1));
        for (vjass.StartLine(text, 1); !vjass.AtLineEnd(); vjass.NextToken())
            walked.emplace_back(vjass.TokenStartIndex(), vjass.TokenKindCode(),
                                vjass.TokenView().size());
        int resumed = 0;
        for (std::size_t cell = 1; cell < text.size(); cell += 7919) {
            TSynScanState state;
            TLinePlace place;
            if (!editor.LayoutResume(2, static_cast<int>(cell), state, place))
                continue;
            ++resumed;
            state.Line = text;
            vjass.RestoreScanState(state);
            vjass.NextToken();
            auto at = std::find_if(walked.begin(), walked.end(), [&](const Token& t) {
                return std::get<0>(t) == vjass.TokenStartIndex();
            });
            ASSERT_NE(at, walked.end()) << "cell " << cell;
            for (; !vjass.AtLineEnd(); vjass.NextToken(), ++at) {
                ASSERT_NE(at, walked.end());
                ASSERT_EQ(*at, Token(vjass.TokenStartIndex(), vjass.TokenKindCode(),
                                     vjass.TokenView().size()));
            }
            EXPECT_EQ(at, walked.end());
        }
        EXPECT_GT(resumed, 10);
    };
    expectResumedTokens("after loading");
    editor.SetCaretXY({100001, 2});
    editor.ExecuteCommand(ecString, "/*");
    expectResumedTokens("after opening a comment in the middle");
    editor.Undo();
    expectResumedTokens("after undo");
}

} // namespace

} // namespace syn::test
