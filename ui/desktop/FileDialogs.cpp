// File dialogs: the stored filter turned into Qt's name filters, and the dialogs' memory.
#include "FileDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace ui {

// Carries a file dialog's settings to the toolkit and the user's answer back. Execute() hands the
// settings to an IFileDialogs and stores the answer only when there is one, so cancelling leaves
// the name, filter and list as they were. QtFileDialogs::Show() builds a new QFileDialog for each
// call, uses FilterPairs() to split the stored filter, and returns names in the file system's
// bytes. Filter indexes count from 1 on both sides.
bool Execute(TFileDialog& dialog, IFileDialogs& dialogs)
{
    const std::optional<TFileDialogAnswer> answer = dialogs.Show(dialog);
    if (!answer)
        return false;
    dialog.FileName = answer->FileName;
    dialog.FilterIndex = answer->FilterIndex;
    dialog.FileNames = answer->FileNames;
    // An answer that fills in only FileName still gives a list of one, so FileNames is never empty
    // after a confirmed use.
    if (dialog.FileNames.empty())
        dialog.FileNames.push_back(answer->FileName);
    return true;
}

std::vector<std::pair<std::string, std::string>> FilterPairs(std::string_view filter)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The comparison includes size() so that an empty part after a final bar is kept: "A|" gives
    // "A" and "". An empty filter gives one empty part and therefore no pair.
    while (start <= filter.size()) {
        const std::size_t bar = filter.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.emplace_back(filter.substr(start, end - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // A last part without a partner is dropped: "AI Files|*.ai|J Files" has three parts and gives
    // one pair.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

namespace {

// "*.*" means every file on the desktop the filters come from; Qt's "*" says the same.
QString qtPatterns(const std::string& patterns)
{
    // Qt wants spaces between the patterns inside a name filter's parentheses, so "*.ai;*.j"
    // becomes "*.ai *.j".
    QStringList list = QString::fromStdString(patterns).split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        if (pattern == u"*.*")
            pattern = QStringLiteral("*");
    }
    return list.join(u' ');
}

} // namespace

std::optional<TFileDialogAnswer> QtFileDialogs::Show(const TFileDialog& dialog)
{
    QFileDialog box(m_parent);
    const bool saving = dialog.Kind == TFileDialogKind::Save;
    box.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name of a missing file is accepted; the load reports it.
    box.setFileMode(dialog.MultiSelect && !saving ? QFileDialog::ExistingFiles
                                                  : QFileDialog::AnyFile);
    if (dialog.Kind == TFileDialogKind::Folder) {
        box.setFileMode(QFileDialog::Directory);
        box.setOption(QFileDialog::ShowDirsOnly, true);
    }
    // The window asks itself before it replaces another file.
    box.setOption(QFileDialog::DontConfirmOverwrite, true);

    QStringList nameFilters;
    for (const auto& [description, patterns] : FilterPairs(dialog.Filter))
        nameFilters << QStringLiteral("%1 (%2)").arg(QString::fromStdString(description),
                                                     qtPatterns(patterns));
    box.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty()) {
        // With two filters, 0 opens on the first and 9 on the second. The list must not be empty
        // here, or the upper bound would fall below the lower one.
        const int index = std::clamp(dialog.FilterIndex, 1, static_cast<int>(nameFilters.size()));
        box.selectNameFilter(nameFilters[index - 1]);
    }
    if (!dialog.DefaultExt.empty()) {
        QString suffix = QString::fromStdString(dialog.DefaultExt);
        if (suffix.startsWith(u'.'))
            suffix.remove(0, 1);
        box.setDefaultSuffix(suffix);
    }
    if (!dialog.InitialDir.empty()) {
        box.setDirectory(QFile::decodeName(dialog.InitialDir.c_str()));
        // Only the last part of the name is selected; a full path would pull the dialog out of
        // InitialDir.
        if (!dialog.FileName.empty())
            box.selectFile(QFileInfo(QFile::decodeName(dialog.FileName.c_str())).fileName());
    } else if (!dialog.FileName.empty()) {
        box.selectFile(QFile::decodeName(dialog.FileName.c_str()));
    }

    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    TFileDialogAnswer answer;
    for (const QString& file : box.selectedFiles())
        answer.FileNames.push_back(QFile::encodeName(file).toStdString());
    answer.FileName = answer.FileNames.front();
    // indexOf() counts from 0 and gives -1 for a filter it does not find, which becomes 0 here and
    // is then raised to 1.
    answer.FilterIndex = static_cast<int>(nameFilters.indexOf(box.selectedNameFilter())) + 1;
    if (answer.FilterIndex < 1)
        answer.FilterIndex = 1;
    return answer;
}

} // namespace ui
