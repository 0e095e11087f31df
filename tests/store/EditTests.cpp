// The one edit path: Replace, whole-line edits, stored ranges and what observers are told.
#include "BufferTestSupport.h"
#include "SynEditTextBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using buffertest::LinesOf;
using syn::TBufferCoord;
using syn::TSynChangeReason;
using syn::TSynEditStringList;
using Lines = std::vector<std::string>;

// Keeps a copy of the lines up to date from the notifications alone, and logs them.
class Mirror : public syn::TSynEditStringListObserver
{
public:
    // The copy starts empty. A test that attaches to a list which already has text must fill
    // `lines` first, or the indexes in later notifications would not fit.
    explicit Mirror(const TSynEditStringList& list) : m_list(list) {}
    virtual ~Mirror() = default;
    Mirror(const Mirror&) = delete;
    Mirror& operator=(const Mirror&) = delete;

    void LinesCleared() override
    {
        lines.clear();
        log += "cleared;";
    }
    // Opens a gap of empty strings and fills it from the list, which must therefore already hold
    // the new lines when it notifies.
    void LinesInserted(int index, int count) override
    {
        lines.insert(lines.begin() + index, static_cast<std::size_t>(count), std::string());
        refresh(index, count);
        log += "ins " + std::to_string(index) + " " + std::to_string(count) + ";";
    }
    void LinesDeleted(int index, int count) override
    {
        lines.erase(lines.begin() + index, lines.begin() + index + count);
        log += "del " + std::to_string(index) + " " + std::to_string(count) + ";";
    }
    void LinesChanged(int index, int count) override
    {
        refresh(index, count);
        log += "chg " + std::to_string(index) + " " + std::to_string(count) + ";";
    }
    void UpdateBegun() override { log += "begin;"; }
    void UpdateEnded() override { log += "end;"; }

    Lines lines;
    std::string log;

private:
    // Reads the list during the notification, so `index` and `count` must describe lines as they
    // stand at that moment. Indexes count from 0, unlike TBufferCoord, whose lines and characters
    // count from 1.
    void refresh(int index, int count)
    {
        for (int i = index; i < index + count; ++i)
            lines[static_cast<std::size_t>(i)] = std::string(m_list.Get(i));
    }
    const TSynEditStringList& m_list;
};

// Checks each span the list reports against the text before and after the edit: the bytes
// before its start stayed, the text's length changed by what it says, and, where the span must
// be exact, the bytes after its end stayed too. Undo and redo of an edit that kept its line's
// old record report only where the edit began and by how much the line grew or shrank.
class SpanChecker : public syn::TSynEditStringListObserver
{
public:
    // The text is captured here, so a checker made before a load or an edit but attached after it
    // would compare against an outdated text.
    explicit SpanChecker(const TSynEditStringList& list) : m_list(list), m_text(textOf(list)) {}
    virtual ~SpanChecker() = default;
    SpanChecker(const SpanChecker&) = delete;
    SpanChecker& operator=(const SpanChecker&) = delete;

    void LinesCleared() override { m_text = textOf(m_list); }
    void LinesInserted(int, int) override {}
    void LinesDeleted(int, int) override {}
    void LinesChanged(int, int) override {}
    // `oldEnd` is a position in the text before the edit and `newEnd` one in the text after it, so
    // each is turned into an offset in its own text. `from` must give the same offset in both.
    void SpanReplaced(TBufferCoord from, TBufferCoord oldEnd, TBufferCoord newEnd) override
    {
        const std::string now = textOf(m_list);
        const std::size_t start = offset(m_text, from);
        const std::size_t oldStop = offset(m_text, oldEnd);
        const std::size_t newStop = offset(now, newEnd);
        ++spans;
        // Equal tail lengths prove that the length changed by what the span says: "abc\n" turned
        // into "aXYbc\n" with the span 2,1 2,1 4,1 leaves 4 - 1 = 3 and 6 - 3 = 3 bytes. Faults
        // are collected rather than asserted, so the test can report them together with its step
        // number.
        if (start != offset(now, from) || start > oldStop || start > newStop ||
            m_text.compare(0, start, now, 0, start) != 0 ||
            m_text.size() - oldStop != now.size() - newStop ||
            (exact && m_text.compare(oldStop, std::string::npos, now, newStop) != 0))
            faults.push_back(std::to_string(from.Char) + "," + std::to_string(from.Line) + " " +
                             std::to_string(oldEnd.Char) + "," + std::to_string(oldEnd.Line) + " " +
                             std::to_string(newEnd.Char) + "," + std::to_string(newEnd.Line));
        // The next span is checked against this text, so the list must report one span per edit,
        // while it holds the result of that edit.
        m_text = now;
    }

