// The Find in Files dialog: a grid of fields over the two options and the buttons.
#include "FindInFilesDialog.h"

#include "FindReplaceDialogs.h"
#include "MessageBoxes.h"
#include "UiStrings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// Builds the dialog from a starting query and reads the edited fields back as a new one. Query()
// only reads the controls, so it can be called at any time while the dialog exists. Browsing runs
// a folder chooser through the IFileDialogs passed in, which is held by reference and must outlive
// the dialog. Edits to the search text or the folder, typed or set by browse(), pass through
// updateButtons(), which decides whether Find can be pressed.
QString tr8(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

FindInFilesDialog::FindInFilesDialog(QWidget* parent, IFileDialogs& fileDialogs,
                                     const syn::TFindInFilesQuery& initial)
    : QDialog(parent), m_fileDialogs(fileDialogs)
{
    setObjectName(QStringLiteral("FindInFilesDialog"));
    setWindowTitle(tr8(strings::kFindInFilesCaption));
    m_folderDialog.Kind = TFileDialogKind::Folder;

    m_find = new QLineEdit(QString::fromStdString(initial.Text), this);
    // This also cuts a longer starting text, since the field was filled before the limit was set.
    m_find->setMaxLength(TFindReplaceDialogBase::kMaxTextLength);
    m_find->setMinimumWidth(320);
    m_folder = new QLineEdit(FromLocalBytes(initial.Folder), this);
    m_browse = new QPushButton(tr8(strings::kFindInFilesBrowse), this);
    // Push buttons in a dialog are auto-default, so Browse would otherwise become the Enter button
    // while it has the focus.
    m_browse->setAutoDefault(false);
    m_patterns = new QLineEdit(FromLocalBytes(initial.Patterns), this);
    m_patterns->setToolTip(tr8(strings::kFindInFilesPatternsHint));
    m_wholeWord = new QCheckBox(tr8(strings::kMatchWholeWord), this);
    m_wholeWord->setChecked(initial.WholeWord);
    m_matchCase = new QCheckBox(tr8(strings::kMatchCase), this);
    m_matchCase->setChecked(initial.MatchCase);

    auto* grid = new QGridLayout;
    const auto addRow = [&](int row, const char* caption, QLineEdit* edit) {
        auto* label = new QLabel(tr8(caption), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    addRow(0, strings::kFindWhat, m_find);
    addRow(1, strings::kFindInFilesFolder, m_folder);
    grid->addWidget(m_browse, 1, 2);
    addRow(2, strings::kFindInFilesPatterns, m_patterns);
    grid->addWidget(m_wholeWord, 3, 1);
    grid->addWidget(m_matchCase, 4, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_findButton = buttons->addButton(tr8(strings::kFindInFilesFind), QDialogButtonBox::AcceptRole);
    m_findButton->setDefault(true);
    buttons->addButton(tr8(strings::kCancel), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_browse, &QPushButton::clicked, this, &FindInFilesDialog::browse);
    for (QLineEdit* edit : {m_find, m_folder})
        connect(edit, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    // The fields were filled before their signals were connected, so the button's first state has
    // to be set by hand.
    updateButtons();
    m_find->setFocus();
    m_find->selectAll();
}

syn::TFindInFilesQuery FindInFilesDialog::Query() const
{
    syn::TFindInFilesQuery query;
    query.Text = m_find->text().toStdString();
    query.Folder = QFile::encodeName(m_folder->text()).toStdString();
    query.Patterns = QFile::encodeName(m_patterns->text()).toStdString();
    query.MatchCase = m_matchCase->isChecked();
    query.WholeWord = m_wholeWord->isChecked();
    return query;
}

void FindInFilesDialog::browse()
{
    // The chooser opens in the folder now typed. The name from the last use is cleared, or Show()
    // would try to preselect it inside that folder.
    m_folderDialog.InitialDir = QFile::encodeName(m_folder->text()).toStdString();
    m_folderDialog.FileName.clear();
    if (!Execute(m_folderDialog, m_fileDialogs))
        return;
    // Setting the text fires textChanged, so Find becomes available without a further call.
    m_folder->setText(FromLocalBytes(m_folderDialog.FileName));
}

void FindInFilesDialog::updateButtons()
{
    // Empty patterns do not disable Find; only the search text and the folder are required.
    m_findButton->setEnabled(!m_find->text().isEmpty() && !m_folder->text().isEmpty());
}

} // namespace ui
