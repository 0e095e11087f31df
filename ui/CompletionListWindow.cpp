// Placing, painting and driving the completion list window.
#include "CompletionListWindow.h"

#include "ErrorGuard.h"
#include "FormattedText.h"
#include "QtTextCodec.h"
#include "SynEditFonts.h"
#include "SynEditKeys.h"
#include "SynEditView.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {

constexpr int kFrame = 1;

// The word lists are single-byte text, whatever the document's encoding.
QString decode(std::string_view bytes)
{
    static const syn::TTextCodec wordListCodec;
    return ToQString(wordListCodec, bytes);
}

// The characters a key event types into the list. With Ctrl held a letter types its control
// character, as the desktop the list comes from does; with Alt alone nothing is typed.
std::vector<char> typedBytes(const QKeyEvent& event, const syn::TTextCodec& codec)
{
    std::vector<char> bytes;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const bool alt = (modifiers & Qt::AltModifier) != 0;
    if (alt && !ctrl)
        return bytes;
    for (const char c : FromQString(codec, event.text(), Unencodable::Skip).Bytes) {
        const auto byte = static_cast<unsigned char>(c);
        bytes.push_back(
            ctrl && !alt && byte >= 0x40 && byte <= 0x7F ? static_cast<char>(byte & 0x1F) : c);
    }
    return bytes;
}

} // namespace

CompletionListWindow::CompletionListWindow(syn::CompletionEngine& engine, SynEditView* view,
                                           QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_engine(engine), m_view(view)
{
    setObjectName(QStringLiteral("CompletionListWindow"));
    if (m_view != nullptr)
        connect(m_view, &QObject::destroyed, this, [this] { m_view = nullptr; });
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);

    // The desktop's small window font, as the main window uses; the row height is measured here
    // once.
    m_font = WindowFont();
    const QFontMetrics metrics(m_font);
    m_rowHeight = metrics.height();
    m_ascent = metrics.ascent();

    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(QStringLiteral("CompletionListScrollBar"));
    m_scrollBar->setFocusPolicy(Qt::TabFocus);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(syn::CompletionList::kPage);
    m_scrollBar->setRange(0, 0);
    m_scrollBar->installEventFilter(this);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &CompletionListWindow::onScrollValue);
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, &CompletionListWindow::onScrollAction);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &CompletionListWindow::onFocusWindowChanged);

    resize(syn::completion::kListWidth, syn::CompletionList::kPage * m_rowHeight + 2 * kFrame);

    // A tool tip of its own, which the list places and keeps, unlike the desktop's, which hides
    // on its own timers and mouse moves.
    m_declarationTip = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
    m_declarationTip->setObjectName(QStringLiteral("CompletionDeclarationTip"));
    m_declarationTip->setTextFormat(Qt::RichText);
    m_declarationTip->setFont(m_font);
    m_declarationTip->setForegroundRole(QPalette::ToolTipText);
    m_declarationTip->setBackgroundRole(QPalette::ToolTipBase);
    m_declarationTip->setAutoFillBackground(true);
    m_declarationTip->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_declarationTip->setMargin(2);
    m_declarationTip->hide();
}

CompletionListWindow::~CompletionListWindow()
{
    restoreMenuShortcuts();
}

// --- What the engine asks of the window ---

void CompletionListWindow::ShowList()
{
    QPoint anchor;
    if (SynEditView* view = m_view) {
        // The bottom-left corner of the caret's line, on the screen; not moved onto it.
        anchor = view->mapToGlobal(view->CaretPixelPos() + QPoint(0, view->LineHeight()));
    }
    setFixedSize(syn::completion::kListWidth,
                 syn::CompletionList::kPage * m_rowHeight + 2 * kFrame);
    move(anchor);
    syncScrollBar();
    update();
    show();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    updateDeclarationTip();
}

bool CompletionListWindow::IsListVisible() const
{
    return isVisible();
}

void CompletionListWindow::ListChanged()
{
    syncScrollBar();
    update();
    updateDeclarationTip();
}

void CompletionListWindow::updateDeclarationTip()
{
    const syn::CompletionList& list = m_engine.List();
    const std::string_view entry =
        isVisible() ? m_engine.ShownEntry(list.Selection()) : std::string_view{};
    const auto measure = [this](std::string_view bytes, syn::TFontStyles style) {
        return TextWidth(bytes, style);
    };
    if (entry.empty() || !syn::FormattedTextIsCut(entry, syn::LayoutFormattedText(entry, measure),
                                                  ListArea().width())) {
        m_declarationTip->hide();
        return;
    }
    // The kind, the name in bold and what follows it, as one line: "unit CreateUnit(player id,
    // integer unitid, real x, real y, real face)".
    const syn::EntryColumns columns = syn::SplitEntry(entry);
    QString text;
    if (!columns.first.empty())
        text += decode(columns.first).toHtmlEscaped() + QLatin1Char(' ');
    text += QStringLiteral("<b>") + decode(columns.name).toHtmlEscaped() + QStringLiteral("</b>");
    if (!columns.rest.empty())
        text += (columns.rest.front() == '(' ? QString() : QStringLiteral(" ")) +
                decode(columns.rest).toHtmlEscaped();
    m_declarationTip->setText(QStringLiteral("<nobr>") + text + QStringLiteral("</nobr>"));
    m_declarationTip->adjustSize();
    // Beside the list, level with the selected row.
    const int row = list.Selection() - list.TopRow();
    m_declarationTip->move(mapToGlobal(QPoint(width(), kFrame + row * m_rowHeight)));
    m_declarationTip->show();
    m_declarationTip->raise();
}