    // Set to false before undo and redo, which skips the comparison of the bytes after the end.
    bool exact = true;
    int spans = 0;
    std::vector<std::string> faults;

private:
    // Every line followed by '\n', so that the start of the line after the last is its end.
    static std::string textOf(const TSynEditStringList& list)
    {
        std::string text;
        for (int i = 0; i < list.Count(); ++i) {
            text.append(list.Get(i));
            text += '\n';
        }
        return text;
    }
    static std::size_t offset(const std::string& text, TBufferCoord p)
    {
        std::size_t at = 0;
        for (int line = 1; line < p.Line && at < text.size(); ++line)
            at = text.find('\n', at) + 1;
        return at + static_cast<std::size_t>(p.Char - 1);
    }

    const TSynEditStringList& m_list;
    std::string m_text;
};

// When the number of lines changes, the log has the insertion or deletion first and the changed
// lines after it. The line that moves in or out follows those kept: in the fifth case three lines
// become two, so line index 2 is deleted and the two lines from index 0 are changed.
TEST(Replace, SplicesTextAndReturnsThePositionAfterIt)
{
    struct Case
    {
        TBufferCoord from, to;
        std::string text;
        Lines result;
        TBufferCoord end;
        std::string log;
    };
    // Character 4 of a line with three characters is the position after its last one, so the range
    // from {4, 1} to {1, 2} holds just the line break and removing it joins the lines.
    const Case cases[] = {
        {{2, 1}, {2, 1}, "X", {"aXbc", "def", "ghi"}, {3, 1}, "chg 0 1;"},
        {{2, 1}, {3, 1}, "", {"ac", "def", "ghi"}, {2, 1}, "chg 0 1;"},
        {{3, 1}, {3, 1}, "\n", {"ab", "c", "def", "ghi"}, {1, 2}, "ins 1 1;chg 0 1;"},
        {{4, 1}, {1, 2}, "", {"abcdef", "ghi"}, {4, 1}, "del 1 1;chg 0 1;"},
        {{2, 1}, {3, 3}, "1\n2", {"a1", "2i"}, {2, 2}, "del 2 1;chg 0 2;"},
        {{2, 2},
         {2, 2},
         "1\n2\n3\n",
         {"abc", "d1", "2", "3", "ef", "ghi"},
         {1, 5},
         "ins 2 3;chg 1 1;"},
        {{1, 1}, {4, 3}, "", {""}, {1, 1}, "del 1 2;chg 0 1;"},
        {{4, 3}, {4, 3}, "\nlast", {"abc", "def", "ghi", "last"}, {5, 4}, "ins 3 1;chg 2 1;"},
    };
    for (const Case& c : cases) {
        TSynEditStringList list;
        list.SetText("abc\ndef\nghi");
        Mirror mirror(list);
        list.AddObserver(&mirror);
        // The text was set before the observer was attached, so the log holds the edit alone and
        // the copy has to be filled by hand.
        mirror.lines = LinesOf(list);
        const TBufferCoord end = list.Replace(c.from, c.to, c.text, TSynChangeReason::crInsert, {});
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LinesOf(list), c.result);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(mirror.log, c.log);
        EXPECT_EQ(mirror.lines, c.result);
        list.Undo(false);
        EXPECT_EQ(LinesOf(list), (Lines{"abc", "def", "ghi"}));
        // The copy follows the undo too, although its log was compared before it.
        EXPECT_EQ(mirror.lines, LinesOf(list));
        // The list keeps a pointer to the observer, and the mirror is destroyed before the list at
        // the end of each round.
        list.RemoveObserver(&mirror);
    }
}

// Get returns a view, so the new text may lie in the very bytes that the edit replaces. An
// implementation that changed its storage before it had taken the text would insert garbage.
TEST(Replace, TextTakenFromTheListItselfIsSafe)
{
    TSynEditStringList list;
    list.SetText("first line\nsecond");
    // The range covers both lines, including the one the view points into.
    list.Replace({1, 1}, {7, 2}, list.Get(0), TSynChangeReason::crPaste, {});
    EXPECT_EQ(LinesOf(list), (Lines{"first line"}));
    list.Replace({1, 1}, {1, 1}, std::string(list.Get(0)) + "\n", TSynChangeReason::crPaste, {});
    const std::string_view again = list.Get(0);
    list.Replace({6, 1}, {6, 2}, again, TSynChangeReason::crPaste, {});
    EXPECT_EQ(LinesOf(list), (Lines{"firstfirst line line"}));
}

