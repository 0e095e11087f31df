// The Find in Files panel: a line of progress (and then of the result, with what was skipped and
// why) beside a Stop button, over the files found, each with its lines and the match marked; a
// click or Enter on a line asks to open its file there. The search runs on a worker thread; its
// results reach the window's thread in batches.
#pragma once

#include "FindInFiles.h"

#include <QAbstractItemModel>
#include <QDockWidget>
#include <QObject>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class QTreeView;

namespace ui {

// One search at a time on a worker thread. What the worker finds waits in a queue; one queued
// call to the window's thread takes everything that has gathered by the time it runs. The first
// file arrives at once; after each delivery the next waits a short pace, so that a search that
// finds much arrives in a few large batches instead of one repaint per file.
class FindInFilesRun final : public QObject
{
    Q_OBJECT

public:
    explicit FindInFilesRun(QObject* parent = nullptr);
    ~FindInFilesRun() override;

    // Stops a search that runs (waiting for its worker), then starts this one.
    void Start(const syn::TFindInFilesQuery& query, const syn::TFindInFilesLimits& limits);
    // Asks the worker to stop after the file it reads; finished() follows.
    void Stop();
    bool Running() const { return m_running; }
    // The worker's latest counts.
    syn::TFindInFilesCounts Counts() const;
    // The files that found() announced, taken out.
    std::vector<syn::TFileMatches> TakeFound() { return std::move(m_found); }

signals:
    void found();
    // `failure` is empty unless the search ended on an error (out of memory).
    void finished(const syn::TFindInFilesCounts& counts, const QString& failure);

private:
    void post();
    void deliver();
    void paced();
    void join();

    std::atomic<bool> m_stop{false};
    std::thread m_worker;
    bool m_running = false;
    std::vector<syn::TFileMatches> m_found; // delivered, on the window's thread
    QTimer* m_pace = nullptr;

    mutable std::mutex m_mutex; // guards what follows
    std::vector<syn::TFileMatches> m_pending;
    syn::TFindInFilesCounts m_counts;
    bool m_posted = false;
    bool m_done = false;
    std::string m_failure;
};

// The results as a two-level list: files, and under each the lines found. Rows are made for
// what the view shows only, so tens of thousands of matches cost their bytes and no widgets.
class FindInFilesModel final : public QAbstractItemModel
{
    Q_OBJECT

public:
    // The roles of a line's row: its place, and the match within the text shown.
    static constexpr int kLineRole = Qt::UserRole;
    static constexpr int kColumnRole = Qt::UserRole + 1;
    static constexpr int kMarkStartRole = Qt::UserRole + 2;
    static constexpr int kMarkLengthRole = Qt::UserRole + 3;
    static constexpr int kFileRole = Qt::UserRole + 4; // the file's name, its bytes

    using QAbstractItemModel::QAbstractItemModel;

    // Empties the list; names are shown under `folder`.
    void Clear(const std::string& folder);
    void Add(std::vector<syn::TFileMatches>&& files);
    int FileCount() const { return static_cast<int>(m_files.size()); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Line
    {
        QString Text;
        int MarkStart = 0;
        int MarkLength = 0;
    };
    static Line shownLine(const syn::TFileMatches& file, const syn::TFileMatch& match);

    std::string m_folder;
    std::vector<syn::TFileMatches> m_files;
};

class FindInFilesDock final : public QDockWidget
{
    Q_OBJECT

public:
    explicit FindInFilesDock(QWidget* parent = nullptr);

    // Shows the panel, empties it and starts the search; one that runs is stopped first.
    void Start(const syn::TFindInFilesQuery& query, const syn::TFindInFilesLimits& limits = {});
    void Stop();
    bool Running() const { return m_run->Running(); }
    // The last search started; the dialog opens with it next time.
    const syn::TFindInFilesQuery& LastQuery() const { return m_query; }
    bool Searched() const { return m_searched; }
    // The counts of the last search that ended.
    const syn::TFindInFilesCounts& Counts() const { return m_counts; }

    QLabel* Label() const { return m_label; }
    QPushButton* StopButton() const { return m_stopButton; }
    QTreeView* List() const { return m_list; }
    const FindInFilesModel& Model() const { return *m_model; }

signals:
    // A line was chosen (click or Enter): open the file there.
    void activated(const std::string& fileName, int line, syn::TByteColumn column);
    // The search ended, stopped or not.
    void finished();

private:
    void add();
    void showProgress();
    void showResult(const syn::TFindInFilesCounts& counts, const QString& failure);
    void choose(const QModelIndex& index);

    FindInFilesRun* m_run = nullptr;
    FindInFilesModel* m_model = nullptr;
    QLabel* m_label = nullptr;
    QPushButton* m_stopButton = nullptr;
    QTreeView* m_list = nullptr;
    QTimer* m_progressTimer = nullptr;
    syn::TFindInFilesQuery m_query;
    syn::TFindInFilesLimits m_limits;
    syn::TFindInFilesCounts m_counts;
    bool m_searched = false;
};

} // namespace ui
