#pragma once

#include "model/lists/ListFilter.h"
#include "model/lists/PagedResult.h"
#include "model/lists/SortTypeRules.h"
#include "model/records/Song.h"
#include "store/db/LibraryQueries.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

// Songs and their local state (tables song and local_song). Songs are read
// with the joined select (their local state attached, without play progress);
// every value is a bound parameter. Every operation fails with the database's
// error (DatabaseError, RowTypeError), never with an empty result.
class SongQueries : public LibraryQueries {
public:
    using LibraryQueries::LibraryQueries;

    QCoro::Task<std::optional<SongEntity>> querySongByServerItemId(const QString& serverId, const QString& itemId);
    // The songs of the given item ids, newest creation time first.
    QCoro::Task<QList<SongEntity>> querySongsByServerItemIds(const QString& serverId, const QStringList& itemIds);
    QCoro::Task<std::optional<SongEntity>> querySongByKey(const QString& rowKey);
    // One page (from 1; page size 0: every song) of the songs matching the
    // filters, with the number of all matching songs.
    QCoro::Task<PagedResult<SongEntity>> querySongsPage(const ListFilters& filters, qint64 page, qint64 pageSize,
                                                        const QList<SortType>& sorts,
                                                        MusicServerType currentServerType);
    // The number of stored songs of the server and section.
    QCoro::Task<qint64> countLocalSongs(const QString& serverId, const QString& sectionId);
    // Sets "starred" to now, or clears it; returns the rows changed.
    QCoro::Task<int> starSongRow(const QString& itemId, const QString& serverId);
    QCoro::Task<int> unstarSongRow(const QString& itemId, const QString& serverId);
    // Writes the songs and their local state (both replacing earlier rows) in
    // one transaction; fails, writing nothing, when a song has no local state.
    QCoro::Task<> saveSongsWithLocalState(const QList<SongEntity>& songs);
    // Writes the songs' rows (replacing earlier ones) with the folders of
    // their paths in one transaction, leaving their local state alone;
    // returns the songs with `folderId` set.
    QCoro::Task<QList<SongEntity>> saveSongs(const QList<SongEntity>& songs);
    // Rewrites every column of the stored row with the song's key (a play
    // raises the play count and the last play time); returns the rows changed.
    QCoro::Task<int> updateSongRow(const SongEntity& song);
    // Deletes the rows of one server item (only in the section, when given):
    // the server no longer has the song.
    QCoro::Task<int> deleteSongRowsByItemId(const QString& itemId, const QString& serverId,
                                            const std::optional<QString>& sectionId);
    // Deletes every song of the server (only of the section, when given).
    QCoro::Task<int> deleteSongsOfServer(const QString& serverId, const std::optional<QString>& sectionId);
    // The song's local state from its stored row, or a new empty one keyed by
    // the song's row key; the song is returned with it attached.
    QCoro::Task<SongEntity> ensureLocalSongState(const SongEntity& song);
    // The songs with their stored local state attached; songs without one
    // get an empty state, written in one batch. One query for all songs.
    QCoro::Task<QList<SongEntity>> attachLocalStates(QList<SongEntity> songs);

    // One page (from 1) of the songs whose title, artist or album contains
    // the keyword (any case), newest first.
    QCoro::Task<QList<SongEntity>> searchSongsByTitle(const QString& keyword, const QString& serverId,
                                                      const std::optional<QString>& sectionId, qint64 page = 1,
                                                      qint64 pageSize = kTitleSearchPageSize);
    static constexpr qint64 kTitleSearchPageSize = 100;
    // Whether keyword searches look songs up in the search index (an
    // upgraded file fills it in steps after opening; until then they scan).
    QCoro::Task<bool> isSearchIndexReady();
    // Songs whose local state names a cached file, newest first.
    QCoro::Task<QList<SongEntity>> queryCachedSongs(const QString& serverId, const std::optional<QString>& sectionId);
    // The saved play queue, in queue order.
    QCoro::Task<QList<SongEntity>> queryQueuedSongs();
    // Songs of the server with the path, or with the title and (when given)
    // the artist as one of the song's artists. Read without local columns.
    QCoro::Task<QList<SongEntity>> matchImportedSong(const std::optional<QString>& artist,
                                                     const std::optional<QString>& path, const QString& title,
                                                     const QString& serverId);
    // Songs whose `column` (a column of table song) equals `value`, with their
    // local state.
    QCoro::Task<QList<SongEntity>> querySongsWithLocalStateWhere(const QString& column, const QVariant& value);
    // The songs of one folder with their local state, ordered by `sort`; each
    // keyword narrows them to titles, artists or albums containing it (any case).
    QCoro::Task<QList<SongEntity>> queryFolderSongs(const QString& folderId, const QStringList& keywords, SortType sort);
    // The songs of one daily recommendation list.
    QCoro::Task<QList<SongEntity>> queryDailyRecommendedSongs(const QString& listId, const QString& serverId,
                                                              const std::optional<QString>& sectionId);

    // Local state.
    QCoro::Task<qint64> saveLocalSong(const LocalSong& localSong);
    QCoro::Task<> saveLocalSongs(const QList<LocalSong>& localSongs);
    // The full local state, play progress included.
    QCoro::Task<std::optional<LocalSong>> queryLocalSongById(const QString& rowKey);
    QCoro::Task<QList<LocalSong>> queryLocalSongsByIds(const QStringList& rowKeys);
    QCoro::Task<int> deleteLocalSongsByIds(const QStringList& rowKeys);
    // The song rows with these row keys ("_id"), every key a bound argument.
    QCoro::Task<int> deleteSongRowsByKeys(const QStringList& rowKeys);
    QCoro::Task<int> deleteAllLocalSongs();
    // Clears every queue position, then numbers the given songs from 0 in
    // order (songs without local state get none).
    QCoro::Task<> saveQueueOrder(const QStringList& rowKeysInQueueOrder);
    // Sets the lyric offset, and the saved lyrics when given; 0 when the song
    // has no local state.
    QCoro::Task<int> saveLyricsOffset(const QString& rowKey, qint64 offset,
                                      const std::optional<QString>& savedLyrics = std::nullopt);
    // Sets the saved lyrics alone, making the song's local state when it has
    // none: whatever else the row holds (a download's path) stays.
    QCoro::Task<> saveSavedLyrics(const QString& rowKey, const QString& lyrics);
    // Clears the daily recommendation marks of the server's (and section's) songs.
    QCoro::Task<int> clearRecommendDates(const std::optional<QString>& sectionId, const QString& serverId);
};

} // namespace vantelo
