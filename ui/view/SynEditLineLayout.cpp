// Cutting a line into runs of cells: the tokens give the look, tabs and the selection the cuts;
// wide characters, combining marks and markers get their places cell by cell.
#include "SynEditLineLayout.h"

#include "LineMap.h"
#include "UnicodeTables.h"

#include <algorithm>

namespace ui {

namespace {

// The dotted circle a combining mark sits on when it has no character of its own below it.
constexpr char16_t kDottedCircle = u'\u25CC';

class RunBuilder
{
public:
    RunBuilder(const LineLayoutRequest& request, std::vector<TextRun>& runs)
        : m_request(request), m_runs(runs), m_map(request.Text, request.Codec, request.TabWidth),
          m_place(request.Resume != nullptr ? request.ResumePlace : syn::TLinePlace{})
    {
    }

    bool pastView() const { return m_place.Cell > m_request.LastColumn; }

    // Adds the line's characters up to byte offset `end` (the end of a token, or of a stretch
    // no token claimed) with one attribute. A character whose bytes run past `end` is added
    // whole, with the look of its first byte.
    void addUpTo(std::size_t end, const syn::TSynHighlighterAttributes* attr)
    {
        while (m_place.Byte < end && !pastView()) {
            const int column = m_place.Cell;
            const syn::TDecodedChar ch = m_map.Step(m_place);
            if (ch.CodePoint == U'\t' && ch.Valid) {
                for (int i = 0; i < ch.Cells; ++i)
                    addCell(column + i, QChar(u' '), attr);
            } else if (ch.CodePoint < 0x80 ||
                       (!ch.Marker && ch.Cells == 1 && ch.CodePoint < 0x10000 &&
                        (ch.CodePoint < 0x300 || syn::unicode::WidthClass(ch.CodePoint) !=
                                                     syn::unicode::TCharWidth::Combining))) {
                // One UTF-16 unit in one cell.
                addCell(column, QChar(static_cast<char16_t>(ch.CodePoint)), attr);
            } else {
                addCharacter(column, ch, attr);
            }
        }
    }
    std::size_t done() const { return m_place.Byte; }

private:
    struct Look
    {
        syn::TColor Foreground;
        syn::TColor Background;
        syn::TFontStyles Style;
        bool Selected;
    };

    Look lookAt(int column, const syn::TSynHighlighterAttributes* attr) const
    {
        return {attr ? attr->Foreground() : syn::clNone, attr ? attr->Background() : syn::clNone,
                attr ? attr->Style() : syn::TFontStyles(), m_request.Selection.contains(column)};
    }

    static bool sameLook(const TextRun& run, const Look& look)
    {
        return !run.Marker && run.Selected == look.Selected && run.Foreground == look.Foreground &&
               run.Background == look.Background && run.Style == look.Style;
    }

    bool visible(int column, int cells) const
    {
        return column + cells - 1 >= m_request.FirstColumn && column <= m_request.LastColumn;
    }

    TextRun& newRun(int column, const Look& look)
    {
        TextRun run;
        run.Column = column;
        run.Foreground = look.Foreground;
        run.Background = look.Background;
        run.Style = look.Style;
        run.Selected = look.Selected;
        m_runs.push_back(std::move(run));
        return m_runs.back();
    }

    // The run a character of `cells` cells at `column` joins: the last one when it ends there
    // and looks the same, a new one otherwise.
    TextRun& runFor(int column, const syn::TSynHighlighterAttributes* attr)
    {
        const Look look = lookAt(column, attr);
        if (!m_runs.empty()) {
            TextRun& last = m_runs.back();
            if (last.EndColumn() == column && sameLook(last, look))
                return last;
        }
        return newRun(column, look);
    }

    void addCell(int column, QChar ch, const syn::TSynHighlighterAttributes* attr)
    {
        if (!visible(column, 1))
            return;
        TextRun& run = runFor(column, attr);
        if (!run.UnitCells.empty())
            run.UnitCells.push_back(run.Cells);
        run.Text.append(ch);
        run.Cells += 1;
    }

