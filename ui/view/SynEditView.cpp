// Painting of the visible lines and the gutter, and the routing of keys, mouse and wheel.
#include "SynEditView.h"

#include "ErrorGuard.h"
#include "QtTextCodec.h"
#include "SynEditColors.h"
#include "SynEditFonts.h"
#include "SynEditKeys.h"
#include "UiStrings.h"

#include <QApplication>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace ui {

namespace {

constexpr int kGutterRightOffset = 2;
constexpr int kGutterMinDigits = 4;
constexpr int kWheelNotch = 120;
constexpr int kAutoScrollInterval = 50;

int styleIndex(syn::TFontStyles style)
{
    return (style.contains(syn::fsBold) ? 1 : 0) + (style.contains(syn::fsItalic) ? 2 : 0);
}

int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

IErrorBox& applicationErrorBox()
{
    static QtMessageBoxes box(nullptr, QString());
    return box;
}

} // namespace

SynEditView::SynEditView(QWidget* parent)
    : QAbstractScrollArea(parent), m_editor(std::make_unique<syn::TSynEdit>())
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setMouseTracking(true);

    m_scrollHint = new QLabel(this, Qt::ToolTip);
    m_scrollHint->setAutoFillBackground(true);
    m_scrollHint->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_scrollHint->setMargin(2);
    m_scrollHint->hide();

    setFonts();
    m_statusConnection = m_editor->OnStatusChange.Connect(
        [this](std::uint16_t changes) { onStatusChange(changes); });
    m_invalidateConnection =
        m_editor->OnInvalidate.Connect([this](int first, int last) { onInvalidate(first, last); });

    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::sliderPressed, this, [this] { updateScrollHint(); });
    connect(bar, &QScrollBar::sliderMoved, this, [this](int) { updateScrollHint(); });
    connect(bar, &QScrollBar::sliderReleased, this, [this] { m_scrollHint->hide(); });

    updateWindowSize();
}

SynEditView::~SynEditView()
{
    m_statusConnection.Reset();
    m_invalidateConnection.Reset();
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
    m_charWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    m_lineHeight = std::max(1, metrics.height());
    m_ascent = metrics.ascent();
    m_gutterDigits = 0;
    updateGutterWidth();
    for (int i = 0; i < 4; ++i) {
        QFont font = m_font;
        font.setBold((i & 1) != 0);
        font.setItalic((i & 2) != 0);
        m_rawFonts[static_cast<std::size_t>(i)] = QRawFont::fromFont(font);
    }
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
    for (int n = std::max(1, m_editor->Lines().Count()); n >= 10; n /= 10)
        ++digits;
    digits = std::max(digits, kGutterMinDigits);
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
    m_editor->SetLinesInWindow(std::max(1, size.height() / m_lineHeight));
    m_editor->SetCharsInWindow(std::max(1, (size.width() - TextOffset()) / m_charWidth));
    updateScrollBars();
}

void SynEditView::updateScrollBars()
{
    const syn::TSynEdit& editor = *m_editor;
    m_syncingScrollBars = true;
    QScrollBar* vertical = verticalScrollBar();
    const int lines = editor.LinesInWindow();
    vertical->setRange(1, std::max(1, editor.Lines().Count() - lines + 1));
    vertical->setPageStep(lines);
    vertical->setSingleStep(1);
    vertical->setValue(editor.TopLine());
    QScrollBar* horizontal = horizontalScrollBar();
    const int chars = editor.CharsInWindow();
    horizontal->setRange(1, std::max(1, editor.MaxLeftChar() - chars + 1));
    horizontal->setPageStep(chars);
    horizontal->setSingleStep(1);
    horizontal->setValue(editor.LeftChar());
    m_syncingScrollBars = false;
}

void SynEditView::scrollContentsBy(int, int)
{
    if (m_syncingScrollBars)
        return;
    guarded([this] {
        m_editor->SetTopLine(verticalScrollBar()->value());
        m_editor->SetLeftChar(horizontalScrollBar()->value());
    });
}

void SynEditView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    guarded([this] { updateWindowSize(); });
}

int SynEditView::columnToX(int displayColumn) const
{
    return TextOffset() + (displayColumn - m_editor->LeftChar()) * m_charWidth;
}

