#pragma once

#include "model/lists/ListFilter.h"
#include "model/records/Artist.h"
#include "store/db/LibraryQueries.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

// How many artists of a list are filed under one index letter.
struct ArtistLetterCount {
    QString letter;
    qint64 count = 0;

    bool operator==(const ArtistLetterCount&) const = default;
};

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
    // One page (from 1) of those artists in the same order. The page after
    // the one served last continues from its last row rather than counting
    // past the earlier ones.
    QCoro::Task<QList<ArtistEntity>> queryArtistIndexPage(const ListFilters& filters, MusicServerType currentServerType,
                                                          qint64 page, int pageSize);
    // The letters of those artists in index order, each with its number of
    // artists: where each letter starts and how long the list is, without
    // reading a row.
    QCoro::Task<QList<ArtistLetterCount>> countArtistLetters(const ListFilters& filters,
                                                             MusicServerType currentServerType);
    // Artists of the server (and section) whose name contains the keyword (any
    // case), in store order: all of them, or with a page size that page (from 1).
    QCoro::Task<QList<ArtistEntity>> searchArtists(const QString& keyword, const QString& serverId,
                                                   const std::optional<QString>& sectionId, qint64 page = 1,
                                                   qint64 pageSize = 0);
};

} // namespace vantelo
