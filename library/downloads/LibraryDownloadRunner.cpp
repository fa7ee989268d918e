/*
 * Works through the stored download queue one task at a time. downloadNextTask repeats step, which
 * takes a row, finds its song and server, has the audio streamed into a partial file, and then has
 * the result recorded or the task marked as failed. queueSongsForDownload fills the table, and
 * autoDownloadFavorites feeds it from the configured sources without starting the loop. Progress
 * and results go out on the bus as DownloadTask objects. Waiting is done through m_lifetime,
 * because the runner can be destroyed while a step is suspended.
 */
#include "library/downloads/LibraryDownloadRunner.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "core/logging/LogRedactor.h"
#include "core/platform/Connectivity.h"
#include "core/platform/FileCreationMask.h"
#include "core/settings/SettingsSections.h"
#include "core/storage/CachePaths.h"
#include "core/storage/PrivateFiles.h"
#include "core/time/Clock.h"
#include "library/lists/ListRequests.h"
#include "library/playlists/PlaylistSongs.h"
#include "playback/player/PlayerController.h"
#include "server/clients/MusicServerApi.h"
#include "server/covers/CoverDownload.h"
#include "server/http/HttpStream.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"
#include "store/db/SongRows.h"
#include "store/download/DownloadTaskTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInformation>

