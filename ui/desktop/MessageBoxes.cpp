// Qt's message boxes for the error box and the window's questions.
#include "MessageBoxes.h"

#include "SynEditError.h"
#include "UiStrings.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace ui {

QString FromLocalBytes(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QtMessageBoxes::QtMessageBoxes(QWidget* parent, QString caption)
    : m_parent(parent), m_caption(std::move(caption))
{
}

QString QtMessageBoxes::caption() const
{
    return m_caption.isEmpty() ? QCoreApplication::applicationName() : m_caption;
}

void QtMessageBoxes::ShowError(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, caption(), FromLocalBytes(text), QMessageBox::Ok,
                    m_parent);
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
    default:
        return TSaveChangesAnswer::Cancel;
    }
}

bool QtMessageBoxes::AskReplaceFile(const std::string& fileName)
{
    const std::string text = syn::FormatMessage(strings::kReplaceFileQuestion, fileName);
    QMessageBox box(QMessageBox::Warning, caption(), FromLocalBytes(text),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace ui
