// The editor control on screen: paints a TSynEdit with its highlighter and gutter, and turns
// keys, mouse and wheel into the editor's operations.
#pragma once

#include "MessageBoxes.h"
#include "SynEdit.h"
#include "SynEditLineLayout.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QRawFont>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;

namespace ui {

class SynEditView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit SynEditView(QWidget* parent = nullptr);
    // A view of a document that other views may show too (another tab or a split of it).
    explicit SynEditView(std::shared_ptr<syn::TSynDocument> document, QWidget* parent = nullptr);
    ~SynEditView() override;

    syn::TSynEdit& Editor();
    const syn::TSynEdit& Editor() const;

    // --- Geometry in pixels ---
    int LineHeight() const;
    int CharWidth() const;
    // The mark lane + the digits of the last line number (4 at least) + right offset 2 + 2.
    int GutterWidth() const { return m_gutterWidth; }
    // The lane left of the numbers that holds bookmarks and problem marks.
    int MarkLaneWidth() const;
    // Where the first visible display column starts, in the viewport.
    int TextOffset() const { return m_gutterWidth + kTextMargin; }
    // The caret's top-left corner in this widget's coordinates (mapToGlobal works on it).
    QPoint CaretPixelPos() const;
    // The text position under a point of the viewport.
    syn::TBufferCoord PixelsToBuffer(QPoint viewportPos) const;

    // --- Focus and caret ---
    // Keeps the caret drawn while another window (the completion list) has the focus.
    void SetAlwaysShowCaret(bool value);
    bool AlwaysShowCaret() const { return m_alwaysShowCaret; }
    // The editor's focus operation focuses this widget instead, while it is set.
    void SetFocusRedirect(QWidget* target);
    QWidget* FocusRedirect() const { return m_focusRedirect; }
    void FocusEditor();

    // Errors from keys and mouse are shown in this box (the application's box when none).
    void SetErrorBox(IErrorBox* box) { m_errorBox = box; }
    IErrorBox* ErrorBox() const { return m_errorBox; }

    // --- What the painter draws ---
    const QFont& TextFont() const { return m_font; }
    const QFont& GutterFont() const { return m_gutterFont; }
    // The runs of a visible or invisible line (1-based), as the painter draws them.
    std::vector<TextRun> LineRuns(int line) const;
    // The selected display columns of a line.
    ColumnSpan SelectionColumns(int line) const;
    // The scroll hint window, shown while the vertical scroll box is dragged.
    QLabel* ScrollHint() const { return m_scrollHint; }

    // Routes one key press as the window's editor does after the menu had its turn: the key
    // handlers and key map of the core, then typing. Returns whether the key was used.
    bool HandleKey(const QKeyEvent& event);
    // Whether text can go into the document: its encoding holds every character, or the text
    // was plain ASCII and took UTF-8 for it. Otherwise the core refuses it (textRefused).
    bool AdmitText(const QString& text);
    // Types text as keys would (an input method's text, a key's text) once it is admitted.
    void TypeText(const QString& text);

    // What the mouse resting on a text position shows after the messages of the marks there
    // (the declaration of the name under it); empty for nothing.
    std::function<QString(syn::TBufferCoord)> HoverText;
    // Colours drawn over the highlighter's for byte spans [StartChar, EndChar) of a line (names
    // coloured by kind); the highlighter's attributes stay as they are.
    struct NameColour
    {
        int StartChar = 1;
        int EndChar = 1;
        syn::TColor Colour = syn::clNone;
    };
    std::function<std::vector<NameColour>(int line)> NameColours;
    // The text of the tooltip for a point of the viewport: the marks' messages there, then the
    // hover text. Empty when there is nothing to show.
    QString ToolTipAt(QPoint viewportPos) const;

signals:
    // The core's status changes (scCaretX, scModified, ...), for status bars and pop-ups.
    void statusChanged(quint16 changes);
    // Ctrl and a click on a text position: the caret went there (go to definition).
    void ctrlClicked(syn::TBufferCoord pos);
    // Typed or pasted text held a character the document's encoding cannot hold, and was left
    // out: the window beeps and says how to switch.
    void textRefused();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr int kTextMargin = 2;

    void setFonts();
    void updateGutterWidth();
    void updateWindowSize();
    void updateScrollBars();
    void onStatusChange(std::uint16_t changes);
    void onInvalidate(int first, int last);
    void restartCaretBlink();
    bool caretShown() const;
    QRect caretRect() const;
    void updateScrollHint();

    void paintGutter(QPainter& painter, const QRect& dirty, int firstLine, int lastLine);
    void paintLine(QPainter& painter, int line, int y);
    void paintRun(QPainter& painter, const TextRun& run, int y);
    void paintText(QPainter& painter, const TextRun& run, int x, int y, const QColor& foreground);
    void paintMarker(QPainter& painter, const TextRun& run, int x, int y, const QColor& foreground);
    void paintCaret(QPainter& painter);
    void paintBookmark(QPainter& painter, int index, int y);
    void paintProblemMark(QPainter& painter, const syn::TSynDecoration& mark, int y);
    void paintDecorations(QPainter& painter, int line, int y);
    static QColor decorationColor(syn::TSynDecorationKind kind);
    int markSize() const;
    const QRawFont& rawFont(syn::TFontStyles style) const;
    // Where a character's glyph comes from: the editor's font or, for the characters it lacks
    // (CJK, most scripts beyond Latin and Cyrillic), the font Qt falls back to.
    struct GlyphRef
    {
        int Font = -1; // -1: the editor's font; else an index into m_fallbackFonts
        quint32 Glyph = 0;
        qreal Advance = 0;
    };
    GlyphRef glyphFor(char32_t codePoint, int styleIndex) const;

    QColor editorBackground() const;
    QColor editorForeground() const;
    int columnToX(int displayColumn) const;
    void guarded(const std::function<void()>& entry);
    void autoScroll(QPoint viewportPos);

    std::unique_ptr<syn::TSynEdit> m_editor;
    syn::TConnection m_statusConnection;
    syn::TConnection m_invalidateConnection;
    QFont m_font;
    QFont m_gutterFont;
    std::array<QRawFont, 4> m_rawFonts; // regular, bold, italic, bold italic
    mutable std::array<QHash<char32_t, GlyphRef>, 4> m_glyphs;
    mutable std::vector<QRawFont> m_fallbackFonts;
    QFont m_markerFont;
    syn::TConnection m_refusedConnection;
    int m_charWidth = 8;
    int m_lineHeight = 16;
    int m_ascent = 12;
    int m_gutterWidth = 44;
    int m_gutterDigits = 4;

    bool m_alwaysShowCaret = false;
    bool m_caretBlinkOn = true;
    QBasicTimer m_caretTimer;
    QPointer<QWidget> m_focusRedirect;
    IErrorBox* m_errorBox = nullptr;
    bool m_syncingScrollBars = false;

    // Mouse state.
    enum class MouseMode
    {
        None,
        Selecting,
        DragPending,
        Dragging
    };
    MouseMode m_mouseMode = MouseMode::None;
    QPoint m_pressPos;
    syn::TBufferCoord m_dropPos;
    QBasicTimer m_scrollTimer;
    QPoint m_lastMousePos;
    QPoint m_wheelRemainder;
    QRect m_paintedCaret;

    QLabel* m_scrollHint = nullptr;
};

} // namespace ui
