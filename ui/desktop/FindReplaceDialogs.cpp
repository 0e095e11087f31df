// Our own find and replace dialogs, laid out like the desktop's common ones.
#include "FindReplaceDialogs.h"

#include "QtTextCodec.h"
#include "SynEditView.h"
#include "UiStrings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// Runs the modeless find and replace dialogs on a base that owns the search field, the two check
// boxes, Find Next and Cancel; the derived dialogs lay these out and add their own controls. A
// press first rebuilds the option flags in press() and then emits its signal, so a receiver can
// read Options() at once. Direction and scope come from virtual methods, overridden where a dialog
// has controls for them. Texts are converted to and from the script's bytes with the codec given
// to SetCodec().
QString tr8(const char* text)
{
    return QString::fromLatin1(text);
}

QLineEdit* makeEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(TFindReplaceDialogBase::kMaxTextLength);
    edit->setMinimumWidth(220);
    return edit;
}

} // namespace

// Creates the shared controls without a layout. Each derived constructor must place them and call
// updateButtons() once its own buttons exist.
TFindReplaceDialogBase::TFindReplaceDialogBase(QWidget* parent) : QDialog(parent)
{
    setModal(false);
    setSizeGripEnabled(false);
    m_findEdit = makeEdit(this);
    m_wholeWord = new QCheckBox(tr8(strings::kMatchWholeWord), this);
    m_matchCase = new QCheckBox(tr8(strings::kMatchCase), this);
    m_findNext = new QPushButton(tr8(strings::kFindNext), this);
    m_findNext->setDefault(true);
    m_cancel = new QPushButton(tr8(strings::kCancel), this);
    connect(m_findNext, &QPushButton::clicked, this, [this] {
        // The options must be stored before the signal, because directly connected slots run
        // inside the emit.
        press(0);
        emit OnFind();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_findEdit, &QLineEdit::textChanged, this, [this] { updateButtons(); });
}

void TFindReplaceDialogBase::Execute()
{
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // Empty until the dialog has been hidden once, so the first placement is left to Qt. Moving
    // before show() keeps the window from jumping.
    if (m_lastPos)
        move(*m_lastPos);
    updateButtons();
    show();
    raise();
    activateWindow();
    m_findEdit->setFocus();
    m_findEdit->selectAll();
}

void TFindReplaceDialogBase::Execute(const std::string& findText)
{
    if (!findText.empty()) {
        SetFindText(findText);
        // Needed when the dialog is already showing, since Execute() then returns before its own
        // selectAll().
        m_findEdit->selectAll();
    }
    Execute();
}

// Takes the mildest step that works: nothing if the two do not overlap, then scrolling to one or
// two candidate rows, then moving the dialog. A selection over several lines is left alone.
void TFindReplaceDialogBase::KeepSelectionClear(SynEditView& view)
{
    syn::TSynEdit& editor = view.Editor();
    if (!isVisible() || !editor.SelAvail() || editor.BlockBegin().Line != editor.BlockEnd().Line)
        return;
    const QRect dialog = frameGeometry();
    // The selection's cells in global coordinates; the caret stands at one of its ends.
    const auto selection = [&] {
        // Measured afresh on each call, because scrolling moves the caret's pixel position. With a
        // selection over columns 10 to 15, the caret at 15 and cells 8 pixels wide, the left edge
        // is 40 pixels before the caret; with the caret at 10 it is the caret itself.
        const int line = editor.CaretY();
        const int begin = editor.CharToDisplayColumn(line, editor.BlockBegin().Char);
        const int end = editor.CharToDisplayColumn(line, editor.BlockEnd().Char);
        const int caret = editor.CharToDisplayColumn(line, editor.CaretX());
        const QPoint caretPos = view.mapToGlobal(view.CaretPixelPos());
        const int left = caretPos.x() - (caret - begin) * view.CharWidth();
        return QRect(left, caretPos.y(), std::max(1, (end - begin) * view.CharWidth()),
                     view.LineHeight());
    };
    if (!selection().intersects(dialog))
        return;

    // The line goes to the middle of a band of rows that the dialog leaves free, the larger band
    // first; near either end of the text only one band may be reachable.
    const QRect viewport(view.viewport()->mapToGlobal(QPoint(0, 0)), view.viewport()->size());
    const int lineHeight = std::max(1, view.LineHeight());
    const int rows = std::max(1, viewport.height() / lineHeight);
    // Counts the whole rows above the dialog: a top edge 200 pixels into the view with rows of 20
    // leaves 10. The clamp covers a dialog that lies partly or wholly outside the view.
    const int rowsAbove = std::clamp((dialog.top() - viewport.top()) / lineHeight, 0, rows);
    // Rounds up, since a row the dialog half covers is not free. If the dialog ends 305 pixels
    // into the view and rows are 20 high, (305 + 19) / 20 gives row 16, which starts at 320. The 1
    // is added because QRect::bottom() is the last pixel inside.
    const int firstRowBelow =
        std::clamp((dialog.bottom() + 1 - viewport.top() + lineHeight - 1) / lineHeight, 0, rows);
    const int rowsBelow = rows - firstRowBelow;
    std::vector<int> targetRows;
    if (rowsAbove > 0)
        targetRows.push_back((rowsAbove - 1) / 2);
    // With 30 rows, 10 free above and row 16 the first below, the lower band has 14 rows. Its
    // target 16 + 13 / 2 = 22 is then tried before row 4 of the upper band. On a tie the upper
    // band goes first.
    if (rowsBelow > 0)
        targetRows.insert(rowsBelow > rowsAbove ? targetRows.begin() : targetRows.end(),
                          firstRowBelow + (rowsBelow - 1) / 2);
    const int line = editor.CaretY();
    const int oldTopLine = editor.TopLine();
    for (const int row : targetRows) {
        if (line - row < 1)
            continue;
        editor.SetTopLine(line - row);
        // The overlap is measured again instead of assumed, as the view may not reach the top line
        // asked for.
        if (!selection().intersects(dialog))
            return;
    }

    // The view cannot scroll far enough: it stays, and the dialog gives way.
    editor.SetTopLine(oldTopLine);
    const QRect match = selection();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : viewport;
    // Leaves one line free between match and dialog. For a match at pixels 700 to 719 and lines of
    // 20, top is 740; a dialog 300 high would pass a screen end of 1000, so it goes above instead,
    // at 700 - 20 - 300 = 380.
    int top = match.bottom() + 1 + lineHeight;
    if (top + dialog.height() > screen.bottom() + 1)
        top = match.top() - lineHeight - dialog.height();
    // A window's pos() is its frame's corner.
    move(pos().x(), top);
}

void TFindReplaceDialogBase::hideEvent(QHideEvent* event)
{
    // A spontaneous hide comes from the window system, such as minimizing, and does not count as
    // the user closing the dialog.
    if (!event->spontaneous())
        m_lastPos = pos();
    QDialog::hideEvent(event);
}

std::string TFindReplaceDialogBase::FindText() const
{
    // The count of skipped characters matters: searching for the shortened text would find
    // something the user did not type.
    const EncodedText encoded = FromQString(m_codec, m_findEdit->text(), Unencodable::Skip);
    return encoded.Unencodable > 0 ? std::string() : encoded.Bytes;
}

void TFindReplaceDialogBase::SetFindText(const std::string& text)
{
    m_findEdit->setText(ToQString(m_codec, text));
}

// Stores the flags as given, including any that no control shows; the next press replaces them
// with what the controls say.
void TFindReplaceDialogBase::SetOptions(syn::TFindOptions options)
{
    m_options = options;
    m_matchCase->setChecked((options & syn::frMatchCase) != 0);
    m_wholeWord->setChecked((options & syn::frWholeWord) != 0);
    showDirection((options & syn::frDown) != 0);
    showScope((options & syn::frWholeFile) != 0);
}

void TFindReplaceDialogBase::press(syn::TFindOptions pressFlags)
{
    // Starts from the controls and not from m_options, so a flag such as frReplace from an earlier
    // press cannot linger.
    syn::TFindOptions options = directionFromControls() | scopeFromControls() | pressFlags;
    if (m_matchCase->isChecked())
        options |= syn::frMatchCase;
    if (m_wholeWord->isChecked())
        options |= syn::frWholeWord;
    m_options = options;
}

void TFindReplaceDialogBase::updateButtons()
{
    // As in the desktop's dialogs, there is nothing to press while there is nothing to find.
    const bool enabled = !m_findEdit->text().isEmpty();
    m_findNext->setEnabled(enabled);
    // The search by type also reaches buttons added by derived dialogs, such as Replace and
    // Replace All, which the base has no pointers to. Cancel stays enabled.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button != m_cancel)
            button->setEnabled(enabled);
    }
}

