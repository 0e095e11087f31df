// The completion list on screen: a borderless tool window under the caret that draws the shown
// entries with their columns and codes, and hands keys, clicks, the wheel and its scroll bar to
// the completion engine.
#pragma once

#include "CompletionEngine.h"
#include "SynEditTypes.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

class QAction;
class QLabel;
class QScrollBar;
class QWindow;

namespace ui {

class SynEditView;

class CompletionListWindow : public QWidget, public syn::ICompletionWindow
{
    Q_OBJECT

public:
    // `parent` is the main window: the list is its tool window, with no task-bar entry.
    CompletionListWindow(syn::CompletionEngine& engine, SynEditView* view, QWidget* parent);
    ~CompletionListWindow() override;

    // --- What the engine asks of the window ---
    void ShowList() override;
    bool IsListVisible() const override;
    void ListChanged() override;
    void ReturnFocusToEditor() override;
    void CloseList() override;
    void FocusScrollBar() override;

    // The height of one row, measured once from the list font.
    int RowHeight() const { return m_rowHeight; }
    const QFont& ListFont() const { return m_font; }
    QScrollBar* ScrollBar() const { return m_scrollBar; }
    // The list area as it is painted: the rows of the shown list, the selection highlighted.
    QRect ListArea() const;
    QImage RenderListArea() const;
    // The drawn width of `bytes` in the list font with `style`.
    int TextWidth(std::string_view bytes, syn::TFontStyles style) const;
    // The selected entry's whole text, shown beside the list while the list's columns cut it.
    QLabel* DeclarationTip() const { return m_declarationTip; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void paintList(QPainter& painter, QSize size) const;
    void paintEntry(QPainter& painter, std::string_view entry, int top, const QColor& text) const;
    QFont styledFont(syn::TFontStyles style) const;
    void syncScrollBar();
    void updateDeclarationTip();
    void onScrollValue(int value);
    void onScrollAction();
    void onFocusWindowChanged(QWindow* window);
    void promoteMenuShortcuts();
    void restoreMenuShortcuts();
    void redrawEditorCaret();
    void guarded(const std::function<void()>& entry);

    syn::CompletionEngine& m_engine;
    SynEditView* m_view = nullptr; // cleared when the view goes
    QScrollBar* m_scrollBar = nullptr;
    QLabel* m_declarationTip = nullptr;
    QFont m_font;
    int m_rowHeight = 0;
    int m_ascent = 0;
    // Per-byte advances of the list font, one table for each of the eight style sets.
    mutable std::array<std::vector<int>, 8> m_advances;
    bool m_syncingScrollBar = false;
    bool m_savedAlwaysShowCaret = false;
    // Menu actions made application-wide while the list is open, so their shortcuts still run.
    std::vector<QPointer<QAction>> m_promotedActions;
};

} // namespace ui
