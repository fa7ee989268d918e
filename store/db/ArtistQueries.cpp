#include "store/db/ArtistQueries.h"

#include "store/db/ArtistRows.h"
#include "store/db/LibraryScope.h"
#include "store/db/QueryRows.h"
#include "store/db/RowWrites.h"
#include "store/db/SearchKey.h"
#include "store/db/WhereClause.h"

namespace vantelo {

using namespace QueryRows;

namespace {

QList<ArtistEntity> readArtists(QSqlDatabase& db, const QString& sql, const QVariantList& arguments)
{
    return select(db, sql, arguments, artistFromRow);
}

} // namespace

QCoro::Task<qint64> ArtistQueries::saveArtist(const ArtistEntity& artist)
{
    return database().run([artist](QSqlDatabase& db) {
        return insertRow(db, QStringLiteral("artist"), artistToRow(artist), ConflictRule::replace);
    });
}

QCoro::Task<> ArtistQueries::saveArtists(QList<ArtistEntity> artists)
{
    return database().run([artists = std::move(artists)](QSqlDatabase& db) mutable {
        // Freed here when the caller handed its list over, not by the main loop.
        const QList<ArtistEntity> written = std::move(artists);
        insertAll(db, QStringLiteral("artist"), written, artistToRow, ConflictRule::replace);
    });
}

QCoro::Task<int> ArtistQueries::deleteArtistById(const QString& rowKey)
{
    return database().run([rowKey](QSqlDatabase& db) {
        return SqlStatement(db, QStringLiteral("DELETE FROM artist WHERE _id = ?")).exec({rowKey}).rowsAffected();
    });
}

QCoro::Task<int> ArtistQueries::deleteArtistsOfServer(const QString& serverId)
{
    return database().run([serverId](QSqlDatabase& db) {
        return SqlStatement(db, QStringLiteral("DELETE FROM artist WHERE server_id = ?")).exec({serverId}).rowsAffected();
    });
}

QCoro::Task<std::optional<ArtistEntity>> ArtistQueries::queryArtistByServerItemId(const QString& itemId,
                                                                                 const QString& serverId)
{
    return database().run([=](QSqlDatabase& db) {
        SqlStatement query(db, QStringLiteral("SELECT * FROM artist WHERE server_id = ? and item_id = ?"));
        query.exec({serverId, itemId});
        return first(query, artistFromRow);
    });
}

QCoro::Task<QList<ArtistEntity>> ArtistQueries::queryArtistIndexes(const ListFilters& filters,
                                                                  MusicServerType currentServerType)
{
    const std::optional<WhereClause> where = artistFilterWhere(filters, currentServerType);
    return database().run([where](QSqlDatabase& db) {
        const QString condition = where ? QStringLiteral(" WHERE ") + where->text : QString();
        return readArtists(db, QStringLiteral("SELECT * FROM artist") + condition + QStringLiteral(" ORDER BY index_type, name"),
                           where ? where->arguments : QVariantList());
    });
}

QCoro::Task<QList<ArtistEntity>> ArtistQueries::searchArtists(const QString& keyword, const QString& serverId,
                                                             const std::optional<QString>& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments{containsPattern(keyword)};
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
        return readArtists(db, QStringLiteral("SELECT * FROM artist WHERE name_fold like ? escape '\\' and ") + scope, arguments);
    });
}

} // namespace vantelo
