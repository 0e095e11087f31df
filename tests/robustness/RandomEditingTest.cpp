// Seeded random editing against a plain model. Every step checks the invariants of the text and
// the caret; where a command's effect is simple, the exact lines and caret a plain std::string
// model predicts; the undo timeline; and that the modified flag never says "unmodified" while the
// bytes differ from the last save. At the end of each run, undoing everything must give back the
// loaded bytes and redoing everything the last bytes.
//
// JASS_SOAK_SEEDS sets how many seeds run (default 300), JASS_SOAK_FIRST_SEED the first one,
// JASS_SOAK_STEPS the commands per seed (default 250). A failure names its seed, its step and the
// commands before it; a run of that one seed (JASS_SOAK_SEEDS=1) lists all of its commands.
#include "RobustnessSupport.h"

#include "SynEdit.h"
#include "SynEditError.h"
#include "SynEditSearchDialogs.h"
#include "SynHighlighterJASS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using robustness::Escaped;
using robustness::FakeClipboard;
using robustness::Random;
using syn::TBufferCoord;
using syn::TShiftState;
using syn::TSynEdit;
using Lines = std::vector<std::string>;

// The run sets neither this limit nor the tab width on the editor, so both constants must equal
// the editor's defaults. If one drifts, predicted carets and indents stop matching although the
// editor is consistent with itself.
constexpr int kMaxLeftChar = 1024;
constexpr int kTabWidth = 4;

// ---------------------------------------------------------------------------------------------
// The model: lines of bytes, edited by the editor's documented rules

