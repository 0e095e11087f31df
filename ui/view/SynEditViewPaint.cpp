// The editor view's painting: the visible lines token by token, decorations after the text,
// the caret and the gutter with its mark lane and numbers.
#include "SynEditView.h"

#include "SynEditColors.h"
#include "SynEditViewInternal.h"

#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace ui {

using namespace viewdetail;

// --- Painting ---

QColor SynEditView::editorBackground() const
{
    // paintEvent fills the text area with this colour before any line is drawn. The highlighter's
    // attribute for role 4 decides it when there is one, with the window colour handed over as the
    // default.
    const QColor window = ToQColor(syn::clWindow, palette());
    if (const syn::TSynCustomHighlighter* highlighter = m_editor->Highlighter()) {
        if (const syn::TSynHighlighterAttributes* space = highlighter->AttributeForRole(4))
            return ToQColor(space->Background(), palette(), window);
    }
    return window;
}

// Used for the drop bar and as the default that paintRun passes along with a run's own foreground.
QColor SynEditView::editorForeground() const
{
    return ToQColor(syn::clWindowText, palette());
}

// Gives a half-open span in display columns, not bytes, so tabs and wide characters count by the
// cells they take. An empty span means that nothing on the line is selected.
ColumnSpan SynEditView::SelectionColumns(int line) const
{
    const syn::TSynEdit& editor = *m_editor;
    if (!editor.SelAvail())
        return {};
    const syn::TBufferCoord begin = editor.BlockBegin();
    const syn::TBufferCoord end = editor.BlockEnd();
    if (line < begin.Line || line > end.Line)
        return {};
    switch (editor.SelectionMode()) {
    case syn::smLine:
        return {1, ColumnSpan::kNoEnd};
    // Both corners are measured on their own lines and the same span holds for all lines between
    // them. The block may end left of where it begins: corners at columns 12 and 4 give 4 to 12.
    case syn::smColumn: {
        const int a = editor.CharToDisplayColumn(begin.Line, begin.Char);
        const int b = editor.CharToDisplayColumn(end.Line, end.Char);
        return {std::min(a, b), std::max(a, b)};
    }
    case syn::smNormal:
    default:
        break;
    }
    const int from = line == begin.Line ? editor.CharToDisplayColumn(line, begin.Char) : 1;
    const int to =
        line == end.Line ? editor.CharToDisplayColumn(line, end.Char) : ColumnSpan::kNoEnd;
    return {from, to};
}

// Collects what the layout needs for one line, lets LayoutLine cut it into runs and then recolours
// names. A line number outside the document gives no runs. Lines are numbered from 1 here but from
// 0 in Lines(), hence the line - 1.
std::vector<TextRun> SynEditView::LineRuns(int line) const
{
    const syn::TSynEdit& editor = *m_editor;
    if (line < 1 || line > editor.Lines().Count())
        return {};
    LineLayoutRequest request;
    request.Text = editor.Lines().Get(line - 1);
    request.LineIndex = line - 1;
    request.Range = editor.Lines().Range(line - 1);
    request.FirstColumn = editor.LeftChar();
    request.LastColumn = editor.LeftChar() + editor.CharsInWindow();
    request.Selection = SelectionColumns(line);
    request.TabWidth = editor.TabWidth();
    request.Codec = editor.Codec();
    // The request holds only a pointer to this state, so it must stay alive until LayoutLine has
    // returned. LayoutResume offers a place to start from near the first visible column, which
    // matters on long lines scrolled far to the right.
    syn::TSynScanState resume;
    if (editor.LayoutResume(line, request.FirstColumn, resume, request.ResumePlace))
        request.Resume = &resume;
    std::vector<TextRun> runs = LayoutLine(request, editor.Highlighter());
    // The callback speaks in bytes of the line, the runs in display columns, so both ends are
    // converted first. The colours go onto the finished runs, which leaves the highlighter's
    // attributes untouched.
    if (NameColours) {
        std::vector<ColourSpan> spans;
        for (const NameColour& c : NameColours(line))
            spans.push_back({editor.CharToDisplayColumn(line, c.StartChar),
                             editor.CharToDisplayColumn(line, c.EndChar), c.Colour});
        ApplyColourSpans(runs, spans);
    }
    return runs;
}

