#pragma once

#include "model/lists/ListFilter.h"
#include "model/lists/PagedResult.h"
#include "model/lists/SortTypeRules.h"
#include "model/records/Album.h"
#include "store/db/LibraryQueries.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace vantelo {

// Where an album page is refreshed from: the server's kind and record, and its
// album request (the client's getAlbum).
struct AlbumDetailSource {
    QString serverType;  // kind name
    QString serverId;
    MusicServerType kind = MusicServerType::subsonic;
    bool directMode = false;
    std::function<QCoro::Task<std::optional<Album>>(const QString& albumId)> getAlbum;
};

// The album table. Albums are keyed by their row key (server type, server id,
// item id), so equal album ids of two servers are two rows.
class AlbumQueries : public LibraryQueries {
public:
    using LibraryQueries::LibraryQueries;

    // Inserts or replaces every album in one transaction; returns their number.
    QCoro::Task<int> saveAlbums(QList<AlbumEntity> albums);
    // One page (from 1; size 0: all) of the albums matching the filters, with
    // the number of all matching albums.
    QCoro::Task<PagedResult<AlbumEntity>> queryAlbumsPage(const ListFilters& filters, qint64 page, qint64 pageSize,
                                                          const QList<SortType>& sorts,
                                                          MusicServerType currentServerType);
    // The albums of the (at most 20) played song groups with the highest play
    // count, or the latest play, of the server (and section).
    QCoro::Task<QList<AlbumEntity>> queryMostPlayedAlbums(const QString& serverId,
                                                          const std::optional<QString>& sectionId);
    QCoro::Task<QList<AlbumEntity>> queryRecentlyPlayedAlbums(const QString& serverId,
                                                              const std::optional<QString>& sectionId);
    // Albums whose title or artists contain the keyword (any case), in store
    // order. Without a page size every match, reported as page 1 of size 20
    // with their number; with one, that page (from 1) alone, its total unknown (0).
    QCoro::Task<PagedResult<AlbumEntity>> searchAlbums(const QString& keyword, const QString& serverId,
                                                       const std::optional<QString>& sectionId, qint64 page = 1,
                                                       qint64 pageSize = 0);
    QCoro::Task<std::optional<AlbumEntity>> queryAlbumById(const QString& rowKey);
    QCoro::Task<std::optional<AlbumEntity>> queryAlbumByServerItemId(const QString& itemId, const QString& serverId);
    QCoro::Task<int> deleteAlbumById(const QString& rowKey);
    // Every album of the server; answers how many rows went.
    QCoro::Task<int> deleteAlbumsOfServer(const QString& serverId);
    // Inserts or replaces the album, keeping the cached cover of its stored row
    // where the album has none; returns the stored album.
    QCoro::Task<AlbumEntity> saveAlbumDetail(const AlbumEntity& album);
    // The album page's album: the stored row, or, in direct mode or when
    // `refresh` is set, the server's album (stored again; deleted when the
    // server no longer has it). A failure is logged as "albumDetailExt error: "
    // and answered with the stored row.
    QCoro::Task<std::optional<AlbumEntity>> albumDetail(AlbumDetailSource source, QString albumItemId,
                                                        bool refresh = false);
};

} // namespace vantelo