// --- Find ---

TFindDialog::TFindDialog(QWidget* parent) : TFindReplaceDialogBase(parent)
{
    setWindowTitle(tr8(strings::kFindCaption));
    auto* label = new QLabel(tr8(strings::kFindWhat), this);
    label->setBuddy(m_findEdit);

    auto* direction = new QGroupBox(tr8(strings::kDirection), this);
    // Sharing the group box as parent makes the two radio buttons exclude each other.
    m_up = new QRadioButton(tr8(strings::kUp), direction);
    m_down = new QRadioButton(tr8(strings::kDown), direction);
    // Agrees with the base's initial option, frDown.
    m_down->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);

    auto* checks = new QVBoxLayout;
    checks->addWidget(m_wholeWord);
    checks->addWidget(m_matchCase);
    checks->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_findEdit, 0, 1, 1, 2);
    grid->addWidget(m_findNext, 0, 3);
    grid->addLayout(checks, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    grid->addWidget(m_cancel, 1, 3, Qt::AlignTop);
    // The size hint depends on the finished layout, so the size is fixed only after everything is
    // placed.
    setFixedSize(sizeHint());
    updateButtons();
}

syn::TFindOptions TFindDialog::directionFromControls() const
{
    return m_down->isChecked() ? syn::frDown : 0;
}