// The loaded text mixes CRLF and CR, and both come back as a single LF. A range that holds nothing
// but a line break gives "\n", and an empty range gives an empty string.
TEST(GetRange, JoinsLinesWithLf)
{
    TSynEditStringList list;
    list.SetText("abc\r\ndef\rghi");
    EXPECT_EQ(list.GetRange({2, 1}, {3, 3}), "bc\ndef\ngh");
    EXPECT_EQ(list.GetRange({4, 1}, {1, 2}), "\n");
    EXPECT_EQ(list.GetRange({2, 2}, {2, 2}), "");
}

TEST(Ranges, StayWithTheirLinesAndNewLinesStartAtZero)
{
    TSynEditStringList list;
    list.SetText("a\nb\nc");
    for (int i = 0; i < 3; ++i)
        list.SetRange(i, 10 + i);
    // The ranges go from 10, 11, 12 to 10, 0, 11, 12; deleting the first two lines then leaves 11
    // and 12.
    list.InsertLines(1, {"new"}, TSynChangeReason::crInsert, {});
    EXPECT_EQ(list.Range(0), 10);
    EXPECT_EQ(list.Range(1), 0);
    EXPECT_EQ(list.Range(2), 11);
    EXPECT_EQ(list.Range(3), 12);
    list.DeleteLines(0, 2, TSynChangeReason::crDelete, {});
    EXPECT_EQ(list.Range(0), 11);
    // The line "b" is split after its one character, so an empty line comes in at index 1 and the
    // line with 12 moves to index 2.
    list.Replace({2, 1}, {2, 1}, "\n", TSynChangeReason::crLineBreak, {});
    EXPECT_EQ(list.Range(0), 11); // the changed line keeps its start range
    EXPECT_EQ(list.Range(2), 12);
}

TEST(Observers, ALoadIsOneUpdateOfClearedAndInserted)
{
    TSynEditStringList list;
    list.SetText("old");
    Mirror mirror(list);
    list.AddObserver(&mirror);
    // The final line break ends "c" and does not start a fourth line, hence a count of 3.
    list.LoadFromBytes("a\nb\nc\n");
    EXPECT_EQ(mirror.log, "begin;cleared;ins 0 3;end;");
    EXPECT_EQ(mirror.lines, (Lines{"a", "b", "c"}));

    mirror.log.clear();
    // The block makes one undo step of the two edits: a single Undo takes both back, the later one
    // first, and both the block and its undo arrive between one begin and one end.
    list.BeginUndoBlock();
    list.Replace({1, 1}, {1, 1}, "x", TSynChangeReason::crReplace, {});
    list.Replace({1, 3}, {2, 3}, "y", TSynChangeReason::crReplace, {});
    list.EndUndoBlock();
    list.Undo(true);
    EXPECT_EQ(mirror.log, "begin;chg 0 1;chg 2 1;end;begin;chg 2 1;chg 0 1;end;");

    mirror.log.clear();
    list.Clear();
    // Clearing a list that is already empty tells observers nothing, so the log has a single
    // entry.
    list.Clear();
    EXPECT_EQ(mirror.log, "cleared;");
    list.RemoveObserver(&mirror);
    // Once removed, the observer must not hear of this load.
    list.SetText("z");
    EXPECT_EQ(mirror.log, "cleared;");
}

