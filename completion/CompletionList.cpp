// Filtering and the selection rules of the completion list.
#include "CompletionList.h"

#include "CodePage.h"
#include "CompletionMatch.h"

#include <algorithm>
#include <optional>
#include <ranges>

namespace syn {

namespace {

bool matchesLowered(std::string_view matchText, std::string_view word)
{
    // Keeps matchText[i] in range below. An empty word passes both this test and the loop, so it
    // matches every entry.
    if (matchText.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (codepage::ToLower(static_cast<unsigned char>(matchText[i])) !=
            codepage::ToLower(static_cast<unsigned char>(word[i])))
            return false;
    }
    return true;
}

} // namespace

void CompletionList::Filter(const std::vector<std::string>& items, std::string_view word,
                            MatchOptions options, std::size_t namesFrom)
{
    refill(items, std::views::iota(0, static_cast<int>(items.size())), word, options, namesFrom);
}

void CompletionList::Narrow(const std::vector<std::string>& items, std::string_view word,
                            MatchOptions options, std::size_t namesFrom)
{
    // The shown lines are copied first because refill clears m_lineNumbers before it walks its
    // input; handing it m_lineNumbers itself would leave nothing to walk.
    m_candidates.clear();
    for (const int line : m_lineNumbers) {
        if (line >= 0 && static_cast<std::size_t>(line) < items.size())
            m_candidates.push_back(line);
    }
    // The shown list is the prefix matches followed by the ranked names, so it need not ascend: 2,
    // 9, 40, 12 becomes 2, 9, 12, 40. Without the sort the prefix matches would lose file order.
    std::sort(m_candidates.begin(), m_candidates.end());
    refill(items, m_candidates, word, options, namesFrom);
}

template <class Lines>
void CompletionList::refill(const std::vector<std::string>& items, const Lines& lines,
                            std::string_view word, MatchOptions options, std::size_t namesFrom)
{
    m_lineNumbers.clear();
    m_found.clear();
    // An empty word already matches everything as a prefix. The default kNoNames is the largest
    // size_t, so this comparison then fails and the subsequence search stays off.
    const bool names = !word.empty() && namesFrom < items.size();
    for (const int i : lines) {
        const std::string_view text =
            MatchText(items[static_cast<std::size_t>(i)], options.usePrettyText);
        // MatchesWord folds only the ASCII letters; matchesLowered sends every byte of both sides
        // through codepage::ToLower.
        const bool match =
            options.caseSensitive ? MatchesWord(text, word) : matchesLowered(text, word);
        if (match) {
            // A prefix match is never scored as well, so no line is listed twice.
            m_lineNumbers.push_back(i);
        } else if (names && static_cast<std::size_t>(i) >= namesFrom) {
            const std::string_view name = EntryName(text);
            if (const std::optional<int> score = SubsequenceScore(name, word))
                m_found.push_back({*score, static_cast<int>(name.size()), i});
        }
    }
    if (!m_found.empty()) {
        // Best first; among equals the shorter name, then the earlier line.
        std::sort(m_found.begin(), m_found.end(), [](const Found& a, const Found& b) {
            if (a.score != b.score)
                return a.score > b.score;
            if (a.length != b.length)
                return a.length < b.length;
            // Lines are distinct, so this last key leaves no ties and the order does not depend on
            // std::sort, which is not stable.
            return a.line < b.line;
        });
        for (const Found& found : m_found)
            m_lineNumbers.push_back(found.line);
    }
    if (!m_lineNumbers.empty())
        m_selection = 0;
    m_topRow = 0;
}

int CompletionList::LineNumber(int index) const
{
    if (index < 0 || index >= Count())
        return -1;
    return m_lineNumbers[static_cast<std::size_t>(index)];
}

bool CompletionList::Select(int v)
{
    // In an empty list Count() - 1 is -1, so even Select(0) is refused.
    if (v == m_selection || v > Count() - 1 || (v <= 0 && m_selection == 0))
        return false;
    m_selection = v;
    // Moves the top row no further than needed. With a page of 8 and top row 0, selecting 10 gives
    // top row 3, so rows 3 to 10 show.
    if (v < m_topRow)
        m_topRow = v;
    else if (m_topRow < v - kPage + 1)
        m_topRow = v - kPage + 1;
    return true;
}

bool CompletionList::MoveBy(int d)
{
    // Tests whether the target lies inside the list without forming the sum first, which could
    // overflow for a large d. With 10 entries, selection 5 and d = 8, 2 > 5 fails and the last
    // entry, 9, is taken.
    if (d > 0)
        return Select(Count() - d > m_selection ? m_selection + d : Count() - 1);
    return Select(m_selection + d > 0 ? m_selection + d : 0);
}

void CompletionList::SetTopRow(int topRow)
{
    // The top row is set before Select is called with an edge row of the new page; that row is
    // already in view, so Select leaves the top row alone.
    m_topRow = std::clamp(topRow, 0, ScrollMax());
    if (m_selection < m_topRow)
        Select(m_topRow);
    else if (m_selection > m_topRow + kPage - 1)
        Select(m_topRow + kPage - 1);
}

int CompletionList::ScrollMax() const
{
    // Never negative, which SetTopRow relies on: std::clamp needs its upper bound to be no less
    // than 0.
    return std::max(0, Count() - kPage);
}

int CompletionList::VisibleRows() const
{
    return std::min(kPage, Count());
}

bool CompletionList::PressAt(int y, int rowHeight)
{
    if (rowHeight <= 0)
        return false;
    // The division rounds toward zero, so the frame's pixel row belongs to the top row.
    return Select(m_topRow + (y - 1) / rowHeight);
}

bool CompletionList::Wheel(int notches, int step)
{
    if (notches == 0 || step == 0)
        return false;
    // Computed in long long because the product of two ints may not fit an int. Positive notches
    // lower the index.
    const long long target = static_cast<long long>(m_selection) -
                             static_cast<long long>(notches) * static_cast<long long>(step);
    if (target < 0)
        return Select(0);
    // The two ends differ: a step past the top lands on the first entry, a step past the end
    // changes nothing. With 10 entries, selection 5 and step 8, one notch up gives -3 and selects
    // 0; one notch down gives 13 and is ignored.
    if (target > Count() - 1)
        return false;
    return Select(static_cast<int>(target));
}

int WheelAccumulator::Add(int delta)
{
    const long long sum = static_cast<long long>(m_rest) + delta;
    // Division truncates toward zero, so the remainder keeps the sign of the sum: -100 and then
    // -50 make -150, which yields -1 notch and leaves -30.
    const auto notches = sum / completion::kWheelDelta;
    m_rest = static_cast<int>(sum - notches * completion::kWheelDelta);
    return static_cast<int>(notches);
}

int WheelStep(int linesPerNotch, bool ctrlHeld)
{
    if (ctrlHeld || linesPerNotch < 0)
        return CompletionList::kPage;
    // A setting of 0 gives 0, which Wheel answers by doing nothing.
    return std::min(linesPerNotch, CompletionList::kPage);
}

} // namespace syn
