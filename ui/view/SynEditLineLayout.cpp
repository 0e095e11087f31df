// Cutting a line into runs of cells: the tokens give the look, tabs and the selection the cuts.
#include "SynEditLineLayout.h"

#include "LineMap.h"

#include <algorithm>

namespace ui {

namespace {

class RunBuilder
{
public:
    RunBuilder(const LineLayoutRequest& request, std::vector<TextRun>& runs)
        : m_request(request), m_runs(runs), m_map(request.Text, request.Codec, request.TabWidth)
    {
    }

    bool pastView() const { return m_place.Cell > m_request.LastColumn; }

    // Adds the line's characters up to byte offset `end` (the end of a token, or of a stretch
    // no token claimed) with one attribute.
    void addUpTo(std::size_t end, const syn::TSynHighlighterAttributes* attr)
    {
        while (m_place.Byte < end && !pastView()) {
            const int column = m_place.Cell;
            const syn::TDecodedChar ch = m_map.Step(m_place);
            if (ch.CodePoint == U'\t') {
                for (int i = 0; i < ch.Cells; ++i)
                    addCell(column + i, QChar(u' '), attr);
            } else {
                addCell(column, QChar(static_cast<char16_t>(ch.CodePoint)), attr);
            }
        }
    }
    std::size_t done() const { return m_place.Byte; }

private:
    void addCell(int column, QChar ch, const syn::TSynHighlighterAttributes* attr)
    {
        if (column < m_request.FirstColumn || column > m_request.LastColumn)
            return;
        const bool selected = m_request.Selection.contains(column);
        const syn::TColor fg = attr ? attr->Foreground() : syn::clNone;
        const syn::TColor bg = attr ? attr->Background() : syn::clNone;
        const syn::TFontStyles style = attr ? attr->Style() : syn::TFontStyles();
        if (!m_runs.empty()) {
            TextRun& last = m_runs.back();
            if (last.EndColumn() == column && last.Selected == selected && last.Foreground == fg &&
                last.Background == bg && last.Style == style) {
                last.Text.append(ch);
                return;
            }
        }
        TextRun run;
        run.Column = column;
        run.Text = QString(ch);
        run.Foreground = fg;
        run.Background = bg;
        run.Style = style;
        run.Selected = selected;
        m_runs.push_back(std::move(run));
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
    highlighter->RestoreRange(request.Range);
    highlighter->StartLine(text, request.LineIndex);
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
            if (colour != syn::clNone && !run.Selected)
                piece.Foreground = colour;
            out.push_back(std::move(piece));
            at = next;
        }
    }
    runs = std::move(out);
}

int LineEndColumn(std::string_view text, const syn::TTextCodec& codec, int tabWidth)
{
    return syn::TLineMap(text, codec, tabWidth).EndCell().Value;
}

} // namespace ui
