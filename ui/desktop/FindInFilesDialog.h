// The Find in Files dialog: what to find, in which folder (Browse through the file dialogs) and
// in which files, with Match case and Match whole word.
#pragma once

#include "FileDialogs.h"
#include "FindInFiles.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ui {

class FindInFilesDialog final : public QDialog
{
    Q_OBJECT

public:
    FindInFilesDialog(QWidget* parent, IFileDialogs& fileDialogs,
                      const syn::TFindInFilesQuery& initial);

    // What the fields hold now: the folder and patterns in the file system's bytes, the text as
    // typed (UTF-8).
    syn::TFindInFilesQuery Query() const;

    QLineEdit* FindEdit() const { return m_find; }
    QLineEdit* FolderEdit() const { return m_folder; }
    QLineEdit* PatternsEdit() const { return m_patterns; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QCheckBox* WholeWordBox() const { return m_wholeWord; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* FindButton() const { return m_findButton; }

private:
    void browse();
    void updateButtons();

    IFileDialogs& m_fileDialogs;
    TFileDialog m_folderDialog;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_patterns = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_findButton = nullptr;
};

} // namespace ui