bool IsBlank(char c)
{
    // NUL is not a blank, so a line ending in NUL keeps it and the blanks before it. Tab, CR, LF
    // and the other control bytes up to 32 do count; bytes from 0x80 up, such as 0xA0, do not.
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

void TrimTrailing(std::string& s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.pop_back();
}

// A line of blanks alone gives its whole length. Backspace relies on this to tell whether anything
// but blanks stands before the caret.
int LeadingBlanks(std::string_view s)
{
    int n = 0;
    while (n < static_cast<int>(s.size()) && IsBlank(s[static_cast<std::size_t>(n)]))
        ++n;
    return n;
}

// The result has one piece more than the text has breaks, so even an empty text gives one empty
// piece and pieces[0] exists. It cuts at LF alone: text holding CR has to go through Normalized
// first.
Lines Split(std::string_view text)
{
    Lines pieces(1);
    for (const char c : text) {
        if (c == '\n')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// The separator goes between lines and not after the last one, which makes this the reverse of
// Split. The editor's own text differs: there the last line has a break too, so checkInvariants
// joins by itself.
std::string Join(const Lines& lines, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += separator;
        out += lines[i];
    }
    return out;
}

// CR LF, lone CR and lone LF become '\n', as pasted and replacement text is taken.
std::string Normalized(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR gives its break at once and swallows one LF right after it. "\r\r\n\n" therefore
        // becomes three breaks: the lone CR, the CR LF pair and the last LF.
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Where text inserted at `from` ends, before any trimming.
TBufferCoord EndOf(TBufferCoord from, std::string_view text)
{
    // The column counts from the last break: in "ab\ncd" that break is at index 2 and the size is
    // 5, so the end is column 3, just after "cd", one line further down. Without a break the text
    // just moves the column on.
    const auto last = text.rfind('\n');
    if (last == std::string_view::npos)
        return {from.Char + static_cast<int>(text.size()), from.Line};
    return {static_cast<int>(text.size() - last),
            from.Line + static_cast<int>(std::count(text.begin(), text.end(), '\n'))};
}

struct Model;
TBufferCoord Clamp(const Model& m, TBufferCoord p);

// Lines and columns are counted from 1 as in the editor, while the vector counts from 0, hence the
// many "- 1". An empty vector is a text without lines, which is a different state from one empty
// line.
struct Model
{
    Lines lines;

    std::string_view line(int n) const
    {
        return n >= 1 && n <= static_cast<int>(lines.size())
                   ? std::string_view(lines[static_cast<std::size_t>(n - 1)])
                   : std::string_view();
    }
    int len(int n) const { return static_cast<int>(line(n).size()); }

    // The editor's one edit: [from, to) becomes text ('\n' between lines). A start beyond the end
    // of its line is padded with blanks; every line the edit touches loses its trailing blanks.
    // An empty text stays without lines unless the edit leaves something or breaks a line.
    void replace(TBufferCoord from, TBufferCoord to, std::string_view text)
    {
        // A selection lying wholly beyond the end of its line has its end clipped by the callers,
        // which puts it before its start. With a line of 3 characters and a selection from column
        // 6 to 9, the end becomes 4; the edit then counts as an insertion at column 6.
        if (to < from)
            to = from;
        const bool wasEmpty = lines.empty();
        // Copies rather than views, because the lines they come from are erased further down. When
        // both ends are on one line the two strings are equal, and the edit keeps the head of one
        // and the tail of the other.
        const std::string first(line(from.Line));
        const std::string last(line(to.Line));
        const auto fromIndex = static_cast<std::size_t>(from.Char - 1);
        std::string block = first.substr(0, std::min(fromIndex, first.size()));
        if (fromIndex > first.size())
            block.append(fromIndex - first.size(), ' ');
        // Padding goes in before the text and trimming comes last. "ab" with x inserted at column
        // 5 becomes "ab  x", while inserting nothing there pads to "ab  " and trims back to "ab".
        block += text;
        block += last.substr(std::min(static_cast<std::size_t>(to.Char - 1), last.size()));
        Lines pieces = Split(block);
        for (std::string& piece : pieces)
            TrimTrailing(piece);
        // A text without lines has nothing to erase, so the iterator arithmetic below would run
        // past the end. Typing one blank here trims to a single empty piece and the text stays
        // without lines; a line break gives two pieces and so two empty lines.
        if (wasEmpty) {
            if (pieces.size() > 1 || !pieces[0].empty())
                lines = pieces;
            return;
        }
        const auto at = lines.begin() + (from.Line - 1);
        // Removes the touched lines from from.Line to to.Line, both included. The insertion point
        // is computed afresh afterwards because erase invalidates `at`.
        lines.erase(at, lines.begin() + to.Line);
        lines.insert(lines.begin() + (from.Line - 1), pieces.begin(), pieces.end());
    }

    // The selected text of a stream or line selection, lines joined by CR LF.
    std::string selected(TBufferCoord b, TBufferCoord e, syn::TSynSelectionMode mode) const
    {
        if (lines.empty())
            return {};
        // A line selection ignores the columns and gives its last line a break as well. The stream
        // selection below goes through Join and ends without one.
        if (mode == syn::smLine) {
            std::string out;
            for (int n = b.Line; n <= e.Line; ++n) {
                out += line(n);
                out += "\r\n";
            }
            return out;
        }
        Lines parts;
        for (int n = b.Line; n <= e.Line; ++n) {
            const std::string_view text = line(n);
            // Both ends are clipped to the line's length, so blanks beyond the end are not copied:
            // columns 3 to 9 of "abcd" give "cd". The test before the subtraction below keeps the
            // unsigned difference from wrapping around.
            const auto from = n == b.Line ? std::min<std::size_t>(b.Char - 1, text.size()) : 0;
            const auto to =
                n == e.Line ? std::min<std::size_t>(e.Char - 1, text.size()) : text.size();
            parts.emplace_back(text.substr(from, to > from ? to - from : 0));
        }
        return Join(parts, "\r\n");
    }
};

// Where the editor lets a caret stand: on a line of the text, from column 1 up to the end of the
// line or column 1024, whichever is further.
TBufferCoord Clamp(const Model& m, TBufferCoord p)
{
    p.Line = std::clamp(p.Line, 1, std::max(1, static_cast<int>(m.lines.size())));
    p.Char = std::clamp(p.Char, 1, std::max(kMaxLeftChar, m.len(p.Line) + 1));
    return p;
}

// ---------------------------------------------------------------------------------------------
// Random texts and inputs

const std::vector<std::string> kWords = {
    "function", "takes",   "nothing", "returns", "endfunction", "local",    "integer", "set",
    "call",     "if",      "then",    "endif",   "loop",        "exitwhen", "endloop", "unit",
    "x",        "=",       "+",       "(",       ")",           "[",        "]",       "1",
    "2.5",      "\"str\"", "'hfoo'",  "// note", "\"open",      "'a",       "==",      "\t"};

char PoolByte(Random& rng)
{
    static constexpr std::string_view kPool = "\r\n\t \0\x01\x7f\x80\xa0\xe9\xff\"'()[]{}<>/.=+-_";
    if (rng.chance(50))
        return static_cast<char>('a' + rng.below(26));
    return kPool[static_cast<std::size_t>(rng.below(static_cast<int>(kPool.size())))];
}

std::string JassLines(Random& rng)
{
    // One break style is drawn for the whole text, so these texts do not mix breaks; mixed ones
    // come from the other cases of RandomText.
    const std::string_view lineBreak = rng.chance(50) ? "\r\n" : "\n";
    std::string out;
    const int count = rng.between(1, 30);
    for (int i = 0; i < count; ++i) {
        out.append(static_cast<std::size_t>(rng.below(3) * 4), ' ');
        if (rng.chance(10))
            out += '\t';
        const int words = rng.below(7);
        for (int w = 0; w < words; ++w) {
            out += kWords[static_cast<std::size_t>(rng.below(static_cast<int>(kWords.size())))];
            out += ' ';
        }
        // The trim works on the whole text so far, and CR and LF count as blanks. A line that got
        // no words therefore also loses the breaks before it: "call\n" followed by "    " shrinks
        // to "call" and then gets one new break.
        if (rng.chance(60))
            TrimTrailing(out);
        out += lineBreak;
    }
    // The loop runs at least once and ends by appending a break, so there is one to take off. This
    // yields texts whose last line has no break.
    if (rng.chance(30))
        out.erase(out.size() - lineBreak.size());
    return out;
}

// Draws one of eight kinds of text, from nothing at all to two texts glued together. `depth`
// counts how deep the gluing is and is left at 0 by the outside caller.
std::string RandomText(Random& rng, int depth = 0)
{
    std::string out;
    switch (rng.below(8)) {
    case 0:
        return out;
    case 1:
        return JassLines(rng);
    case 2: // any byte at all
        for (int i = rng.below(300); i > 0; --i)
            out += static_cast<char>(rng.below(256));
        return out;
    case 3: // breaks, NULs, tabs and high bytes
        for (int i = rng.below(400); i > 0; --i)
            out += PoolByte(rng);
        return out;
    case 4: { // a very long line among short ones
        out = "short\r\n";
        for (int i = rng.between(1000, 5000); i > 0; --i)
            out += rng.chance(15) ? ' ' : static_cast<char>('a' + rng.below(26));
        out += "\r\nafter\r\n";
        return out;
    }
    case 5: // indentation and trailing blanks
        for (int i = rng.between(1, 20); i > 0; --i) {
            out.append(static_cast<std::size_t>(rng.below(10)), rng.chance(80) ? ' ' : '\t');
            if (rng.chance(60))
                out += "word";
            out.append(static_cast<std::size_t>(rng.below(4)), ' ');
            out += '\n';
        }
        return out;
    case 6: {
        static const std::vector<std::string> kBreaks = {"\r\n", "\r", "\n", "\r\r\n\n", "\n\r"};
        return kBreaks[static_cast<std::size_t>(rng.below(static_cast<int>(kBreaks.size())))];
    }
    default:
        // Depths 0 and 1 may still split in two and depth 2 may not, so a text has at most four
        // parts and the recursion ends.
        if (depth > 1)
            return JassLines(rng);
        return RandomText(rng, depth + 1) + RandomText(rng, depth + 1);
    }
}

// ---------------------------------------------------------------------------------------------
// One seeded run

class EditingRun
{
public:
    // With `fullLog` a failure lists every command of the run, not only the last ones.
    EditingRun(std::uint64_t seed, int steps, bool fullLog = false)
        : m_seed(seed), m_steps(steps), m_fullLog(fullLog), m_rng(seed)
    {
        m_editor.SetHighlighter(&m_highlighter);
        m_editor.SetClipboard(&m_clipboard);
        // These are the first draws of the seed; execute draws the text next and then the
        // commands. A draw added, removed or moved anywhere in the run shifts those after it, and
        // the seeds listed at the end of the file would then replay different runs.
        m_editor.SetLinesInWindow(m_rng.between(1, 40));
        m_editor.SetCharsInWindow(m_rng.between(1, 120));
    }

    // Empty when every check held; otherwise the first failure with the seed, the step and the
    // commands that led to it.
    std::string execute();

private:
    // What one command should do. Unchanged demands the same text and Modelled the lines of
    // `model`; Free is for effects too involved to predict, where just the invariants, the history
    // and the modified flag are checked. Undo and Redo are judged by the timeline.
    struct Expect
    {
        enum Kind
        {
            Unchanged,
            Modelled,
            Free,
            Undo,
            Redo
        } kind = Unchanged;
        // Compared with the editor's lines only under Modelled. Many functions fill it for other
        // kinds too, as a starting point for the prediction.
        Model model;
        // Left empty when the caret is not predicted. Under Modelled, check clamps it to the model
        // once more, so a function may give the position before trimming.
        std::optional<TBufferCoord> caret;
        // The number of replacements expected from a search command, compared with m_lastResult.
        // It stays empty when the count is not predicted.
        std::optional<int> result;
        std::string problem; // found while the command ran
    };

    Lines lines() const;
    std::string text() const { return m_editor.Lines().Text(); }
    TBufferCoord randomPosition();
    std::string randomSnippet();
    int smartTabWidth(const Model& m, TBufferCoord c) const;

    // Picks a command, writes its name to `what` for the log, runs it and returns the expectation.
    // The functions below read the caret, selection and lines before they run their command; read
    // afterwards, these would describe the result and the comparison would prove nothing.
    Expect step(std::string& what);
    Expect typeChar(std::string& what, char ch);
    Expect lineBreak(std::string& what);
    Expect deleteLastChar(std::string& what);
    Expect deleteChar(std::string& what);
    Expect tab(std::string& what);
    // What Shift+Tab is expected to do (run by otherEdit).
    Expect shiftTab();
    Expect blockIndent(std::string& what, bool indent);
    Expect clipboard(std::string& what);
    Expect search(std::string& what);
    Expect otherEdit(std::string& what);
    Expect movement(std::string& what);

    // Does more than compare: when a step passes, it also records the new text in m_timeline and
    // moves m_position. It must therefore run exactly once per command, in order, or later undo
    // checks look at the wrong step.
    std::string check(const Expect& expect, const std::string& textBefore, int undoCountBefore,
                      bool couldUndo, bool couldRedo, int result);
    std::string checkInvariants() const;
    std::string undoAllAndRedoAll();
    std::string failure(int step, const std::string& message) const;

    std::uint64_t m_seed;
    int m_steps;
    bool m_fullLog;
    Random m_rng;
    // The editor is given this object's address. Members are destroyed in reverse order of
    // declaration, so standing before m_editor makes the highlighter outlive it.
    syn::TSynJASSSyn m_highlighter;
    TSynEdit m_editor;
    FakeClipboard m_clipboard;
    // The replace dialog's handler takes an IBeep; this one stays silent so that a search without
    // a match makes no sound in the test.
    struct NoBeep : syn::IBeep
    {
        void MessageBeep(unsigned) override {}
    } m_beep;

    // The text at each step count of the undo history (the redo steps included), in order;
    // m_position is the current step count.
    std::vector<std::optional<std::string>> m_timeline;
    // Kept equal to the editor's UndoCount after a step that passed. check compares the two before
    // it trusts the timeline.
    std::size_t m_position = 0;
    // The step at which the text was last saved, 0 for the freshly loaded text. It is emptied when
    // an edit cuts off the part of the history that held it: no undo or redo can reach the saved
    // point again until the next MarkSaved.
    std::optional<std::size_t> m_savedPosition = 0;
    std::string m_savedText;
    // Mirrors the editor's read-only flag. The predictions are built without regard to it; check
    // turns them into "nothing changes" while it is set.
    bool m_readOnly = false;
    // Written by search and set back to 0 before each step, so a count from an earlier search
    // cannot be taken for this one's.
    int m_lastResult = 0;
    std::vector<std::string> m_log;
};

Lines EditingRun::lines() const
{
    Lines out;
    const auto& list = m_editor.Lines();
    for (int i = 0; i < list.Count(); ++i)
        out.emplace_back(list.Get(i));
    return out;
}

TBufferCoord EditingRun::randomPosition()
{
    const int count = m_editor.Lines().Count();
    TBufferCoord p;
    // One draw in twenty leaves the text, with lines from -2 to three past the last, to test the
    // editor's clamping. The maximum keeps the range valid for a text without lines.
    p.Line = m_rng.chance(5) ? m_rng.between(-2, count + 3) : m_rng.between(1, std::max(1, count));
    const int len = p.Line >= 1 && p.Line <= count
                        ? static_cast<int>(m_editor.Lines().Get(p.Line - 1).size())
                        : 0;
    // Usually up to five columns past the place just after the last character, so carets beyond
    // the line's end are common. The rare wide range goes below column 1 and over the limit of
    // 1024.
    p.Char = m_rng.chance(5) ? m_rng.between(-2, 1100) : m_rng.between(1, len + 6);
    return p;
}

std::string EditingRun::randomSnippet()
{
    const auto& list = m_editor.Lines();
    // Mostly one to three characters taken from the text itself, so that searches find something;
    // near a line's end the piece may come out shorter. An empty line falls through to random
    // bytes, which may be none at all and so test an empty search.
    if (list.Count() > 0 && m_rng.chance(70)) {
        const std::string_view line = list.Get(m_rng.below(list.Count()));
        if (!line.empty()) {
            const auto at = static_cast<std::size_t>(m_rng.below(static_cast<int>(line.size())));
            return std::string(line.substr(at, static_cast<std::size_t>(m_rng.between(1, 3))));
        }
    }
    std::string out;
    for (int i = m_rng.between(0, 3); i > 0; --i)
        out += PoolByte(m_rng);
    return out;
}

// The spaces Tab inserts at c: up to the next word of the nearest line above that is at least as
// many characters long as the caret's column, or to the next tab stop. Columns count characters
// (here bytes), a tab one like any other.
int EditingRun::smartTabWidth(const Model& m, TBufferCoord c) const
{
    // With the caret in column 3 under "set  x", the scan starts at index 2, passes the "t" and
    // two blanks and stops at index 5. The width is 5 - 2 = 3, which puts the caret in column 6,
    // right under the x.
    const int x = c.Char;
    for (int n = c.Line - 1; n >= 1; --n) {
        const std::string_view above = m.line(n);
        // A line that is too short is skipped, not taken as a reason to stop. On one that is long
        // enough the start index is inside the line, so the scan moves at least one character and
        // the width is at least 1; with no further word it runs to that line's end.
        if (static_cast<int>(above.size()) < x)
            continue;
        auto i = static_cast<std::size_t>(x - 1);
        while (i < above.size() && !IsBlank(above[i]))
            ++i;
        while (i < above.size() && IsBlank(above[i]))
            ++i;
        return static_cast<int>(i) - (x - 1);
    }
    // Tab stops are columns 1, 5, 9 and so on. From column 6 this gives 4 - 5 % 4 = 3 blanks and
    // leads to column 9.
    return kTabWidth - (x - 1) % kTabWidth;
}

EditingRun::Expect EditingRun::typeChar(std::string& what, char ch)
{
    Expect e;
    const auto code = static_cast<unsigned char>(ch);
    const TBufferCoord c = m_editor.CaretXY();
    const bool sel = m_editor.SelAvail();
    e.model.lines = lines();
    // Control bytes type nothing, even over a selection: the kind keeps its default, Unchanged,
    // and the caret has to stay where it was.
    if (code < 32 || code == 127) {
        e.caret = c;
    } else if (!sel) {
        TBufferCoord to = c;
        // Overwrite mode takes the character under the caret away. At or beyond the end of the
        // line there is none, so the character is inserted as usual and the line break survives.
        if (!m_editor.InsertMode() && c.Char <= e.model.len(c.Line))
            to.Char = c.Char + 1;
        e.model.replace(c, to, std::string(1, ch));
        e.kind = Expect::Modelled;
        // The clamp uses the model after the edit. A blank typed at column 1501 of a line of 1500
        // characters is trimmed away, so the expected column 1502 is brought back to 1501.
        e.caret = Clamp(e.model, {c.Char + 1, c.Line});
    } else if (m_editor.SelectionMode() == syn::smNormal) {
        const TBufferCoord b = m_editor.BlockBegin();
        const TBufferCoord end = m_editor.BlockEnd();
        e.model.replace(b, {std::min(end.Char, e.model.len(end.Line) + 1), end.Line},
                        std::string(1, ch));
        e.kind = Expect::Modelled;
        e.caret = Clamp(e.model, {b.Char + 1, b.Line});
    } else {
        // Typing over a line or column selection is not modelled.
        e.kind = Expect::Free;
    }
    // The key and the command must meet the same prediction, so a difference between the two
    // routes shows up as a failure. The other editing functions choose their route in the same
    // way.
    if (m_rng.chance(70)) {
        what = "KeyPress " + Escaped(std::string(1, ch));
        m_editor.KeyPress(ch);
    } else {
        what = "ecChar " + Escaped(std::string(1, ch));
        m_editor.ExecuteCommand(syn::ecChar, ch);
    }
    return e;
}

EditingRun::Expect EditingRun::lineBreak(std::string& what)
{
    Expect e;
    // Enter over a selection stays Free; without one, the new line's indentation and the caret are
    // predicted exactly.
    e.kind = Expect::Free;
    const TBufferCoord c = m_editor.CaretXY();
    if (!m_editor.SelAvail()) {
        e.kind = Expect::Modelled;
        e.model.lines = lines();
        const std::string own(e.model.line(c.Line));
        int indent = 0;
        std::string inserted = "\n";
        if (own.empty()) {
            // An empty line gets no blanks; the caret goes to the indentation above.
            for (int n = c.Line - 1; n >= 1; --n) {
                if (!e.model.line(n).empty()) {
                    indent = LeadingBlanks(e.model.line(n));
                    break;
                }
            }
        } else {
            // The caret limits how much indentation is copied. In "    x" with the caret in column
            // 3, two blanks are inserted after the break and two more move down with the x: the
            // upper line trims to nothing, the lower one is "    x" again and the caret stands in
            // column 3.
            indent = std::min(LeadingBlanks(own), c.Char - 1);
            inserted.append(static_cast<std::size_t>(indent), ' ');
        }
        const int x = std::min(c.Char, static_cast<int>(own.size()) + 1);
        e.model.replace({x, c.Line}, {x, c.Line}, inserted);
        // After Enter on an empty line the caret may stand in a column where the new line has no
        // characters; it takes the indentation without the blanks being there.
        e.caret = Clamp(e.model, {indent + 1, c.Line + 1});
    }
    what = "Enter";
    if (m_rng.chance(50))
        m_editor.KeyDown(syn::VK_RETURN, m_rng.chance(30) ? TShiftState::Shift : TShiftState::None);
    else
        m_editor.ExecuteCommand(syn::ecLineBreak);
    return e;
}

EditingRun::Expect EditingRun::deleteLastChar(std::string& what)
{
    Expect e;
    e.kind = Expect::Free;
    const TBufferCoord c = m_editor.CaretXY();
    e.model.lines = lines();
    const std::string own(e.model.line(c.Line));
    const int len = static_cast<int>(own.size());
    // True when there is nothing but blanks between the line's start and the caret, including a
    // caret beyond an empty line. In "    x" it holds for column 5 but not for column 6. Backspace
    // may then remove more than one blank, so that case is left Free.
    const bool inLeadingBlanks = c.Char > 1 && LeadingBlanks(own) >= std::min(c.Char - 1, len);
    if (m_editor.SelAvail()) {
        if (m_editor.SelectionMode() == syn::smNormal) {
            const TBufferCoord b = m_editor.BlockBegin();
            const TBufferCoord end = m_editor.BlockEnd();
            e.model.replace(b, {std::min(end.Char, e.model.len(end.Line) + 1), end.Line}, "");
            e.kind = Expect::Modelled;
            e.caret = b;
        }
    } else if (c.Char == 1) {
        e.kind = Expect::Modelled;
        if (c.Line > 1) {
            const int prevLen = e.model.len(c.Line - 1);
            e.model.replace({prevLen + 1, c.Line - 1}, {1, c.Line}, "");
            e.caret = TBufferCoord{prevLen + 1, c.Line - 1};
        } else {
            e.caret = c;
        }
    } else if (!inLeadingBlanks) {
        e.kind = Expect::Modelled;
        // Beyond the line's end there is no character to delete, so just the caret moves back.
        // Otherwise the line may shrink by more than one: Backspace after the c of "ab c" trims
        // the line to "ab", yet the caret stays in column 4.
        if (c.Char > len + 1) {
            e.caret = TBufferCoord{c.Char - 1, c.Line};
        } else {
            e.model.replace({c.Char - 1, c.Line}, c, "");
            e.caret = TBufferCoord{c.Char - 1, c.Line};
        }
    }
    what = "Backspace";
    if (m_rng.chance(60))
        m_editor.KeyDown(syn::VK_BACK, m_rng.chance(20) ? TShiftState::Shift : TShiftState::None);
    else
        m_editor.ExecuteCommand(syn::ecDeleteLastChar);
    return e;
}

EditingRun::Expect EditingRun::deleteChar(std::string& what)
{
    Expect e;
    e.kind = Expect::Free;
    const TBufferCoord c = m_editor.CaretXY();
    e.model.lines = lines();
    if (m_editor.SelAvail()) {
        if (m_editor.SelectionMode() == syn::smNormal) {
            const TBufferCoord b = m_editor.BlockBegin();
            const TBufferCoord end = m_editor.BlockEnd();
            e.model.replace(b, {std::min(end.Char, e.model.len(end.Line) + 1), end.Line}, "");
            e.kind = Expect::Modelled;
            e.caret = b;
        }
    } else {
        e.kind = Expect::Modelled;
        e.caret = c;
        // Three cases: inside the line one character goes; beyond its end the next line is pulled
        // up to the caret; on the last line nothing happens. With "ab", the caret in column 5 and
        // "cd" below, the join pads the gap and gives "ab  cd".
        if (c.Char <= e.model.len(c.Line))
            e.model.replace(c, {c.Char + 1, c.Line}, "");
        else if (c.Line < static_cast<int>(e.model.lines.size()))
            e.model.replace(c, {1, c.Line + 1}, ""); // joins the next line across the gap
    }
    what = "Delete";
    if (m_rng.chance(60))
        m_editor.KeyDown(syn::VK_DELETE, TShiftState::None);
    else
        m_editor.ExecuteCommand(syn::ecDeleteChar);
    return e;
}

EditingRun::Expect EditingRun::tab(std::string& what)
{
    Expect e;
    e.kind = Expect::Free;
    const TBufferCoord c = m_editor.CaretXY();
    e.model.lines = lines();
    const bool sel = m_editor.SelAvail();
    // The mode decides even when nothing is selected, so a caret in line or column mode leaves the
    // effect of Tab unpredicted.
    if (m_editor.SelectionMode() == syn::smNormal) {
        // The width is measured from the caret, which may be either end of the selection, on the
        // lines as they were before the edit. The blanks themselves go in at the selection's
        // start.
        const int n = smartTabWidth(e.model, c);
        const std::string spaces(static_cast<std::size_t>(n), ' ');
        const TBufferCoord b = sel ? m_editor.BlockBegin() : c;
        const TBufferCoord end = sel ? m_editor.BlockEnd() : c;
        e.model.replace(
            b, {sel ? std::min(end.Char, e.model.len(end.Line) + 1) : end.Char, end.Line}, spaces);
        e.kind = Expect::Modelled;
        e.caret = Clamp(e.model, {b.Char + n, b.Line});
    }
    what = "Tab";
    if (m_rng.chance(60))
        m_editor.KeyDown(syn::VK_TAB, TShiftState::None);
    else
        m_editor.ExecuteCommand(syn::ecTab);
    return e;
}

// Shift+Tab without a selection: back to the start of the word before the caret in the nearest
// line above that is at least x - 1 characters long, or else over the caret line's blanks
// (beyond its end too) to the previous tab stop; everything between goes.
EditingRun::Expect EditingRun::shiftTab()
{
    Expect e;
    e.kind = Expect::Free;
    if (m_editor.SelAvail())
        return e;
    e.kind = Expect::Modelled;
    e.model.lines = lines();
    const TBufferCoord c = m_editor.CaretXY();
    const int x = c.Char;
    std::optional<int> target;
    // In column 1 the search is skipped and the second part also leaves the target at 1, so
    // nothing is expected to change. The loop ends at the first line above that is long enough.
    for (int n = c.Line - 1; n >= 1 && x > 1 && !target; --n) {
        const std::string_view above = e.model.line(n);
        if (static_cast<int>(above.size()) < x - 1)
            continue;
        // First back over blanks, then back to the start of the word. Under "set  x" with the
        // caret in column 6, j starts at 5, goes over the two blanks to 3 and over "set" to 1, so
        // the target is column 1.
        int j = x - 1;
        while (j > 1 && IsBlank(above[static_cast<std::size_t>(j - 1)]))
            --j;
        while (j > 1 && !IsBlank(above[static_cast<std::size_t>(j - 2)]))
            --j;
        target = j;
    }
    const std::string_view own = e.model.line(c.Line);
    if (!target) {
        // Runs when no line above decided. In a run of blanks column 7 goes to 6 and stops at 5, a
        // tab stop. A character that is not a blank just before the caret stops the loop at once,
        // and the target is then the caret itself.
        int j = x;
        while (j > 1 && (j - 1 > static_cast<int>(own.size()) ||
                         IsBlank(own[static_cast<std::size_t>(j - 2)]))) {
            --j;
            if ((j - 1) % kTabWidth == 0)
                break;
        }
        target = j;
    }
    e.caret = c;
    if (*target != x) {
        const int len = static_cast<int>(own.size());
        // When the target lies beyond the line's end there is no text to remove and just the caret
        // moves. Otherwise the part from the target to the caret goes, whether it is blank or not.
        if (*target <= len)
            e.model.replace({*target, c.Line}, {std::min(x, len + 1), c.Line}, "");
        e.caret = TBufferCoord{*target, c.Line};
    }
    return e;
}

EditingRun::Expect EditingRun::blockIndent(std::string& what, bool indent)
{
    Expect e;
    e.model.lines = lines();
    // Without a selection the kind stays Unchanged: both commands must then leave the text alone.
    if (m_editor.SelAvail() && !e.model.lines.empty()) {
        e.kind = Expect::Modelled;
        const TBufferCoord b = m_editor.BlockBegin();
        const TBufferCoord end = m_editor.BlockEnd();
        const int last = end.Char == 1 && end.Line > b.Line ? end.Line - 1 : end.Line;
        for (int n = b.Line; n <= last; ++n) {
            std::string& line = e.model.lines[static_cast<std::size_t>(n - 1)];
            if (indent) {
                // Trimming after the insertion leaves an empty line empty instead of giving it
                // four blanks.
                line.insert(0, static_cast<std::size_t>(kTabWidth), ' ');
                TrimTrailing(line);
                continue;
            }
            // Counts spaces alone, at most one tab width; a leading tab stops the count at 0. A
            // line that loses nothing is not touched by the edit, so trailing blanks it was loaded
            // with stay.
            std::size_t blanks = 0;
            while (blanks < kTabWidth && blanks < line.size() && line[blanks] == ' ')
                ++blanks;
            if (blanks > 0) {
                line.erase(0, blanks);
                TrimTrailing(line);
            }
        }
    }
    what = indent ? "Shift+Ctrl+I" : "Shift+Ctrl+U";
    if (m_rng.chance(50))
        m_editor.KeyDown(indent ? 'I' : 'U', TShiftState::Shift | TShiftState::Ctrl);
    else
        m_editor.ExecuteCommand(indent ? syn::ecBlockIndent : syn::ecBlockUnindent);
    return e;
}

EditingRun::Expect EditingRun::clipboard(std::string& what)
{
    // The selection and caret are read here for all four cases, because Cut and Paste change them
    // before the results are compared.
    Expect e;
    e.model.lines = lines();
    const auto mode = m_editor.SelectionMode();
    const bool sel = m_editor.SelAvail();
    const TBufferCoord b = m_editor.BlockBegin();
    const TBufferCoord end = m_editor.BlockEnd();
    const TBufferCoord c = m_editor.CaretXY();
    switch (m_rng.below(4)) {
    case 0: { // Copy: the clipboard gets the selection in both formats
        what = "Copy";
        const auto oldPlain = m_clipboard.plain;
        const bool failWrite = m_rng.chance(5);
        m_clipboard.failWrite = failWrite;
        const std::string error = robustness::ErrorOf([&] {
            if (m_rng.chance(50))
                m_editor.KeyDown('C', TShiftState::Ctrl);
            else
                m_editor.CopyToClipboard();
        });
        m_clipboard.failWrite = false;
        // A failing write matters only with a selection. Without one, Copy must not reach for the
        // clipboard at all, so it must report no error even then and leave the old content in
        // place.
        if (sel && failWrite) {
            if (error != "Clipboard copy operation failed")
                e.problem = "a failed copy gave " + error;
        } else if (error != "no error") {
            e.problem = "copy failed: " + error;
        } else if (!sel) {
            if (m_clipboard.plain != oldPlain)
                e.problem = "copy without a selection changed the clipboard";
        } else if (!m_clipboard.plain || !m_clipboard.block ||
                   *m_clipboard.block != static_cast<char>(mode) + *m_clipboard.plain) {
            e.problem = "the two clipboard formats disagree";
        } else if (mode != syn::smColumn &&
                   *m_clipboard.plain != e.model.selected(b, end, mode) + '\0') {
            e.problem = "copied " + Escaped(*m_clipboard.plain) + ", expected " +
                        Escaped(e.model.selected(b, end, mode));
        }
        e.caret = c;
        return e;
    }
    case 1: { // Cut
        what = "Cut";
        // The failure is not tried while read-only, where the test makes no claim about whether
        // Cut gets as far as the clipboard. The expected message below then stays "no error".
        const bool failWrite = m_rng.chance(5) && !m_readOnly;
        m_clipboard.failWrite = failWrite;
        // When the write fails the kind stays Unchanged: Cut must not delete what it could not
        // copy.
        if (sel && !failWrite) {
            e.kind = Expect::Free;
            if (mode == syn::smNormal) {
                e.kind = Expect::Modelled;
                e.model.replace(b, {std::min(end.Char, e.model.len(end.Line) + 1), end.Line}, "");
                e.caret = b;
            }
        }
        const std::string error = robustness::ErrorOf([&] {
            if (m_rng.chance(50))
                m_editor.KeyDown('X', TShiftState::Ctrl);
            else
                m_editor.ExecuteCommand(syn::ecCut);
        });
        m_clipboard.failWrite = false;
        const std::string expected =
            sel && failWrite ? "Clipboard copy operation failed" : "no error";
        if (error != expected)
            e.problem = "cut gave " + error + ", expected " + expected;
        return e;
    }
    case 2: { // Something another program put on the clipboard
        what = "Clipboard from elsewhere";
        std::string text;
        for (int i = m_rng.below(12); i > 0; --i)
            text += PoolByte(m_rng);
        // The plain format carries a closing NUL. The block format is dropped first and put back
        // in half the cases, so Paste meets both a clipboard with a mode byte and one without.
        m_clipboard.plain = text + '\0';
        m_clipboard.block.reset();
        if (m_rng.chance(50)) {
            static constexpr char kModes[] = {0, 1, 2, 7};
            const char modeByte = kModes[m_rng.below(4)];
            m_clipboard.block = modeByte + text + '\0';
            what += " mode " + std::to_string(modeByte);
        }
        what += " " + Escaped(text);
        e.caret = c;
        return e;
    }
    default: { // Paste
        what = "Paste";
        const bool failRead = m_rng.chance(5) && !m_readOnly;
        m_clipboard.failRead = failRead;
        std::optional<std::string> pasted;
        syn::TSynSelectionMode pasteMode = syn::smNormal;
        // The block format wins when both are there. It loses one closing NUL and keeps those
        // inside, whereas the plain text below is read as a C string and ends at its first NUL.
        if (m_clipboard.block && !m_clipboard.block->empty()) {
            const auto modeByte = static_cast<unsigned char>((*m_clipboard.block)[0]);
            // A mode byte above smColumn is unknown and must paste like a normal selection. Read
            // as unsigned, a byte from 0x80 up falls under this too instead of becoming negative.
            pasteMode = modeByte <= syn::smColumn ? static_cast<syn::TSynSelectionMode>(modeByte)
                                                  : syn::smNormal;
            std::string t = m_clipboard.block->substr(1);
            if (!t.empty() && t.back() == '\0')
                t.pop_back();
            pasted = t;
        } else if (m_clipboard.plain) {
            pasted = std::string(m_clipboard.plain->c_str());
        }
        // With a failed read or an empty clipboard the text must stay as it is, the selected part
        // included. A clipboard that holds an empty text is a different case: it replaces the
        // selection with nothing.
        if (failRead || !pasted) {
            e.kind = Expect::Unchanged;
        } else if (mode == syn::smNormal && pasteMode == syn::smNormal) {
            e.kind = Expect::Modelled;
            const std::string t = Normalized(*pasted);
            const TBufferCoord from = sel ? b : c;
            const TBufferCoord to =
                sel ? TBufferCoord{std::min(end.Char, e.model.len(end.Line) + 1), end.Line} : c;
            e.model.replace(from, to, t);
            // The end is computed from the pasted text before trimming, so the caret keeps its
            // place after trailing blanks that the edit has removed.
            e.caret = Clamp(e.model, EndOf(from, t));
        } else {
            e.kind = Expect::Free;
        }
        what += " " + Escaped(pasted.value_or("(nothing)"));
        const std::string error = robustness::ErrorOf([&] {
            if (m_rng.chance(50))
                m_editor.KeyDown('V', TShiftState::Ctrl);
            else
                m_editor.PasteFromClipboard();
        });
        m_clipboard.failRead = false;
        // The messages are compared to the letter; this one ends with a full stop, the one for
        // copying does not.
        const std::string expected = failRead ? "Clipboard paste operation failed." : "no error";
        if (error != expected)
            e.problem = "paste gave " + error + ", expected " + expected;
        return e;
    }
    }
}

EditingRun::Expect EditingRun::search(std::string& what)
{
    Expect e;
    e.model.lines = lines();
    const std::string find = randomSnippet();
    // A replacement equal to what is searched for tests edits that put the same text back. The
    // break added below in some cases takes the command out of the exactly predicted ones.
    std::string replacement = m_rng.chance(15) ? find : randomSnippet();
    if (m_rng.chance(10))
        replacement += "\r\n";
    syn::TSynSearchOptions options = 0;
    if (m_rng.chance(60))
        options |= syn::ssoMatchCase;
    if (m_rng.chance(20))
        options |= syn::ssoWholeWord;
    if (m_rng.chance(25))
        options |= syn::ssoBackwards;
    // Kind 0 only searches, 1 replaces a single match, 2 and 3 replace all matches, which makes
    // that the commonest choice.
    const int kind = m_rng.below(4);
    if (kind == 1)
        options |= syn::ssoReplace;
    if (kind >= 2)
        options |= syn::ssoReplaceAll;
    std::ostringstream out;
    out << "SearchReplace '" << Escaped(find) << "' -> '" << Escaped(replacement) << "' options "
        << int{options};
    what = out.str();

    // The one form that plain std::string::find can imitate: exact case, forwards, no word limits,
    // a normal selection mode and a replacement that keeps each line one line. The other
    // replacements are left Free.
    const bool simpleReplaceAll = (options & syn::ssoReplaceAll) && (options & syn::ssoMatchCase) &&
                                  !(options & (syn::ssoWholeWord | syn::ssoBackwards)) &&
                                  m_editor.SelectionMode() == syn::smNormal &&
                                  replacement.find_first_of("\r\n") == std::string::npos;
    if (kind == 0) {
        e.kind = Expect::Unchanged;
    } else if (!simpleReplaceAll || find.empty()) {
        // An empty search text must find nothing, so the text stays and the count is 0, whatever
        // the options are.
        e.kind = find.empty() ? Expect::Unchanged : Expect::Free;
        if (find.empty())
            e.result = 0;
    } else {
        // Non-overlapping occurrences from each line's start; on the caret's line only those
        // that start at or after the caret.
        e.kind = Expect::Modelled;
        const TBufferCoord c = m_editor.CaretXY();
        int count = 0;
        for (int n = std::max(1, c.Line); n <= static_cast<int>(e.model.lines.size()); ++n) {
            std::string& line = e.model.lines[static_cast<std::size_t>(n - 1)];
            std::vector<std::size_t> starts;
            // The search goes on behind each occurrence, even one before the caret that is not
            // replaced. With "aaa", the search text "aa" and the caret in column 2, the match at
            // column 1 is passed over and the search resumes at index 2, so nothing is replaced.
            for (auto at = line.find(find); at != std::string::npos;
                 at = line.find(find, at + find.size()))
                if (n != c.Line || static_cast<int>(at) + 1 >= c.Char)
                    starts.push_back(at);
            // A line without a match is not edited and so not trimmed: trailing blanks from
            // loading must still be there.
            if (starts.empty())
                continue;
            std::string replaced = line.substr(0, starts.front());
            std::size_t pos = starts.front();
            for (const std::size_t s : starts) {
                // Copies the stretch between the last match and this one from the old line. The
                // positions in `starts` refer to that line, so it must not be changed before the
                // loop is done.
                replaced += line.substr(pos, s - pos);
                replaced += replacement;
                pos = s + find.size();
            }
            replaced += line.substr(pos);
            TrimTrailing(replaced);
            line = replaced;
            count += static_cast<int>(starts.size());
        }
        e.result = count;
    }
    if (m_rng.chance(25) && kind >= 1) {
        // Through the replace dialog's handler, which first steps back onto a selected match.
        syn::TFindOptions dialog = syn::frDown;
        if (options & syn::ssoMatchCase)
            dialog |= syn::frMatchCase;
        if (options & syn::ssoWholeWord)
            dialog |= syn::frWholeWord;
        dialog |= kind == 1 ? syn::frReplace : syn::frReplaceAll;
        // The step back may move the starting point of the search, so the lines and the count
        // predicted above no longer apply. The backwards option is not passed on either, as the
        // dialog's direction is set to down.
        e.kind = Expect::Free;
        e.result.reset();
        what += " (dialog)";
        m_lastResult = syn::ReplaceDialogReplace(m_editor, find, replacement, dialog, m_beep);
        return e;
    }
    m_lastResult = m_editor.SearchReplace(find, replacement, options);
    return e;
}

EditingRun::Expect EditingRun::otherEdit(std::string& what)
{
    Expect e;
    e.kind = Expect::Free;
    // clang-format off
    static constexpr syn::TSynEditorCommand kCommands[] = {
        syn::ecShiftTab, syn::ecDeleteWord, syn::ecDeleteLastWord, syn::ecDeleteLine,
        syn::ecDeleteEOL, syn::ecInsertLine, syn::ecDeleteBOL, syn::ecShiftTab,
        syn::ecClearAll, syn::ecShiftTab,
};
    // clang-format on
    const int pick = m_rng.below(14);
    // The first ten picks index kCommands, the last four are the cases below. A command added to
    // the table needs both the 10 and the 14 raised and the later picks moved along.
    if (pick < 10) {
        const auto command = kCommands[pick];
        what = "command " + std::to_string(command);
        // The prediction has to be made here, before the command runs, because shiftTab reads the
        // caret and lines from the editor. The other commands keep the kind Free.
        if (command == syn::ecShiftTab)
            e = shiftTab();
        if (command == syn::ecShiftTab && m_rng.chance(50))
            m_editor.KeyDown(syn::VK_TAB, TShiftState::Shift);
        else
            m_editor.ExecuteCommand(command);
    } else if (pick == 10) {
        std::string t;
        for (int i = m_rng.below(10); i > 0; --i)
            t += PoolByte(m_rng);
        what = "SetSelText " + Escaped(t);
        m_editor.SetSelText(t);
    } else if (pick == 11) {
        const TBufferCoord p = randomPosition();
        what = "MoveSelectionTo " + std::to_string(p.Char) + "," + std::to_string(p.Line);
        m_editor.MoveSelectionTo(p);
    } else if (pick == 12) {
        what = "Shift+Tab";
        e = shiftTab();
        m_editor.ExecuteCommand(syn::ecShiftTab);
    } else {
        // The flag stays until this case is drawn again, so a run has stretches in which edits
        // must do nothing. It changes before check runs and so already applies to this step.
        m_readOnly = !m_readOnly;
        what = m_readOnly ? "read-only on" : "read-only off";
        m_editor.SetReadOnly(m_readOnly);
        e.kind = Expect::Unchanged;
    }
    return e;
}

EditingRun::Expect EditingRun::movement(std::string& what)
{
    Expect e; // text unchanged
    // clang-format off
    static constexpr syn::TSynEditorCommand kMoves[] = {
        syn::ecLeft, syn::ecRight, syn::ecUp, syn::ecDown,
        syn::ecWordLeft, syn::ecWordRight, syn::ecLineStart, syn::ecLineEnd,
        syn::ecPageUp, syn::ecPageDown, syn::ecPageTop, syn::ecPageBottom,
        syn::ecEditorTop, syn::ecEditorBottom, syn::ecSelLeft, syn::ecSelRight,
        syn::ecSelUp, syn::ecSelDown, syn::ecSelWordLeft, syn::ecSelWordRight,
        syn::ecSelLineStart, syn::ecSelLineEnd, syn::ecSelPageUp, syn::ecSelPageDown,
        syn::ecSelEditorTop, syn::ecSelEditorBottom, syn::ecSelectAll, syn::ecScrollUp,
        syn::ecScrollDown, syn::ecNormalSelect, syn::ecColumnSelect, syn::ecLineSelect,
        syn::ecToggleMode, syn::ecMatchBracket, syn::ecContextHelp, syn::ecSetMarker0 + 3,
        syn::ecGotoMarker0 + 3, syn::ecCopy,
};
    // clang-format on
    constexpr int kMoveCount = static_cast<int>(std::size(kMoves));
    // The six picks past the table are two for SetCaretXY, three for selecting and one for
    // resizing the window.
    const int pick = m_rng.below(kMoveCount + 6);
    if (pick < kMoveCount) {
        const auto command = kMoves[pick];
        what = "command " + std::to_string(command);
        m_editor.ExecuteCommand(command);
        if (command == syn::ecCopy)
            what += " (copy)";
    } else if (pick < kMoveCount + 2) {
        const TBufferCoord p = randomPosition();
        what = "SetCaretXY " + std::to_string(p.Char) + "," + std::to_string(p.Line);
        m_editor.SetCaretXY(p);
        const int count = m_editor.Lines().Count();
        TBufferCoord expected;
        // The limit is worked out from the editor's lines, since no model is filled here and check
        // clamps under Modelled alone. The expected caret must therefore be final. The text does
        // not change, so reading the lines after the call does no harm.
        expected.Line = std::clamp(p.Line, 1, std::max(1, count));
        const int len =
            count > 0 ? static_cast<int>(m_editor.Lines().Get(expected.Line - 1).size()) : 0;
        expected.Char = std::clamp(p.Char, 1, std::max(kMaxLeftChar, len + 1));
        e.caret = expected;
    } else if (pick < kMoveCount + 5) {
        const TBufferCoord from = randomPosition();
        const TBufferCoord to = randomPosition();
        what = "select " + std::to_string(from.Char) + "," + std::to_string(from.Line) + " to " +
               std::to_string(to.Char) + "," + std::to_string(to.Line);
        m_editor.MoveCaretAndSelection(from, to, m_rng.chance(80));
    } else {
        const int rows = m_rng.between(1, 50);
        what = "window of " + std::to_string(rows) + " rows";
        // The size of the window decides how far page commands go and how many lines
        // checkInvariants walks through, so it varies within a run.
        m_editor.SetLinesInWindow(rows);
        m_editor.SetCharsInWindow(m_rng.between(1, 200));
    }
    return e;
}

EditingRun::Expect EditingRun::step(std::string& what)
{
    // Out of 100 steps about 22 type a character, 24 are the other keys and block indents, 10 use
    // the clipboard, 10 undo or redo, 5 search, 6 are rarer edits, 2 save and 21 move. Moving a
    // bound changes what the listed seeds do.
    const int roll = m_rng.below(100);
    if (roll < 22) {
        char ch;
        if (m_rng.chance(8))
            ch = static_cast<char>(m_rng.below(32)); // control bytes type nothing
        else if (m_rng.chance(15))
            ch = static_cast<char>(0x80 + m_rng.below(128));
        else
            ch = static_cast<char>(m_rng.chance(20) ? ' ' : 0x21 + m_rng.below(94));
        return typeChar(what, ch);
    }
    if (roll < 28)
        return lineBreak(what);
    if (roll < 34)
        return deleteLastChar(what);
    if (roll < 39)
        return deleteChar(what);
    if (roll < 43)
        return tab(what);
    if (roll < 46)
        return blockIndent(what, m_rng.chance(50));
    if (roll < 56)
        return clipboard(what);
    if (roll < 62) {
        // No text or caret is predicted here: check looks the text up in the timeline, at the step
        // count the editor reports afterwards.
        Expect e;
        e.kind = Expect::Undo;
        what = "Undo";
        const int way = m_rng.below(3);
        if (way == 0)
            m_editor.KeyDown('Z', TShiftState::Ctrl);
        else if (way == 1)
            m_editor.KeyDown(syn::VK_BACK, TShiftState::Alt);
        else
            m_editor.Undo();
        return e;
    }
    if (roll < 66) {
        Expect e;
        e.kind = Expect::Redo;
        what = "Redo";
        if (m_rng.chance(50))
            m_editor.KeyDown('Z', TShiftState::Shift | TShiftState::Ctrl);
        else
            m_editor.Redo();
        return e;
    }
    if (roll < 71)
        return search(what);
    if (roll < 77)
        return otherEdit(what);
    if (roll < 79) {
        what = "MarkSaved";
        m_editor.Lines().MarkSaved();
        // Both are needed later: the position for the exact rule of the modified flag, the bytes
        // for the rule that differing bytes must show as modified.
        m_savedPosition = m_position;
        m_savedText = text();
        return Expect{};
    }
    return movement(what);
}

std::string EditingRun::checkInvariants() const
{
    const auto& list = m_editor.Lines();
    const int count = list.Count();
    std::string joined;
    // Each line, the last one included, gets the one break style the list reports, so a non-empty
    // text has to end with a break.
    const std::string_view lineBreak =
        list.LineBreakStyle() == syn::TLineBreakStyle::CRLF ? "\r\n" : "\n";
    for (int i = 0; i < count; ++i) {
        const std::string_view line = list.Get(i);
        if (line.find_first_of("\r\n") != std::string_view::npos)
            return "line " + std::to_string(i + 1) + " holds a line break";
        joined += line;
        joined += lineBreak;
    }
    if (joined != list.Text())
        return "Text() differs from the lines joined with their breaks";
    const int last = std::max(1, count);
    // The ends of the selection must lie on a line of the text and not left of column 1. The upper
    // limit of the column is checked for the caret alone, further down.
    for (const auto& [name, p] :
         {std::pair{"caret", m_editor.CaretXY()}, std::pair{"anchor", m_editor.SelAnchor()},
          std::pair{"moving end", m_editor.SelMovingEnd()}}) {
        if (p.Line < 1 || p.Line > last || p.Char < 1)
            return std::string(name) + " out of the text at " + std::to_string(p.Char) + "," +
                   std::to_string(p.Line);
    }
    const TBufferCoord c = m_editor.CaretXY();
    const int len = count > 0 ? static_cast<int>(list.Get(c.Line - 1).size()) : 0;
    if (c.Char > std::max(kMaxLeftChar, len + 1))
        return "caret column " + std::to_string(c.Char) + " beyond the limit";
    // The painter's walk over the visible lines: tokens cover each line once, in order.
    syn::TSynJASSSyn painter;
    // A highlighter of its own does the walk, so the editor's one is not disturbed. The tokens
    // strung together must give the line byte for byte: a gap, an overlap or a wrong order shows
    // as a difference.
    const int top = m_editor.TopLine();
    for (int n = top; n < top + m_editor.LinesInWindow() && n <= count; ++n) {
        const std::string_view line = list.Get(n - 1);
        std::string covered;
        for (painter.StartLine(line, n - 1); !painter.AtLineEnd(); painter.NextToken())
            covered += painter.TokenView();
        if (covered != line)
            return "the tokens of line " + std::to_string(n) + " do not cover it";
    }
    if (top < 1 || top > last)
        return "top line " + std::to_string(top) + " out of the text";
    return {};
}

std::string EditingRun::check(const Expect& expect, const std::string& textBefore,
                              int undoCountBefore, bool couldUndo, bool couldRedo, int result)
{
    // A problem noted while the command ran comes first, as it says more than the differences that
    // follow from it.
    if (!expect.problem.empty())
        return expect.problem;
    if (std::string broken = checkInvariants(); !broken.empty())
        return broken;
    const std::string now = text();
    const bool changed = now != textBefore;
    // Read-only overrides the prediction for edits. Undo and redo keep their kind because their
    // own case handles the flag.
    const Expect::Kind kind =
        m_readOnly && expect.kind != Expect::Undo && expect.kind != Expect::Redo ? Expect::Unchanged
                                                                                 : expect.kind;

    switch (kind) {
    case Expect::Unchanged:
        if (changed)
            return m_readOnly ? "the text changed while read-only" : "the text changed";
        break;
    case Expect::Modelled:
        if (lines() != expect.model.lines)
            return "lines differ from the model:\n  expected: " +
                   Escaped(Join(expect.model.lines, "\n"), 400) +
                   "\n  actual:   " + Escaped(Join(lines(), "\n"), 400);
        break;
    case Expect::Free:
        break;
    case Expect::Undo:
    case Expect::Redo: {
        if (m_readOnly) {
            if (changed)
                return "undo or redo changed a read-only text";
            break;
        }
        const bool isUndo = kind == Expect::Undo;
        // Uses what was possible before the command; asked now, the editor would describe the
        // state after it. With nothing to undo or redo the text must stay the same, and the
        // modified flag is still checked below.
        if (!(isUndo ? couldUndo : couldRedo)) {
            if (changed)
                return "the text changed with nothing to undo or redo";
            break;
        }
        // The history's step count is the position in the timeline: undo must go back and
        // redo forward to a text the timeline holds there.
        const auto position = static_cast<std::size_t>(m_editor.Lines().UndoCount());
        // One undo may go back several steps, since a command may record more than one, but it has
        // to move at least one in its own direction.
        if (isUndo ? position >= m_position : position <= m_position)
            return std::string(isUndo ? "undo" : "redo") + " moved from step " +
                   std::to_string(m_position) + " to step " + std::to_string(position);
        // With nothing left to redo, a command that records steps 4 to 6 after a history of 3
        // stores its text at 6 and leaves 4 and 5 empty. An undo from 6 must then land on 3;
        // stopping at 5 would show half a command.
        if (position >= m_timeline.size() || !m_timeline[position])
            return std::string(isUndo ? "undo" : "redo") + " stopped at step " +
                   std::to_string(position) + ", inside one command's steps";
        if (*m_timeline[position] != now)
            return std::string(isUndo ? "undo" : "redo") + " to step " + std::to_string(position) +
                   " gave " + Escaped(now, 400) + ", expected " +
                   Escaped(*m_timeline[position], 400);
        m_position = position;
        break;
    }
    }
    if (kind != Expect::Undo && kind != Expect::Redo) {
        // An edit whose changes cancel out (Enter over a selected line break) is still a step.
        const int undoCount = m_editor.Lines().UndoCount();
        // An edit is told by the step count, not by the text. Every change of the text must raise
        // the count, so typing may not be merged into the step before it.
        const bool recorded = undoCount > undoCountBefore;
        if (changed && !recorded)
            return "the text changed but no undo step was recorded";
        if (undoCount < undoCountBefore)
            return "an edit dropped undo steps";
        if (recorded) {
            if (m_editor.CanRedo())
                return "an edit left a redo history";
            // If the count before the edit is not the timeline's position, an earlier step went
            // unnoticed, and the text would be stored in the wrong place.
            if (static_cast<std::size_t>(undoCountBefore) != m_position)
                return "the history held " + std::to_string(undoCountBefore) +
                       " steps at timeline position " + std::to_string(m_position);
            // Steps a command records on the way to its result have no text of their own here.
            m_timeline.resize(static_cast<std::size_t>(undoCount) + 1);
            // The resize has cut off texts that could be redone before this edit or made room for
            // the new steps; the last place belongs to the text as it is now.
            m_timeline.back() = now;
            m_position = static_cast<std::size_t>(undoCount);
            // Saved at step 5, undone to 3 and then edited: step 5 is gone, so the saved point is
            // lost. A point saved at step 3 itself can still be reached by undo and is kept.
            if (m_savedPosition && *m_savedPosition > static_cast<std::size_t>(undoCountBefore))
                m_savedPosition.reset();
        }
    }
    if (expect.caret && !m_readOnly) {
        // A modelled edit may have trimmed the line that the expected caret was computed for, so
        // the limit is applied to the lines after the edit.
        const TBufferCoord caret =
            kind == Expect::Modelled ? Clamp(expect.model, *expect.caret) : *expect.caret;
        if (m_editor.CaretXY() != caret)
            return "caret at " + std::to_string(m_editor.CaretX()) + "," +
                   std::to_string(m_editor.CaretY()) + ", expected " + std::to_string(caret.Char) +
                   "," + std::to_string(caret.Line);
    }
    if (expect.result && result != *expect.result && !m_readOnly)
        return "result " + std::to_string(result) + ", expected " + std::to_string(*expect.result);

    // Modified: never false while the bytes differ from the last save, and exactly "not at the
    // saved point of the history".
    const bool modified = m_editor.Modified();
    if (now != m_savedText && !modified)
        return "not modified although the bytes differ from the last save";
    // Matching bytes are not enough: typing a letter after a save and deleting it gives the saved
    // text at step 2, and the editor must still say modified. Going back by undo to step 0 must
    // say unmodified.
    const bool atSaved = m_savedPosition && *m_savedPosition == m_position;
    if (modified == atSaved)
        return std::string("modified is ") + (modified ? "true" : "false") + " at the history's " +
               (atSaved ? "" : "un") + "saved point";
    return {};
}

std::string EditingRun::undoAllAndRedoAll()
{
    // A run may end while read-only, and undo and redo do nothing then.
    m_editor.SetReadOnly(false);
    m_readOnly = false;
    // The newest text the history can reach, which is not what the editor shows if the run ended
    // with undos. Redoing everything has to arrive here.
    const std::string latest = *m_timeline.back();
    // Every step on the way back and forth must show the text the timeline holds there.
    const auto atTimeline = [this]() -> std::string {
        const auto position = static_cast<std::size_t>(m_editor.Lines().UndoCount());
        // A position without a text of its own passes here; landing inside a command is reported
        // by check. m_position is not moved, as no command follows.
        if (position < m_timeline.size() && m_timeline[position] && *m_timeline[position] != text())
            return "step " + std::to_string(position) + " shows " + Escaped(text(), 400) +
                   ", expected " + Escaped(*m_timeline[position], 400);
        return checkInvariants();
    };
    // The guard turns a history that never runs out into a failure instead of a test that hangs.
    for (int guard = 0; m_editor.CanUndo(); ++guard) {
        if (guard > 10000)
            return "undo does not end";
        m_editor.Undo();
        if (std::string broken = atTimeline(); !broken.empty())
            return "undoing everything: " + broken;
    }
    if (text() != m_timeline.front())
        return "undoing everything does not give back the loaded bytes:\n  expected: " +
               Escaped(*m_timeline.front(), 400) + "\n  actual:   " + Escaped(text(), 400);
    // At step 0 the text counts as saved only if the saved point is 0. A lost saved point is an
    // empty optional and so unequal, which demands modified.
    if (m_editor.Modified() != (m_savedPosition != std::optional<std::size_t>(0)))
        return "after undoing everything, modified is wrong";
    for (int guard = 0; m_editor.CanRedo(); ++guard) {
        if (guard > 10000)
            return "redo does not end";
        m_editor.Redo();
        if (std::string broken = atTimeline(); !broken.empty())
            return "redoing everything: " + broken;
    }
    if (text() != latest)
        return "redoing everything does not give the last bytes:\n  expected: " +
               Escaped(latest, 400) + "\n  actual:   " + Escaped(text(), 400);
    return {};
}

std::string EditingRun::failure(int step, const std::string& message) const
{
    std::ostringstream out;
    out << "seed " << m_seed << ", step " << step << ": " << message << "\n  last commands:";
    // Entry 0 of the log is the load, so an entry's number is the step it belongs to. Of 20
    // entries, numbers 8 to 19 are listed unless the full log was asked for.
    const std::size_t from = m_fullLog || m_log.size() <= 12 ? 0 : m_log.size() - 12;
    for (std::size_t i = from; i < m_log.size(); ++i)
        out << "\n    " << i << ": " << m_log[i];
    out << "\n  rerun: JASS_SOAK_FIRST_SEED=" << m_seed << " JASS_SOAK_SEEDS=1";
    return out.str();
}

std::string EditingRun::execute()
{
    const std::string bytes = RandomText(m_rng);
    m_editor.Lines().LoadFromBytes(bytes);
    m_log.push_back("load " + Escaped(bytes, 120));
    // The loaded lines are checked against the line-break rules before any command, so a fault in
    // loading is not taken for one in editing.
    if (lines() != linebreaks::ExpectedLines(bytes))
        return failure(0, "the loaded lines differ from the line-break rules");
    // The timeline starts with what the editor gives back, not with `bytes`: its text ends each
    // line with a break of one style, which the loaded bytes need not do.
    m_timeline = {text()};
    m_savedText = text();
    if (std::string broken = checkInvariants(); !broken.empty())
        return failure(0, broken);

    for (int i = 1; i <= m_steps; ++i) {
        // The state is taken before step, which runs the command itself; check needs both sides to
        // compare.
        const std::string before = text();
        const int undoCount = m_editor.Lines().UndoCount();
        const bool couldUndo = m_editor.CanUndo();
        const bool couldRedo = m_editor.CanRedo();
        const TBufferCoord caret = m_editor.CaretXY();
        std::string what;
        m_lastResult = 0;
        Expect expect;
        try {
            expect = step(what);
        } catch (const std::exception& e) {
            // The commands put their name into `what` before they run, so the log shows the one
            // that threw. Clipboard errors that are expected do not get here, because ErrorOf
            // turns them into text.
            m_log.push_back(what);
            return failure(i, std::string("unexpected error: ") + e.what());
        }
        m_log.push_back(what + " at " + std::to_string(caret.Char) + "," +
                        std::to_string(caret.Line));
        if (std::string broken =
                check(expect, before, undoCount, couldUndo, couldRedo, m_lastResult);
            !broken.empty())
            return failure(i, broken);
    }
    if (std::string broken = undoAllAndRedoAll(); !broken.empty())
        return failure(m_steps + 1, broken);
    return {};
}

int EnvInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    // An unset or empty variable gives the fallback; text that does not start with a number gives
    // 0 through atoi.
    return value && *value ? std::atoi(value) : fallback;
}

TEST(RandomEditing, SeededRunsAgreeWithTheModel)
{
    const int seeds = EnvInt("JASS_SOAK_SEEDS", 300);
    const int first = EnvInt("JASS_SOAK_FIRST_SEED", 1);
    const int steps = EnvInt("JASS_SOAK_STEPS", 250);
    int failures = 0;
    // Stops after five failures, so that one fault hitting many seeds does not flood the output.
    // Each seed gets a fresh EditingRun and shares nothing with the one before.
    for (int seed = first; seed < first + seeds && failures < 5; ++seed) {
        EditingRun run(static_cast<std::uint64_t>(seed), steps, seeds == 1);
        const std::string failure = run.execute();
        if (!failure.empty()) {
            ADD_FAILURE() << failure;
            ++failures;
        }
    }
}

// Seeds that once failed, with what they found; each stays a case of its own.
struct FoundSeed
{
    std::uint64_t seed;
    // The number of commands to run before everything is undone and redone. It does not influence
    // the draws, so a short run repeats the first commands of a longer one with the same seed.
    int steps;
    const char* found;
};

// A seed stands for its failure only as long as the run draws the same random values in the same
// order. After a change to the draws these runs still test something, but no longer the case
// described.
const FoundSeed kFoundSeeds[] = {
    {17458, 75,
     "a backwards Replace whose replacement left a trailing blank on a line longer than 1024 "
     "columns put the caret beyond the trimmed line's end"},
};

// Seeds that failed by one fault, each with the step it failed at: SetCaretXY beyond the end of
// a line holding tabs stopped short of column 1024, the caret's limit counting display cells
// where it counts characters.
const std::pair<std::uint64_t, int> kCaretLimitSeeds[] = {
    {7000985, 27},   {7001380, 165},  {7002428, 53},   {7005982, 4},    {7008806, 128},
    {7009157, 136},  {7009458, 208},  {7010143, 70},   {7011580, 107},  {7011803, 59},
    {7012691, 139},  {7015070, 8},    {7015153, 247},  {7026384, 232},  {7029384, 188},
    {7030923, 48},   {7032797, 150},  {7033973, 114},  {7035624, 120},  {7039673, 52},
    {7040099, 43},   {7040144, 54},   {7044105, 36},   {7047855, 87},   {7049151, 129},
    {8004993, 16},   {8005167, 129},  {8006682, 11},   {8007273, 188},  {8010267, 2},
    {8011156, 62},   {8012929, 116},  {8012962, 6},    {8013004, 127},  {8014578, 224},
    {8015565, 176},  {8019112, 191},  {8019542, 82},   {8020568, 23},   {8021187, 46},
    {8021285, 113},  {8021342, 2},    {8021845, 164},  {8023732, 86},   {8026397, 106},
    {8027433, 207},  {8027642, 19},   {8027797, 24},   {8027961, 91},   {8028904, 44},
    {8030503, 183},  {8032402, 72},   {8035337, 64},   {8043133, 236},  {8044137, 123},
    {8044742, 88},   {8047149, 148},  {8049980, 40},   {9000225, 8},    {9001825, 179},
    {9004802, 82},   {9008147, 50},   {9008379, 174},  {9010536, 105},  {9012110, 13},
    {9012896, 140},  {9015877, 141},  {9018538, 67},   {9019149, 141},  {9019204, 158},
    {9020451, 128},  {9022858, 27},   {9023944, 14},   {9026028, 16},   {9028776, 242},
    {9032825, 49},   {9033093, 208},  {9033183, 28},   {9033530, 235},  {9034110, 84},
    {9035565, 191},  {9036072, 38},   {9037529, 133},  {9039497, 9},    {9040069, 15},
    {9042049, 169},  {9042872, 72},   {9043218, 47},   {9045014, 67},   {9048843, 207},
    {10000445, 24},  {10001408, 42},  {10002456, 97},  {10004423, 128}, {10011952, 141},
    {10014634, 125}, {10020899, 1},   {10023854, 85},  {10024253, 57},  {10024442, 5},
    {10027137, 18},  {10029932, 179}, {10030300, 223}, {10031000, 49},  {10037306, 97},
    {10037648, 9},   {10039546, 111}, {10040633, 106}, {10042663, 83},  {10044120, 138},
    {10044907, 20},  {10045939, 175}, {10046707, 43},  {10046941, 159}, {11000247, 15},
    {11004756, 76},  {11006243, 87},  {11007248, 17},  {11007464, 148}, {11010163, 127},
    {11011319, 62},  {11011813, 195}, {11011916, 29},  {11013260, 79},  {11015644, 99},
    {11015909, 37},  {11018002, 22},  {11019686, 19},  {11020362, 238}, {11021931, 91},
    {11022958, 38},  {11023447, 166}, {11024366, 184}, {11026680, 141}, {11027316, 1},
    {11028254, 57},  {11029591, 157}, {11029760, 23},  {11031184, 27},  {11036332, 194},
    {11038405, 65},  {11039172, 50},  {11039395, 3},   {11041313, 114}, {11042192, 19},
    {11042769, 169}, {11045016, 148}, {11045358, 155}, {11045800, 108}, {11046062, 16},
    {11049020, 127},
};

TEST(RandomEditing, SeedsThatOnceFailed)
{
    for (const FoundSeed& found : kFoundSeeds) {
        // The full log is asked for, so a failure here can be read without running the seed again.
        // EXPECT lets the remaining seeds run after one has failed.
        EditingRun run(found.seed, found.steps, true);
        EXPECT_EQ(run.execute(), "") << found.found;
    }
    for (const auto& [seed, steps] : kCaretLimitSeeds) {
        EditingRun run(seed, steps, true);
        EXPECT_EQ(run.execute(), "") << "the caret's limit beyond a line with tabs";
    }
}

} // namespace
