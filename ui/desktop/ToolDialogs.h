// The dialogs of the language features and the search over files: the list of API scripts, the
// new name of a renamed symbol, and Find in Files; behind an interface so that tests can give the
// answers.
#pragma once

#include "FileDialogs.h"
#include "FindInFiles.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

class IToolDialogs
{
public:
    virtual ~IToolDialogs() = default;
    // The API scripts in checking order, edited from `current`; nothing when cancelled.
    virtual std::optional<std::vector<std::string>>
    EditApiScripts(const std::vector<std::string>& current) = 0;
    // A new name for the symbol, prefilled with `oldName`; nothing when cancelled.
    virtual std::optional<std::string> AskNewName(const std::string& oldName) = 0;
    // What to find in which files, the fields filled from `initial`; nothing when cancelled.
    virtual std::optional<syn::TFindInFilesQuery>
    AskFindInFiles(const syn::TFindInFilesQuery& initial) = 0;
};

// The list of API scripts: add (through the file dialogs), remove, move up and down.
class ApiScriptsDialog final : public QDialog
{
    Q_OBJECT

public:
    ApiScriptsDialog(QWidget* parent, IFileDialogs& fileDialogs,
                     const std::vector<std::string>& files);

    std::vector<std::string> Files() const;

    QListWidget* List() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* UpButton() const { return m_up; }
    QPushButton* DownButton() const { return m_down; }

private:
    void add();
    void move(int step);
    void updateButtons();

    IFileDialogs& m_fileDialogs;
    TFileDialog m_openDialog;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
};

// Qt's modal dialogs.
class QtToolDialogs final : public IToolDialogs
{
public:
    QtToolDialogs(QWidget* parent, IFileDialogs& fileDialogs)
        : m_parent(parent), m_fileDialogs(fileDialogs)
    {
    }
    std::optional<std::vector<std::string>>
    EditApiScripts(const std::vector<std::string>& current) override;
    std::optional<std::string> AskNewName(const std::string& oldName) override;
    std::optional<syn::TFindInFilesQuery>
    AskFindInFiles(const syn::TFindInFilesQuery& initial) override;

private:
    QWidget* m_parent;
    IFileDialogs& m_fileDialogs;
};

} // namespace ui
