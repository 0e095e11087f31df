// The Find in Files panel and the worker that feeds it: files arrive in batches and become rows,
// a timer shows the progress while the search runs, and the last line says what was found and
// what was skipped.
#include "FindInFilesDock.h"

#include "ErrorGuard.h"
#include "MessageBoxes.h"
#include "QtTextCodec.h"
#include "UiStrings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// Searches on a worker thread and shows the results as a tree of files with their matching lines.
// The worker queues files under a mutex and posts a call to deliver, which runs on the run
// object's own thread, hands them over and emits found; the panel then adds them to the model.
// Counts are not pushed but polled by the panel's timer. The end arrives as finished, at most once
// per search, after the worker is joined. A new search first stops and joins the old one, so two
// workers never share the queues.
constexpr int kProgressMs = 100;
// After a delivery, results gather this long before the next: the first file shows at once, and
// a search that finds much repaints the panel a few times a second, not once per file.
constexpr int kPaceMs = 50;

QString tr8(const char* text)
{
    return QString::fromLatin1(text);
}

// Exactly 1 takes the singular text as it stands; 0 goes into the plural text, just as 2 does.
QString counted(std::int64_t n, const char* one, const char* many)
{
    return n == 1 ? tr8(one) : tr8(many).arg(n);
}

QString sizeText(std::size_t bytes)
{
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // Mebibytes are used only when nothing is lost: 2097152 gives 2, while 1500000 is shown in
    // bytes.
    if (bytes % kMiB == 0)
        return tr8(strings::kMebibytes).arg(static_cast<qulonglong>(bytes / kMiB));
    return tr8(strings::kBytes).arg(static_cast<qulonglong>(bytes));
}

// A line as the panel shows it: control characters (a tab) as spaces, one for one, so that the
// mark keeps its place.
QString shown(QString text)
{
    for (QChar& c : text) {
        if (c.unicode() < 0x20)
            c = u' ';
    }
    return text;
}

// Draws a line's text with its match on a marked background.
class MatchDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A cell without a mark is left to the base class. For the others the style draws the cell
    // with no text, and the text follows in three pieces, so that only the middle one gets the
    // marked background.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QVariant start = index.data(FindInFilesModel::kMarkStartRole);
        if (!start.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // Emptied so that the style paints the background and selection but not the text, which
        // would otherwise show twice.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style == nullptr)
            return;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QRect area =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(3, 0, -3, 0);
        const auto from = static_cast<qsizetype>(start.toInt());
        const auto length =
            static_cast<qsizetype>(index.data(FindInFilesModel::kMarkLengthRole).toInt());
        // For "int foo;" with a start of 4 and a length of 3 the pieces are "int ", "foo" and ";".
        // Each is drawn where the width of the one before it ends.
        const QString before = text.left(from);
        const QString match = text.mid(from, length);
        const QString after = text.mid(from + length);

        painter->save();
        // A long line runs past its cell, so drawing is clipped; save and restore keep the clip,
        // font and pen from reaching the next cell.
        painter->setClipRect(area);
        painter->setFont(opt.font);
        const QFontMetrics metrics(opt.font);
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        const QColor ink = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        int x = area.left();
        painter->setPen(ink);
        painter->drawText(QRect(x, area.top(), area.right() - x, area.height()), flags, before);
        x += metrics.horizontalAdvance(before);
        const int width = metrics.horizontalAdvance(match);
        const QRect mark(x, area.top() + 1, width, area.height() - 2);
        painter->fillRect(mark, QColor(255, 200, 60));
        // The mark's background is the same on selected and plain rows, so its text is black on
        // both and does not follow the palette.
        painter->setPen(Qt::black);
        painter->drawText(QRect(x, area.top(), width + 1, area.height()), flags, match);
        x += width;
        painter->setPen(ink);
        // When the match reaches past the right edge, the remaining width is held at 0 instead of
        // going negative.
        painter->drawText(QRect(x, area.top(), std::max(0, area.right() - x), area.height()), flags,
                          after);
        painter->restore();
    }
};

} // namespace

// --- The worker ---

FindInFilesRun::FindInFilesRun(QObject* parent) : QObject(parent), m_pace(new QTimer(this))
{
    // Single shot, because deliver starts the next pause itself, and only while the search goes
    // on.
    m_pace->setSingleShot(true);
    m_pace->setInterval(kPaceMs);
    connect(m_pace, &QTimer::timeout, this, &FindInFilesRun::paced);
}

// The worker uses this object's members, and destroying a joinable std::thread ends the program,
// so it is told to stop and waited for. Qt drops calls still queued for the object.
FindInFilesRun::~FindInFilesRun()
{
    m_stop = true;
    join();
}

