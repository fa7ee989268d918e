#pragma once

#include "model/lists/ListFilter.h"
#include "model/records/Artist.h"
#include "store/db/LibraryQueries.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

// The artist table (artists keyed by their row key).
class ArtistQueries : public LibraryQueries {
public:
    using LibraryQueries::LibraryQueries;

    QCoro::Task<qint64> saveArtist(const ArtistEntity& artist);
    // Inserts or replaces every artist in one transaction.
    QCoro::Task<> saveArtists(QList<ArtistEntity> artists);
    QCoro::Task<int> deleteArtistById(const QString& rowKey);
    QCoro::Task<int> deleteArtistsOfServer(const QString& serverId);
    QCoro::Task<std::optional<ArtistEntity>> queryArtistByServerItemId(const QString& itemId, const QString& serverId);
    // The artists matching the filters (artistFilterWhere), ordered by index
    // letter and name: the alphabet index of the artist list.
    QCoro::Task<QList<ArtistEntity>> queryArtistIndexes(const ListFilters& filters, MusicServerType currentServerType);
    // Artists of the server (and section) whose name contains the keyword (any case).
    QCoro::Task<QList<ArtistEntity>> searchArtists(const QString& keyword, const QString& serverId,
                                                   const std::optional<QString>& sectionId);
};

} // namespace vantelo
