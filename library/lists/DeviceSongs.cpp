/*
 * Gathers the songs that have a file on this device in two passes: stored songs with a recorded
 * download path, then files in the cache folder matched to stored songs by file name. Both passes
 * share the `listed` set of row keys, so a song that is both downloaded and cached appears once,
 * with the facts of its download. The joined list is then filtered, sorted and returned as one
 * page.
 */
#include "library/lists/DeviceSongs.h"

#include "core/storage/SafeFileName.h"
#include "model/lists/SongFilter.h"
#include "model/lists/SortTypeRules.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "store/db/SongQueries.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace vantelo {

namespace {

void takeFileFacts(SongEntity& song, const QFileInfo& file)
{
    song.size = file.size();
    song.suffix = file.suffix();
}

} // namespace

QCoro::Task<PagedResult<SongEntity>> deviceSongs(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                 ListFilters filters, SortType sort, QString musicFolder,
                                                 QString songCacheFolder)
{
    SongQueries queries(database);
    const QString serverId = client->config().id();
    const QString sectionId = client->currentSectionId();
    QList<SongEntity> songs;
    QSet<QString> listed;
    QList<SongEntity> downloaded = co_await queries.queryCachedSongs(serverId, sectionId);
    for (SongEntity& song : downloaded) {
        const QString recorded = song.localSong ? song.localSong->cachedFilePath.value_or(QString()) : QString();
        // QDir::filePath returns an absolute recorded path unchanged, and a relative one may
        // contain "..", so the result still has to be checked against the folder.
        const QString path = QDir(musicFolder).filePath(recorded);
        const QFileInfo file(path);
        // The stored path is only a name to look at: nothing outside the folder counts.
        if (recorded.isEmpty() || !isInsideFolder(musicFolder, path) || !file.isFile())
            continue;
        takeFileFacts(song, file);
        // The key is noted before the song is moved from on the next step.
        listed.insert(song.rowId);
        songs.append(std::move(song));
    }

    // Reading by name gives the files a fixed order, which the stable sort below keeps between
    // songs that compare equal.
    const QFileInfoList cached = QDir(songCacheFolder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& file : cached) {
        const QString name = file.fileName();
        if (name.endsWith(QLatin1String(".part")) || name.endsWith(QLatin1String(".mime")))
            continue;
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // Only the last extension is cut: "a.b.flac" gives the key "a.b", and a name without a dot
        // is the key as it stands.
        const QString rowKey = dot < 0 ? name : name.left(dot);
        if (rowKey.isEmpty() || listed.contains(rowKey))
            continue;
        QList<SongEntity> found = co_await queries.querySongsWithLocalStateWhere(QStringLiteral("_id"), rowKey);
        for (SongEntity& song : found) {
            // The cache is shared by every server: only this server's library is listed.
            if (song.serverId != serverId || song.sectionId != sectionId)
                continue;
            takeFileFacts(song, file);
            listed.insert(rowKey);
            songs.append(std::move(song));
        }
    }

    songs = filterSongsInMemory(std::move(songs), filters, client->serverType());
    const auto before = compareSongsBySortType(sort);
    std::stable_sort(songs.begin(), songs.end(), [&](const SongEntity& a, const SongEntity& b) { return before(a, b); });

    PagedResult<SongEntity> result;
    // Both counts are read before the list is moved into the result.
    result.total = songs.size();
    result.page = 1;
    result.pageSize = songs.size();
    result.items = std::move(songs);
    co_return result;
}

} // namespace vantelo
