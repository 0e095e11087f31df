// The editor view: construction, fonts and geometry, the core's notifications, the caret and
// the focus. Painting, keys, mouse and scrolling have files of their own.
#include "SynEditView.h"

#include "ErrorGuard.h"
#include "LineMap.h"
#include "SynEditFonts.h"
#include "SynEditViewInternal.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace ui {

using namespace viewdetail;

namespace {

// Built on first use and shared by the views that have no error box of their own.
IErrorBox& applicationErrorBox()
{
    static QtMessageBoxes box(nullptr, QString());
    return box;
}

} // namespace

SynEditView::SynEditView(QWidget* parent) : SynEditView(nullptr, parent) {}

SynEditView::SynEditView(std::shared_ptr<syn::TSynDocument> document, QWidget* parent)
    : QAbstractScrollArea(parent), m_editor(std::make_unique<syn::TSynEdit>(std::move(document)))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt no longer clears the background before a paint, so painting must cover every pixel of the
    // area it is asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    // Mouse moves arrive even with no button held.
    viewport()->setMouseTracking(true);

    // The tool tip flag makes the label a window of its own, so the view's edges do not clip it;
    // as a child it is still deleted with the view.
    m_scrollHint = new QLabel(this, Qt::ToolTip);
    m_scrollHint->setAutoFillBackground(true);
    m_scrollHint->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_scrollHint->setMargin(2);
    m_scrollHint->hide();

    // The cell size must be known before updateWindowSize divides by it, and before the core's
    // notifications can reach handlers that use it.
    setFonts();
    m_statusConnection = m_editor->OnStatusChange.Connect(
        [this](std::uint16_t changes) { onStatusChange(changes); });
    m_invalidateConnection =
        m_editor->OnInvalidate.Connect([this](int first, int last) { onInvalidate(first, last); });
    m_refusedConnection = m_editor->OnTextRefused.Connect([this] { emit textRefused(); });

    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::sliderPressed, this, [this] { updateScrollHint(); });
    connect(bar, &QScrollBar::sliderMoved, this, [this](int) { updateScrollHint(); });
    connect(bar, &QScrollBar::sliderReleased, this, [this] { m_scrollHint->hide(); });

    updateWindowSize();
}

SynEditView::~SynEditView()
{
    // The connections go while the view is still whole, so a notification sent as its members are
    // destroyed cannot call into it.
    m_statusConnection.Reset();
    m_invalidateConnection.Reset();
    m_refusedConnection.Reset();
}

syn::TSynEdit& SynEditView::Editor()
{
    return *m_editor;
}

const syn::TSynEdit& SynEditView::Editor() const
{
    return *m_editor;
}

// --- Fonts and geometry ---

int SynEditView::LineHeight() const
{
    return m_lineHeight;
}

int SynEditView::CharWidth() const
{
    return m_charWidth;
}

void SynEditView::setFonts()
{
    m_font = EditorFont();
    m_gutterFont = GutterFont();
    const QFontMetrics metrics(m_font);
    // One cell is as wide as an M. Width and height are kept at 1 or more because other methods
    // divide by them.
    m_charWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    m_lineHeight = std::max(1, metrics.height());
    m_ascent = metrics.ascent();
    // Zero matches no real digit count, so updateGutterWidth cannot return early and works out the
    // width with the new cell size.
    m_gutterDigits = 0;
    updateGutterWidth();
    // Bit 0 is bold and bit 1 italic, so index 3 is both; styleIndex must number the styles the
    // same way. The glyph caches are emptied because glyph numbers hold only for the font they
    // came from.
    for (int i = 0; i < 4; ++i) {
        QFont font = m_font;
        font.setBold((i & 1) != 0);
        font.setItalic((i & 2) != 0);
        m_rawFonts[static_cast<std::size_t>(i)] = QRawFont::fromFont(font);
        m_glyphs[static_cast<std::size_t>(i)].clear();
    }
    m_fallbackFonts.clear();
    // Marker labels fit their boxes in a smaller size of the editor's face.
    m_markerFont = m_font;
    m_markerFont.setPixelSize(std::max(6, m_font.pixelSize() - 3));
    setFont(m_font);
}

int SynEditView::markSize() const
{
    return std::min(m_lineHeight - 2, 12);
}

int SynEditView::MarkLaneWidth() const
{
    // Bookmarks and problem marks have a lane of their own left of the numbers.
    return std::max(8, markSize() + 2);
}

