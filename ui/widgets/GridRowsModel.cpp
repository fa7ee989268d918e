/*
 * Presents a flat source model as grid rows that hold no items themselves, only the index of their
 * first item and their item count. `m_rows` is the row count announced to the view and changes
 * only inside a begin/end pair. Items added at the end go through itemsAppended(), which keeps the
 * existing rows; removals, moves, resets, layout changes and a new column count go through
 * relayout(), which resets the model.
 */
#include "ui/widgets/GridRowsModel.h"

#include <algorithm>

namespace vantelo {

GridRowsModel::GridRowsModel(QObject* parent) : QAbstractListModel(parent) {}

// Rounds up so that a part-filled row counts: 10 items in 4 columns give (10 + 3) / 4 = 3.
int GridRowsModel::rowsFor(int items, int columns) { return columns > 0 ? (items + columns - 1) / columns : 0; }

void GridRowsModel::setSource(QAbstractItemModel* source)
{
    if (m_source == source)
        return;
    // Without this the former source would go on driving the layout.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid())
                        itemsAppended(first, last);
                });
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &GridRowsModel::relayout);
        connect(m_source, &QAbstractItemModel::rowsMoved, this, &GridRowsModel::relayout);
        connect(m_source, &QAbstractItemModel::modelReset, this, &GridRowsModel::relayout);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, &GridRowsModel::relayout);
        connect(m_source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    // Item indexes become row indexes: in 4 columns, items 5 to 9 touch rows 1 to
                    // 2. Both ends are held to the last announced row.
                    if (m_columns > 0 && m_rows > 0)
                        emit dataChanged(index(std::min(from.row() / m_columns, m_rows - 1)),
                                         index(std::min(to.row() / m_columns, m_rows - 1)));
                });
    }
    relayout();
    emit sourceChanged();
}

void GridRowsModel::setColumns(int columns)
{
    // At least one column, since the column count is used as a divisor.
    columns = std::max(1, columns);
    if (m_columns == columns)
        return;
    m_columns = columns;
    relayout();
    emit columnsChanged();
}

int GridRowsModel::itemCount() const { return m_source ? m_source->rowCount() : 0; }

void GridRowsModel::relayout()
{
    beginResetModel();
    m_rows = rowsFor(itemCount(), m_columns);
    endResetModel();
}

void GridRowsModel::itemsAppended(int first, int last)
{
    // Items put in before the end move every later item to another cell.
    if (first < itemCount() - (last - first + 1)) {
        relayout();
        return;
    }
    // With 4 columns, going from 10 to 14 items fills up the last row (10 % 4 is 2), so row 2 is
    // announced as changed, and then row 3 is inserted.
    const int rows = rowsFor(itemCount(), m_columns);
    if (m_rows > 0 && first % m_columns != 0)
        emit dataChanged(index(m_rows - 1), index(m_rows - 1));
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
}

int GridRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

QVariant GridRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int first = index.row() * m_columns;
    switch (role) {
    case FirstItemRole:
        return first;
    case ItemCountRole:
        // A full row gives the column count and the last one the remainder: for 10 items in 4
        // columns, row 2 starts at 8 and has 2.
        return std::clamp(itemCount() - first, 0, m_columns);
    default:
        return {};
    }
}

QHash<int, QByteArray> GridRowsModel::roleNames() const
{
    return {{FirstItemRole, "firstItem"}, {ItemCountRole, "itemCount"}};
}

} // namespace vantelo
