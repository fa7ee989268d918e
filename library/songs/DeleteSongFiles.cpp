/*
 * Deletes the local audio files of songs and, on request, the songs themselves from the current
 * server. The local part always runs first: cached files, then downloaded files with their
 * records, then a re-read of the playing song. The stored rows and playlist entries go only after
 * the server has confirmed its deletion, followed by an event for the rest of the application.
 * Every file removal passes through deleteSongFile, which checks the real location against the
 * song folders.
 */
#include "library/songs/DeleteSongFiles.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/settings/TransformSettings.h"
#include "core/storage/CachePaths.h"
#include "core/text/CommonMessages.h"
#include "library/actions/ActionMessages.h"
#include "model/outcome/Outcome.h"
#include "model/events/AppEvents.h"
#include "playback/player/PlayerController.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "server/streams/StreamQuality.h"
#include "store/db/PlaylistQueries.h"
#include "store/db/SongQueries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>

namespace vantelo {

namespace {

// Expects a path that is already canonical. The added slash keeps sibling folders apart:
// "/music-old/a.mp3" does not lie inside "/music". A folder that does not exist has an empty
// canonical path and contains nothing.
bool liesInside(const QString& canonicalPath, const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return !canonicalFolder.isEmpty() && canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

// Deletes `path` when it exists and really lies in one of the song folders.
void deleteSongFile(const QString& path, const SongFileFolders& folders)
{
    const QFileInfo file(path);
    if (!file.exists())
        return;
    // Links and ".." are resolved before the check, so a link inside a song folder that points
    // elsewhere is judged by its target.
    const QString real = file.canonicalFilePath();
    if (!liesInside(real, folders.musicFolder) && !liesInside(real, folders.songCacheFolder)) {
        logWarning(QStringLiteral("Skipped deleting a file outside the song folders: ") + path);
        return;
    }
    QFile::remove(real);
}

// The playing song still holds the download path it was queued with: read
// it again when its record was just cleared.
QCoro::Task<> rereadCurrentSongAmong(QPointer<PlayerController> player, QList<LocalSong> cleared)
{
    // The pointer is null when the player was destroyed during an earlier wait, or when the caller
    // passed none.
    const QueueSong* current = player ? player->currentSong() : nullptr;
    if (!current)
        co_return;
    const QString rowId = current->rowId.text();
    if (std::none_of(cleared.cbegin(), cleared.cend(), [&rowId](const LocalSong& record) { return record.rowId == rowId; }))
        co_return;
    // Only the player's closing is swallowed; any other failure reaches the caller.
    try {
        co_await player->queryQueueSongFromDb();
    } catch (const OwnerGone&) {
        // The player closed meanwhile: nothing plays the file any more.
    }
}

} // namespace

// Builds the lookup from the song's row key, suffix and the given folders. The transcode format is
// part of it, so the folders should come from the settings in use, as currentSongFileFolders reads
// them.
QString cachedAudioPath(const SongEntity& song, const SongFileFolders& folders)
{
    CachedSongQuery query;
    query.rowKey = RowKey(song.rowId);
    query.suffix = song.suffix.value_or(QString());
    query.musicFolder = folders.musicFolder;
    query.songCacheFolder = folders.songCacheFolder;
    query.transcodeFormat = folders.transcodeFormat;
    return cachedSongPath(query);
}

SongFileFolders currentSongFileFolders(SectionHolder<TransformSettings>& transform)
{
    return {CachePaths::defaultDownloadDir(), CachePaths::songCacheDir(transform), transform.get().transcodeFormats};
}

QCoro::Task<Outcome> deleteSongFiles(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                     QList<SongEntity> songs,
                                     bool alsoDeleteFromServer, SongFileFolders folders, AppEventBus& bus,
                                     PlayerController* player)
{
    // The player may close while the deletion waits.
    const QPointer<PlayerController> playing(player);
    // Two ids are collected for each song: the row id names it in the local database, the item id
    // names it to the server.
    QStringList ids;
    QStringList itemIds;
    for (const SongEntity& song : songs) {
        deleteSongFile(cachedAudioPath(song, folders), folders);
        ids << song.rowId;
        itemIds << song.id;
    }
    SongQueries queries(database);
    QList<LocalSong> records = co_await queries.queryLocalSongsByIds(ids);
    for (LocalSong& record : records) {
        // The stored path is resolved against the music folder, but QDir returns an absolute path
        // unchanged, so the folder check in deleteSongFile still matters here.
        if (record.cachedFilePath)
            deleteSongFile(QDir(folders.musicFolder).filePath(*record.cachedFilePath), folders);
        // The record is kept and only its file path cleared, so its other local state survives a
        // deletion that stays local.
        record.cachedFilePath.reset();
        co_await queries.saveLocalSong(record);
    }
    // Must follow the saves above, because the player reads the song again from the database.
    co_await rereadCurrentSongAmong(playing, records);
    if (!alsoDeleteFromServer)
        co_return Outcome::success(msg::deleteSuccess.text());
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client) {
        // The local files are gone, but the server deletion that was asked for did not happen.
        co_return Outcome::warning(msg::notConnectedToMusicService.text());
    }
    // Stays false both when the server refuses and when the request throws, so both end in the
    // same error outcome, with the local files already handled.
    bool deleted = false;
    try {
        QCoro::Task<bool> request = client->deleteItems(itemIds);
        deleted = co_await std::move(request);
    } catch (...) {
        logError(QStringLiteral("删除歌曲失败 ") + errorText(std::current_exception()));
    }
    if (!deleted)
        co_return Outcome::error(msg::deleteFailed.text());
    // From here on the songs no longer exist on the server, so their rows, local records and
    // playlist entries are removed by row id.
    co_await queries.deleteSongRowsByKeys(ids);
    co_await queries.deleteLocalSongsByIds(ids);
    PlaylistQueries playlists(database);
    co_await playlists.deleteRelationsOfSongs(ids);
    QList<RowKey> rowKeys;
    rowKeys.reserve(ids.size());
    for (const QString& id : std::as_const(ids))
        rowKeys << RowKey(id);
    // Published after the rows are gone, so a listener that queries the database no longer finds
    // the songs. The event takes over both id lists, which are not used afterwards.
    bus.publishEvent(SongsDeletedEvent{std::move(rowKeys), std::move(itemIds)});
    co_return Outcome::success(msg::deleteSuccess.text());
}

} // namespace vantelo