QPoint SynEditView::CaretPixelPos() const
{
    const syn::TSynEdit& editor = *m_editor;
    const int column = editor.CharToDisplayColumn(editor.CaretY(), editor.CaretX());
    const QPoint inViewport(columnToX(column), (editor.CaretY() - editor.TopLine()) * m_lineHeight);
    return viewport()->mapTo(this, inViewport);
}

syn::TBufferCoord SynEditView::PixelsToBuffer(QPoint viewportPos) const
{
    const syn::TSynEdit& editor = *m_editor;
    const int lastLine = std::max(1, editor.Lines().Count());
    const int line =
        std::clamp(editor.TopLine() + floorDiv(viewportPos.y(), m_lineHeight), 1, lastLine);
    int column =
        editor.LeftChar() + floorDiv(viewportPos.x() - TextOffset() + m_charWidth / 2, m_charWidth);
    column = std::clamp(column, 1, editor.MaxLeftChar());
    return {editor.DisplayColumnToChar(line, column), line};
}

// --- Notifications from the core ---

void SynEditView::onStatusChange(std::uint16_t changes)
{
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
    updateMicroFocus();
    emit statusChanged(changes);
}

void SynEditView::onInvalidate(int first, int last)
{
    if (first == 0 && last == 0) {
        viewport()->update();
        return;
    }
    const int top = m_editor->TopLine();
    const int bottom = top + m_editor->LinesInWindow();
    first = std::max(first, top);
    last = std::min(last, bottom);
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
    if (editor.InsertMode())
        return QRect(x - 1, y, 2, m_lineHeight);
    return QRect(x, y, m_charWidth, m_lineHeight);
}

void SynEditView::restartCaretBlink()
{
    m_caretBlinkOn = true;
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0)
        m_caretTimer.start(flash / 2, this);
    else
        m_caretTimer.stop();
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
    if (!m_alwaysShowCaret)
        m_caretTimer.stop();
    viewport()->update(m_paintedCaret);
}

