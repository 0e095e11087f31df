// The editor view's scroll bars: kept in step with the core's top line and left column, and the
// hint shown beside the vertical bar while its box is dragged.
#include "SynEditView.h"

#include "SynEditColors.h"
#include "SynEditViewInternal.h"
#include "UiStrings.h"

#include <QLabel>
#include <QScrollBar>

#include <algorithm>

namespace ui {

using namespace viewdetail;

// --- Scroll bars ---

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

} // namespace ui