// Repaints only the rows the dirty rectangle touches, in layers: background, text and decorations,
// right edge, drop bar, caret, then the gutter. The caret must come last in the text area because
// it inverts the pixels already there.
void SynEditView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const syn::TSynEdit& editor = *m_editor;
    const int top = editor.TopLine();
    const int firstRow = std::max(0, dirty.top() / m_lineHeight);
    const int lastRow = dirty.bottom() / m_lineHeight;
    const int lineCount = editor.Lines().Count();

    const QRect textArea(m_gutterWidth, 0, viewport()->width() - m_gutterWidth,
                         viewport()->height());
    const QRect textDirty = dirty & textArea;
    if (!textDirty.isEmpty()) {
        painter.save();
        // The clip keeps text that is scrolled partly out to the left from running into the
        // gutter. It is undone by the restore below, or the gutter could not be painted.
        painter.setClipRect(textDirty);
        painter.fillRect(textDirty, editorBackground());
        for (int row = firstRow; row <= lastRow; ++row) {
            const int line = top + row;
            if (line > lineCount)
                break;
            paintLine(painter, line, row * m_lineHeight);
            paintDecorations(painter, line, row * m_lineHeight);
        }
        // The line stands at the left side of the column after the edge: for 80 it is drawn where
        // column 81 starts. Once scrolled out to the left it is skipped.
        const int edge = columnToX(editor.RightEdge() + 1);
        if (edge >= TextOffset())
            painter.fillRect(QRect(edge, textDirty.top(), 1, textDirty.height()),
                             ToQColor(syn::clSilver, palette()));
        if (m_mouseMode == MouseMode::Dragging) {
            const int column = editor.CharToDisplayColumn(m_dropPos.Line, m_dropPos.Char);
            // Two pixels wide, one on either side of the boundary between the columns where the
            // text would land.
            painter.fillRect(QRect(columnToX(column) - 1, (m_dropPos.Line - top) * m_lineHeight, 2,
                                   m_lineHeight),
                             editorForeground());
        }
        paintCaret(painter);
        painter.restore();
    }
    if (dirty.left() < m_gutterWidth)
        paintGutter(painter, dirty, top + firstRow, top + lastRow);
}

// Draws the runs and then extends the highlight past the text, which the runs do not cover. The
// line must exist in the document, as Lines().Get is called without a check; paintEvent stops at
// the last line.
void SynEditView::paintLine(QPainter& painter, int line, int y)
{
    const syn::TSynEdit& editor = *m_editor;
    const std::vector<TextRun> runs = LineRuns(line);
    for (const TextRun& run : runs)
        paintRun(painter, run, y);

    // The selection beyond the line's last character.
    const ColumnSpan selection = SelectionColumns(line);
    if (!selection.empty()) {
        const int lineEnd = editor.CharToDisplayColumn(
            line, static_cast<int>(editor.Lines().Get(line - 1).size()) + 1);
        // For a line of 5 plain characters and a column block from 4 to 12, the runs show columns
        // 4 and 5, and this fill covers 6 up to 12. LeftChar is in the maximum so that nothing is
        // filled left of the visible part.
        const int from = std::max({selection.Begin, lineEnd, editor.LeftChar()});
        // An exclusive end that takes in one column more than fits whole, so that the cell cut off
        // by the right border is highlighted as well.
        const int lastVisible = editor.LeftChar() + editor.CharsInWindow() + 1;
        const int to = selection.End == ColumnSpan::kNoEnd ? lastVisible
                                                           : std::min(selection.End, lastVisible);
        if (to > from)
            painter.fillRect(QRect(columnToX(from), y, (to - from) * m_charWidth, m_lineHeight),
                             palette().color(QPalette::Active, QPalette::Highlight));
    }
}