void FindInFilesRun::join()
{
    // Before the first search, and after a join, there is no thread to wait for, and joining then
    // would throw.
    if (m_worker.joinable())
        m_worker.join();
}

// Blocks until the previous worker has noticed m_stop and ended. After that nothing else writes
// the shared fields until the new thread starts.
void FindInFilesRun::Start(const syn::TFindInFilesQuery& query,
                           const syn::TFindInFilesLimits& limits)
{
    m_stop = true;
    join();
    {
        // Nothing of the last search is left to deliver; a delivery still queued for it finds
        // this search's results, or nothing.
        const std::lock_guard lock(m_mutex);
        m_pending.clear();
        m_found.clear();
        m_counts = {};
        m_done = false;
        m_posted = false;
        m_failure.clear();
    }
    m_pace->stop();
    // Lowered only after the join: any earlier, the old worker could miss the request and the join
    // would wait for its whole search.
    m_stop = false;
    m_running = true;
    // The query and limits are copied into the thread, so the caller's objects need not outlive
    // this call.
    m_worker = std::thread([this, query, limits] {
        syn::TFindInFilesEvents events;
        events.OnFile = [this](syn::TFileMatches&& file) {
            const std::lock_guard lock(m_mutex);
            m_pending.push_back(std::move(file));
            post();
        };
        events.OnProgress = [this](const syn::TFindInFilesCounts& counts) {
            const std::lock_guard lock(m_mutex);
            // Only stored, with no event posted; the panel reads it through Counts when its timer
            // fires.
            m_counts = counts;
        };
        syn::TFindInFilesCounts counts;
        std::string failure;
        try {
            counts = syn::FindInFiles(query, events, m_stop, limits);
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is kept as
            // text and reported with the end of the search.
            failure = CurrentErrorMessage();
        }
        const std::lock_guard lock(m_mutex);
        if (!failure.empty()) {
            // The search threw before returning its totals, so the last progress counts stand in
            // for them.
            counts = m_counts;
            m_failure = failure;
        }
        m_counts = counts;
        // Set under the same lock as the final counts, so a delivery that sees the end also sees
        // the totals that belong to it.
        m_done = true;
        // The end is not paced: the window hears of it at once.
        QMetaObject::invokeMethod(
            this, [this] { deliver(); }, Qt::QueuedConnection);
    });
}

// Raises the flag without waiting. The end still comes through deliver and finished, as it does
// for a full search.
void FindInFilesRun::Stop()
{
    m_stop = true;
}

syn::TFindInFilesCounts FindInFilesRun::Counts() const
{
    const std::lock_guard lock(m_mutex);
    return m_counts;
}

void FindInFilesRun::post()
{
    // Called with the mutex held, on the worker. While a delivery is on its way or the pace
    // timer runs, the queue just grows.
    if (m_posted)
        return;
    // Stays set through the queued delivery and the pause after it, so ten files found in that
    // time make one more delivery, not ten.
    m_posted = true;
    QMetaObject::invokeMethod(
        this, [this] { deliver(); }, Qt::QueuedConnection);
}

// Runs on this object's thread, from a queued call or from paced. It hands over what has gathered,
// then either starts the next pause or ends the search.
void FindInFilesRun::deliver()
{
    std::vector<syn::TFileMatches> files;
    syn::TFindInFilesCounts counts;
    bool done = false;
    QString failure;
    {
        // m_posted stays set: what the worker finds from now on waits for the pace timer.
        const std::lock_guard lock(m_mutex);
        // Swapping keeps the lock short and lets found be emitted without it. That is needed, as
        // the panel answers found by calling Counts, which locks the same mutex.
        files.swap(m_pending);
        counts = m_counts;
        done = m_done;
        failure = FromLocalBytes(m_failure);
    }
    if (!files.empty()) {
        for (syn::TFileMatches& file : files)
            m_found.push_back(std::move(file));
        emit found();
    }
    if (!done) {
        // An empty delivery starts the pause as well; paced then decides whether to deliver again
        // or let the next file post directly.
        m_pace->start();
        return;
    }
    m_pace->stop();
    // A delivery queued before the end may already see m_done, with the end's own call still to
    // come. The flag keeps that second call from emitting finished again.
    if (m_running) {
        join();
        // Cleared before the signal: a receiver that starts a new search from it sets the flag
        // again, and clearing it afterwards would lose that search's end.
        m_running = false;
        emit finished(counts, failure);
    }
}

