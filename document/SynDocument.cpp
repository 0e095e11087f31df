// The document: what the line list and the highlighter tell it, the scan of its lines, and what
// it tells its views.
#include "SynDocument.h"

#include <exception>

namespace syn {

TSynDocument::TSynDocument()
{
    m_lines.SetMaxUndo(kMaxUndo);
    m_lines.AddObserver(this);
}

TSynDocument::~TSynDocument()
{
    m_lines.RemoveObserver(this);
    if (m_highlighter)
        m_highlighter->UnhookAttrChangeEvent(this);
}

TSynDocument::EditScope::~EditScope() noexcept(false)
{
    if (std::uncaught_exceptions() == 0) {
        m_d.EndEdit();
        return;
    }
    // The first error goes on; a failed rescan stays pending for the next command.
    try {
        m_d.EndEdit();
    } catch (...) {
    }
}

void TSynDocument::EndEdit()
{
    if (m_editDepth == 0 || --m_editDepth != 0)
        return;
    if (m_updateCount == 0) {
        try {
            FlushRescan();
        } catch (...) {
            notify([](TSynDocumentObserver& o) { o.EditEnded(); });
            throw;
        }
    }
    notify([](TSynDocumentObserver& o) { o.EditEnded(); });
}

void TSynDocument::AddObserver(TSynDocumentObserver* observer)
{
    if (observer != nullptr &&
        std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void TSynDocument::RemoveObserver(TSynDocumentObserver* observer)
{
    std::erase(m_observers, observer);
}

// ---------------------------------------------------------------------------------------------
// The text and its encoding

void TSynDocument::SetText(std::string_view text)
{
    const EditScope edit(*this);
    // Emptying a list that holds no line clears nothing: the undo and redo histories, the
    // selection and the caret stay as they are.
    if (text.empty() && m_lines.Count() == 0)
        return;
    m_lines.SetText(text);
    m_lines.ClearUndo();
    // The scan of the new lines (and a long line's checkpoints) stays.
    textReplaced();
}

void TSynDocument::ClearAll()
{
    const EditScope edit(*this);
    m_lines.Clear();
    m_lines.ClearUndo();
    textReplaced();
}

void TSynDocument::SetEncoding(TTextEncoding encoding)
{
    if (encoding == m_codec.Encoding())
        return;
    const EditScope edit(*this);
    m_codec.SetEncoding(encoding);
    // Characters and cells of the long lines' checkpoints count differently now.
    for (auto& [index, points] : m_checkpoints)
        for (TCheckpoint& point : points)
            point.Placed = false;
    notify([](TSynDocumentObserver& o) { o.EncodingChanged(); });
}

TTextEncoding TSynDocument::GuessEncoding() const
{
    TEncodingGuess guess;
    for (int i = 0; i < m_lines.Count(); ++i)
        guess.AddLine(m_lines.Get(i));
    return guess.Result();
}

bool TSynDocument::IsAscii() const
{
    for (int i = 0; i < m_lines.Count(); ++i)
        if (ClassifyUtf8(m_lines.Get(i)) != TUtf8Kind::Ascii)
            return false;
    return true;
}

void TSynDocument::SetDecorations(TSynDecorationLayer layer, std::vector<TSynDecoration> marks)
{
    const EditScope edit(*this);
    const auto changed = m_decorations.Set(layer, std::move(marks));
    const auto first = changed.first;
    const auto last = changed.second;
    if (first != 0)
        notify([first, last](TSynDocumentObserver& o) { o.DecorationsChanged(first, last); });
}

// ---------------------------------------------------------------------------------------------
// What the line list and the highlighter report

void TSynDocument::LinesCleared()
{
    m_rescanLines.clear();
    m_checkpoints.clear();
    textReplaced();
}

void TSynDocument::textReplaced()
{
    m_decorations.Clear();
    notify([](TSynDocumentObserver& o) { o.TextReplaced(); });
}

void TSynDocument::SpanReplaced(TBufferCoord from, TBufferCoord oldEnd, TBufferCoord newEnd)
{
    notify([&](TSynDocumentObserver& o) { o.SpanReplaced(from, oldEnd, newEnd); });
}

void TSynDocument::LinesInserted(int index, int count)
{
    if (count <= 0)
        return;
    FlushRescan();
    m_checkpoints.clear();
    m_decorations.LinesInserted(index + 1, count);
    rescan(index, index + count - 1);
    notify([index, count](TSynDocumentObserver& o) { o.LinesInserted(index, count); });
}

void TSynDocument::LinesDeleted(int index, int count)
{
    if (count <= 0)
        return;
    FlushRescan();
    m_checkpoints.clear();
    m_decorations.LinesDeleted(index + 1, count);
    if (index < m_lines.Count())
        rescan(index, index - 1);
    notify([index, count](TSynDocumentObserver& o) { o.LinesDeleted(index, count); });
}

void TSynDocument::LinesChanged(int index, int count)
{
    if (count <= 0)
        return;
    if (!m_checkpoints.empty())
        for (int i = index; i < index + count; ++i)
            dropCheckpoints(i);
    m_editedLine = -1;
    if ((m_updateCount > 0 || !m_rescanLines.empty()) && m_highlighter) {
        for (int i = index; i < index + count; ++i)
            m_rescanLines.push_back(i);
    } else {
        rescan(index, index + count - 1);
    }
    notify([index, count](TSynDocumentObserver& o) { o.LinesChanged(index, count); });
}

void TSynDocument::LineEdited(int index, std::size_t byteOffset)
{
    m_editedLine = index;
    m_editedOffset = byteOffset;
}

void TSynDocument::UpdateBegun()
{
    ++m_updateCount;
    notify([](TSynDocumentObserver& o) { o.UpdateBegun(); });
}

void TSynDocument::UpdateEnded()
{
    if (m_updateCount == 0)
        return;
    // A load or change outside any command scans what it put off now; a failure leaves the
    // lines pending for the next command. Within a command, its end scans them (EndEdit).
    if (--m_updateCount == 0 && m_editDepth == 0) {
        try {
            FlushRescan();
        } catch (...) {
        }
    }
    notify([](TSynDocumentObserver& o) { o.UpdateEnded(); });
}

void TSynDocument::HighlighterAttrChanged()
{
    const EditScope edit(*this);
    notify([](TSynDocumentObserver& o) { o.LookChanged(); });
}

// ---------------------------------------------------------------------------------------------
// Scanning

void TSynDocument::SetHighlighter(TSynCustomHighlighter* highlighter)
{
    if (highlighter == m_highlighter)
        return;
    const EditScope edit(*this);
    if (m_highlighter)
        m_highlighter->UnhookAttrChangeEvent(this);
    m_highlighter = highlighter;
    m_rescanLines.clear();
    m_checkpoints.clear();
    if (m_highlighter) {
        m_highlighter->HookAttrChangeEvent(this);
        scanAll();
    }
    notify([](TSynDocumentObserver& o) { o.LookChanged(); });
}

void TSynDocument::scanLine(int index)
{
    const std::string_view text = m_lines.Get(index);
    if (text.size() >= kLongLine) {
        scanLongLine(index, text);
        return;
    }
    m_highlighter->StartLine(text, index);
    m_highlighter->ScanToLineEnd();
}

void TSynDocument::scanLongLine(int index, std::string_view text)
{
    // The first entry marks the line's start and holds the range it starts in: checkpoints
    // saved from another start range are void.
    std::vector<TCheckpoint>& points = m_checkpoints[index];
    const std::intptr_t startRange = m_highlighter->CurrentRange();
    if (points.size() <= 1 || points.front().State.Range != startRange) {
        points.clear();
        TSynScanState start;
        start.Range = startRange;
        points.push_back({start, {}, false});
        m_highlighter->StartLine(text, index);
    } else {
        TSynScanState resume = points.back().State;
        resume.Line = text;
        resume.LineIndex = index;
        m_highlighter->RestoreScanState(resume);
        m_highlighter->NextToken();
    }
    auto next = static_cast<std::size_t>(points.back().State.ScanPos) + kCheckpointBytes;
    while (!m_highlighter->AtLineEnd()) {
        if (static_cast<std::size_t>(m_highlighter->TokenStartIndex()) >= next) {
            points.push_back({m_highlighter->SaveScanState(), {}, false});
            next = static_cast<std::size_t>(points.back().State.ScanPos) + kCheckpointBytes;
        }
        m_highlighter->NextToken();
    }
}

void TSynDocument::dropCheckpoints(int index)
{
    const auto found = m_checkpoints.find(index);
    if (found == m_checkpoints.end())
        return;
    std::vector<TCheckpoint>& points = found->second;
    if (m_editedLine != index) {
        m_checkpoints.erase(found);
        return;
    }
    // A checkpoint stands after a token that ends at its ScanPos; a token's end may depend on
    // a few bytes past it, so the edit must start that far behind.
    constexpr std::size_t kLookahead = 8;
    while (points.size() > 1 &&
           static_cast<std::size_t>(points.back().State.ScanPos) + kLookahead > m_editedOffset)
        points.pop_back();
}

void TSynDocument::scanAll()
{
    const TSynScanScope ownScan(*m_highlighter);
    m_highlighter->ClearRange();
    const int count = m_lines.Count();
    for (int i = 0; i < count; ++i) {
        m_lines.SetRange(i, m_highlighter->CurrentRange());
        scanLine(i);
    }
}

int TSynDocument::rescan(int first, int lastForced)
{
    if (!m_highlighter || m_lines.Count() == 0)
        return 0;
    const TSynScanScope ownScan(*m_highlighter);
    const int count = m_lines.Count();
    first = std::clamp(first, 0, count - 1);
    int i = 0;
    if (first == 0) {
        m_highlighter->ClearRange();
        m_lines.SetRange(0, m_highlighter->CurrentRange());
    } else {
        i = first - 1;
        m_highlighter->RestoreRange(m_lines.Range(i));
    }
    scanLine(i);
    for (++i; i < count; ++i) {
        const std::intptr_t range = m_highlighter->CurrentRange();
        if (i > lastForced && range == m_lines.Range(i))
            break;
        m_lines.SetRange(i, range);
        scanLine(i);
    }
    return i;
}

void TSynDocument::FlushRescan()
{
    if (m_rescanLines.empty())
        return;
    std::vector<int> lines;
    lines.swap(m_rescanLines);
    // Replace All visits lines in order, its undo in reverse order.
    if (std::is_sorted(lines.rbegin(), lines.rend()))
        std::reverse(lines.begin(), lines.end());
    else if (!std::is_sorted(lines.begin(), lines.end()))
        std::sort(lines.begin(), lines.end());
    if (!m_highlighter)
        return;
    const TSynScanScope ownScan(*m_highlighter);
    const int count = m_lines.Count();
    int scanned = 0; // lines before it have their final ranges
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int line = lines[k];
        if (line < scanned || line >= count)
            continue;
        try {
            scanned = rescanChanged(line, count);
        } catch (...) {
            // A failed scan leaves this line and those after it pending.
            m_rescanLines.insert(m_rescanLines.begin(),
                                 lines.begin() + static_cast<std::ptrdiff_t>(k), lines.end());
            throw;
        }
    }
}

int TSynDocument::rescanChanged(int line, int count)
{
    // The stored start range of `line` is right: the line before it is unchanged, or was
    // rescanned before it.
    int i = line;
    if (i == 0)
        m_highlighter->ClearRange();
    else
        m_highlighter->RestoreRange(m_lines.Range(i));
    m_lines.SetRange(i, m_highlighter->CurrentRange());
    scanLine(i);
    for (++i; i < count; ++i) {
        const std::intptr_t range = m_highlighter->CurrentRange();
        if (range == m_lines.Range(i))
            break;
        m_lines.SetRange(i, range);
        scanLine(i);
    }
    return i;
}

bool TSynDocument::LayoutResume(int line, int cell, TSynScanState& state, TLinePlace& place) const
{
    // A rescan still pending may move the checkpoints of the lines it reaches.
    if (m_highlighter == nullptr || !m_rescanLines.empty())
        return false;
    // The line's start entry offers nothing; nor does a checkpoint inside a character (a
    // token of the highlighter may end there), which is no place for the layout to start.
    const TCheckpoint* point = lastCheckpoint(
        line, [cell](const TLinePlace& p) { return p.Cell <= cell; },
        [](const TCheckpoint& p) {
            return p.State.ScanPos > 0 && p.Place.Byte == static_cast<std::size_t>(p.State.ScanPos);
        });
    if (point == nullptr)
        return false;
    state = point->State;
    place = point->Place;
    return true;
}

} // namespace syn
