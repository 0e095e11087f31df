// The References panel: every use of a symbol in the open file, its declaration first, each with
// its place and its line's text; a click or Enter asks to go there.
#pragma once

#include <QDockWidget>
#include <QString>

#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

struct ReferenceRow
{
    int Line = 1;
    int Column = 1;
    QString Text; // the line, trimmed
};

class ReferencesDock final : public QDockWidget
{
    Q_OBJECT

public:
    explicit ReferencesDock(QWidget* parent = nullptr);

    // `title` names what was looked for ("total: 3 references").
    void SetReferences(const QString& title, const std::vector<ReferenceRow>& rows);

    QTreeWidget* List() const { return m_list; }
    QLabel* Title() const { return m_title; }

signals:
    void activated(int line, int column);

private:
    void choose(QTreeWidgetItem* item);

    QLabel* m_title = nullptr;
    QTreeWidget* m_list = nullptr;
};

} // namespace ui
