// The editor view's mouse and wheel: placing the caret, selecting, dragging a selection, and
// scrolling while a selection is dragged past the edge.
#include "SynEditView.h"

#include "SynEditViewInternal.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

namespace ui {

using namespace viewdetail;

// --- Mouse and wheel ---

QString SynEditView::ToolTipAt(QPoint viewportPos) const
{
    // The gutter and the margin hold no text, so a point there gives an empty string before any
    // position is worked out.
    if (viewportPos.x() < TextOffset())
        return {};
    const syn::TBufferCoord at = PixelsToBuffer(viewportPos);
    QStringList parts;
    for (const syn::TSynDecoration* mark : m_editor->Decorations().OnLine(at.Line)) {
        // The span is half-open: a mark from 5 to 8 answers for characters 5, 6 and 7. A mark
        // without a message is still painted but adds nothing here.
        if (mark->Message.empty() || at.Char < mark->StartChar || at.Char >= mark->EndChar)
            continue;
        parts.push_back(QString::fromStdString(mark->Message));
    }
    // An unset std::function throws when it is called, so it is tested first.
    if (HoverText) {
        const QString declaration = HoverText(at);
        if (!declaration.isEmpty())
            parts.push_back(declaration);
    }
    return parts.join(QLatin1Char('\n'));
}

// Takes over tooltip requests only. Other events must go on to the base class, which passes the
// viewport's paint and mouse events to the handlers of this class.
bool SynEditView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString text;
        guarded([&] { text = ToolTipAt(help->pos()); });
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Decides what the press starts and records it in m_mouseMode, which mouseMoveEvent and
// mouseReleaseEvent then follow.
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
        // A press in the gutter counts as one on the line's first character.
        if (inGutter)
            target.Char = 1;
        const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
        m_pressPos = pos;
        m_lastMousePos = pos;
        // The comparison is exact: Ctrl with Shift falls through and extends the selection
        // instead. The signal goes out last, when the caret has already moved.
        if (!inGutter && event->modifiers() == Qt::ControlModifier) {
            editor.MoveCaretAndSelection(editor.CaretXY(), target, false);
            m_mouseMode = MouseMode::None;
            emit ctrlClicked(editor.CaretXY());
            return;
        }
        // A press inside the selection leaves caret and selection alone until it is clear whether
        // a drag follows: a long enough move starts one, a release before that places the caret.
        if (!extend && !inGutter && (editor.Options() & syn::eoDragDropEditing) &&
            editor.SelAvail() && editor.IsPointInSelection(target)) {
            m_mouseMode = MouseMode::DragPending;
            return;
        }
        editor.MoveCaretAndSelection(editor.CaretXY(), target, extend);
        m_mouseMode = MouseMode::Selecting;
    });
}

// Scrolls by at most one line and one column per call while the pointer is outside the text area,
// and stops the timer once it is back inside. The area begins at TextOffset, so a pointer over the
// gutter scrolls to the left.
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
    // Comes after the scrolling, so that the pointer is translated with the new top line and left
    // column and the selection grows into what was just revealed.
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
            // A move without the left button does not extend the selection; it is handled as
            // hovering below.
            if (!(event->buttons() & Qt::LeftButton))
                break;
            editor.MoveCaretAndSelection(editor.CaretXY(), PixelsToBuffer(pos), true);
            // Started only when idle, because restarting it on each move would put off its next
            // tick by another 50 ms.
            if (!QRect(TextOffset(), 0, viewport()->width() - TextOffset(), viewport()->height())
                     .contains(pos) &&
                !m_scrollTimer.isActive())
                m_scrollTimer.start(kAutoScrollInterval, this);
            return;
        case MouseMode::DragPending:
            // With a drag distance of 10, a move from (100, 40) to (104, 45) adds up to 9 and is
            // still a click.
            if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
                return;
            m_mouseMode = MouseMode::Dragging;
            viewport()->setCursor(Qt::DragMoveCursor);
            [[fallthrough]];
        case MouseMode::Dragging:
            // paintEvent draws the drop bar from m_dropPos; the full update also erases the bar at
            // its former place.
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
    // The mode is kept in a local and reset first, so the view has left the drag before the editor
    // changes any text.
    const MouseMode mode = m_mouseMode;
    m_mouseMode = MouseMode::None;
    m_scrollTimer.stop();
    guarded([&] {
        syn::TSynEdit& editor = *m_editor;
        const QPoint pos = event->position().toPoint();
        if (mode == MouseMode::Dragging) {
            viewport()->setCursor(Qt::IBeamCursor);
            const syn::TBufferCoord drop = PixelsToBuffer(pos);
            // Dropping the selection onto itself leaves the text as it is.
            if (!editor.IsPointInSelection(drop))
                editor.MoveSelectionTo(drop);
            viewport()->update();
        } else if (mode == MouseMode::DragPending) {
            // A click into the selection without a drag: the caret goes there.
            editor.MoveCaretAndSelection(editor.CaretXY(), PixelsToBuffer(pos), false);
        }
    });
}

// Qt sends this in place of a second press, so the mode is cleared here: moves and the release
// that follow must not disturb the selected word.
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

// Scrolls by whole notches and keeps the rest for the next event, so fine-grained wheels and
// touchpads work too. With Ctrl held the event is ignored and travels on to the parent widget.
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
    // Three deltas of 50 make 150: one row step is taken and 30 stays. Division truncates toward
    // zero, so -150 gives -1 and leaves -30.
    m_wheelRemainder -= QPoint(columns * kWheelNotch, rows * kWheelNotch);
    guarded([&] {
        if (rows != 0)
            m_editor->SetTopLine(m_editor->TopLine() - rows * steps);
        if (columns != 0)
            m_editor->SetLeftChar(m_editor->LeftChar() - columns * steps);
    });
    event->accept();
}

} // namespace ui