void SynEditView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_caretTimer.timerId()) {
        m_caretBlinkOn = !m_caretBlinkOn;
        viewport()->update(caretRect());
        return;
    }
    if (event->timerId() == m_scrollTimer.timerId()) {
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

// --- Painting ---

QColor SynEditView::editorBackground() const
{
    const QColor window = ToQColor(syn::clWindow, palette());
    if (const syn::TSynCustomHighlighter* highlighter = m_editor->Highlighter()) {
        if (const syn::TSynHighlighterAttributes* space = highlighter->AttributeForRole(4))
            return ToQColor(space->Background(), palette(), window);
    }
    return window;
}

QColor SynEditView::editorForeground() const
{
    return ToQColor(syn::clWindowText, palette());
}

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
    return LayoutLine(request, editor.Highlighter());
}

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
        painter.setClipRect(textDirty);
        painter.fillRect(textDirty, editorBackground());
        for (int row = firstRow; row <= lastRow; ++row) {
            const int line = top + row;
            if (line > lineCount)
                break;
            paintLine(painter, line, row * m_lineHeight);
            paintDecorations(painter, line, row * m_lineHeight);
        }
        const int edge = columnToX(editor.RightEdge() + 1);
        if (edge >= TextOffset())
            painter.fillRect(QRect(edge, textDirty.top(), 1, textDirty.height()),
                             ToQColor(syn::clSilver, palette()));
        if (m_mouseMode == MouseMode::Dragging) {
            const int column = editor.CharToDisplayColumn(m_dropPos.Line, m_dropPos.Char);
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

void SynEditView::paintLine(QPainter& painter, int line, int y)
{
    const syn::TSynEdit& editor = *m_editor;
    const std::vector<TextRun> runs = LineRuns(line);
    for (const TextRun& run : runs)
        paintRun(painter, run, y);

    // The selection beyond the line's last character.
    const ColumnSpan selection = SelectionColumns(line);
    if (!selection.empty()) {
        const int lineEnd =
            LineEndColumn(editor.Lines().Get(line - 1), editor.Codec(), editor.TabWidth());
        const int from = std::max({selection.Begin, lineEnd, editor.LeftChar()});
        const int lastVisible = editor.LeftChar() + editor.CharsInWindow() + 1;
        const int to = selection.End == ColumnSpan::kNoEnd ? lastVisible
                                                           : std::min(selection.End, lastVisible);
        if (to > from)
            painter.fillRect(QRect(columnToX(from), y, (to - from) * m_charWidth, m_lineHeight),
                             palette().color(QPalette::Active, QPalette::Highlight));
    }
}

void SynEditView::paintRun(QPainter& painter, const TextRun& run, int y)
{
    const QPalette& colors = palette();
    const int x = columnToX(run.Column);
    const int width = static_cast<int>(run.Text.size()) * m_charWidth;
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

    const QRawFont& font = rawFont(run.Style);
    const QList<quint32> glyphs = font.glyphIndexesForString(run.Text);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    const qreal baseline = y + m_ascent;
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        positions.append(QPointF(x + static_cast<qreal>(i * m_charWidth), baseline));
    QGlyphRun glyphRun;
    glyphRun.setRawFont(font);
    glyphRun.setGlyphIndexes(glyphs);
    glyphRun.setPositions(positions);
    painter.setPen(foreground);
    painter.drawGlyphRun(QPointF(0, 0), glyphRun);

    if (run.Style.contains(syn::fsUnderline))
        painter.fillRect(QRect(x, y + m_ascent + 1, width, 1), foreground);
    if (run.Style.contains(syn::fsStrikeOut))
        painter.fillRect(QRect(x, y + m_ascent - m_ascent / 3, width, 1), foreground);
}

void SynEditView::paintCaret(QPainter& painter)
{
    m_paintedCaret = QRect();
    if (!caretShown())
        return;
    const QRect rect = caretRect();
    if (rect.bottom() < 0 || rect.top() > viewport()->height() || rect.left() < m_gutterWidth)
        return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(rect, Qt::white);
    painter.restore();
    m_paintedCaret = rect;
}

void SynEditView::paintGutter(QPainter& painter, const QRect& dirty, int firstLine, int lastLine)
{
    const syn::TSynEdit& editor = *m_editor;
    const QPalette& colors = palette();
    const QRect gutterDirty = dirty & QRect(0, 0, m_gutterWidth, viewport()->height());
    painter.fillRect(gutterDirty, ToQColor(syn::clBtnFace, colors));
    painter.setFont(m_gutterFont);
    painter.setPen(ToQColor(syn::clWindowText, colors));
    const int top = editor.TopLine();
    const int shownLines = std::max(1, editor.Lines().Count());
    const int numberRight = m_gutterWidth - kGutterRightOffset - 2;
    for (int line = firstLine; line <= std::min(lastLine, shownLines); ++line) {
        const int y = (line - top) * m_lineHeight;
        // Padded to the gutter's digits, ending 4 pixels before its edge.
        const QString number = QStringLiteral("%1").arg(line, m_gutterDigits);
        painter.drawText(QRect(0, y, numberRight, m_lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                         number);
        const int mark = editor.BookMarkOnLine(line);
        if (mark >= 0)
            paintBookmark(painter, mark, y);
        else if (const syn::TSynDecoration* problem = editor.Decorations().Strongest(line))
            paintProblemMark(painter, *problem, y);
    }
    painter.fillRect(QRect(m_gutterWidth - 2, gutterDirty.top(), 1, gutterDirty.height()),
                     ToQColor(syn::clWindow, colors));
}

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
        const int endChar =
            std::clamp(mark->EndChar, startChar + 1, std::max(length + 1, startChar + 1));
        const int x0 = columnToX(editor.CharToDisplayColumn(line, startChar));
        const int x1 = columnToX(editor.CharToDisplayColumn(line, endChar));
        const QColor color = decorationColor(mark->Kind);
        if (mark->Kind == syn::TSynDecorationKind::SearchHit) {
            painter.setPen(color);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(x0, y, x1 - x0 - 1, m_lineHeight - 1));
            continue;
        }
        // A wavy line under the span, below the baseline, in the mark's own colour: the
        // token colours of the text stay as the highlighter gave them.
        const int base = std::min(y + m_lineHeight - 3, y + m_ascent + 1);
        QPainterPath wave;
        wave.moveTo(x0, base + 2);
        bool up = true;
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

void SynEditView::paintBookmark(QPainter& painter, int index, int y)
{
    const int size = markSize();
    const QRect box(1, y + (m_lineHeight - size) / 2, size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x80, 0x60, 0x00));
    painter.setBrush(QColor(0xFF, 0xD8, 0x40));
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    QFont digitFont = m_gutterFont;
    digitFont.setPixelSize(std::max(6, size - 3));
    digitFont.setBold(true);
    painter.setFont(digitFont);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, QString::number(index));
    painter.restore();
}