void CompletionListWindow::ReturnFocusToEditor()
{
    // As a click in the editor would: the main window becomes active with the editor focused,
    // which is no request through the editor's focus operation.
    hide();
    if (SynEditView* view = m_view) {
        view->window()->activateWindow();
        view->setFocus(Qt::MouseFocusReason);
    }
}

void CompletionListWindow::CloseList()
{
    hide();
    if (SynEditView* view = m_view) {
        view->window()->activateWindow();
        view->FocusEditor();
    }
}

void CompletionListWindow::FocusScrollBar()
{
    m_scrollBar->setFocus(Qt::TabFocusReason);
}

// --- Scroll bar ---

void CompletionListWindow::syncScrollBar()
{
    const syn::CompletionList& list = m_engine.List();
    m_syncingScrollBar = true;
    m_scrollBar->setRange(0, list.ScrollMax());
    m_scrollBar->setPageStep(syn::CompletionList::kPage);
    m_scrollBar->setValue(list.TopRow());
    m_syncingScrollBar = false;
}

void CompletionListWindow::onScrollValue(int value)
{
    if (m_syncingScrollBar)
        return;
    guarded([&] { m_engine.Scrolled(value); });
}

void CompletionListWindow::onScrollAction()
{
    // Every scroll gives the keyboard focus back to the list.
    setFocus(Qt::OtherFocusReason);
}

// --- Geometry and painting ---

void CompletionListWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollBar);
    m_scrollBar->setGeometry(width() - kFrame - barWidth, kFrame, barWidth, height() - 2 * kFrame);
}

QRect CompletionListWindow::ListArea() const
{
    // One column of background between the list and the scroll bar.
    return QRect(kFrame, kFrame, std::max(0, m_scrollBar->x() - 2), height() - 2 * kFrame);
}

QFont CompletionListWindow::styledFont(syn::TFontStyles style) const
{
    QFont font = m_font;
    font.setBold(style.contains(syn::fsBold));
    font.setItalic(style.contains(syn::fsItalic));
    font.setUnderline(style.contains(syn::fsUnderline));
    return font;
}

int CompletionListWindow::TextWidth(std::string_view bytes, syn::TFontStyles style) const
{
    const std::size_t styleIndex = style.bits() & 7u;
    if (bytes.size() == 1) {
        std::vector<int>& advances = m_advances[styleIndex];
        if (advances.empty()) {
            const QFontMetrics metrics(styledFont(style));
            advances.resize(256);
            for (int byte = 0; byte < 256; ++byte) {
                const char c = static_cast<char>(byte);
                advances[static_cast<std::size_t>(byte)] =
                    metrics.horizontalAdvance(decode(std::string_view(&c, 1)));
            }
        }
        return advances[static_cast<unsigned char>(bytes.front())];
    }
    return QFontMetrics(styledFont(style)).horizontalAdvance(decode(bytes));
}

void CompletionListWindow::paintEntry(QPainter& painter, std::string_view entry, int top,
                                      const QColor& text) const
{
    painter.save(); // no style carries over into the next row
    painter.setPen(text);
    const auto width = [this](std::string_view bytes, syn::TFontStyles style) {
        return TextWidth(bytes, style);
    };
    for (const syn::FormattedRun& run : syn::LayoutFormattedText(entry, width)) {
        painter.setFont(styledFont(run.style));
        painter.drawText(QPoint(run.x, top + m_ascent),
                         decode(entry.substr(run.begin, run.end - run.begin)));
    }
    painter.restore();
}

void CompletionListWindow::paintList(QPainter& painter, QSize size) const
{
    const QPalette colors = QApplication::palette();
    painter.fillRect(QRect(QPoint(0, 0), size), colors.color(QPalette::Active, QPalette::Base));
    const syn::CompletionList& list = m_engine.List();
    const int rows = list.VisibleRows();
    for (int r = 0; r < rows; ++r) {
        const int index = list.TopRow() + r;
        if (index < 0 || index >= list.Count())
            continue;
        const int top = r * m_rowHeight;
        QColor text = colors.color(QPalette::Active, QPalette::Text);
        if (index == list.Selection()) {
            painter.fillRect(QRect(0, top, size.width(), m_rowHeight),
                             colors.color(QPalette::Active, QPalette::Highlight));
            text = colors.color(QPalette::Active, QPalette::HighlightedText);
        }
        paintEntry(painter, m_engine.ShownEntry(index), top, text);
    }
}