void SynEditView::updateGutterWidth()
{
    // Four digits at least; a longer last line number widens the gutter so every number shows
    // whole and clear of the bookmark marks.
    int digits = 1;
    // Each division by ten adds a digit: 12345 passes through 1234, 123 and 12 and ends at 1,
    // which makes five digits.
    for (int n = std::max(1, m_editor->Lines().Count()); n >= 10; n /= 10)
        ++digits;
    digits = std::max(digits, kGutterMinDigits);
    // The width changes only with the digit count, so this can run at every text change without
    // causing a repaint.
    if (digits == m_gutterDigits)
        return;
    m_gutterDigits = digits;
    m_gutterWidth = MarkLaneWidth() + digits * m_charWidth + kGutterRightOffset + 2;
    viewport()->update();
}

const QRawFont& SynEditView::rawFont(syn::TFontStyles style) const
{
    return m_rawFonts[static_cast<std::size_t>(styleIndex(style))];
}

void SynEditView::updateWindowSize()
{
    const QSize size = viewport()->size();
    // Only whole lines count: 100 pixels with 15-pixel lines give 6, and the row cut off at the
    // bottom is left out. A viewport smaller than one cell, or narrower than the gutter, still
    // counts as 1.
    m_editor->SetLinesInWindow(std::max(1, size.height() / m_lineHeight));
    m_editor->SetCharsInWindow(std::max(1, (size.width() - TextOffset()) / m_charWidth));
    updateScrollBars();
}

void SynEditView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    guarded([this] { updateWindowSize(); });
}

int SynEditView::columnToX(int displayColumn) const
{
    // LeftChar is the column at the text's left edge. With an offset of 60, LeftChar 1 and cells 8
    // wide, column 3 starts at 60 + 2 * 8 = 76.
    return TextOffset() + (displayColumn - m_editor->LeftChar()) * m_charWidth;
}

QPoint SynEditView::CaretPixelPos() const
{
    const syn::TSynEdit& editor = *m_editor;
    const int column = editor.CharToDisplayColumn(editor.CaretY(), editor.CaretX());
    const QPoint inViewport(columnToX(column), (editor.CaretY() - editor.TopLine()) * m_lineHeight);
    // The result is in the view's own coordinates, so it includes the frame around the viewport.
    return viewport()->mapTo(this, inViewport);
}

syn::TBufferCoord SynEditView::PixelsToBuffer(QPoint viewportPos) const
{
    const syn::TSynEdit& editor = *m_editor;
    const int lastLine = std::max(1, editor.Lines().Count());
    // The division has to round down: a plain one would turn -1 / 15 into 0 and take a point above
    // the viewport for the top line.
    const int line =
        std::clamp(editor.TopLine() + floorDiv(viewportPos.y(), m_lineHeight), 1, lastLine);
    // Over a wide character or a marker the caret goes to the nearer of its two sides.
    const int offset = viewportPos.x() - TextOffset();
    const int cell = editor.LeftChar() + floorDiv(offset, m_charWidth);
    if (line <= editor.Lines().Count() && cell >= 1) {
        const std::string_view text = editor.Lines().Get(line - 1);
        const syn::TLineMap map(text, editor.Codec(), editor.TabWidth());
        const syn::TByteColumn byte = map.ByteAtCell(syn::TCellColumn(cell));
        const auto at = static_cast<std::size_t>(byte.Value - 1);
        // Tabs and the space past the line's end are left to the rounding below.
        if (at < text.size() && text[at] != '\t') {
            const int start = map.CellOf(byte).Value;
            const syn::TByteColumn next = map.NextChar(byte);
            const int end = map.CellOf(next).Value;
            if (end - start > 1) {
                const double pointer =
                    editor.LeftChar() + static_cast<double>(offset) / m_charWidth;
                // With LeftChar 1 and cells 8 wide, offset 37 is position 5.625. Over a character
                // in cells 5 and 6 that is 0.625 from its start and 1.375 from its end, so the
                // caret goes before it; a tie goes after it.
                return {(pointer - start < end - pointer ? byte : next).Value, line};
            }
        }
    }
    // Half a cell is added to reach the nearer cell border: with cells 8 wide, offset 3 stays at
    // the left border and offset 5 moves to the next.
    int column =
        editor.LeftChar() + floorDiv(viewportPos.x() - TextOffset() + m_charWidth / 2, m_charWidth);
    column = std::clamp(column, 1, editor.MaxLeftChar());
    return {editor.DisplayColumnToChar(line, column), line};
}

// --- Notifications from the core ---

