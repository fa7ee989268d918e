#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The rows of a grid laid out by a list view: row r holds the items
// r * columns up to the source's end, at most `columns` of them. Items added
// at the source's end add rows (and fill the last one), so the view keeps its
// place and reuses its rows as they scroll; any other change of the source,
// or of the columns, lays the rows out anew.
class GridRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
public:
    enum Role { FirstItemRole = Qt::UserRole + 1, ItemCountRole };

    explicit GridRowsModel(QObject* parent = nullptr);

    QAbstractItemModel* source() const { return m_source; }
    void setSource(QAbstractItemModel* source);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows `items` items fill with `columns` to a row.
    static int rowsFor(int items, int columns);

signals:
    void sourceChanged();
    void columnsChanged();

private:
    int itemCount() const;
    void relayout();
    void itemsAppended(int first, int last);

    QPointer<QAbstractItemModel> m_source;
    int m_columns = 1;
    int m_rows = 0;
};

} // namespace vantelo
