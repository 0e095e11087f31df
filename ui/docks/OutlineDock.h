// The Outline panel: the file's types, globals, natives and functions in file order, narrowed by
// a filter box as the user types (case-insensitive substring of the name); a click or Enter asks
// to go to the declaration. The entry of the function that holds the caret is marked.
#pragma once

#include <QAbstractTableModel>
#include <QDockWidget>

#include <string>
#include <vector>

class QLineEdit;
class QTreeView;

namespace ui {

struct OutlineRow
{
    QString Kind; // "type", "global", "native", "function"
    QString Name;
    int Line = 1;
    int Column = 1;
    QString Signature;
};

// The rows that pass the filter, in file order.
class OutlineModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<OutlineRow> rows);
    void SetFilter(const QString& filter);
    // The shown row of the entry that holds `line` (the last entry at or above it whose kind is
    // "function"), or -1.
    int ShownRowOfFunctionAt(int line) const;
    void SetMarkedEntry(int entry);
    const OutlineRow& RowAt(int shownRow) const;
    int ShownCount() const { return static_cast<int>(m_shown.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void refilter();

    std::vector<OutlineRow> m_rows;
    std::vector<std::string> m_folded; // lower-case names, for the filter
    std::vector<int> m_shown;          // indexes into m_rows
    std::string m_filter;
    int m_marked = -1; // index into m_rows
};

class OutlineDock final : public QDockWidget
{
    Q_OBJECT

public:
    explicit OutlineDock(QWidget* parent = nullptr);

    void SetRows(std::vector<OutlineRow> rows);
    // Marks the function that holds the caret's line.
    void FollowCaret(int line);

    QLineEdit* Filter() const { return m_filter; }
    QTreeView* View() const { return m_view; }
    OutlineModel& Model() { return m_model; }

signals:
    void activated(int line, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(const QModelIndex& index);

    QLineEdit* m_filter = nullptr;
    QTreeView* m_view = nullptr;
    OutlineModel m_model;
    int m_caretLine = 0;
};

} // namespace ui