void FindInFilesRun::paced()
{
    {
        // The check and the reset share one lock. A file queued between them would find m_posted
        // set, post nothing and be left with no timer to fetch it.
        const std::lock_guard lock(m_mutex);
        if (m_pending.empty()) {
            // Nothing gathered: the next file found is delivered at once.
            m_posted = false;
            return;
        }
    }
    deliver();
}

// --- The results ---

void FindInFilesModel::Clear(const std::string& folder)
{
    beginResetModel();
    m_files.clear();
    // The slash added below makes the prefix match whole folder names: "/src/" is cut from
    // "/src/a.j" but not from "/src2/a.j". An empty folder stays empty, and names are then shown
    // in full.
    m_folder = folder;
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder += '/';
    endResetModel();
}

void FindInFilesModel::Add(std::vector<syn::TFileMatches>&& files)
{
    if (files.empty())
        return;
    const int first = FileCount();
    // Qt takes the last row inclusively: 3 files added after 5 are rows 5 to 7. An empty batch has
    // no such range, hence the early return.
    beginInsertRows({}, first, first + static_cast<int>(files.size()) - 1);
    for (syn::TFileMatches& file : files)
        m_files.push_back(std::move(file));
    endInsertRows();
}

// A file's row has no parent and an id of 0; a line's row carries its file's row + 1.
QModelIndex FindInFilesModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= 2)
        return {};
    if (!parent.isValid())
        return row < FileCount() ? createIndex(row, column, quintptr{0}) : QModelIndex();
    // Only column 0 of a file's row has children; a line's row, with its nonzero id, has none.
    if (parent.internalId() != 0 || parent.column() != 0 || parent.row() >= FileCount())
        return {};
    const auto& matches = m_files[static_cast<std::size_t>(parent.row())].Matches;
    if (static_cast<std::size_t>(row) >= matches.size())
        return {};
    // Lines of the file in row 2 carry the id 3, from which parent gets back row 2. The added 1
    // keeps 0 free to mean a file.
    return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex FindInFilesModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr{0});
}

int FindInFilesModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return FileCount();
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return static_cast<int>(m_files[static_cast<std::size_t>(parent.row())].Matches.size());
}

int FindInFilesModel::columnCount(const QModelIndex&) const
{
    return 2;
}

// Splits the line's bytes at the match and decodes each part by itself, so the mark is counted in
// units of the shown text, which can differ from the byte counts.
FindInFilesModel::Line FindInFilesModel::shownLine(const syn::TFileMatches& file,
                                                   const syn::TFileMatch& match)
{
    const syn::TTextCodec codec(file.Encoding);
    const std::string_view bytes = match.Text;
    // Both columns count from the start of the whole line, while Text may begin further in: column
    // 120 in a text that starts at column 101 is offset 19.
    const auto at = static_cast<std::size_t>(match.Column - match.TextColumn);
    const auto length = static_cast<std::size_t>(match.Length);
    QString before = ToQString(codec, bytes.substr(0, at));
    const QString found = ToQString(codec, bytes.substr(at, length));
    const QString after = ToQString(codec, bytes.substr(at + length));
    // The indent and a byte-order mark are not worth the room; a cut line says so.
    qsizetype indent = 0;
    while (indent < before.size() &&
           (before[indent] == u' ' || before[indent] == u'\t' || before[indent] == QChar(0xFEFF)))
        ++indent;
    // Only the part before the match is trimmed, so a match that itself begins with blanks stays
    // whole.
    before.remove(0, indent);
    if (match.TextColumn.Value > 1)
        before.prepend(QChar(0x2026));
    // The mark begins after what is left of `before`: two tabs and "x = " give a start of 4, or 5
    // when the ellipsis is in front.
    return {shown(before + found + after), static_cast<int>(before.size()),
            static_cast<int>(found.size())};
}

QVariant FindInFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == 0) {
        const syn::TFileMatches& file = m_files[static_cast<std::size_t>(index.row())];
        if (index.column() != 0)
            return {};
        switch (role) {
        case Qt::DisplayRole: {
            const std::string& name = file.FileName;
            // A file outside the searched folder keeps its full name; the others are shown
            // relative to it.
            const bool under = !m_folder.empty() && name.starts_with(m_folder);
            return tr8(strings::kFindInFilesFile)
                .arg(FromLocalBytes(under ? name.substr(m_folder.size()) : name))
                .arg(file.Matches.size());
        }
        case Qt::ToolTipRole:
            return FromLocalBytes(file.FileName);
        case kFileRole:
            // The name's own bytes, since the displayed text is shortened, decoded and followed by
            // a count. The panel's choose reads this role.
            return QByteArray::fromStdString(file.FileName);
        default:
            return {};
        }
    }
    // A nonzero id is the file's row + 1, and the index's own row picks the match within that
    // file.
    const syn::TFileMatches& file = m_files[static_cast<std::size_t>(index.internalId() - 1)];
    const syn::TFileMatch& match = file.Matches[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return match.Line;
        // Nothing is cached: the text and both mark roles each decode the line anew, which keeps
        // them in step with one another.
        return shownLine(file, match).Text;
    case Qt::TextAlignmentRole:
        if (index.column() == 0)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    case kLineRole:
        return match.Line;
    case kColumnRole:
        return match.Column.Value;
    case kMarkStartRole:
        // Without a valid start MatchDelegate falls back to plain painting.
        return index.column() == 1 ? QVariant(shownLine(file, match).MarkStart) : QVariant();
    case kMarkLengthRole:
        return index.column() == 1 ? QVariant(shownLine(file, match).MarkLength) : QVariant();
    default:
        return {};
    }
}

