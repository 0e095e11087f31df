// The document's file commands, its recovery copy, the checks for other programs' changes, and
// the lookup of the program's data files.
#include "Document.h"

#include "LineCutter.h"
#include "SynEditError.h"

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

// Clears a flag when the scope ends, also when a question or a load throws.
class TFlagScope
{
public:
    explicit TFlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TFlagScope() { m_flag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

TDocument::TDocument(syn::TSynEdit& editor, ui::IFileDialogs& fileDialogs, ui::IMessageBoxes& boxes,
                     ui::TFileDialog& openDialog, ui::TFileDialog& saveDialog)
    : m_editor(editor), m_fileDialogs(fileDialogs), m_boxes(boxes), m_openDialog(openDialog),
      m_saveDialog(saveDialog)
{
}

void TDocument::SetFileName(std::string fileName)
{
    // A copy belongs to a name: the next one is written under the new name.
    if (fileName != m_fileName)
        RemoveRecoveryCopy();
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
        RemoveRecoveryCopy();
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
    m_editor.Document().SetFileStamp({});
    m_askedStamp = {};
    RemoveRecoveryCopy();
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
    loaded();
    OnChanged();
    OnFileUsed(fileName);
}

void TDocument::loaded()
{
    m_editor.Document().SetFileStamp(TFileStamp::Of(m_fileName));
    m_askedStamp = {};
    RemoveRecoveryCopy();
}

void TDocument::openInFolderOfFile(ui::TFileDialog& dialog) const
{
    dialog.InitialDir = m_fileName.empty()
                            ? std::string()
                            : std::filesystem::path(m_fileName).parent_path().string();
}

std::optional<std::string> TDocument::AskFileToOpen()
{
    openInFolderOfFile(m_openDialog);
    if (!ui::Execute(m_openDialog, m_fileDialogs))
        return std::nullopt;
    return m_openDialog.FileName;
}

bool TDocument::OpenWithDialog()
{
    const std::optional<std::string> fileName = AskFileToOpen();
    if (!fileName)
        return false;
    Open(*fileName);
    return true;
}

bool TDocument::Save()
{
    if (m_fileName.empty())
        return SaveAs();
    if (!mayOverwrite(m_fileName))
        return false;
    write(m_fileName);
    return true;
}

bool TDocument::SaveAs()
{
    openInFolderOfFile(m_saveDialog);
    if (!ui::Execute(m_saveDialog, m_fileDialogs))
        return false;
    const std::string name = m_saveDialog.FileName;
    std::error_code error;
    if (sameFile(name, m_fileName)) {
        if (!mayOverwrite(name))
            return false;
    } else if (std::filesystem::exists(name, error) && !m_boxes.AskReplaceFile(name)) {
        return false;
    }
    // The name is current before the file is written and stays so if writing fails.
    SetFileName(name);
    write(name);
    OnFileUsed(name);
    return true;
}

bool TDocument::mayOverwrite(const std::string& fileName)
{
    if (!sameFile(fileName, m_fileName) || !ChangedOnDisk())
        return true;
    return m_boxes.AskOverwriteChanged(fileName);
}

void TDocument::write(const std::string& fileName)
{
    syn::TSynEditStringList& lines = m_editor.Lines();
    lines.SaveToFile(fileName);
    lines.MarkSaved();
    loaded();
    OnChanged();
}

bool TDocument::ChangedOnDisk() const
{
    if (m_fileName.empty())
        return false;
    const TFileStamp now = TFileStamp::Of(m_fileName);
    return now.Exists && now != m_editor.Document().FileStamp();
}

void TDocument::CheckDisk()
{
    if (m_checkingDisk || m_fileName.empty())
        return;
    const TFileStamp now = TFileStamp::Of(m_fileName);
    // A removed file leaves nothing to reload; our own saves match the stamp they left.
    if (!now.Exists || now == m_editor.Document().FileStamp() || now == m_askedStamp)
        return;
    m_askedStamp = now;
    if (m_editor.Modified())
        return;
    const TFlagScope asking(m_checkingDisk);
    if (!m_boxes.AskReload(m_fileName))
        return;
    const std::string name = m_fileName;
    m_editor.Lines().LoadFromFile(name);
    // The file is read afresh, its encoding with it.
    m_editor.SetEncoding(m_editor.GuessEncoding());
    m_editor.Lines().MarkSaved();
    loaded();
    OnChanged();
}

void TDocument::SaveRecoveryCopy()
{
    if (m_recovery == nullptr)
        return;
    if (!m_editor.Modified()) {
        RemoveRecoveryCopy();
        return;
    }
    if (m_copyPath.empty())
        m_copyPath = m_recovery->PathFor(m_fileName);
    m_recovery->Write(m_copyPath, m_fileName, m_editor.Lines());
}

void TDocument::RemoveRecoveryCopy()
{
    if (m_copyPath.empty())
        return;
    TRecoveryStore::Remove(m_copyPath);
    m_copyPath.clear();
}

void TDocument::Recover(const TRecoveryCopy& copy)
{
    syn::TSynEditStringList& lines = m_editor.Lines();
    std::error_code error;
    bool onDisk = !copy.FileName.empty() && std::filesystem::is_regular_file(copy.FileName, error);
    if (onDisk) {
        // A file that cannot be read any more does not keep its text from coming back.
        try {
            lines.LoadFromFile(copy.FileName);
        } catch (const syn::ESynError&) {
            onDisk = false;
        }
    }
    if (lines.Count() == 0 || !onDisk) {
        // One empty line to replace, in the line-break style of the copy's bytes.
        lines.LoadFromBytes(copy.Text.find('\r') != std::string::npos ? "\r\n" : "\n");
    }
    std::string text;
    bool first = true;
    syn::ForEachLine(copy.Text, [&](std::string_view line) {
        if (!first)
            text += '\n';
        first = false;
        text.append(line);
    });
    const int last = lines.Count();
    const syn::TEditorState before{m_editor.CaretXY(), m_editor.SelAnchor(),
                                   m_editor.SelMovingEnd(), m_editor.SelectionMode()};
    lines.AddGroupBreak();
    lines.Replace({1, 1}, {static_cast<int>(lines.Get(last - 1).size()) + 1, last}, text,
                  syn::TSynChangeReason::crPaste, before);
    lines.AddGroupBreak();
    m_editor.SetCaretXY({1, 1});
    // The copy's text shows as the file would on opening.
    m_editor.SetEncoding(m_editor.GuessEncoding());

    m_fileName = copy.FileName;
    m_editor.Document().SetFileStamp(onDisk ? TFileStamp::Of(m_fileName) : TFileStamp{});
    m_askedStamp = {};
    m_copyPath = copy.Path;
    OnChanged();
    // Written again at once, so that it names this editor and is not offered elsewhere.
    SaveRecoveryCopy();
}

TDataPaths TDataPaths::ForEditor(const std::string& userFolder, const std::string& programFolder)
{
    const std::filesystem::path installed =
        (std::filesystem::path(programFolder) / ".." / "share" / "jass-edit" / "wordlists")
            .lexically_normal();
    return TDataPaths({"", userFolder, installed.string()});
}

std::string TDataPaths::PathIn(const std::string& folder, const std::string& name)
{
    // An empty folder is the working directory: the name stays as the user knows it.
    return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

std::string TDataPaths::Find(const std::string& name) const
{
    for (const std::string& folder : m_folders) {
        const std::string path = PathIn(folder, name);
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            return path;
    }
    return name;
}

std::string TDataPaths::FolderOf(std::initializer_list<const char*> names) const
{
    for (const std::string& folder : m_folders) {
        for (const char* name : names) {
            std::error_code error;
            if (std::filesystem::is_regular_file(PathIn(folder, name), error))
                return folder;
        }
    }
    return {};
}

std::string AbsoluteFileName(const std::string& fileName)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName, error);
    return error ? fileName : absolute.lexically_normal().string();
}

} // namespace app