// --- Keys ---

bool SynEditView::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Tab and Shift+Tab belong to the editor: they never move the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    // A ShortcutOverride is left unaccepted, so the menu's shortcuts always come first.
    return QAbstractScrollArea::event(event);
}

bool SynEditView::HandleKey(const QKeyEvent& event)
{
    const TKeyStroke stroke = KeyStrokeFromEvent(event);
    if (stroke.Key != 0 && m_editor->KeyDown(stroke.Key, stroke.Shift))
        return true;
    // Ctrl or Alt alone with a key types nothing; both together stand for AltGr.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const bool alt = (modifiers & Qt::AltModifier) != 0;
    if (ctrl != alt)
        return false;
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    for (const char byte : FromQString(m_editor->Codec(), text, Unencodable::Skip).Bytes)
        m_editor->KeyPress(byte);
    return true;
}

void SynEditView::keyPressEvent(QKeyEvent* event)
{
    // Keys the window system sent here before the window the focus goes to was activated (the
    // completion list right after Ctrl+Space) belong to that window.
    if (QWidget* target = m_focusRedirect.data();
        target != nullptr && target->isVisible() &&
        QApplication::activeWindow() != target->window()) {
        QCoreApplication::sendEvent(target, event);
        return;
    }
    bool used = false;
    guarded([&] { used = HandleKey(*event); });
    event->setAccepted(used);
}

void SynEditView::inputMethodEvent(QInputMethodEvent* event)
{
    const QString text = event->commitString();
    guarded([&] {
        for (const char byte : FromQString(m_editor->Codec(), text, Unencodable::Skip).Bytes)
            m_editor->KeyPress(byte);
    });
    event->accept();
}

QVariant SynEditView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRect(viewport()->mapTo(this, caretRect().topLeft()), caretRect().size());
    case Qt::ImFont:
        return m_font;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// --- Mouse and wheel ---

void SynEditView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    FocusEditor();
    guarded([&] {
        syn::TSynEdit& editor = *m_editor;
        const QPoint pos = event->position().toPoint();
        syn::TBufferCoord target = PixelsToBuffer(pos);
        const bool inGutter = pos.x() < m_gutterWidth;
        if (inGutter)
            target.Char = 1;
        const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
        m_pressPos = pos;
        m_lastMousePos = pos;
        if (!extend && !inGutter && (editor.Options() & syn::eoDragDropEditing) &&
            editor.SelAvail() && editor.IsPointInSelection(target)) {
            m_mouseMode = MouseMode::DragPending;
            return;
        }
        editor.MoveCaretAndSelection(editor.CaretXY(), target, extend);
        m_mouseMode = MouseMode::Selecting;
    });
}

void SynEditView::autoScroll(QPoint viewportPos)
{
    syn::TSynEdit& editor = *m_editor;
    const QRect area(TextOffset(), 0, viewport()->width() - TextOffset(), viewport()->height());
    if (area.contains(viewportPos)) {
        m_scrollTimer.stop();
        return;
    }
    if (viewportPos.y() < 0)
        editor.SetTopLine(editor.TopLine() - 1);
    else if (viewportPos.y() >= area.height())
        editor.SetTopLine(editor.TopLine() + 1);
    if (viewportPos.x() < area.left())
        editor.SetLeftChar(editor.LeftChar() - 1);
    else if (viewportPos.x() > area.right())
        editor.SetLeftChar(editor.LeftChar() + 1);
    if (m_mouseMode == MouseMode::Selecting)
        editor.MoveCaretAndSelection(editor.CaretXY(), PixelsToBuffer(viewportPos), true);
}

