// The error box and the questions the window asks, behind small interfaces so that tests can
// read the texts and give the answers.
#pragma once

#include <QString>

#include <string>

class QWidget;

namespace ui {

class IErrorBox
{
public:
    virtual ~IErrorBox() = default;
    // Shows the text as it is (the full-stop rule is applied by the caller), with a stop icon
    // and an OK button, and returns when the user has closed the box.
    virtual void ShowError(const std::string& text) = 0;
};

enum class TSaveChangesAnswer
{
    Save,
    Discard,
    Cancel
};

class IMessageBoxes : public IErrorBox
{
public:
    // "Save changes?" before edited text is discarded.
    virtual TSaveChangesAnswer AskSaveChanges() = 0;
    // Whether an existing file may be replaced.
    virtual bool AskReplaceFile(const std::string& fileName) = 0;
};

// The boxes as Qt's modal message boxes; an empty caption stands for the application's name.
class QtMessageBoxes final : public IMessageBoxes
{
public:
    QtMessageBoxes(QWidget* parent, QString caption);

    void ShowError(const std::string& text) override;
    TSaveChangesAnswer AskSaveChanges() override;
    bool AskReplaceFile(const std::string& fileName) override;

private:
    QString caption() const;

    QWidget* m_parent;
    QString m_caption;
};

// Bytes of a message or file name as the desktop shows them.
QString FromLocalBytes(const std::string& bytes);

} // namespace ui