// Random edits against a plain vector of lines, then every step undone and redone: the list,
// the observer's copy and the model agree at each point.
TEST(Edits, RandomEditsUndoAndRedoAgreeWithAModel)
{
    // The fixed seed makes a failing step repeatable with the same standard library; the
    // distribution's results may differ between libraries.
    std::mt19937 rng(20240531);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::string pieces[] = {"", "a", "xyz", "\n", "a\nb", "\n\n", "long piece of text\n"};

    TSynEditStringList list;
    list.SetText("one\ntwo\nthree");
    Mirror mirror(list);
    list.AddObserver(&mirror);
    mirror.lines = LinesOf(list);
    SpanChecker spans(list);
    list.AddObserver(&spans);
    // Entry 0 is the loaded text, and one entry is added per undo record, so that the loops below
    // can walk the history and the undo steps side by side.
    std::vector<Lines> history{LinesOf(list)};

    for (int step = 0; step < 400; ++step) {
        Lines model = history.back();
        const int recordsBefore = list.UndoCount();
        const int kind = pick(0, 9);
        // Keeps neighbouring edits apart, since one Undo(true) is expected to go back exactly one
        // entry of the history.
        list.AddGroupBreak();
        // Seven of ten steps replace text, two insert lines and one deletes lines. An empty list
        // always gets a replacement, so the deletion below can rely on at least one line.
        if (kind < 7 || model.empty()) {
            const int lineCount = std::max(1, static_cast<int>(model.size()));
            TBufferCoord a{1, pick(1, lineCount)};
            TBufferCoord b{1, pick(1, lineCount)};
            if (model.empty())
                model.emplace_back();
            // The added 1 allows the position after the last character, from where a range can
            // take in the line break.
            a.Char = pick(1, static_cast<int>(model[a.Line - 1].size()) + 1);
            b.Char = pick(1, static_cast<int>(model[b.Line - 1].size()) + 1);
            if (b < a)
                std::swap(a, b);
            const std::string& text = pieces[pick(0, 6)];
            // Replacing nothing with nothing must leave the list with no lines, not with one empty
            // line, so the placeholder is taken out again.
            if (history.back().empty() && text.empty())
                model.clear();
            else {
                // The model: join, splice, cut.
                std::string joined;
                for (std::size_t i = 0; i < model.size(); ++i)
                    joined += (i ? "\n" : "") + model[i];
                // With the lines "ab" and "c", the position {2, 2} gives 3 for the first line and
                // its break, plus 1, so 4.
                auto offset = [&](TBufferCoord p) {
                    std::size_t at = 0;
                    for (int i = 0; i < p.Line - 1; ++i)
                        at += model[static_cast<std::size_t>(i)].size() + 1;
                    return at + static_cast<std::size_t>(p.Char - 1);
                };
                joined.replace(offset(a), offset(b) - offset(a), text);
                model.clear();
                std::size_t start = 0;
                // After the last break `nl` is npos; the huge length then makes substr take the
                // rest. Text that ends in '\n' therefore yields a last empty line.
                for (;;) {
                    const auto nl = joined.find('\n', start);
                    model.push_back(joined.substr(start, nl - start));
                    if (nl == std::string::npos)
                        break;
                    start = nl + 1;
                }
            }
            list.Replace(a, b, text, TSynChangeReason::crInsert, {});
        } else if (kind < 9) {
            // An index equal to the number of lines appends at the end.
            const int index = pick(0, static_cast<int>(model.size()));
            Lines inserted(static_cast<std::size_t>(pick(1, 3)), "ins" + std::to_string(step));
            model.insert(model.begin() + index, inserted.begin(), inserted.end());
            list.InsertLines(index, inserted, TSynChangeReason::crPaste, {});
        } else {
            const int index = pick(0, static_cast<int>(model.size()) - 1);
            // Cut to the lines that remain; all of them may go, which is how the model becomes
            // empty.
            const int count = std::min(pick(1, 3), static_cast<int>(model.size()) - index);
            model.erase(model.begin() + index, model.begin() + index + count);
            list.DeleteLines(index, count, TSynChangeReason::crDelete, {});
        }
        ASSERT_EQ(LinesOf(list), model) << "step " << step;
        ASSERT_EQ(mirror.lines, model) << "step " << step;
        ASSERT_EQ(spans.faults, std::vector<std::string>()) << "step " << step;
        // An edit that changed nothing may leave no undo record, and an entry for it would put the
        // history out of step with the undo calls.
        if (list.UndoCount() > recordsBefore)
            history.push_back(model);
    }
    // Makes sure that enough steps left a record for the undo and redo loops to mean something.
    ASSERT_GT(history.size(), 300u);
    EXPECT_GT(spans.spans, 300);
    spans.exact = false;
    // The last entry is the current text, so the first undo must arrive at the one before it, and
    // the last at the loaded text.
    for (auto it = history.rbegin() + 1; it != history.rend(); ++it) {
        ASSERT_TRUE(list.Undo(true).has_value());
        ASSERT_EQ(LinesOf(list), *it);
        ASSERT_EQ(mirror.lines, *it);
    }
    // Back at the loaded text there is nothing left to undo, and the list must count as unmodified
    // again.
    EXPECT_FALSE(list.CanUndo());
    EXPECT_FALSE(list.Modified());
    // Entry 0 is where the undos ended, so the first redo must lead to entry 1.
    for (std::size_t i = 1; i < history.size(); ++i) {
        ASSERT_TRUE(list.Redo(true).has_value());
        ASSERT_EQ(LinesOf(list), history[i]);
    }
    EXPECT_EQ(mirror.lines, history.back());
    EXPECT_EQ(spans.faults, std::vector<std::string>());
    list.RemoveObserver(&spans);
    list.RemoveObserver(&mirror);
}