namespace vantelo {

namespace {

const QString kDownloadRoute = QStringLiteral("/downloads");

// Removes the partial file unless the transfer handed it over, also when the
// transfer's frame is unwound because its runner ended.
class PartFile {
public:
    explicit PartFile(QString path) : m_path(std::move(path)) {}
    ~PartFile()
    {
        if (!m_kept)
            QFile::remove(m_path);
    }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

// An error document in place of the audio: Subsonic-family servers answer
// a failed stream with 200 and XML or JSON; a proxy or portal with HTML.
bool isDocument(const QByteArray& contentType)
{
    // Lower case first, since a server may write the type in any case: "Application/JSON" is
    // matched too. An empty type counts as audio.
    const QByteArray type = contentType.toLower();
    return type.contains("xml") || type.contains("json") || type.contains("html");
}

// The application's own music folder holds its files, kept to the user like
// the rest of its profile; a folder the user chose holds the user's music,
// made as the user's other programs make files.
bool isOwnMusicFolder(const QString& folder)
{
    // canonicalFilePath is empty for a folder that does not exist yet, as before the first
    // download; the cleaned absolute path is compared then.
    const QFileInfo own(CachePaths::defaultDownloadDir());
    const QString canonical = own.canonicalFilePath();
    return folder == (canonical.isEmpty() ? QDir::cleanPath(own.absoluteFilePath()) : canonical);
}

// Not derived from std::exception, so it needs its own handler; transferSongFile throws it to
// leave the transfer from any depth with a text for the log.
struct TransferFailure {
    QString text;
};

QString firstLyricsText(const QList<LyricsInfo>& lyrics)
{
    // Only the first entry counts, and one of nothing but white space is treated as no lyrics.
    if (lyrics.isEmpty() || lyrics.first().lyric.trimmed().isEmpty())
        return QString();
    return lyrics.first().lyric;
}

} // namespace

bool isMobileOrMeteredNetwork(ConnectivityResult current)
{
    if (current == ConnectivityResult::mobile)
        return true;
    // Null when Qt has no network backend loaded; then only the kind given by the caller decides.
    const QNetworkInformation* info = QNetworkInformation::instance();
    return info
           && (info->transportMedium() == QNetworkInformation::TransportMedium::Cellular || info->isMetered());
}

LibraryDownloadRunner::LibraryDownloadRunner(LibraryDatabase& database, DownloadServices services)
    : AudioDownloadRunner(database), m_services(std::move(services))
{
}

LibraryDownloadRunner::~LibraryDownloadRunner()
{
    // Ended before the stream is cancelled, so whatever the cancellation wakes finds the owner
    // gone; the cancel callback in transferSongFile checks this too.
    m_lifetime.end();
    if (m_activeStream)
        m_activeStream->cancel();
}

QString LibraryDownloadRunner::downloadFolder() const
{
    return m_services.settings.transform.get().lastDownloadPath.value_or(CachePaths::defaultDownloadDir());
}

QCoro::Task<int> LibraryDownloadRunner::queueSongsForDownload(QList<SongEntity> songs, AudioQuality quality)
{
    SongQueries queries(database());
    const AudioFormat format = m_services.settings.transform.get().transcodeFormats;
    // One time for the whole batch, so its tasks do not differ by how long the loop took.
    const QDateTime now = Clock::instance().now();
    QList<DownloadTask> tasks;
    for (const SongEntity& song : songs) {
        // The check below needs the song with its local state, which the caller's copy may lack,
        // so it is looked up for each song.
        const SongEntity withState = co_await m_lifetime.guarded(queries.ensureLocalSongState(song));
        if (isSongMissingLocally(withState))
            tasks << downloadTaskFromSong(withState, quality, format, now);
    }
    // The temporary table object lives in the coroutine frame until this whole expression is done,
    // so it outlasts the wait.
    const int added = co_await m_lifetime.guarded(DownloadTaskTable(database()).addDownloadTasks(tasks));
    Q_UNUSED(added);
    logInfo(QStringLiteral("已添加 %1 个下载任务").arg(tasks.size()));
    // Counts the tasks built, not the rows added: of three songs with one already on disk the
    // result is 2, even if one of those two was queued before.
    co_return int(tasks.size());
}

QCoro::Task<> LibraryDownloadRunner::downloadNextTask(BackgroundTaskSink add)
{
    if (m_loopActive) {
        // The loop still finishing its step goes on with the queue.
        m_startRequested = true;
        co_return;
    }
    m_loopActive = true;
    const LifeGuard alive = m_lifetime.guard();
    try {
        do {
            // Cleared before the steps run, so a start arriving during them leaves it true and the
            // queue is read once more. Otherwise songs queued just after a step found the table
            // empty would wait for another start.
            m_startRequested = false;
            for (;;) {
                const StepEnd end = co_await m_lifetime.guarded(step(add));
                if (end == StepEnd::stop)
                    break;
            }
        } while (m_startRequested);
    } catch (const OwnerGone&) {
        // Passed on before the general handler, which writes to a member of a runner that no
        // longer exists in this case.
        throw;
    } catch (const std::exception& error) {
        logError(QStringLiteral("下载队列中断: ") + QString::fromUtf8(error.what()));
        running = false;
    }
    // The flag is a member, so it is touched only while the runner lives. It is also cleared after
    // an error, or later starts would be taken for requests to a running loop.
    if (alive.alive())
        m_loopActive = false;
}

QCoro::Task<LibraryDownloadRunner::StepEnd> LibraryDownloadRunner::step(BackgroundTaskSink add)
{
    DownloadTaskTable table(database());
    const std::optional<DownloadTask> next = co_await m_lifetime.guarded(table.queryNextDownloadTask());
    if (!next) {
        appLog(QStringLiteral("没有等待中的下载任务"));
        running = false;
        co_return StepEnd::stop;
    }
    // Any current server will do here; the one that holds the song is looked up further down. The
    // task keeps its row, so a later start can take it up again.
    if (!currentServerEntry(m_services.servers)) {
        logWarning(QStringLiteral("音乐服务未初始化，无法下载"));
        running = false;
        co_return StepEnd::stop;
    }
    // Set before finishTask can run, because that sends the value along with the number of tasks
    // left.
    running = true;
    DownloadTask task = *next;
    // Without usable paths nothing can be written, so this task fails alone and the loop goes on
    // with the next one.
    const std::optional<DownloadPaths> paths = downloadPathsFor(downloadFolder(), task);
    if (!paths) {
        logError(QStringLiteral("下载歌曲失败：") + QStringLiteral("unsafe file name: ") + task.title + u'.' + task.suffix);
        co_await m_lifetime.guarded(failTask(task));
        co_return StepEnd::next;
    }
    // An existing file counts as the finished download: no audio is fetched, but lyrics, cover and
    // the database record are still handled as after a transfer.
    if (QFileInfo::exists(paths->file)) {
        logWarning(QStringLiteral("文件已存在，取消下载: ") + paths->file);
        const std::optional<DownloadedFile> found = co_await m_lifetime.guarded(downloadedFile(task, paths->file));
        co_await m_lifetime.guarded(finishTask(task, add, found));
        co_return StepEnd::next;
    }
    logInfo(QStringLiteral("开始下载任务: ") + paths->file);
    // Changes this copy and tells the bus; the table row is not written here.
    task.status = DownloadStatus::downloading;
    m_services.bus.publishEvent(task);

    SongQueries songs(database());
    const std::optional<SongEntity> song = co_await m_lifetime.guarded(songs.querySongByKey(task.id));
    if (!song) {
        logError(QStringLiteral("下载任务对应的歌曲不存在: ") + task.id);
        // Without the song there is no server to ask, so the row is deleted instead of marked as
        // failed.
        co_await m_lifetime.guarded(table.deleteDownloadTask(task.id));
        co_return StepEnd::next;
    }
    // The song's own server, which need not be the current one: the queue can hold songs of
    // several servers.
    MusicServerApi* client = serverApiById(m_services.servers, song->serverId);
    if (!client) {
        logError(QStringLiteral("下载歌曲失败：") + QStringLiteral("no configured server ") + song->serverId);
        co_await m_lifetime.guarded(failTask(task));
        co_return StepEnd::next;
    }
    StreamRequest request;
    request.itemId = ItemId(song->id);
    request.format = m_services.settings.transform.get().transcodeFormats;
    request.mediaSourceId = song->mediaSourceId;
    request.quality = task.quality;
    // transferSongFile compares the stated length with the bytes received, so an estimated length
    // would make a complete transfer fail.
    request.estimateContentLength = false;
    task.downloadUrl = client->streamUrl(request);

    const DownloadCancelToken token = renewCancelToken();
    // Writes through a reference into this frame, which stays suspended during the transfer. The
    // counts are therefore still in the task when it is finished or failed: after 500 of 1000
    // bytes, failTask publishes 500 and 1000.
    const std::function<void(qint64, qint64)> progress = [this, &task](qint64 received, qint64 total) {
        publishDownloadProgress(task, received, total);
    };
    const bool done = co_await m_lifetime.guarded(transferSongFile(token, progress, *paths, task));
    if (!done) {
        co_await m_lifetime.guarded(failTask(task));
        co_return StepEnd::next;
    }
    const std::optional<DownloadedFile> fetched = co_await m_lifetime.guarded(downloadedFile(task, paths->file));
    co_await m_lifetime.guarded(finishTask(task, add, fetched));
    co_return StepEnd::next;
}

// Gathers what belongs to the audio file once it is in place. The reference parameters point into
// the frame of step, which waits for the result.
QCoro::Task<std::optional<DownloadedFile>> LibraryDownloadRunner::downloadedFile(const DownloadTask& task,
                                                                                 const QString& path)
{
    SongQueries songs(database());
    const std::optional<SongEntity> song = co_await m_lifetime.guarded(songs.querySongByKey(task.id));
    if (!song)
        co_return std::nullopt; // the row goes in finishTask, or every step would find it again
    MusicServerApi* client = serverApiById(m_services.servers, song->serverId);
    std::optional<QString> lyrics;
    // Lyrics of the song itself and those saved with its local copy both count, so the server is
    // asked only when neither has text.
    const bool hasLyrics = !song->lyric.value_or(QString()).isEmpty()
                           || (song->localSong && !song->localSong->savedLyrics.value_or(QString()).isEmpty());
    if (client && !hasLyrics) {
        try {
            QCoro::Task<QList<LyricsInfo>> lookup = client->getLyrics(*song);
            const QList<LyricsInfo> found = co_await m_lifetime.guarded(std::move(lookup));
            const QString text = firstLyricsText(found);
            if (!text.isEmpty())
                lyrics = text;
        } catch (const std::exception& error) {
            logError(QStringLiteral("获取歌词失败: ") + QString::fromUtf8(error.what()));
        }
    }
    if (client) {
        try {
            CoverArtRequest cover;
            cover.itemId = ItemId(song->id);
            cover.albumTitle = song->album;
            cover.artistNames = song->artists;
            cover.coverId = song->coverArtId;
            cover.type = CoverType::song;
            const std::optional<QString> url = client->coverArtUrl(cover);
            if (url) {
                const CoverOwner owner{client->serverType(), song->serverId};
                QCoro::Task<std::optional<QString>> fetch = downloadCover(m_services.covers, *url, owner);
                const std::optional<QString> file = co_await m_lifetime.guarded(std::move(fetch));
                // The result is not recorded with the song; the call is made for what it leaves in
                // the cover cache.
                Q_UNUSED(file);
            }
        } catch (const OwnerGone&) {
            // The runner's end has to stop the step, while the handlers below only log, so a song
            // without its cover is still recorded.
            throw;
        } catch (const HttpError& error) {
            logError(QStringLiteral("下载封面失败: ") + error.message());
        } catch (const std::exception& error) {
            logError(QStringLiteral("下载封面失败: ") + QString::fromUtf8(error.what()));
        }
    }
    DownloadedFile recorded{path, lyrics};
    co_return recorded;
}

QCoro::Task<> LibraryDownloadRunner::finishTask(DownloadTask task, const BackgroundTaskSink& add,
                                                std::optional<DownloadedFile> file)
{
    DownloadTaskTable table(database());
    // Done before the player reloads, because the player reads the song from the database and
    // would otherwise get the state from before the download.
    const qint64 count = co_await m_lifetime.guarded(table.finishDownloadTask(task.id, file));
    // The function itself may be unset, and it may return null while there is no player; both are
    // accepted.
    PlayerController* player = m_services.player ? m_services.player() : nullptr;
    if (file && player && player->currentSong() && player->currentSong()->rowId == RowKey(task.id))
        co_await m_lifetime.guarded(player->queryQueueSongFromDb());
    // With tasks left the entry is updated to the new count; at zero it is taken away instead of
    // being shown with 0.
    if (count > 0) {
        add(AddBackgroundTaskEvent{
            BackgroundTask{BackgroundTaskType::downloadAudio, true, running, count, std::nullopt, kDownloadRoute}});
    } else {
        add(RemoveBackgroundTaskEvent{BackgroundTaskType::downloadAudio});
    }
    task.status = DownloadStatus::completed;
    m_services.bus.publishEvent(task);
}

QCoro::Task<> LibraryDownloadRunner::failTask(DownloadTask task)
{
    task.status = DownloadStatus::failed;
    // The address carries the server's credentials.
    task.downloadUrl = redactCredentials(task.downloadUrl);
    // Stored before the loop asks for its next task, so the table already has this one as failed
    // by then.
    co_await m_lifetime.guarded(DownloadTaskTable(database()).updateDownloadTask(task));
    m_services.bus.publishEvent(task);
}

void LibraryDownloadRunner::publishDownloadProgress(DownloadTask& task, qint64 received, qint64 total)
{
    // Called for each chunk: chunks of 400 and 600 bytes from a body of 1000 publish 400, then
    // 1000. The total is -1 when the server states no length.
    task.downloadedBytes = received;
    task.totalBytes = total;
    m_services.bus.publishEvent(task);
}

QCoro::Task<bool> LibraryDownloadRunner::transferSongFile(DownloadCancelToken token,
                                                          std::function<void(qint64, qint64)> progress,
                                                          DownloadPaths paths, DownloadTask task)
{
    // Taken before the first wait, because afterwards this may point to a destroyed runner and
    // only the guard can tell.
    const LifeGuard alive = m_lifetime.guard();
    // Declared before the QFile below, so on any exit the file is closed first and the partial
    // file removed after that.
    PartFile part(paths.part);
    std::unique_ptr<HttpStream> body;
    try {
        // A cancellation that came before the start saves the request altogether.
        if (token.isCancelled())
            throw TransferFailure{QStringLiteral("cancelled")};
        const std::shared_ptr<HttpClient> client = m_services.http.nativeHttpClient();
        HttpRequest request = HttpRequest::get(QUrl(task.downloadUrl));
        body = co_await m_lifetime.guarded(client->stream(std::move(request)));
        // Catches a cancellation made while the reply was awaited. Nothing is awaited from here
        // until onCancel is registered, so the two together cover the whole transfer.
        if (token.isCancelled())
            throw TransferFailure{QStringLiteral("cancelled")};
        const QByteArray contentType = body->head().headers.valueOr("content-type");
        // Tested before any folder or file is made, so an error answer leaves nothing on the disk.
        if (isDocument(contentType))
            throw TransferFailure{QStringLiteral("the server answered a document (") + QString::fromLatin1(contentType)
                                  + QStringLiteral(") instead of audio")};
        const std::optional<qint64> length = body->contentLength();
        const qint64 total = length.value_or(-1);

        const QString folder = QFileInfo(paths.part).absolutePath();
        const bool ownFolder = isOwnMusicFolder(folder);
        // The folder decides the permissions: owner only for the application's own folder, the
        // user's usual ones for a chosen folder.
        makeFolders(folder, ownFolder ? kOwnerOnlyFolder : userFolderPermissions());
        QFile file(paths.part);
        if (!openPrivateFile(file, QIODevice::WriteOnly | QIODevice::Truncate))
            throw TransferFailure{QStringLiteral("cannot write ") + paths.part + QStringLiteral(": ") + file.errorString()};
        HttpStream* stream = body.get();
        m_activeStream = stream;
        // The callback can outlive this transfer. It therefore compares the active stream with its
        // own before using the pointer, and checks the guard before reading the member at all.
        token.onCancel([alive, stream, this] {
            if (alive.alive() && m_activeStream == stream)
                stream->cancel();
        });
        qint64 received = 0;
        for (;;) {
            const QByteArray chunk = co_await m_lifetime.guarded(body->read());
            if (chunk.isEmpty())
                break;
            // A short write, as on a full disk, ends the transfer at once instead of leaving a gap
            // in the file.
            if (file.write(chunk) != chunk.size())
                throw TransferFailure{QStringLiteral("cannot write ") + paths.part + QStringLiteral(": ")
                                      + file.errorString()};
            received += chunk.size();
            progress(received, total);
        }
        m_activeStream = nullptr;
        // Needed before the length test: without a stated length that test is skipped, and a
        // cancelled body could pass as a complete one.
        if (token.isCancelled())
            throw TransferFailure{QStringLiteral("cancelled")};
        // Too few and too many bytes both fail, so 900 received of 1000 stated leaves no song file
        // behind.
        if (length && received != *length)
            throw TransferFailure{QStringLiteral("the body ended after %1 of %2 bytes").arg(received).arg(*length)};
        // Buffered bytes can still fail to reach the disk, so this is tested before the file gets
        // its final name.
        if (!file.flush())
            throw TransferFailure{QStringLiteral("cannot write ") + paths.part + QStringLiteral(": ") + file.errorString()};
        file.close();
        // QFile::rename does not overwrite. If a file has appeared under the final name since step
        // looked, the transfer fails and that file stays as it is.
        if (!QFile::rename(paths.part, paths.file))
            throw TransferFailure{QStringLiteral("cannot rename to ") + paths.file};
        // The file was opened as a private one; in a folder the user chose, the finished song gets
        // the user's usual permissions. The result is not checked, so a refusal does not undo the
        // download.
        if (!ownFolder)
            QFile::setPermissions(paths.file, userFilePermissions());
        // Only after the rename, so every earlier exit deletes the partial file.
        part.keep();
        co_return true;
    } catch (const TransferFailure& failure) {
        logError(QStringLiteral("下载歌曲失败：") + failure.text);
    } catch (const HttpError& error) {
        logError(QStringLiteral("下载歌曲失败：") + error.message());
    } catch (const std::exception& error) {
        logError(QStringLiteral("下载歌曲失败：") + QString::fromUtf8(error.what()));
    }
    // Reached after a failure, perhaps with the runner gone, hence the guard first. The pointer
    // must be cleared before body is destroyed at the end of this method, or the destructor would
    // cancel a deleted stream.
    if (alive.alive() && m_activeStream == body.get())
        m_activeStream = nullptr;
    co_return false;
}

QCoro::Task<> LibraryDownloadRunner::autoDownloadFavorites(BackgroundTaskSink add)
{
    Q_UNUSED(add); // automatic downloads only queue; the worker starts with the next start request
    MusicServerApi* client = currentServerEntry(m_services.servers);
    if (!client)
        co_return;
    if (m_services.onMobileNetwork()) {
        logWarning(QStringLiteral("当前为移动网络，跳过自动下载"));
        co_return;
    }
    // Sources and quality are read once for the whole run, while the server is asked for again
    // with each source.
    const QStringList sources = m_services.settings.transform.get().autoDownloadSources();
    const AudioQuality quality = m_services.settings.transform.get().autoDownloadAudioQuality;
    for (const QString& source : sources) {
        // The client may be replaced while a source is read.
        MusicServerApi* current = currentServerEntry(m_services.servers);
        if (!current)
            co_return;
        QList<SongEntity> songs;
        if (source == QStringLiteral("starred_music")) {
            SongsRequest request;
            request.count = 0;
            request.filters = {ListFilter{FilterType::favorite, true}};
            request.sorts = {m_services.settings.sortType.get().starredSongSortType};
            const PagedResult<SongEntity> page = co_await m_lifetime.guarded(songsExt(*current, database(), request));
            songs = page.items;
        } else if (source == QStringLiteral("frequently_song")) {
            SongsRequest request;
            request.count = 20;
            request.sorts = {SortType::playCountDesc};
            const PagedResult<SongEntity> page = co_await m_lifetime.guarded(songsExt(*current, database(), request));
            // Holds the limit here as well, in case more than the requested 20 songs come back.
            songs = page.items.mid(0, 20);
        } else {
            // Takes the text after the last '=': "a=12" gives "12", and an entry without '=' is
            // used whole.
            const QString playlistId = source.section(u'=', -1);
            const QList<SortType> sorts{m_services.settings.sortType.get().songListSongSortType};
            const PagedResult<SongEntity> page =
                co_await m_lifetime.guarded(songsInPlaylist(*current, database(), playlistId, QString(), 0, sorts));
            songs = page.items;
        }
        // Queued source by source, so a song found in two sources already has its row the second
        // time and keeps it. If a later source throws, the songs of the earlier ones stay queued.
        const int queued = co_await m_lifetime.guarded(queueSongsForDownload(songs, quality));
        Q_UNUSED(queued);
    }
}

} // namespace vantelo