// Paints the background of a run before its characters. The selection overrides both colours of
// the run, while clNone as background leaves the fill from paintEvent showing.
void SynEditView::paintRun(QPainter& painter, const TextRun& run, int y)
{
    const QPalette& colors = palette();
    const int x = columnToX(run.Column);
    const int width = run.Cells * m_charWidth;
    QColor foreground;
    if (run.Selected) {
        painter.fillRect(QRect(x, y, width, m_lineHeight),
                         colors.color(QPalette::Active, QPalette::Highlight));
        foreground = colors.color(QPalette::Active, QPalette::HighlightedText);
    } else {
        if (run.Background != syn::clNone)
            painter.fillRect(QRect(x, y, width, m_lineHeight), ToQColor(run.Background, colors));
        foreground = ToQColor(run.Foreground, colors, editorForeground());
    }
    // A marker stands for a byte or an invisible character, so underline and strike-out do not
    // apply to it.
    if (run.Marker) {
        paintMarker(painter, run, x, y, foreground);
        return;
    }
    paintText(painter, run, x, y, foreground);

    // Both lines are placed from the baseline: with an ascent of 12 the underline lies at y + 13
    // and the strike-out at y + 8.
    if (run.Style.contains(syn::fsUnderline))
        painter.fillRect(QRect(x, y + m_ascent + 1, width, 1), foreground);
    if (run.Style.contains(syn::fsStrikeOut))
        painter.fillRect(QRect(x, y + m_ascent - m_ascent / 3, width, 1), foreground);
}

// Places glyphs on the cell grid instead of using their natural advances, so columns line up in
// every style. Plain runs are drawn in one go; a run with cell positions of its own, or with a
// glyph the font lacks, goes through glyphFor one character at a time.
void SynEditView::paintText(QPainter& painter, const TextRun& run, int x, int y,
                            const QColor& foreground)
{
    const int style = styleIndex(run.Style);
    const QRawFont& font = m_rawFonts[static_cast<std::size_t>(style)];
    const qreal baseline = y + m_ascent;
    painter.setPen(foreground);
    if (run.UnitCells.empty()) {
        // One glyph of the editor's font per cell, when the font has them all.
        const QList<quint32> glyphs = font.glyphIndexesForString(run.Text);
        // Glyph index 0 stands for a missing glyph. A single one sends the whole run down the
        // slower path, where a fallback font can supply it.
        if (!glyphs.contains(0u)) {
            QList<QPointF> positions;
            positions.reserve(glyphs.size());
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                positions.append(QPointF(x + static_cast<qreal>(i * m_charWidth), baseline));
            QGlyphRun glyphRun;
            glyphRun.setRawFont(font);
            glyphRun.setGlyphIndexes(glyphs);
            glyphRun.setPositions(positions);
            painter.drawGlyphRun(QPointF(0, 0), glyphRun);
            return;
        }
    }
    // Character by character: each glyph centred in its cells, from the font that has it, and
    // the glyphs of one font drawn together.
    const qsizetype units = run.Text.size();
    // Maps a UTF-16 unit of the text to its cell within the run; without a table each unit has the
    // cell of its own index.
    auto cellOf = [&](qsizetype unit) {
        return run.UnitCells.empty() ? static_cast<int>(unit)
                                     : run.UnitCells[static_cast<std::size_t>(unit)];
    };
    // Starts at a value no GlyphRef uses, as -1 already means the editor's font. The first
    // character therefore always sets the font.
    int currentFont = -2;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    // Draws what has been gathered and empties the lists. Glyph indexes mean something only within
    // their own font, so this must run before the font changes and once more after the loop.
    auto flush = [&] {
        if (glyphs.isEmpty())
            return;
        QGlyphRun glyphRun;
        glyphRun.setRawFont(
            currentFont < 0 ? font : m_fallbackFonts[static_cast<std::size_t>(currentFont)]);
        glyphRun.setGlyphIndexes(glyphs);
        glyphRun.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), glyphRun);
        glyphs.clear();
        positions.clear();
    };
    qreal markOrigin = 0; // where a combining mark goes: after the glyph it sits on
    for (qsizetype i = 0; i < units;) {
        char32_t cp = run.Text[i].unicode();
        qsizetype length = 1;
        // A character outside the basic plane takes two units, and both are consumed together. A
        // lone high surrogate at the end of the text is handled as a single unit.
        if (QChar::isHighSurrogate(cp) && i + 1 < units) {
            cp = QChar::surrogateToUcs4(run.Text[i], run.Text[i + 1]);
            length = 2;
        }
        const int cell = cellOf(i);
        // The character reaches to the cell of the one after it, or to the end of the run if it is
        // the last.
        int next = i + length < units ? cellOf(i + length) : run.Cells;
        const bool sharesCell = next == cell; // the dotted circle under a combining mark
        if (sharesCell)
            next = cell + 1;
        const GlyphRef ref = glyphFor(cp, style);
        if (ref.Font != currentFont) {
            flush();
            currentFont = ref.Font;
        }
        qreal left = 0;
        // A character with the same cell as the unit before it is a combining mark and is placed
        // against the base glyph instead of being centred.
        const bool mark = i > 0 && cellOf(i - 1) == cell;
        if (mark) {
            // If the base glyph ends at x 108, a mark with an advance of 8 starts at 100 and so
            // covers the base. A mark with no advance starts at 108, since such glyphs are drawn
            // to the left of their origin.
            left = ref.Advance > 0 ? markOrigin - ref.Advance : markOrigin;
        } else {
            const qreal span = (next - cell) * m_charWidth;
            // In two cells of 8 pixels, a glyph 14 wide starts 1 pixel in. One wider than its
            // cells starts at their left edge and is not pushed back into the character before it.
            left = x + cell * m_charWidth + std::max<qreal>(0, (span - ref.Advance) / 2);
            markOrigin = left + ref.Advance;
        }
        glyphs.append(ref.Glyph);
        positions.append(QPointF(left, baseline));
        i += length;
    }
    flush();
}

