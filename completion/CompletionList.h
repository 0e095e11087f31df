// The shown list of the completion pop-up: the matching entries with their line numbers, the
// selection and the top row, and the rules by which they move.
#pragma once

#include "CompletionStrings.h"

#include <string>
#include <string_view>
#include <vector>

namespace syn {

struct MatchOptions
{
    // Match on the text after the first TAB.
    bool usePrettyText = true;
    // When off, both sides are lowered through the code page before they are compared.
    bool caseSensitive = true;
};

class CompletionList
{
public:
    static constexpr int kPage = completion::kNbLinesInWindow;

    // The entries from this index on are names (the script's and the API scripts'), which also
    // match by subsequence.
    static constexpr std::size_t kNoNames = static_cast<std::size_t>(-1);

    // Refills the shown list with every entry of `items` whose match text begins with `word`, in
    // file order, each with its line number; then, when `word` is not empty, with the names from
    // index `namesFrom` on that hold it as a subsequence instead (`cua` in CreateUnitAtLoc), best
    // first (SubsequenceScore; a shorter name, then file order, among equals). Selects the first
    // and shows from the top. An empty result keeps the old selection index.
    void Filter(const std::vector<std::string>& items, std::string_view word,
                MatchOptions options = {}, std::size_t namesFrom = kNoNames);
    // Filters the same items again for a word that grew at its end since the last Filter or
    // Narrow: an entry that matches it matched the shorter word, so only the shown entries are
    // looked at. The result is Filter's.
    void Narrow(const std::vector<std::string>& items, std::string_view word,
                MatchOptions options = {}, std::size_t namesFrom = kNoNames);

    int Count() const { return static_cast<int>(m_lineNumbers.size()); }
    bool Empty() const { return m_lineNumbers.empty(); }
    // The line number in the item file of shown entry `index`, or -1 when there is none.
    int LineNumber(int index) const;
    const std::vector<int>& LineNumbers() const { return m_lineNumbers; }

    int Selection() const { return m_selection; }
    int TopRow() const { return m_topRow; }
    // The line number of the selected entry, or -1 when the selection points at no entry.
    int SelectedLineNumber() const { return LineNumber(m_selection); }

    // Every change of the selection comes here. Nothing happens when v is the selection, lies
    // past the last entry, or is at most 0 while the first entry is already selected; otherwise
    // the top row follows so that v stays in view. Returns whether anything changed.
    bool Select(int v);
    // d rows down (d > 0) or up (d <= 0), stopping at the last or the first entry.
    bool MoveBy(int d);
    bool SelectFirst() { return Select(0); }
    bool SelectLast() { return Select(Count() - 1); }

    // The scroll bar moved the visible rows: the selection is pulled into view.
    void SetTopRow(int topRow);
    // The scroll bar's range is 0..ScrollMax(), its page kPage, its position TopRow().
    int ScrollMax() const;
    // Number of rows painted.
    int VisibleRows() const;

    // A mouse press at y pixels below the window's top edge (the frame is row -1's last pixel).
    bool PressAt(int y, int rowHeight);
    // `notches` wheel notches away from the user, each `step` rows up the list.
    bool Wheel(int notches, int step);

private:
    struct Found
    {
        int score;
        int length;
        int line;
    };
    // Refills the list from the entries `lines` names, in ascending order.
    template <class Lines>
    void refill(const std::vector<std::string>& items, const Lines& lines, std::string_view word,
                MatchOptions options, std::size_t namesFrom);

    std::vector<int> m_lineNumbers;
    std::vector<int> m_candidates;
    std::vector<Found> m_found; // the subsequence matches while they are ranked
    int m_selection = 0;
    int m_topRow = 0;
};

// Sums wheel deltas: every full notch counts, the remainder carries to the next message.
class WheelAccumulator
{
public:
    // Notches to scroll for this delta; positive when the wheel turns away from the user.
    int Add(int delta);
    void Reset() { m_rest = 0; }
    int Rest() const { return m_rest; }

private:
    int m_rest = 0;
};

// The rows one notch scrolls: the system's lines per notch capped at a page, a page with Ctrl
// held or when the system asks for page scrolling (a negative or huge setting).
int WheelStep(int linesPerNotch, bool ctrlHeld);

} // namespace syn