    void addCharacter(int column, const syn::TDecodedChar& ch,
                      const syn::TSynHighlighterAttributes* attr)
    {
        if (!visible(column, ch.Cells))
            return;
        if (ch.Marker) {
            TextRun& run = newRun(column, lookAt(column, attr));
            run.Text = QString::fromStdString(syn::MarkerLabel(ch));
            run.Cells = ch.Cells;
            run.Marker = true;
            run.Invalid = !ch.Valid;
            return;
        }
        TextRun& run = runFor(column, attr);
        if (run.UnitCells.empty()) {
            // The run was plain so far: one cell per unit.
            for (int i = 0; i < static_cast<int>(run.Text.size()); ++i)
                run.UnitCells.push_back(i);
        }
        const int cell = run.Cells;
        if (syn::unicode::WidthClass(ch.CodePoint) == syn::unicode::TCharWidth::Combining) {
            run.Text.append(QChar(kDottedCircle));
            run.UnitCells.push_back(cell);
        }
        const char32_t cp = ch.CodePoint;
        if (QChar::requiresSurrogates(cp)) {
            run.Text.append(QChar(QChar::highSurrogate(cp)));
            run.Text.append(QChar(QChar::lowSurrogate(cp)));
            run.UnitCells.push_back(cell);
            run.UnitCells.push_back(cell);
        } else {
            run.Text.append(QChar(static_cast<char16_t>(cp)));
            run.UnitCells.push_back(cell);
        }
        run.Cells += ch.Cells;
    }

    const LineLayoutRequest& m_request;
    std::vector<TextRun>& m_runs;
    syn::TLineMap m_map;
    syn::TLinePlace m_place;
};

} // namespace

std::vector<TextRun> LayoutLine(const LineLayoutRequest& request,
                                syn::TSynCustomHighlighter* highlighter)
{
    std::vector<TextRun> runs;
    RunBuilder builder(request, runs);
    const std::string_view text = request.Text;
    if (!highlighter) {
        builder.addUpTo(text.size(), nullptr);
        return runs;
    }
    const syn::TSynScanScope ownScan(*highlighter);
    if (request.Resume != nullptr) {
        // The token after the saved one starts where the layout does.
        syn::TSynScanState resume = *request.Resume;
        resume.Line = text;
        resume.LineIndex = request.LineIndex;
        highlighter->RestoreScanState(resume);
        highlighter->NextToken();
    } else {
        highlighter->RestoreRange(request.Range);
        highlighter->StartLine(text, request.LineIndex);
    }
    while (!highlighter->AtLineEnd() && !builder.pastView() && builder.done() < text.size()) {
        const auto start = static_cast<std::size_t>(highlighter->TokenStartIndex());
        if (start >= text.size())
            break;
        const std::size_t length = std::min(highlighter->TokenView().size(), text.size() - start);
        // Bytes no token claimed keep the editor's look.
        builder.addUpTo(start, nullptr);
        builder.addUpTo(start + length, highlighter->AttributeOfToken());
        highlighter->NextToken();
    }
    builder.addUpTo(text.size(), nullptr);
    return runs;
}

void ApplyColourSpans(std::vector<TextRun>& runs, const std::vector<ColourSpan>& spans)
{
    if (spans.empty())
        return;
    std::vector<TextRun> out;
    out.reserve(runs.size() + 2 * spans.size());
    for (TextRun& run : runs) {
        // Names are ASCII, so a run that holds a marker or a character of more than one unit
        // or cell is never cut: it takes a colour only when one span covers all of it.
        if (run.Marker || !run.UnitCells.empty()) {
            for (const ColourSpan& span : spans) {
                if (span.Begin <= run.Column && run.EndColumn() <= span.End && !run.Selected)
                    run.Foreground = span.Colour;
            }
            out.push_back(std::move(run));
            continue;
        }
        int at = run.Column;
        const int end = run.EndColumn();
        // The run cut at every span border inside it; each piece takes a span's colour.
        while (at < end) {
            int next = end;
            syn::TColor colour = syn::clNone;
            for (const ColourSpan& span : spans) {
                if (span.Begin <= at && at < span.End) {
                    colour = span.Colour;
                    next = std::min(next, span.End);
                } else if (span.Begin > at) {
                    next = std::min(next, span.Begin);
                }
            }
            TextRun piece = run;
            piece.Column = at;
            piece.Text = run.Text.mid(at - run.Column, next - at);
            piece.Cells = next - at;
            if (colour != syn::clNone && !run.Selected)
                piece.Foreground = colour;
            out.push_back(std::move(piece));
            at = next;
        }
    }
    runs = std::move(out);
}

} // namespace ui
