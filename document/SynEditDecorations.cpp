// Decoration layers: sorted by line, found by binary search, shifted with their lines.
#include "SynEditDecorations.h"

#include <algorithm>

namespace syn {
namespace {

bool byPosition(const TSynDecoration& a, const TSynDecoration& b)
{
    return a.Line < b.Line || (a.Line == b.Line && a.StartChar < b.StartChar);
}

// Only the order of the numbers counts; a kind not listed here ranks 0, below a search hit.
int severity(TSynDecorationKind kind)
{
    switch (kind) {
    case TSynDecorationKind::Error:
        return 3;
    case TSynDecorationKind::Warning:
        return 2;
    case TSynDecorationKind::SearchHit:
        return 1;
    }
    return 0;
}

// Layer returns a reference, so a layer that was never set needs an empty list that outlives the
// call.
const std::vector<TSynDecoration> kNone;

} // namespace

std::pair<int, int> TSynDecorations::Set(TSynDecorationLayer layer,
                                         std::vector<TSynDecoration> marks)
{
    std::stable_sort(marks.begin(), marks.end(), byPosition);
    // The lookup creates a missing layer, so one set to no marks stays in the map with an empty
    // list. That is why Empty looks inside the lists.
    std::vector<TSynDecoration>& held = m_layers[layer];
    int first = 0;
    int last = 0;
    // The old marks count too, since a line that loses its mark also changes its look: old marks
    // on 3 to 7 and new ones on 5 to 9 give {3, 9}. Both lists are sorted, so front and back hold
    // the extremes.
    for (const auto* list : {&held, &marks}) {
        if (list->empty())
            continue;
        // 0 means no line has been seen yet, which works because lines count from 1.
        first = first == 0 ? list->front().Line : std::min(first, list->front().Line);
        last = std::max(last, list->back().Line);
    }
    held = std::move(marks);
    return {first, last};
}

const std::vector<TSynDecoration>& TSynDecorations::Layer(TSynDecorationLayer layer) const
{
    const auto it = m_layers.find(layer);
    return it == m_layers.end() ? kNone : it->second;
}

// The pointers lead into the layers' own lists, so use them before the next Set, line change or
// Clear.
std::vector<const TSynDecoration*> TSynDecorations::OnLine(int line) const
{
    std::vector<const TSynDecoration*> found;
    for (const auto& [layer, marks] : m_layers) {
        auto it = std::lower_bound(marks.begin(), marks.end(), line,
                                   [](const TSynDecoration& d, int l) { return d.Line < l; });
        for (; it != marks.end() && it->Line == line; ++it)
            found.push_back(&*it);
    }
    return found;
}

const TSynDecoration* TSynDecorations::Strongest(int line) const
{
    const TSynDecoration* best = nullptr;
    // The strict comparison keeps the earlier mark on a tie, in the order OnLine gives.
    for (const TSynDecoration* d : OnLine(line))
        if (best == nullptr || severity(d->Kind) > severity(best->Kind))
            best = d;
    return best;
}

bool TSynDecorations::Empty() const
{
    return std::all_of(m_layers.begin(), m_layers.end(),
                       [](const auto& entry) { return entry.second.empty(); });
}

// Every mark from first on moves by the same amount, so the lists stay sorted without a new sort.
void TSynDecorations::LinesInserted(int first, int count)
{
    for (auto& [layer, marks] : m_layers)
        for (TSynDecoration& d : marks)
            if (d.Line >= first)
                d.Line += count;
}

void TSynDecorations::LinesDeleted(int first, int count)
{
    for (auto& [layer, marks] : m_layers) {
        // Erasing must precede the shift. With first 3 and count 2, marks on 3 and 4 go and one on
        // 5 moves to 3; shifted earlier, it would land in the deleted range and be lost.
        std::erase_if(marks, [&](const TSynDecoration& d) {
            return d.Line >= first && d.Line < first + count;
        });
        for (TSynDecoration& d : marks)
            if (d.Line >= first + count)
                d.Line -= count;
    }
}

void TSynDecorations::Clear()
{
    m_layers.clear();
}

} // namespace syn
