// Test stand-ins for the desktop: file dialogs that answer from a script, boxes that record their
// texts and answer questions, a beep counter and a clipboard in memory. Including it also gives
// the test program its own settings and state folders, so that no test reads or writes the
// user's.
#pragma once

#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "SynEditPlatform.h"
#include "ToolDialogs.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

// Folders of the test program's own, set before anything reads the environment: Qt keeps the
// settings folder it first sees. A child process started by a test inherits them.
class TestHome
{
public:
    TestHome()
    {
        const char* inherited = std::getenv("JASS_TEST_HOME");
        if (inherited != nullptr && *inherited != '\0') {
            m_path = inherited;
        } else {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "jass-ui-test-XXXXXX").string();
            if (::mkdtemp(pattern.data()) != nullptr)
                m_path = pattern;
            m_owned = true;
            ::setenv("JASS_TEST_HOME", m_path.c_str(), 1);
        }
        ::setenv("XDG_CONFIG_HOME", (m_path + "/config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (m_path + "/state").c_str(), 1);
    }
    ~TestHome()
    {
        if (!m_owned)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    const std::string& Path() const { return m_path; }
    std::string ConfigFolder() const { return m_path + "/config"; }
    std::string StateFolder() const { return m_path + "/state"; }

private:
    std::string m_path;
    bool m_owned = false;
};

inline TestHome g_testHome;

// A setting as the program reads it, written where the program looks.
inline void WriteSetting(const char* key, const QVariant& value)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Valdrenn"),
                       QStringLiteral("jass-edit"));
    settings.setValue(QString::fromLatin1(key), value);
    settings.sync();
}

struct FakeFileDialogs final : ui::IFileDialogs
{
    // One answer per use; a use with no answer left is a cancel.
    std::deque<std::optional<ui::TFileDialogAnswer>> Answers;
    std::vector<ui::TFileDialog> Shown; // the dialog as it opened, each use

    void Confirm(const std::string& fileName, int filterIndex = 1)
    {
        Answers.push_back(ui::TFileDialogAnswer{fileName, filterIndex, {fileName}});
    }
    // A multi-select dialog confirmed with several files.
    void ConfirmMany(const std::vector<std::string>& fileNames)
    {
        Answers.push_back(ui::TFileDialogAnswer{fileNames.front(), 1, fileNames});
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
    std::vector<std::string> RecoverQuestions;
    std::deque<bool> RecoverAnswers; // Recover when none is left
    std::vector<std::string> ReloadQuestions;
    bool ReloadAnswer = true;
    std::vector<std::string> OverwriteQuestions;
    bool OverwriteAnswer = false;
    std::deque<std::optional<int>> LineAnswers;     // cancelled when none is left
    std::vector<std::pair<int, int>> LineQuestions; // (current line, line count)
    std::function<void()> WhileAsking;              // runs inside each question, if set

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
    bool AskRecover(const std::string& fileName) override
    {
        asking();
        RecoverQuestions.push_back(fileName);
        if (RecoverAnswers.empty())
            return true;
        const bool answer = RecoverAnswers.front();
        RecoverAnswers.pop_front();
        return answer;
    }
    bool AskReload(const std::string& fileName) override
    {
        asking();
        ReloadQuestions.push_back(fileName);
        return ReloadAnswer;
    }
    bool AskOverwriteChanged(const std::string& fileName) override
    {
        asking();
        OverwriteQuestions.push_back(fileName);
        return OverwriteAnswer;
    }
    std::optional<int> AskLineNumber(int currentLine, int lineCount) override
    {
        asking();
        LineQuestions.emplace_back(currentLine, lineCount);
        if (LineAnswers.empty())
            return std::nullopt;
        const auto answer = LineAnswers.front();
        LineAnswers.pop_front();
        return answer;
    }

private:
    void asking()
    {
        if (WhileAsking)
            WhileAsking();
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

struct FakeToolDialogs final : ui::IToolDialogs
{
    std::optional<std::vector<std::string>> ApiScriptsAnswer; // nothing: cancelled
    std::vector<std::vector<std::string>> ApiScriptsShown;
    std::deque<std::optional<std::string>> NewNames; // a cancel when none is left
    std::vector<std::string> RenamesAsked;
    // Find in Files: the dialog as it opened, each use; the answer fills it in, or cancels.
    std::vector<syn::TFindInFilesQuery> FindInFilesShown;
    std::function<std::optional<syn::TFindInFilesQuery>(const syn::TFindInFilesQuery&)>
        FindInFilesAnswer;

    std::optional<std::vector<std::string>>
    EditApiScripts(const std::vector<std::string>& current) override
    {
        ApiScriptsShown.push_back(current);
        return ApiScriptsAnswer;
    }
    std::optional<std::string> AskNewName(const std::string& oldName) override
    {
        RenamesAsked.push_back(oldName);
        if (NewNames.empty())
            return std::nullopt;
        auto answer = NewNames.front();
        NewNames.pop_front();
        return answer;
    }
    std::optional<syn::TFindInFilesQuery>
    AskFindInFiles(const syn::TFindInFilesQuery& initial) override
    {
        FindInFilesShown.push_back(initial);
        if (!FindInFilesAnswer)
            return std::nullopt;
        return FindInFilesAnswer(initial);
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