void SynEditView::onStatusChange(std::uint16_t changes)
{
    // An edit can change the number of lines and with it the gutter's width, which takes room from
    // the text, so the characters per window must be counted again.
    if (changes & syn::scText) {
        const int width = m_gutterWidth;
        updateGutterWidth();
        if (width != m_gutterWidth)
            updateWindowSize();
    }
    updateScrollBars();
    if (changes & (syn::scTopLine | syn::scLeftChar))
        viewport()->update();
    if (changes &
        (syn::scCaretX | syn::scCaretY | syn::scInsertMode | syn::scTopLine | syn::scLeftChar))
        restartCaretBlink();
    if (m_scrollHint->isVisible())
        updateScrollHint();
    // Tells the input method that the caret may have moved, so that its own window can follow.
    updateMicroFocus();
    // Sent last, so listeners find the gutter, the scroll bars and the caret already up to date.
    emit statusChanged(changes);
}

void SynEditView::onInvalidate(int first, int last)
{
    // The pair 0, 0 stands for the whole view, not for a line.
    if (first == 0 && last == 0) {
        viewport()->update();
        return;
    }
    const int top = m_editor->TopLine();
    const int bottom = top + m_editor->LinesInWindow();
    first = std::max(first, top);
    last = std::min(last, bottom);
    // The changed lines are all out of view.
    if (first > last)
        return;
    viewport()->update(QRect(0, (first - top) * m_lineHeight, viewport()->width(),
                             (last - first + 1) * m_lineHeight));
}

// --- Caret ---

bool SynEditView::caretShown() const
{
    if (m_editor->Options() & syn::eoNoCaret)
        return false;
    return m_caretBlinkOn && (hasFocus() || m_alwaysShowCaret);
}

QRect SynEditView::caretRect() const
{
    const syn::TSynEdit& editor = *m_editor;
    const int column = editor.CharToDisplayColumn(editor.CaretY(), editor.CaretX());
    const int x = columnToX(column);
    const int y = (editor.CaretY() - editor.TopLine()) * m_lineHeight;
    // Two pixels wide, one on each side of the border between the cells.
    if (editor.InsertMode())
        return QRect(x - 1, y, 2, m_lineHeight);
    // The overwrite caret covers the character it replaces (a tab's first cell): both cells of
    // a wide character, the whole box of a marker.
    int cells = 1;
    const int line = editor.CaretY();
    if (line <= editor.Lines().Count()) {
        const std::string_view text = editor.Lines().Get(line - 1);
        const auto at = static_cast<std::size_t>(editor.CaretX() - 1);
        if (at < text.size() && text[at] != '\t') {
            const syn::TLineMap map(text, editor.Codec(), editor.TabWidth());
            const syn::TByteColumn next = map.NextChar(syn::TByteColumn(editor.CaretX()));
            // At least one cell, so the caret cannot shrink to nothing.
            cells = std::max(1, map.CellOf(next).Value - column);
        }
    }
    return QRect(x, y, cells * m_charWidth, m_lineHeight);
}

void SynEditView::restartCaretBlink()
{
    // The caret starts a fresh visible phase, so it does not blink out while it is being moved.
    m_caretBlinkOn = true;
    // The flash time covers one phase on and one off, so the timer runs at half of it: 1000 ms
    // toggles every 500. Zero or less means a caret that does not blink.
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0)
        m_caretTimer.start(flash / 2, this);
    else
        m_caretTimer.stop();
    // Both places need a repaint: where the caret was last painted, to clear it, and where it is
    // now.
    viewport()->update(m_paintedCaret);
    viewport()->update(caretRect());
}

void SynEditView::SetAlwaysShowCaret(bool value)
{
    if (m_alwaysShowCaret == value)
        return;
    m_alwaysShowCaret = value;
    restartCaretBlink();
}

void SynEditView::SetFocusRedirect(QWidget* target)
{
    m_focusRedirect = target;
}

void SynEditView::FocusEditor()
{
    if (m_focusRedirect)
        m_focusRedirect->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void SynEditView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartCaretBlink();
}

void SynEditView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A caret that shows without the focus goes on blinking.
    if (!m_alwaysShowCaret)
        m_caretTimer.stop();
    viewport()->update(m_paintedCaret);
}

void SynEditView::timerEvent(QTimerEvent* event)
{
    // Both timers of the view arrive here and are told apart by id; any other goes to the base
    // class.
    if (event->timerId() == m_caretTimer.timerId()) {
        m_caretBlinkOn = !m_caretBlinkOn;
        viewport()->update(caretRect());
        return;
    }
    if (event->timerId() == m_scrollTimer.timerId()) {
        // The last mouse position is used again, so scrolling goes on while the pointer rests.
        guarded([this] { autoScroll(m_lastMousePos); });
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}

void SynEditView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        viewport()->update();
}

// The way from Qt's event handlers into work that can fail. The view's own error box is used when
// one is set, otherwise the shared one.
void SynEditView::guarded(const std::function<void()>& entry)
{
    Guard(m_errorBox ? *m_errorBox : applicationErrorBox(), entry);
}

} // namespace ui
