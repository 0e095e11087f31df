// The editor view's keyboard and input method: the core's key handlers and key map first,
// then typing through the document's codec.
#include "SynEditView.h"

#include "QtTextCodec.h"
#include "SynEditKeys.h"
#include "SynEditViewInternal.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace ui {

using namespace viewdetail;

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
    TypeText(text);
    return true;
}

bool SynEditView::AdmitText(const QString& text)
{
    if (FromQString(m_editor->Codec(), text, Unencodable::Skip).Unencodable == 0)
        return true;
    return m_editor->AcceptUnencodable();
}

void SynEditView::TypeText(const QString& text)
{
    if (!AdmitText(text))
        return;
    m_editor->KeyPressText(FromQString(m_editor->Codec(), text, Unencodable::Skip).Bytes);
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
        if (!text.isEmpty())
            TypeText(text);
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

} // namespace ui
