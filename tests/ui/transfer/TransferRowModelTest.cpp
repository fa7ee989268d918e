/*
 * Checks how setRows() tells views of a new list: the same rows with one tick changed give a
 * single dataChanged, a shorter list gives a reset.
 */
#include "ui/transfer/TransferRowModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantelo;

TEST(TransferRowModel, ATickChangesOneRowAndANewListResetsTheModel)
{
    TransferRowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QList<TransferRow> rows{{"1", "Home", {}, "library_music", false}, {"2", "Emby", {}, "library_music", false}};
    model.setRows(rows);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1), TransferRowModel::TitleRole), "Emby");

    // The spies start after the first setRows(), so its signals are not counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QList<TransferRow> ticked = rows;
    ticked[1].checked = true;
    model.setRows(ticked);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(model.data(model.index(1), TransferRowModel::CheckedRole), true);
    EXPECT_EQ(reset.size(), 0);

    // One row fewer cannot be told as changed data, so the reset count goes from 0 to 1.
    model.setRows({rows[0]});
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 1);
}