// Checks the wanted button and lets exclusivity clear the other; unchecking the checked button of
// an exclusive group would have no effect.
void TFindDialog::showDirection(bool down)
{
    (down ? m_down : m_up)->setChecked(true);
}

// --- Replace ---

TReplaceDialog::TReplaceDialog(QWidget* parent) : TFindReplaceDialogBase(parent)
{
    // This dialog has no direction controls, so the base's directionFromControls() applies and its
    // presses carry frDown.
    setWindowTitle(tr8(strings::kReplaceCaption));
    auto* findLabel = new QLabel(tr8(strings::kFindWhat), this);
    findLabel->setBuddy(m_findEdit);
    m_replaceEdit = makeEdit(this);
    auto* replaceLabel = new QLabel(tr8(strings::kReplaceWith), this);
    replaceLabel->setBuddy(m_replaceEdit);
    m_wholeFile = new QCheckBox(tr8(strings::kWholeFile), this);
    m_replace = new QPushButton(tr8(strings::kReplaceButton), this);
    m_replaceAll = new QPushButton(tr8(strings::kReplaceAllButton), this);
    connect(m_replace, &QPushButton::clicked, this, [this] {
        press(syn::frReplace);
        emit OnReplace();
    });
    connect(m_replaceAll, &QPushButton::clicked, this, [this] {
        press(syn::frReplaceAll);
        emit OnReplace();
    });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findNext);
    buttons->addWidget(m_replace);
    buttons->addWidget(m_replaceAll);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_findEdit, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(m_replaceEdit, 1, 1);
    grid->addWidget(m_wholeWord, 2, 0, 1, 2);
    grid->addWidget(m_matchCase, 3, 0, 1, 2);
    // Off unless asked: Replace All then runs from the caret to the end, as it always has.
    grid->addWidget(m_wholeFile, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Tab goes from Find what to Replace with, then down the boxes and the buttons.
    QWidget* const order[] = {m_findEdit, m_replaceEdit, m_wholeWord,  m_matchCase, m_wholeFile,
                              m_findNext, m_replace,     m_replaceAll, m_cancel};
    // Each call links one pair, so the pairs must be chained from first to last.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    setFixedSize(sizeHint());
    updateButtons();
}

syn::TFindOptions TReplaceDialog::scopeFromControls() const
{
    return m_wholeFile->isChecked() ? syn::frWholeFile : 0;
}

void TReplaceDialog::showScope(bool wholeFile)
{
    m_wholeFile->setChecked(wholeFile);
}

std::string TReplaceDialog::ReplaceText() const
{
    // Unlike FindText(), a character that cannot be encoded does not empty the result; the
    // remaining text is returned.
    return FromQString(Codec(), m_replaceEdit->text(), Unencodable::Skip).Bytes;
}

void TReplaceDialog::SetReplaceText(const std::string& text)
{
    m_replaceEdit->setText(ToQString(Codec(), text));
}

} // namespace ui