void SynEditView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    m_lastMousePos = pos;
    guarded([&] {
        syn::TSynEdit& editor = *m_editor;
        switch (m_mouseMode) {
        case MouseMode::Selecting:
            if (!(event->buttons() & Qt::LeftButton))
                break;
            editor.MoveCaretAndSelection(editor.CaretXY(), PixelsToBuffer(pos), true);
            if (!QRect(TextOffset(), 0, viewport()->width() - TextOffset(), viewport()->height())
                     .contains(pos) &&
                !m_scrollTimer.isActive())
                m_scrollTimer.start(kAutoScrollInterval, this);
            return;
        case MouseMode::DragPending:
            if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
                return;
            m_mouseMode = MouseMode::Dragging;
            viewport()->setCursor(Qt::DragMoveCursor);
            [[fallthrough]];
        case MouseMode::Dragging:
            m_dropPos = PixelsToBuffer(pos);
            viewport()->update();
            return;
        case MouseMode::None:
            break;
        }
        // Hovering: an arrow over the gutter and over a selection that can be dragged.
        const syn::TBufferCoord at = PixelsToBuffer(pos);
        const bool arrow =
            pos.x() < m_gutterWidth || ((editor.Options() & syn::eoDragDropEditing) &&
                                        editor.SelAvail() && editor.IsPointInSelection(at));
        viewport()->setCursor(arrow ? Qt::ArrowCursor : Qt::IBeamCursor);
    });
}

void SynEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const MouseMode mode = m_mouseMode;
    m_mouseMode = MouseMode::None;
    m_scrollTimer.stop();
    guarded([&] {
        syn::TSynEdit& editor = *m_editor;
        const QPoint pos = event->position().toPoint();
        if (mode == MouseMode::Dragging) {
            viewport()->setCursor(Qt::IBeamCursor);
            const syn::TBufferCoord drop = PixelsToBuffer(pos);
            if (!editor.IsPointInSelection(drop))
                editor.MoveSelectionTo(drop);
            viewport()->update();
        } else if (mode == MouseMode::DragPending) {
            // A click into the selection without a drag: the caret goes there.
            editor.MoveCaretAndSelection(editor.CaretXY(), PixelsToBuffer(pos), false);
        }
    });
}

void SynEditView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    m_mouseMode = MouseMode::None;
    const QPoint pos = event->position().toPoint();
    if (pos.x() < m_gutterWidth)
        return;
    guarded([&] { m_editor->SelectWordAt(PixelsToBuffer(pos)); });
}

void SynEditView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        event->ignore();
        return;
    }
    m_wheelRemainder += event->angleDelta();
    const int steps = QApplication::wheelScrollLines();
    const int rows = m_wheelRemainder.y() / kWheelNotch;
    const int columns = m_wheelRemainder.x() / kWheelNotch;
    m_wheelRemainder -= QPoint(columns * kWheelNotch, rows * kWheelNotch);
    guarded([&] {
        if (rows != 0)
            m_editor->SetTopLine(m_editor->TopLine() - rows * steps);
        if (columns != 0)
            m_editor->SetLeftChar(m_editor->LeftChar() - columns * steps);
    });
    event->accept();
}

// --- Scroll hint ---

void SynEditView::updateScrollHint()
{
    if (!(m_editor->Options() & syn::eoShowScrollHint)) {
        m_scrollHint->hide();
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    if (!bar->isSliderDown()) {
        m_scrollHint->hide();
        return;
    }
    const int top = bar->sliderPosition();
    const int last = std::min(top + m_editor->LinesInWindow(), m_editor->Lines().Count());
    m_scrollHint->setText(QString::fromLatin1(strings::kScrollHint).arg(top).arg(last));
    QPalette colors = m_scrollHint->palette();
    colors.setColor(QPalette::Window, ToQColor(syn::clBtnFace, palette()));
    colors.setColor(QPalette::WindowText, ToQColor(syn::clWindowText, palette()));
    m_scrollHint->setPalette(colors);
    m_scrollHint->adjustSize();
    // Beside the scroll box, following it down the bar. The bar sits in a container of the
    // scroll area, so the place is worked out from the bar itself.
    const int span = std::max(1, bar->maximum() - bar->minimum());
    const int travel = std::max(0, bar->height() - m_scrollHint->height());
    const int y = travel * (top - bar->minimum()) / span;
    const QPoint at = bar->mapToGlobal(QPoint(-m_scrollHint->width() - 4, y));
    m_scrollHint->move(at);
    m_scrollHint->show();
    m_scrollHint->raise();
}

void SynEditView::guarded(const std::function<void()>& entry)
{
    Guard(m_errorBox ? *m_errorBox : applicationErrorBox(), entry);
}

} // namespace ui