void SynEditView::paintMarker(QPainter& painter, const TextRun& run, int x, int y,
                              const QColor& foreground)
{
    // A byte that is no character in red, a character that draws nothing in blue; the label in
    // a box over the marker's cells.
    const QColor ink = run.Selected  ? foreground
                       : run.Invalid ? QColor(0xC0, 0x20, 0x20)
                                     : QColor(0x20, 0x50, 0xB0);
    const QColor fill = run.Invalid ? QColor(0xFF, 0xE6, 0xE6) : QColor(0xE6, 0xEE, 0xFF);
    // One pixel is left free on each side, so neighbouring markers stay apart: 4 cells of 8 pixels
    // give a box 30 wide.
    const QRect box(x + 1, y + 1, run.Cells * m_charWidth - 2, m_lineHeight - 2);
    painter.save();
    // A selected marker keeps the highlight that paintRun has already filled in.
    if (!run.Selected)
        painter.fillRect(box, fill);
    painter.setPen(ink);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom sides just outside the rectangle, so it is made
    // one pixel smaller to keep the frame on the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(m_markerFont);
    painter.drawText(box, Qt::AlignCenter, run.Text);
    painter.restore();
}

// Looks a character up once per style and remembers the answer, including that no font has it,
// because the text layout used for fallbacks is far too slow for each repaint. Cached entries hold
// indexes into m_fallbackFonts, so that list may grow but must not be cleared or reordered while
// they exist.
SynEditView::GlyphRef SynEditView::glyphFor(char32_t codePoint, int styleIndex) const
{
    QHash<char32_t, GlyphRef>& cache = m_glyphs[static_cast<std::size_t>(styleIndex)];
    if (const auto found = cache.constFind(codePoint); found != cache.cend())
        return *found;
    const QString text = QString::fromUcs4(&codePoint, 1);
    const QRawFont& own = m_rawFonts[static_cast<std::size_t>(styleIndex)];
    GlyphRef ref;
    auto measure = [](const QRawFont& font, quint32 glyph) {
        const QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32>{glyph});
        return advances.isEmpty() ? 0.0 : advances.front().x();
    };
    if (own.supportsCharacter(codePoint)) {
        ref.Glyph = own.glyphIndexesForString(text).value(0);
        ref.Advance = measure(own, ref.Glyph);
    } else {
        // The font Qt's own text layout falls back to for this character.
        QFont font = m_font;
        // The bits match styleIndex(): 1 is bold, 2 is italic and 3 is both.
        font.setBold((styleIndex & 1) != 0);
        font.setItalic((styleIndex & 2) != 0);
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            // A run that starts with glyph 0 comes from a font that lacks the character too, so
            // the search goes on.
            if (run.glyphIndexes().isEmpty() || run.glyphIndexes().front() == 0)
                continue;
            const QRawFont fallback = run.rawFont();
            // A font already in the list is reused, so that characters from the same fallback
            // share an index and paintText can draw them together. An index is stored, not a
            // reference, because growing the vector may move its elements.
            auto known = std::find(m_fallbackFonts.begin(), m_fallbackFonts.end(), fallback);
            if (known == m_fallbackFonts.end())
                known = m_fallbackFonts.insert(m_fallbackFonts.end(), fallback);
            ref.Font = static_cast<int>(known - m_fallbackFonts.begin());
            ref.Glyph = run.glyphIndexes().front();
            ref.Advance = measure(fallback, ref.Glyph);
            break;
        }
        if (ref.Font < 0) // no font has it: the editor font's box for a missing glyph
            ref.Advance = measure(own, 0);
    }
    cache.insert(codePoint, ref);
    return ref;
}

