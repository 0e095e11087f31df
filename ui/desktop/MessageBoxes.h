// The error box and the questions the window asks, behind small interfaces so that tests can
// read the texts and give the answers.
#pragma once

#include <QString>

#include <optional>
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
    // "Recover unsaved changes to NAME?" for a copy a crashed run left: true for Recover (the
    // default), false for Discard. An empty name stands for an untitled text.
    virtual bool AskRecover(const std::string& fileName) = 0;
    // "NAME has changed on disk. Reload?" for a text without edits: true reloads (the default).
    virtual bool AskReload(const std::string& fileName) = 0;
    // Before Save writes over a file another program changed: true overwrites; No is the default.
    virtual bool AskOverwriteChanged(const std::string& fileName) = 0;
    // Go to Line: a number from 1 to lineCount, offered with the caret's line; nothing when the
    // user cancels.
    virtual std::optional<int> AskLineNumber(int currentLine, int lineCount) = 0;
};

// The boxes as Qt's modal message boxes; an empty caption stands for the application's name.
class QtMessageBoxes final : public IMessageBoxes
{
public:
    QtMessageBoxes(QWidget* parent, QString caption);

    void ShowError(const std::string& text) override;
    TSaveChangesAnswer AskSaveChanges() override;
    bool AskReplaceFile(const std::string& fileName) override;
    bool AskRecover(const std::string& fileName) override;
    bool AskReload(const std::string& fileName) override;
    bool AskOverwriteChanged(const std::string& fileName) override;
    std::optional<int> AskLineNumber(int currentLine, int lineCount) override;

private:
    QString caption() const;
    // A Yes/No question; `yesIsDefault` picks the button Enter presses, and Escape is No.
    bool askYesNo(const std::string& text, bool yesIsDefault);

    QWidget* m_parent;
    QString m_caption;
};

// Bytes of a message or file name as the desktop shows them.
QString FromLocalBytes(const std::string& bytes);

} // namespace ui