QVariant FindInFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return tr8(section == 0 ? strings::kFindInFilesLine : strings::kFindInFilesText);
}

// --- The panel ---

FindInFilesDock::FindInFilesDock(QWidget* parent)
    : QDockWidget(tr8(strings::kFindInFilesTitle), parent), m_run(new FindInFilesRun(this)),
      m_model(new FindInFilesModel(this))
{
    setObjectName(QStringLiteral("FindInFilesDock"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    m_label = new QLabel(body);
    m_label->setObjectName(QStringLiteral("FindInFilesLabel"));
    // The message holds the query and folder names; as plain text, a search for "<b>" is shown and
    // not taken for markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_stopButton = new QPushButton(tr8(strings::kFindInFilesStop), body);
    m_stopButton->setObjectName(QStringLiteral("FindInFilesStop"));
    m_stopButton->setEnabled(false);
    top->addWidget(m_label, 1);
    top->addWidget(m_stopButton, 0, Qt::AlignTop);
    m_list = new QTreeView(body);
    m_list->setObjectName(QStringLiteral("FindInFilesList"));
    m_list->setModel(m_model);
    // Lets the view measure one row instead of each, which matters when a search lists many lines.
    m_list->setUniformRowHeights(true);
    m_list->header()->setStretchLastSection(true);
    // Column 1 holds the lines' text. File rows span the view from column 0 and keep the default
    // delegate.
    m_list->setItemDelegateForColumn(1, new MatchDelegate(m_list));
    layout->addLayout(top);
    layout->addWidget(m_list);
    setWidget(body);

    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(kProgressMs);
    connect(m_progressTimer, &QTimer::timeout, this, &FindInFilesDock::showProgress);
    connect(m_stopButton, &QPushButton::clicked, this, &FindInFilesDock::Stop);
    connect(m_run, &FindInFilesRun::found, this, &FindInFilesDock::add);
    connect(m_run, &FindInFilesRun::finished, this, &FindInFilesDock::showResult);
    connect(m_list, &QTreeView::clicked, this, &FindInFilesDock::choose);
    // Enter (and a double click) activates the current row.
    connect(m_list, &QTreeView::activated, this, &FindInFilesDock::choose);
}

void FindInFilesDock::Start(const syn::TFindInFilesQuery& query,
                            const syn::TFindInFilesLimits& limits)
{
    // Kept because the messages written during and after the search name the folder, the text and
    // the size limit.
    m_query = query;
    m_limits = limits;
    const bool first = !m_searched;
    m_searched = true;
    m_counts = {};
    // This empties the old search's queues, and new results arrive only through the event loop, so
    // no file can reach the model before Clear below.
    m_run->Start(query, limits);
    m_model->Clear(query.Folder);
    show();
    raise();
    // The first time, room for a list: a third of the window, beside the panels it shares with.
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    // Later searches leave the height the user has chosen. In a window 900 high, a panel of 120
    // asks for 300, and one already taller keeps its height.
    if (first && window != nullptr && !isFloating())
        window->resizeDocks({this}, {std::max(height(), window->height() / 3)}, Qt::Vertical);
    m_stopButton->setEnabled(true);
    // Shown now, as the timer's first tick is still 100 ms away.
    showProgress();
    m_progressTimer->start();
}

void FindInFilesDock::Stop()
{
    // The button and the timer stay as they are until showResult hears that the worker has ended.
    m_run->Stop();
}

void FindInFilesDock::add()
{
    // Rows from here on are the new batch; earlier files are not touched, so those the user has
    // folded stay folded.
    const int first = m_model->FileCount();
    m_model->Add(m_run->TakeFound());
    // Expanded while the layout the insertion asked for is still pending, which only notes
    // them; the spans, which lay out, come after.
    for (int row = first; row < m_model->FileCount(); ++row)
        m_list->setExpanded(m_model->index(row, 0), true);
    for (int row = first; row < m_model->FileCount(); ++row)
        m_list->setFirstColumnSpanned(row, {}, true);
    // Only the first batch sets the width of the line numbers, so the column does not shift as
    // more files arrive.
    if (first == 0)
        m_list->resizeColumnToContents(0);
    showProgress();
}

void FindInFilesDock::showProgress()
{
    // With no search running, the label holds the result message, which progress must not
    // overwrite.
    if (!m_run->Running())
        return;
    const syn::TFindInFilesCounts counts = m_run->Counts();
    // The values go in through one arg call, so a "%1" inside the query or folder is not taken for
    // a place to fill by the next value.
    m_label->setText(
        tr8(strings::kFindInFilesSearching)
            .arg(FromLocalBytes(m_query.Folder), QString::fromStdString(m_query.Text),
                 counted(counts.FilesSearched, strings::kOneFile, strings::kFiles),
                 tr8(strings::kMatchesInFiles)
                     .arg(counted(counts.Matches, strings::kOneMatch, strings::kMatches),
                          counted(counts.FilesMatched, strings::kOneFile, strings::kFiles))));
}

// Builds one message in a fixed order: how the search ended, what was found, what the list leaves
// out, and what could not be searched.
void FindInFilesDock::showResult(const syn::TFindInFilesCounts& counts, const QString& failure)
{
    m_progressTimer->stop();
    m_stopButton->setEnabled(false);
    m_counts = counts;
    const QString folder = FromLocalBytes(m_query.Folder);
    const QString text = QString::fromStdString(m_query.Text);
    const QString searched = counted(counts.FilesSearched, strings::kOneFile, strings::kFiles);
    QString message;
    // A failure is named before a stop, and the counts follow in both cases, so a search that
    // broke off still says what it found.
    if (!failure.isEmpty())
        message = tr8(strings::kFindInFilesFailed).arg(failure) + u' ';
    else if (counts.Stopped)
        message = tr8(strings::kFindInFilesStopped);
    if (counts.Matches == 0) {
        message += tr8(strings::kFindInFilesNotFound).arg(text, folder, searched);
    } else {
        message +=
            tr8(strings::kFindInFilesFound)
                .arg(text, folder,
                     tr8(strings::kMatchesInFiles)
                         .arg(counted(counts.Matches, strings::kOneMatch, strings::kMatches),
                              counted(counts.FilesMatched, strings::kOneFile, strings::kFiles)),
                     searched);
    }
    // Matches can be counted without being listed: with 500 found and 200 listed, the note gives
    // 200.
    if (counts.ListedMatches < counts.Matches)
        message += tr8(strings::kFindInFilesCapped).arg(counts.ListedMatches);
    if (counts.Skipped() > 0) {
        // Only causes that occurred are named: with files too large and files unreadable, two
        // reasons are joined by a comma.
        QStringList reasons;
        if (counts.NotRegular > 0)
            reasons << tr8(strings::kFindInFilesNotRegular).arg(counts.NotRegular);
        if (counts.TooLarge > 0)
            reasons << tr8(strings::kFindInFilesTooLarge)
                           .arg(counts.TooLarge)
                           .arg(sizeText(m_limits.MaxFileSize));
        if (counts.Unreadable > 0)
            reasons << tr8(strings::kFindInFilesUnreadable).arg(counts.Unreadable);
        message += tr8(strings::kFindInFilesSkipped)
                       .arg(counted(counts.Skipped(), strings::kOneFile, strings::kFiles),
                            reasons.join(QStringLiteral(", ")));
    }
    // Folders are reported apart from skipped files, so this can appear when no file was skipped.
    if (counts.FoldersUnreadable > 0)
        message +=
            tr8(strings::kFindInFilesFoldersUnreadable)
                .arg(counted(counts.FoldersUnreadable, strings::kOneFolder, strings::kFolders));
    m_label->setText(message);
    emit finished();
}

void FindInFilesDock::choose(const QModelIndex& index)
{
    // A file's row has no parent, so choosing it does nothing.
    if (!index.isValid() || !index.parent().isValid())
        return;
    const std::string fileName =
        index.parent().data(FindInFilesModel::kFileRole).toByteArray().toStdString();
    // The line and column roles answer in both columns of a row, so it does not matter which cell
    // was chosen.
    emit activated(fileName, index.data(FindInFilesModel::kLineRole).toInt(),
                   syn::TByteColumn(index.data(FindInFilesModel::kColumnRole).toInt()));
}

} // namespace ui
