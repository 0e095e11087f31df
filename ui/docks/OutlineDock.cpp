// The Outline panel: a model that keeps the filtered rows as indexes, so that narrowing 10,000
// entries costs one pass over their folded names.
#include "OutlineDock.h"

#include "UiStrings.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace ui {

namespace {

// Lowers case byte by byte over the UTF-8 form. Names and filter text both pass through here, so a
// plain substring search ignores case: "OnInit" becomes "oninit", which the typed "INIT" matches
// as "init".
std::string folded(const QString& text)
{
    std::string out = text.toStdString();
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// The whole exchange sits inside one model reset, since every index the view holds refers to the
// old rows. m_folded is rebuilt in step with m_rows, so both share one index. The filter text is
// kept and applied to the new rows.
void OutlineModel::SetRows(std::vector<OutlineRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_folded.clear();
    m_folded.reserve(m_rows.size());
    for (const OutlineRow& row : m_rows)
        m_folded.push_back(folded(row.Name));
    // The mark is an index into the old rows and means nothing in the new ones; the dock sets it
    // again through FollowCaret.
    m_marked = -1;
    refilter();
    endResetModel();
}

// Emits no model signals, so callers run it between beginResetModel and endResetModel. An empty
// filter passes every row. The indexes are pushed in ascending order, which the binary search in
// ShownRowOfFunctionAt relies on.
void OutlineModel::refilter()
{
    m_shown.clear();
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        if (m_filter.empty() ||
            m_folded[static_cast<std::size_t>(i)].find(m_filter) != std::string::npos)
            m_shown.push_back(i);
}

void OutlineModel::SetFilter(const QString& filter)
{
    // The folded text is compared, so a change of case alone causes no reset. The mark survives a
    // new filter because it points into m_rows and not into the shown rows.
    const std::string wanted = folded(filter);
    if (wanted == m_filter)
        return;
    beginResetModel();
    m_filter = wanted;
    refilter();
    endResetModel();
}

int OutlineModel::ShownRowOfFunctionAt(int line) const
{
    int entry = -1;
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const OutlineRow& row = m_rows[static_cast<std::size_t>(i)];
        if (row.Line > line)
            break;
        entry = row.Kind == QLatin1String("function") ? i : entry;
    }
    if (entry < 0)
        return -1;
    const auto it = std::lower_bound(m_shown.begin(), m_shown.end(), entry);
    return it != m_shown.end() && *it == entry ? static_cast<int>(it - m_shown.begin()) : -1;
}

// Takes a shown row, which must be below ShownCount(), and stores the index into m_rows behind it;
// a negative row clears the mark.
void OutlineModel::SetMarkedEntry(int shownRow)
{
    const int entry = shownRow >= 0 ? m_shown[static_cast<std::size_t>(shownRow)] : -1;
    if (entry == m_marked)
        return;
    m_marked = entry;
    // One signal covers the shown rows in all three columns, so the old bold row and the new one
    // are both redrawn without looking up where the old one stands. With no rows shown there is no
    // valid range to announce.
    if (!m_shown.empty())
        emit dataChanged(index(0, 0), index(ShownCount() - 1, 2), {Qt::FontRole});
}

const OutlineRow& OutlineModel::RowAt(int shownRow) const
{
    return m_rows[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(shownRow)])];
}

// A valid parent is a row of this flat table and has no children.
int OutlineModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ShownCount();
}

int OutlineModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

// The column picks the text only; the tooltip and the bold font of the marked entry apply to the
// whole row.
QVariant OutlineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= ShownCount())
        return {};
    const int entry = m_shown[static_cast<std::size_t>(index.row())];
    const OutlineRow& row = m_rows[static_cast<std::size_t>(entry)];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return row.Name;
        case 1:
            return row.Kind;
        default:
            return row.Line;
        }
    case Qt::ToolTipRole:
        return row.Signature;
    case Qt::FontRole:
        if (entry == m_marked) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant OutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return QString::fromLatin1(strings::kOutlineName);
    case 1:
        return QString::fromLatin1(strings::kOutlineKind);
    default:
        return QString::fromLatin1(strings::kProblemLine);
    }
}

OutlineDock::OutlineDock(QWidget* parent)
    : QDockWidget(QString::fromLatin1(strings::kOutlineTitle), parent), m_model(this)
{
    setObjectName(QStringLiteral("OutlineDock"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    m_filter = new QLineEdit(body);
    m_filter->setObjectName(QStringLiteral("OutlineFilter"));
    m_filter->setPlaceholderText(QString::fromLatin1(strings::kOutlineFilter));
    m_filter->setClearButtonEnabled(true);
    // Lets the dock see the box's key presses before the box handles them; see eventFilter.
    m_filter->installEventFilter(this);
    m_view = new QTreeView(body);
    m_view->setObjectName(QStringLiteral("OutlineList"));
    m_view->setRootIsDecorated(false);
    // Spares the view from measuring each row, which counts in long lists.
    m_view->setUniformRowHeights(true);
    m_view->setModel(&m_model);
    // Turned off so that the spare width goes to the name column and not to the line number.
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_view->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_view->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    layout->addWidget(m_filter);
    layout->addWidget(m_view);
    setWidget(body);
    // A new filter moves the shown rows, so the caret's function is looked up again, marked and
    // scrolled to.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.SetFilter(text);
        FollowCaret(m_caretLine);
    });
    connect(m_view, &QTreeView::clicked, this, &OutlineDock::choose);
    connect(m_view, &QTreeView::activated, this, &OutlineDock::choose);
}

void OutlineDock::SetRows(std::vector<OutlineRow> rows)
{
    m_model.SetRows(std::move(rows));
    FollowCaret(m_caretLine);
}

// The line is remembered because SetRows and the filter box repeat this call when the rows change
// under a caret that has not moved. A row of -1, for no function or one filtered out, clears the
// mark.
void OutlineDock::FollowCaret(int line)
{
    m_caretLine = line;
    const int row = m_model.ShownRowOfFunctionAt(line);
    m_model.SetMarkedEntry(row);
    if (row >= 0 && isVisible())
        m_view->scrollTo(m_model.index(row, 0));
}

bool OutlineDock::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the filter box goes to the first entry shown; Down moves into the list.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        // Returning true consumes the key. With nothing shown, both keys fall through to the box's
        // usual handling.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_model.ShownCount() > 0) {
            choose(m_model.index(0, 0));
            return true;
        }
        if (key == Qt::Key_Down && m_model.ShownCount() > 0) {
            m_view->setFocus();
            m_view->setCurrentIndex(m_model.index(0, 0));
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void OutlineDock::choose(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const OutlineRow& row = m_model.RowAt(index.row());
    emit activated(row.Line, row.Column);
}

} // namespace ui
