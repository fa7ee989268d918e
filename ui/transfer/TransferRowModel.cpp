/*
 * Serves TransferRow values to QML by role, and takes new rows by a reset when their count
 * changes, otherwise by one dataChanged for each differing row.
 */
#include "ui/transfer/TransferRowModel.h"

namespace vantelo {

int TransferRowModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TransferRowModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TransferRow& row = m_rows.at(index.row());
    switch (role) {
    case KeyRole: return row.key;
    case Qt::DisplayRole:
    case TitleRole: return row.title;
    case DetailRole: return row.detail;
    case IconRole: return row.icon;
    case CheckedRole: return row.checked;
    default: return {};
    }
}

QHash<int, QByteArray> TransferRowModel::roleNames() const
{
    return {{KeyRole, "key"}, {TitleRole, "title"}, {DetailRole, "detail"}, {IconRole, "icon"}, {CheckedRole, "checked"}};
}

void TransferRowModel::setRows(const QList<TransferRow>& rows)
{
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        // Rows are compared by position, so two swapped rows are announced as two changes, not as
        // a move.
        if (rows[i] == m_rows[i])
            continue;
        m_rows[i] = rows[i];
        emit dataChanged(index(i), index(i));
    }
}

} // namespace vantelo