QImage CompletionListWindow::RenderListArea() const
{
    QImage image(ListArea().size(), QImage::Format_RGB32);
    QPainter painter(&image);
    paintList(painter, image.size());
    return image;
}

void CompletionListWindow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QPalette colors = QApplication::palette();
    painter.fillRect(rect(), colors.color(QPalette::Active, QPalette::Base));
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    // The rows are drawn off-screen and copied in one step, so typing does not flicker.
    const QRect area = ListArea();
    if (area.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    QPixmap buffer(area.size() * ratio);
    buffer.setDevicePixelRatio(ratio);
    {
        QPainter bufferPainter(&buffer);
        paintList(bufferPainter, area.size());
    }
    painter.drawPixmap(area.topLeft(), buffer);
}

// --- Keys, mouse and wheel ---

bool CompletionListWindow::event(QEvent* event)
{
    // Tab and Shift+Tab are list keys (they move to the scroll bar), not focus navigation.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

bool CompletionListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // While the scroll bar has the focus it keeps its own keys and the Tab ring; any other key
    // would fall through to the list (and type, filter or accept there), so it goes nowhere.
    if (watched == m_scrollBar && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            break;
        default:
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CompletionListWindow::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    guarded([&] {
        const TKeyStroke stroke = KeyStrokeFromEvent(*event);
        // The key-down first, then the character the key types, as two messages would.
        const bool charFollows = stroke.Key == 0 || m_engine.KeyDown(stroke.Key, stroke.Shift);
        if (!charFollows)
            return;
        const syn::TSynEdit* editor = m_engine.Editor();
        const syn::TTextCodec codec = editor != nullptr ? editor->Codec() : syn::TTextCodec();
        for (const char byte : typedBytes(*event, codec)) {
            if (!isVisible())
                break;
            m_engine.KeyPress(byte);
        }
    });
}

void CompletionListWindow::mousePressEvent(QMouseEvent* event)
{
    guarded([&] { m_engine.MousePress(event->position().toPoint().y(), m_rowHeight); });
    redrawEditorCaret();
}

void CompletionListWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    guarded([&] {
        m_engine.MousePress(event->position().toPoint().y(), m_rowHeight);
        m_engine.DoubleClick();
    });
}

void CompletionListWindow::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    guarded(
        [&] { m_engine.Wheel(event->angleDelta().y(), ctrl, QApplication::wheelScrollLines()); });
}

void CompletionListWindow::redrawEditorCaret()
{
    if (SynEditView* view = m_view)
        view->viewport()->update();
}

// --- While the list is open ---

void CompletionListWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (SynEditView* view = m_view) {
        m_savedAlwaysShowCaret = view->AlwaysShowCaret();
        view->SetAlwaysShowCaret(true);
        view->SetFocusRedirect(this);
        redrawEditorCaret();
    }
    promoteMenuShortcuts();
}

void CompletionListWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_declarationTip->hide();
    restoreMenuShortcuts();
    if (SynEditView* view = m_view) {
        if (view->FocusRedirect() == this)
            view->SetFocusRedirect(nullptr);
        view->SetAlwaysShowCaret(m_savedAlwaysShowCaret);
        redrawEditorCaret();
    }
}

void CompletionListWindow::onFocusWindowChanged(QWindow* focusWindow)
{
    // Another window of this program became active: the list closes. Switching to another
    // program (no focus window here) leaves it open.
    if (isVisible() && focusWindow != nullptr && focusWindow != windowHandle())
        hide();
}

void CompletionListWindow::promoteMenuShortcuts()
{
    // The list is a window of its own, so the main window's window-wide shortcuts would not
    // fire while it is active; they become application-wide until the list hides.
    QWidget* mainWindow = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (mainWindow == nullptr || !m_promotedActions.empty())
        return;
    for (QAction* action : mainWindow->findChildren<QAction*>()) {
        if (action->shortcutContext() == Qt::WindowShortcut && !action->shortcuts().isEmpty()) {
            action->setShortcutContext(Qt::ApplicationShortcut);
            m_promotedActions.emplace_back(action);
        }
    }
}

void CompletionListWindow::restoreMenuShortcuts()
{
    for (const QPointer<QAction>& action : m_promotedActions) {
        if (action)
            action->setShortcutContext(Qt::WindowShortcut);
    }
    m_promotedActions.clear();
}

void CompletionListWindow::guarded(const std::function<void()>& entry)
{
    // Errors go to the editor's box, the main window's; Qt's own when there is none.
    if (SynEditView* view = m_view; view != nullptr && view->ErrorBox() != nullptr) {
        Guard(*view->ErrorBox(), entry);
        return;
    }
    QtMessageBoxes box(parentWidget(), QString());
    Guard(box, entry);
}

} // namespace ui
