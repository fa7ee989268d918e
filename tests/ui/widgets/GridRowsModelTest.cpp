/*
 * Checks how a flat list of items is grouped into grid rows, each described by its first item's
 * index and its item count. The tests change a string list model under the rows, compare the
 * resulting layout as text, and count the signals to tell an update in place from a full reset.
 */
#include "ui/widgets/GridRowsModel.h"

#include <QSignalSpy>
#include <QStringListModel>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

QStringList itemsOf(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString::number(i);
    return items;
}

// Each row as "first+count".
QStringList rowsOf(const GridRowsModel& rows)
{
    QStringList shown;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex at = rows.index(row);
        shown << QStringLiteral("%1+%2").arg(rows.data(at, GridRowsModel::FirstItemRole).toInt())
                     .arg(rows.data(at, GridRowsModel::ItemCountRole).toInt());
    }
    return shown;
}

void append(QStringListModel& items, int count)
{
    // Inserting at the current row count puts the new items after the last one. They have empty
    // texts, which doesn't matter because only positions and counts are compared.
    const int at = items.rowCount();
    items.insertRows(at, count);
}

TEST(GridRowsModel, RowsHoldColumnsItemsAndTheLastOneTheRest)
{
    const struct {
        int items;
        int columns;
        QStringList rows;
    } cases[] = {
        {0, 3, {}},
        {1, 3, {"0+1"}},
        {3, 3, {"0+3"}},
        {7, 3, {"0+3", "3+3", "6+1"}},
        {2, 1, {"0+1", "1+1"}},
        {2, 0, {"0+1", "1+1"}}, // at least one column
    };
    for (const auto& c : cases) {
        QStringListModel items(itemsOf(c.items));
        GridRowsModel rows;
        rows.setColumns(c.columns);
        rows.setSource(&items);
        EXPECT_EQ(rowsOf(rows), c.rows) << c.items << " items in " << c.columns << " columns";
    }
}

// A page added at the end adds rows and fills the last one without laying
// out the rows the view shows again, so it keeps its place and its rows.
TEST(GridRowsModel, ItemsAtTheEndAddRowsWithoutAReset)
{
    QStringListModel items(itemsOf(7));
    GridRowsModel rows;
    rows.setColumns(3);
    rows.setSource(&items);
    // The spies start after the columns and source are set, so signals from that setup are not
    // counted.
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);

    // Seven items become eleven: row 2 grows from 6+1 to 6+3, and the two items left over form row
    // 3.
    append(items, 4);
    EXPECT_EQ(rowsOf(rows), (QStringList{"0+3", "3+3", "6+3", "9+2"}));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted carries the parent, the first and the last row, so 3 and 3 mean that just row 3
    // was added.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 3);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 3);
    ASSERT_EQ(changed.count(), 1) << "the partial last row is filled";
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 2);

    append(items, 1);
    EXPECT_EQ(rowsOf(rows), (QStringList{"0+3", "3+3", "6+3", "9+3"}));
    EXPECT_EQ(inserted.count(), 1) << "no new row for an item that fills the last";
    EXPECT_EQ(resets.count(), 0);
}

// Anything else moves items between cells: the rows are laid out anew.
TEST(GridRowsModel, OtherChangesLayTheRowsOutAnew)
{
    QStringListModel items(itemsOf(6));
    GridRowsModel rows;
    rows.setColumns(3);
    rows.setSource(&items);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);

    // An insertion at index 1 shifts the items after it, so it can't be handled as an append
    // although the count grows by one.
    items.insertRows(1, 1);
    EXPECT_EQ(rowsOf(rows), (QStringList{"0+3", "3+3", "6+1"}));
    items.removeRows(0, 4);
    EXPECT_EQ(rowsOf(rows), (QStringList{"0+3"}));
    rows.setColumns(2);
    EXPECT_EQ(rowsOf(rows), (QStringList{"0+2", "2+1"}));
    items.setStringList(itemsOf(2));
    EXPECT_EQ(rowsOf(rows), (QStringList{"0+2"}));
    // One reset for each of the four changes: insertion, removal, column count and new list.
    EXPECT_EQ(resets.count(), 4);
}

} // namespace
