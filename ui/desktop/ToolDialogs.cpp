// The API scripts dialog, the rename question and Find in Files.
#include "ToolDialogs.h"

#include "FindInFilesDialog.h"
#include "MessageBoxes.h"
#include "UiStrings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

// Runs modal dialogs and hands back the user's answer, or nothing after a cancel. In
// ApiScriptsDialog the list widget itself is the edited state: the buttons change its rows, and
// Files reads them back once the dialog is accepted. Adding a script goes through the file dialogs
// passed in, and each change of the rows ends in updateButtons, which works out from the current
// row and the count what the user may do next.
ApiScriptsDialog::ApiScriptsDialog(QWidget* parent, IFileDialogs& fileDialogs,
                                   const std::vector<std::string>& files)
    : QDialog(parent), m_fileDialogs(fileDialogs)
{
    setObjectName(QStringLiteral("ApiScriptsDialog"));
    setWindowTitle(QString::fromLatin1(strings::kApiScriptsCaption));
    m_openDialog.Kind = TFileDialogKind::Open;
    m_openDialog.Filter = "J Files|*.j;*.ai|All Files|*.*";
    auto* hint = new QLabel(QString::fromLatin1(strings::kApiScriptsHint), this);
    hint->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ApiScriptsList"));
    for (const std::string& file : files)
        m_list->addItem(FromLocalBytes(file));
    m_add = new QPushButton(QString::fromLatin1(strings::kApiScriptsAdd), this);
    m_remove = new QPushButton(QString::fromLatin1(strings::kApiScriptsRemove), this);
    m_up = new QPushButton(QString::fromLatin1(strings::kApiScriptsUp), this);
    m_down = new QPushButton(QString::fromLatin1(strings::kApiScriptsDown), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {m_add, m_remove, m_up, m_down})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(row);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &ApiScriptsDialog::add);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // takeItem gives up ownership, so the item is deleted here; without a current row it
        // returns null, and deleting null does nothing.
        delete m_list->takeItem(m_list->currentRow());
        // The count has changed too, which currentRowChanged does not report, so the buttons are
        // set again once the row is gone.
        updateButtons();
    });
    connect(m_up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { move(1); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    resize(520, 300);
    updateButtons();
}

// Reads the rows from top to bottom, so the order on screen is the order returned.
std::vector<std::string> ApiScriptsDialog::Files() const
{
    std::vector<std::string> files;
    for (int i = 0; i < m_list->count(); ++i)
        files.push_back(m_list->item(i)->text().toLocal8Bit().toStdString());
    return files;
}

void ApiScriptsDialog::add()
{
    if (!Execute(m_openDialog, m_fileDialogs))
        return;
    m_list->addItem(FromLocalBytes(m_openDialog.FileName));
    // The new row becomes the current one, so Up can move it at once.
    m_list->setCurrentRow(m_list->count() - 1);
    updateButtons();
}

void ApiScriptsDialog::move(int step)
{
    const int row = m_list->currentRow();
    const int to = row + step;
    // With three rows and row 2 current, a step of 1 gives 3, which is past the end, and nothing
    // moves.
    if (row < 0 || to < 0 || to >= m_list->count())
        return;
    // Taken out first, so `to` is the final place: moving A down in A, B, C leaves B, C, and
    // inserting at 1 gives B, A, C.
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(to, item);
    // Taking the item made another row current; setting it back lets repeated clicks carry the
    // same script along.
    m_list->setCurrentRow(to);
    updateButtons();
}

void ApiScriptsDialog::updateButtons()
{
    // Without a current row this is -1, which disables all three buttons; a single selected row
    // leaves only Remove.
    const int row = m_list->currentRow();
    m_remove->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_list->count());
}

std::optional<std::vector<std::string>>
QtToolDialogs::EditApiScripts(const std::vector<std::string>& current)
{
    ApiScriptsDialog dialog(m_parent, m_fileDialogs, current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Files();
}

std::optional<std::string> QtToolDialogs::AskNewName(const std::string& oldName)
{
    bool ok = false;
    const QString name = QInputDialog::getText(
        m_parent, QString::fromLatin1(strings::kRenameCaption),
        QString::fromLatin1(strings::kRenameLabel).arg(QString::fromStdString(oldName)),
        QLineEdit::Normal, QString::fromStdString(oldName), &ok);
    if (!ok)
        return std::nullopt;
    // A name of blanks comes back as an empty string, which is still an answer; only a cancel
    // gives nothing.
    return name.trimmed().toStdString();
}

std::optional<syn::TFindInFilesQuery>
QtToolDialogs::AskFindInFiles(const syn::TFindInFilesQuery& initial)
{
    FindInFilesDialog dialog(m_parent, m_fileDialogs, initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Query();
}

} // namespace ui
