// Qt's message boxes for the error box and the window's questions.
#include "MessageBoxes.h"

#include "SynEditError.h"
#include "UiStrings.h"

#include <algorithm>

#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

// Shows errors and questions in modal Qt boxes and turns the button pressed into a plain value for
// the caller. Messages and file names arrive as bytes in the local encoding and pass through
// FromLocalBytes(). The simple questions share askYesNo(), where the caller picks the button that
// Enter presses. Each call blocks until the user has answered.
QString FromLocalBytes(const std::string& bytes)
{
    // The length is passed explicitly, so a null byte does not end the text.
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QtMessageBoxes::QtMessageBoxes(QWidget* parent, QString caption)
    : m_parent(parent), m_caption(std::move(caption))
{
}

QString QtMessageBoxes::caption() const
{
    // Looked up for each box, so an application name set after construction is still used.
    return m_caption.isEmpty() ? QCoreApplication::applicationName() : m_caption;
}

void QtMessageBoxes::ShowError(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, caption(), FromLocalBytes(text), QMessageBox::Ok,
                    m_parent);
    // Left to detect the format itself, Qt could render a message containing tags as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

TSaveChangesAnswer QtMessageBoxes::AskSaveChanges()
{
    QMessageBox box(QMessageBox::Warning, caption(),
                    QString::fromLatin1(strings::kSaveChangesQuestion),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return TSaveChangesAnswer::Save;
    case QMessageBox::Discard:
        return TSaveChangesAnswer::Discard;
    // Cancel, Escape and closing the box all end here, so changes are discarded only through the
    // Discard button.
    default:
        return TSaveChangesAnswer::Cancel;
    }
}

bool QtMessageBoxes::askYesNo(const std::string& text, bool yesIsDefault)
{
    QMessageBox box(QMessageBox::Warning, caption(), FromLocalBytes(text),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    // Escape means No whichever button is the default.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool QtMessageBoxes::AskReplaceFile(const std::string& fileName)
{
    // No is the default, so a stray Enter keeps the existing file.
    return askYesNo(syn::FormatMessage(strings::kReplaceFileQuestion, fileName), false);
}

bool QtMessageBoxes::AskRecover(const std::string& fileName)
{
    // A document that was never saved has no name, so the question shows the untitled one.
    const std::string name = fileName.empty() ? strings::kUntitledName : fileName;
    QMessageBox box(QMessageBox::Question, caption(),
                    FromLocalBytes(syn::FormatMessage(strings::kRecoverQuestion, name)),
                    QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* recover =
        box.addButton(QString::fromLatin1(strings::kRecoverButton), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Discard);
    // Neither Escape nor the title bar's close answers: the copy is only deleted on purpose.
    box.setDefaultButton(recover);
    box.exec();
    // Recover is a custom button without a standard code, so the answer is found by comparing
    // pointers and not from exec()'s result.
    return box.clickedButton() == recover;
}

bool QtMessageBoxes::AskReload(const std::string& fileName)
{
    // Yes is the default here, unlike in the two questions about overwriting a file.
    return askYesNo(syn::FormatMessage(strings::kReloadQuestion, fileName), true);
}

bool QtMessageBoxes::AskOverwriteChanged(const std::string& fileName)
{
    return askYesNo(syn::FormatMessage(strings::kOverwriteChangedQuestion, fileName), false);
}

std::optional<int> QtMessageBoxes::AskLineNumber(int currentLine, int lineCount)
{
    // An empty text counts as one line, which keeps the range valid for the clamp below.
    const int last = std::max(lineCount, 1);
    bool ok = false;
    // In a text of 100 lines, a current line of 250 opens the field at 100. Cancelling also
    // returns a number, so only ok tells whether the user confirmed.
    const int line = QInputDialog::getInt(m_parent, QString::fromLatin1(strings::kGoToLineCaption),
                                          QString::fromLatin1(strings::kGoToLineLabel).arg(last),
                                          std::clamp(currentLine, 1, last), 1, last, 1, &ok);
    if (!ok)
        return std::nullopt;
    return line;
}

} // namespace ui
