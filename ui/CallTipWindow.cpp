// The call tip window: a tool-tip-like label placed above the caret.
#include "CallTipWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

// ShowAt fits the label to its text, places it above the given point and shifts it to suit that
// point's screen, while CallTipHtml makes rich text from plain strings.
CallTipWindow::CallTipWindow(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("CallTip"));
    setTextFormat(Qt::RichText);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(3);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
}

void CallTipWindow::ShowAt(const QString& html, QPoint aboveCaret)
{
    setText(html);
    // The position below uses height() and width(), so the new text's size must be set first.
    adjustSize();
    QPoint at(aboveCaret.x(), aboveCaret.y() - height());
    if (const QScreen* screen = QGuiApplication::screenAt(aboveCaret)) {
        const QRect area = screen->availableGeometry();
        // For a tip wider than the screen, the inner max keeps the bounds in the order std::clamp
        // requires, and the left edge stays visible.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::max(at.y(), area.top()));
    }
    move(at);
    show();
    raise();
}

QString CallTipHtml(const QString& head, const QStringList& parameters, const QString& tail,
                    int current)
{
    QString html = head.toHtmlEscaped();
    for (int i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            html += QStringLiteral(", ");
        const QString p = parameters[i].toHtmlEscaped();
        // An index outside the list, such as -1, leaves every parameter plain.
        html += i == current ? QStringLiteral("<b>%1</b>").arg(p) : p;
    }
    return html + tail.toHtmlEscaped();
}

} // namespace ui
