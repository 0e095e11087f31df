// A panel of places in the open file: a line of text over a list whose rows each stand for a
// line and column; a click or Enter on a row asks to go there. The Problems and References
// panels are two of them.
#pragma once

#include <QDockWidget>
#include <QString>
#include <QStringList>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

class PlaceListDock : public QDockWidget
{
    Q_OBJECT

public:
    QTreeWidget* List() const { return m_list; }

signals:
    // The user chose a row (click or Enter).
    void activated(int line, int column);

protected:
    // `name` names the dock; its label and list are "<name>Label" and "<name>List".
    PlaceListDock(const QString& title, const QString& name, const QStringList& headers,
                  QWidget* parent);

    // A row of `texts` that goes to line and column when chosen.
    static QTreeWidgetItem* placeItem(const QStringList& texts, int line, int column);

    QLabel* m_label = nullptr;
    QTreeWidget* m_list = nullptr;

private:
    void choose(QTreeWidgetItem* item);
};

} // namespace ui
