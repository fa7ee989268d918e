#pragma once

#include "core/async/WeakRef.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/RowEncoding.h"
#include "store/db/SqlStatement.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

namespace vantelo {

// Makes the stored stars of one library exactly the given ones (item id and
// star time): every other song of the server and section loses its star. One
// transaction, so the favourites are never seen empty halfway.
inline QCoro::Task<> replaceStarredSongRows(WeakRef<LibraryDatabase> database, QString serverId, QString sectionId,
                                     QList<std::pair<QString, QDateTime>> starred)
{
    QCoro::Task<> job = database->run([=](QSqlDatabase& db) {
        SqlTransaction transaction(db);
        SqlStatement(db, QStringLiteral("UPDATE song SET starred = NULL WHERE server_id = ? and section_id = ?"))
            .exec({serverId, sectionId});
        SqlStatement star(db, QStringLiteral(
                                  "UPDATE song SET starred = ? WHERE server_id = ? and section_id = ? and item_id = ?"));
        for (const auto& [itemId, time] : starred)
            star.exec({RowEncoding::dateTimeOrNull(time), serverId, sectionId, itemId});
        transaction.commit();
    });
    co_await std::move(job);
}

} // namespace vantelo