// Logs the spans the list reports as "from old-end new-end;", each as Char,Line.
class SpanLog : public syn::TSynEditStringListObserver
{
public:
    virtual ~SpanLog() = default;
    void LinesCleared() override {}
    void LinesInserted(int, int) override {}
    void LinesDeleted(int, int) override {}
    void LinesChanged(int, int) override {}
    // The other notifications are ignored, so a test sees the spans and their order alone.
    void SpanReplaced(TBufferCoord from, TBufferCoord oldEnd, TBufferCoord newEnd) override
    {
        for (const TBufferCoord p : {from, oldEnd})
            text += std::to_string(p.Char) + "," + std::to_string(p.Line) + " ";
        text += std::to_string(newEnd.Char) + "," + std::to_string(newEnd.Line) + ";";
    }
    std::string text;
};

TEST(Observers, ASpanSaysWhereAnEditMovedTheText)
{
    struct Case
    {
        const char* what;
        std::function<void(TSynEditStringList&)> edit;
        std::string spans; // "from old-end new-end;" as Char,Line
    };
    const auto replace = [](TBufferCoord from, TBufferCoord to, const char* text) {
        // Captures by value, because the edit runs long after the arguments of `replace` are gone.
        // The text is kept as a pointer, which holds for string literals.
        return [=](TSynEditStringList& list) {
            list.Replace(from, to, text, TSynChangeReason::crInsert, {});
        };
    };
    const Case cases[] = {
        // "abc\ndef\nghi", loaded: an edit inside one of its lines keeps the old record.
        {"typing into a loaded line", replace({2, 1}, {2, 1}, "XY"), "2,1 2,1 4,1;"},
        {"a line break", replace({3, 2}, {3, 2}, "\n"), "3,2 3,2 1,3;"},
        {"lines joined", replace({2, 1}, {2, 3}, ""), "2,1 2,3 2,1;"},
        {"whole lines in",
         [](TSynEditStringList& list) {
             list.InsertLines(1, {"x", "y"}, TSynChangeReason::crPaste, {});
         },
         "1,2 1,2 1,4;"},
        {"whole lines out",
         [](TSynEditStringList& list) { list.DeleteLines(1, 2, TSynChangeReason::crDelete, {}); },
         "1,2 1,4 1,2;"},
        // Undo of the loaded line's edit knows where it began and how much the line grew.
        {"typing into a loaded line, undone",
         [](TSynEditStringList& list) {
             // "abc" becomes "aXYZc", two characters longer. The edit itself reports the exact
             // range, one character replaced by three. Undo knows the start and the difference of
             // two, so it reports 4,1 shrinking to 2,1, and redo reports 2,1 growing to 4,1.
             list.Replace({2, 1}, {3, 1}, "XYZ", TSynChangeReason::crInsert, {});
             list.Undo(false);
             list.Redo(false);
         },
         "2,1 3,1 5,1;2,1 4,1 2,1;2,1 2,1 4,1;"},
        {"a line break, undone",
         [](TSynEditStringList& list) {
             // Here the undo reports the same three positions with the old and new ends exchanged.
             list.Replace({3, 2}, {3, 2}, "\n", TSynChangeReason::crInsert, {});
             list.Undo(false);
         },
         "3,2 3,2 1,3;3,2 1,3 3,2;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSynEditStringList list;
        // Set before the log is attached, so the load leaves no trace in it.
        list.SetText("abc\ndef\nghi");
        SpanLog log;
        list.AddObserver(&log);
        c.edit(list);
        EXPECT_EQ(log.text, c.spans);
        list.RemoveObserver(&log);
    }
}

} // namespace
