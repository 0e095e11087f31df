// A panel of places in the open documents: a line of text over a list whose rows each stand for a
// line and column of one document; a click or Enter on a row asks to go there. Rows of several
// documents sit under a row naming each one. The Problems and References panels are two of them.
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
    // The user chose a row (click or Enter): the document's file (or an untitled document's
    // name), the line and the byte column, all as the row was made.
    void activated(const QString& file, int line, int byteColumn);

protected:
    // `name` names the dock; its label and list are "<name>Label" and "<name>List".
    PlaceListDock(const QString& title, const QString& name, const QStringList& headers,
                  QWidget* parent);

    // A row of `texts` that goes to the line and byte column of `file` when chosen.
    static QTreeWidgetItem* placeItem(const QStringList& texts, const QString& file, int line,
                                      int byteColumn);
    // The row that names a document over its places: its title and their count, its full name
    // as the tooltip. It spans the columns and goes nowhere.
    QTreeWidgetItem* groupItem(const QString& title, const QString& toolTip, int count) const;

    QLabel* m_label = nullptr;
    QTreeWidget* m_list = nullptr;

private:
    void choose(QTreeWidgetItem* item);
};

} // namespace ui
