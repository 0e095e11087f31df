// The document's file commands and the lookup of the program's data files.
#include "Document.h"

#include <filesystem>
#include <system_error>

namespace app {
namespace {

bool sameFile(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

} // namespace

TDocument::TDocument(syn::TSynEdit& editor, ui::IFileDialogs& fileDialogs, ui::IMessageBoxes& boxes,
                     ui::TFileDialog& openDialog, ui::TFileDialog& saveDialog)
    : m_editor(editor), m_fileDialogs(fileDialogs), m_boxes(boxes), m_openDialog(openDialog),
      m_saveDialog(saveDialog)
{
}

void TDocument::SetFileName(std::string fileName)
{
    m_fileName = std::move(fileName);
    OnChanged();
}

bool TDocument::ConfirmDiscard()
{
    if (!m_editor.Modified())
        return true;
    switch (m_boxes.AskSaveChanges()) {
    case ui::TSaveChangesAnswer::Save:
        return Save();
    case ui::TSaveChangesAnswer::Discard:
        return true;
    case ui::TSaveChangesAnswer::Cancel:
    default:
        return false;
    }
}

void TDocument::New()
{
    m_fileName.clear();
    m_editor.SetText("");
    m_editor.SetEncoding(syn::TTextEncoding::Windows1252);
    m_editor.Lines().MarkSaved();
    OnChanged();
}

void TDocument::Open(const std::string& fileName)
{
    syn::TSynEditStringList& lines = m_editor.Lines();
    lines.LoadFromFile(fileName);
    // Valid UTF-8 with characters beyond ASCII (or a byte-order mark) shows as UTF-8.
    m_editor.SetEncoding(m_editor.GuessEncoding());
    m_fileName = fileName;
    lines.MarkSaved();
    OnChanged();
}

bool TDocument::OpenWithDialog()
{
    if (!ui::Execute(m_openDialog, m_fileDialogs))
        return false;
    Open(m_openDialog.FileName);
    return true;
}

bool TDocument::Save()
{
    if (m_fileName.empty())
        return SaveAs();
    write(m_fileName);
    return true;
}

bool TDocument::SaveAs()
{
    if (!ui::Execute(m_saveDialog, m_fileDialogs))
        return false;
    const std::string name = m_saveDialog.FileName;
    std::error_code error;
    if (!sameFile(name, m_fileName) && std::filesystem::exists(name, error) &&
        !m_boxes.AskReplaceFile(name))
        return false;
    // The name is current before the file is written and stays so if writing fails.
    SetFileName(name);
    write(name);
    return true;
}

void TDocument::write(const std::string& fileName)
{
    syn::TSynEditStringList& lines = m_editor.Lines();
    lines.SaveToFile(fileName);
    lines.MarkSaved();
    OnChanged();
}

std::string TDataPaths::Find(const std::string& name) const
{
    for (const std::string& folder : m_folders) {
        // An empty folder is the working directory: the name stays as the user knows it.
        const std::string path =
            folder.empty() ? name : (std::filesystem::path(folder) / name).string();
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            return path;
    }
    return name;
}

} // namespace app
