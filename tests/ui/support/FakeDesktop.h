// Test stand-ins for the desktop: file dialogs that answer from a script, boxes that record their
// texts and answer questions, a beep counter and a clipboard in memory.
#pragma once

#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "SynEditPlatform.h"

#include <QDir>
#include <QTemporaryDir>

#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

struct FakeFileDialogs final : ui::IFileDialogs
{
    // One answer per use; a use with no answer left is a cancel.
    std::deque<std::optional<ui::TFileDialogAnswer>> Answers;
    std::vector<ui::TFileDialog> Shown; // the dialog as it opened, each use

    void Confirm(const std::string& fileName, int filterIndex = 1)
    {
        Answers.push_back(ui::TFileDialogAnswer{fileName, filterIndex});
    }
    void Cancel() { Answers.push_back(std::nullopt); }

    std::optional<ui::TFileDialogAnswer> Show(const ui::TFileDialog& dialog) override
    {
        Shown.push_back(dialog);
        if (Answers.empty())
            return std::nullopt;
        auto answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

struct FakeBoxes final : ui::IMessageBoxes
{
    std::vector<std::string> Errors;
    std::deque<ui::TSaveChangesAnswer> SaveAnswers; // Cancel when none is left
    int SaveQuestions = 0;
    std::vector<std::string> ReplaceQuestions;
    bool ReplaceAnswer = false;

    void ShowError(const std::string& text) override { Errors.push_back(text); }
    ui::TSaveChangesAnswer AskSaveChanges() override
    {
        ++SaveQuestions;
        if (SaveAnswers.empty())
            return ui::TSaveChangesAnswer::Cancel;
        const auto answer = SaveAnswers.front();
        SaveAnswers.pop_front();
        return answer;
    }
    bool AskReplaceFile(const std::string& fileName) override
    {
        ReplaceQuestions.push_back(fileName);
        return ReplaceAnswer;
    }
};

struct FakeBeep final : syn::IBeep
{
    std::vector<unsigned> Beeps;
    void MessageBeep(unsigned type) override { Beeps.push_back(type); }
};

struct FakeClipboard final : syn::IClipboard
{
    std::optional<std::string> Plain;
    std::optional<std::string> Private;
    bool Fails = false;

    bool SetText(const std::string& plainText, const std::string& privateData,
                 const syn::TTextCodec&) override
    {
        if (Fails)
            return false;
        Plain = plainText;
        Private = privateData;
        return true;
    }
    bool GetText(std::optional<std::string>& plainText, std::optional<std::string>& privateData,
                 const syn::TTextCodec&, int& unencodable) override
    {
        if (Fails)
            return false;
        unencodable = 0;
        plainText = Plain;
        privateData = Private;
        return true;
    }
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    char buffer[4096];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    return bytes;
}

// Makes a temporary folder the working directory while it lives, with the two word lists in it
// unless asked otherwise; the previous working directory comes back afterwards.
class WorkingDirectory
{
public:
    explicit WorkingDirectory(bool insertList = true, bool itemList = true)
        : m_previous(QDir::currentPath())
    {
        if (insertList)
            WriteFile(Path("unitsInsertList.txt"), "CreateUnit(\r\nKillUnit(\r\n");
        if (itemList)
            WriteFile(Path("unitsItemList.txt"), "CreateUnit\r\nKillUnit\r\n");
        QDir::setCurrent(m_dir.path());
    }
    ~WorkingDirectory() { QDir::setCurrent(m_previous); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    std::string Path(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