// Inverts the caret's rectangle and notes in m_paintedCaret where it was drawn. That field is
// emptied first, so it stays empty when the caret is hidden, scrolled out of view or behind the
// gutter.
void SynEditView::paintCaret(QPainter& painter)
{
    m_paintedCaret = QRect();
    if (!caretShown())
        return;
    const QRect rect = caretRect();
    if (rect.bottom() < 0 || rect.top() > viewport()->height() || rect.left() < m_gutterWidth)
        return;
    painter.save();
    // XOR with white turns each pixel into its inverse, so the character under the caret stays
    // readable. Doing it twice would undo it, which is why the background and text must be freshly
    // painted beforehand.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(rect, Qt::white);
    painter.restore();
    m_paintedCaret = rect;
}

// Paints numbers and marks for the given lines and stops at the end of the document, even if the
// dirty area reaches further down.
void SynEditView::paintGutter(QPainter& painter, const QRect& dirty, int firstLine, int lastLine)
{
    const syn::TSynEdit& editor = *m_editor;
    const QPalette& colors = palette();
    const QRect gutterDirty = dirty & QRect(0, 0, m_gutterWidth, viewport()->height());
    painter.fillRect(gutterDirty, ToQColor(syn::clBtnFace, colors));
    painter.setFont(m_gutterFont);
    painter.setPen(ToQColor(syn::clWindowText, colors));
    const int top = editor.TopLine();
    // A document without lines still shows the number 1.
    const int shownLines = std::max(1, editor.Lines().Count());
    const int numberRight = m_gutterWidth - kGutterRightOffset - 2;
    for (int line = firstLine; line <= std::min(lastLine, shownLines); ++line) {
        const int y = (line - top) * m_lineHeight;
        // Padded to the gutter's digits, ending 4 pixels before its edge.
        const QString number = QStringLiteral("%1").arg(line, m_gutterDigits);
        painter.drawText(QRect(0, y, numberRight, m_lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                         number);
        // Bookmark and problem mark share one lane, so the bookmark wins and the problem's dot is
        // left out on that line. A negative result means there is no bookmark.
        const int mark = editor.BookMarkOnLine(line);
        if (mark >= 0)
            paintBookmark(painter, mark, y);
        else if (const syn::TSynDecoration* problem = editor.Decorations().Strongest(line))
            paintProblemMark(painter, *problem, y);
    }
    // The separating line lies in the gap between numbers and text: with a gutter of 44 pixels the
    // digits end at 40 and the line is at 42.
    painter.fillRect(QRect(m_gutterWidth - 2, gutterDirty.top(), 1, gutterDirty.height()),
                     ToQColor(syn::clWindow, colors));
}

// Shared by the gutter's dots and the marks in the text, so both show a problem in the same
// colour. Search hits leave the switch and take the blue at the end.
QColor SynEditView::decorationColor(syn::TSynDecorationKind kind)
{
    switch (kind) {
    case syn::TSynDecorationKind::Error:
        return QColor(0xE0, 0x10, 0x10);
    case syn::TSynDecorationKind::Warning:
        return QColor(0xC0, 0x80, 0x00);
    case syn::TSynDecorationKind::SearchHit:
        break;
    }
    return QColor(0x20, 0x80, 0xE0);
}

// Draws a dot centred in the mark lane. Search hits get none, as they are shown only in the text.
// With a mark size of 14 and a line height of 16 the dot is 10 wide and starts at x 3, y + 3.
void SynEditView::paintProblemMark(QPainter& painter, const syn::TSynDecoration& mark, int y)
{
    if (mark.Kind == syn::TSynDecorationKind::SearchHit)
        return;
    const int size = std::max(4, markSize() - 4);
    const QRectF dot(1 + (markSize() - size) / 2.0, y + (m_lineHeight - size) / 2.0, size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(decorationColor(mark.Kind));
    painter.drawEllipse(dot);
    painter.restore();
}

// Draws over the finished text of one line, so it must run after paintLine, whose backgrounds
// would otherwise cover the marks.
void SynEditView::paintDecorations(QPainter& painter, int line, int y)
{
    const syn::TSynEdit& editor = *m_editor;
    const std::vector<const syn::TSynDecoration*> marks = editor.Decorations().OnLine(line);
    if (marks.empty())
        return;
    const int length = static_cast<int>(editor.Lines().Get(line - 1).size());
    for (const syn::TSynDecoration* mark : marks) {
        // A mark at the line's end (a missing token) still covers one cell.
        const int startChar = std::clamp(mark->StartChar, 1, length + 1);
        // On a line of 10 bytes, a mark from 3 to 50 ends at 11, and one from 11 to 11 becomes 11
        // to 12. The upper limit is raised to startChar + 1 because std::clamp needs its limits in
        // order.
        const int endChar =
            std::clamp(mark->EndChar, startChar + 1, std::max(length + 1, startChar + 1));
        const int x0 = columnToX(editor.CharToDisplayColumn(line, startChar));
        const int x1 = columnToX(editor.CharToDisplayColumn(line, endChar));
        const QColor color = decorationColor(mark->Kind);
        if (mark->Kind == syn::TSynDecorationKind::SearchHit) {
            painter.setPen(color);
            painter.setBrush(Qt::NoBrush);
            // The outline is one pixel larger than the rectangle given, so both sizes are reduced
            // by one to stay within the span and the row.
            painter.drawRect(QRect(x0, y, x1 - x0 - 1, m_lineHeight - 1));
            continue;
        }
        // A wavy line under the span, below the baseline, in the mark's own colour: the
        // token colours of the text stay as the highlighter gave them.
        const int base = std::min(y + m_lineHeight - 3, y + m_ascent + 1);
        QPainterPath wave;
        wave.moveTo(x0, base + 2);
        bool up = true;
        // Each step goes 2 pixels to the right and switches height: from x 10 and base 13 the
        // points are (10, 15), (12, 13), (14, 15).
        for (int x = x0 + 2; x <= x1; x += 2, up = !up)
            wave.lineTo(x, up ? base : base + 2);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave);
        painter.restore();
    }
}

// Draws the bookmark's number in a small box at the left of the gutter, centred in the row.
void SynEditView::paintBookmark(QPainter& painter, int index, int y)
{
    const int size = markSize();
    const QRect box(1, y + (m_lineHeight - size) / 2, size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x80, 0x60, 0x00));
    painter.setBrush(QColor(0xFF, 0xD8, 0x40));
    // The half-pixel inset puts the one-pixel outline on pixel centres, where antialiasing keeps
    // it sharp.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    QFont digitFont = m_gutterFont;
    // The digit is scaled with the box, 11 pixels for a box of 14, but never below 6.
    digitFont.setPixelSize(std::max(6, size - 3));
    digitFont.setBold(true);
    painter.setFont(digitFont);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, QString::number(index));
    painter.restore();
}

} // namespace ui
