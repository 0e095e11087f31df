// Cutting a line into runs of cells: the tokens give the look, tabs and the selection the cuts.
#include "SynEditLineLayout.h"

#include "CodePage.h"

#include <algorithm>

namespace ui {

namespace {

// Cuts one line of text into runs that can each be drawn with a single look, limited to the
// requested columns. LayoutLine walks the highlighter's tokens and hands their bytes, left to
// right, to the builder, which expands them into cells and merges neighbours that look alike.
// Columns start at 1 and count cells after tab expansion, so bytes must arrive in order, without
// gaps or repeats. LineEndColumn repeats the tab arithmetic without building runs.
class RunBuilder
{
public:
    RunBuilder(const LineLayoutRequest& request, std::vector<TextRun>& runs)
        : m_request(request), m_runs(runs)
    {
    }

    int column() const { return m_column; }
    // m_column is the next cell to fill, so the cell at LastColumn itself is still laid out.
    bool pastView() const { return m_column > m_request.LastColumn; }

    // Adds the bytes of one token (or of a stretch without a token) with its attribute.
    void add(std::string_view bytes, const syn::TSynHighlighterAttributes* attr)
    {
        for (const char byte : bytes) {
            if (pastView())
                return;
            const auto b = static_cast<unsigned char>(byte);
            if (b == '\t') {
                const int tab = m_request.TabWidth > 0 ? m_request.TabWidth : 1;
                // Distance to the next tab stop: with a tab width of 4, column 1 gives 4 cells,
                // column 3 gives 4 - 2 = 2 and column 5 gives 4 again.
                const int width = tab - (m_column - 1) % tab;
                for (int i = 0; i < width; ++i)
                    addCell(QChar(u' '), attr);
            } else {
                addCell(QChar(static_cast<char16_t>(syn::codepage::ToUnicode(b))), attr);
            }
        }
    }

private:
    void addCell(QChar ch, const syn::TSynHighlighterAttributes* attr)
    {
        // Advances before the visibility test: cells left of FirstColumn make no run but still
        // count for tab stops and later columns.
        const int column = m_column++;
        if (column < m_request.FirstColumn || column > m_request.LastColumn)
            return;
        const bool selected = m_request.Selection.contains(column);
        const syn::TColor fg = attr ? attr->Foreground() : syn::clNone;
        const syn::TColor bg = attr ? attr->Background() : syn::clNone;
        const syn::TFontStyles style = attr ? attr->Style() : syn::TFontStyles();
        if (!m_runs.empty()) {
            TextRun& last = m_runs.back();
            // With one attribute and columns 2 and 3 selected, "abcd" becomes three runs: "a",
            // "bc", "d".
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

    // Held by reference, so the request and the run list must outlive the builder.
    const LineLayoutRequest& m_request;
    std::vector<TextRun>& m_runs;
    int m_column = 1;
};

} // namespace

std::vector<TextRun> LayoutLine(const LineLayoutRequest& request,
                                syn::TSynCustomHighlighter* highlighter)
{
    std::vector<TextRun> runs;
    RunBuilder builder(request, runs);
    const std::string_view text = request.Text;
    if (!highlighter) {
        builder.add(text, nullptr);
        return runs;
    }
    const syn::TSynScanScope ownScan(*highlighter);
    highlighter->RestoreRange(request.Range);
    highlighter->StartLine(text, request.LineIndex);
    std::size_t done = 0; // bytes laid out so far
    while (!highlighter->AtLineEnd() && !builder.pastView() && done < text.size()) {
        const auto start = static_cast<std::size_t>(highlighter->TokenStartIndex());
        if (start >= text.size())
            break;
        const std::size_t length = std::min(highlighter->TokenView().size(), text.size() - start);
        if (start > done) // bytes no token claimed keep the editor's look
            builder.add(text.substr(done, start - done), nullptr);
        // Adds only what lies beyond done, so overlapping tokens are not laid out twice: with done
        // at 5, a token at 3 of length 4 adds bytes 5 and 6 and moves done to 7.
        if (start + length > done) {
            const std::size_t from = start > done ? start : done;
            builder.add(text.substr(from, start + length - from), highlighter->AttributeOfToken());
            done = start + length;
        }
        highlighter->NextToken();
    }
    // Also reached when the loop stopped at the right edge; add then returns at its first byte.
    if (done < text.size())
        builder.add(text.substr(done), nullptr);
    return runs;
}

// Gives the column just after the last cell, so 1 for an empty line. With a tab width of 4, "a\tb"
// moves through 2 and 5 to 6.
int LineEndColumn(std::string_view text, int tabWidth)
{
    const int tab = tabWidth > 0 ? tabWidth : 1;
    int column = 1;
    for (const char byte : text)
        column += byte == '\t' ? tab - (column - 1) % tab : 1;
    return column;
}

} // namespace ui
