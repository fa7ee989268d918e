/*
 * Turns player events and a one-second tick into progress reports, counted plays and preparation
 * of the next song. onPlaying and onSong choose the tracked song, and progress is reported only
 * while that song is still the current one. Pauses, completions and song changes all lead to
 * submitPlay, whose checks let one play through to finishSubmission for the server report and the
 * local count. The event handlers start these coroutines without waiting for them, so code that
 * uses members after a network or database wait first checks through a QPointer that the service
 * still exists.
 */
#include "playback/report/PlayReportService.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/settings/TransformSettings.h"
#include "core/storage/CachePaths.h"
#include "core/time/Delay.h"
#include "model/events/AppEvents.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/MediaAddressSource.h"
#include "playback/player/PlayerController.h"
#include "playback/report/SongFileDownload.h"
#include "server/http/HttpClient.h"
#include "server/clients/MusicServerApi.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/proxy/TagLyrics.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace vantelo {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Reads the exception being handled, so it may only be called from inside a catch block.
void logReportFailure() { logError(QStringLiteral("上报播放状态失败: ") + errorText(std::current_exception())); }

// Whole seconds since `since` on the monotonic clock.
seconds elapsedSince(Clock::Duration since)
{
    // The cast drops fractions: 9.9 s reads as 9, so a 10 s interval is met only after ten full
    // seconds.
    return duration_cast<seconds>(Clock::instance().monotonic() - since);
}

// Headers a fetch of the song's stream address needs (kinds that keep their
// token out of addresses).
HttpHeaders streamHeadersOf(const ServerRegistry& servers, const QueueSong& song)
{
    MusicServerApi* api = serverApiById(servers, song.serverId);
    return api ? api->streamHeaders() : HttpHeaders();
}

// Pre-cached files belong to the song cache: a path elsewhere (a downloaded
// song's place in the music folder) is never written by a pre-cache.
bool liesInSongCache(SectionHolder<TransformSettings>& transform, const QString& path)
{
    // Compares absolute path texts without resolving links, and only the direct parent folder: a
    // file in a sub-folder of the cache does not match.
    const QString cache = QDir::cleanPath(QDir(CachePaths::songCacheDir(transform)).absolutePath());
    return !path.isEmpty() && QFileInfo(path).absoluteDir().absolutePath() == cache;
}

} // namespace

// Both time stamps start at construction, so neither interval counts as already over at the first
// tick. m_lastNotify is copied from m_lastReport and therefore has to stay declared after it.
PlayReportService::PlayReportService(PlayerController& controller, const PlayerEventStream& playerEvents,
                                     AppEventBus& bus, const ServerRegistry& servers, LibraryDatabase& database,
                                     NativeHttpClientHolder& http, SectionHolder<TransformSettings>& transform,
                                     QObject* parent)
    : QObject(parent), m_controller(controller), m_bus(bus), m_servers(servers), m_database(database), m_http(http),
      m_transform(transform),
      m_lastReport(Clock::instance().monotonic()), m_lastNotify(m_lastReport)
{
    trackCompletedEvents(playerEvents).listen(this, [this](const PlayReportEvent& report) {
        if (!report.completed)
            return;
        // Lets onPlaying or onSong track the same item afresh when it starts again, as when one
        // song is repeated.
        m_finished = true;
        submitPlay(report);
        // submitPlay runs up to its first wait before it returns, so it has already compared and
        // stored the item id. Clearing the id afterwards lets the next playing of the same song
        // count. Example: a pause at 60% counts the play, the completion is then refused as the
        // same item, and a later replay can count again.
        m_lastSubmittedItemId.reset();
    });
    songLeftEvents(playerEvents).listen(this, [this](const PlayReportEvent& report) {
        submitPlay(report);
        m_lastSubmittedItemId.reset();
    });
    playingEvents(playerEvents).listen(this, [this](bool playing) { onPlaying(playing); });
    audioInfoEvents(playerEvents).listen(this, [this](const std::optional<QueueSong>& song) { onSong(song); });
    speedEvents(playerEvents).listen(this, [this](double) { reportPlaybackState(); });
    connect(&m_tick, &Timer::timeout, this, &PlayReportService::onTick);
    m_tick.start(seconds(1));
    m_bus.eventsOfType<SongStreamCompletedEvent>().listen(
        this, [this](const SongStreamCompletedEvent& event) { precacheNextSong(event.rowKey); });

    // Not waited for: a large cache folder must not hold up the player start.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // No exception may leave a queued call: a clean-up that cannot run is only logged.
            try {
                deleteLeftoverTempFiles(CachePaths::songCacheDir(m_transform));
            } catch (...) {
                logWarning(QStringLiteral("清理临时文件失败：") + errorText(std::current_exception()));
            }
        },
        Qt::QueuedConnection);
}

PlayReportService::~PlayReportService()
{
    // The map's handles share their mark with the copies held by the downloads, so this reaches
    // transfers still running; a finished one has no transfer attached any more.
    for (PrecacheTask& task : m_precacheTasks)
        task.cancel.cancel();
}

// Works in whole seconds, and both limits are strict. A 200 s song needs 101 s, since 100 * 2 is
// not more than 200. A 600 s song counts from 240 s: 239 / 60 gives 3, which is not more than 3,
// while 240 / 60 gives 4. A song of exactly 30 s is refused, as is an unknown length of zero.
bool PlayReportService::countsAsPlayed(std::chrono::microseconds position, std::chrono::microseconds duration)
{
    const qint64 lengthSeconds = duration_cast<seconds>(duration).count();
    const qint64 heardSeconds = duration_cast<seconds>(position).count();
    if (lengthSeconds <= 30)
        return false;
    return heardSeconds / 60 > 3 || heardSeconds * 2 > lengthSeconds;
}

// Leaves m_lastSubmittedItemId alone: tracking a song again must not by itself allow a second
// count of the same playing.
void PlayReportService::track(const QueueSong& song)
{
    m_trackedServerId = song.serverId;
    m_trackedItemId = song.itemId;
    m_finished = false;
}

QCoro::Task<> PlayReportService::reportPlaybackState()
{
    // The server comes from the tracked song, while position and state come from the player. The
    // test below makes sure both speak of the same item, because the player may have moved on
    // before tracking follows.
    const ServerConfigPtr server = m_trackedServerId ? serverConfigById(m_servers, *m_trackedServerId) : nullptr;
    const QueueSong* song = m_controller.currentSong();
    const PlayerBackend* backend = m_controller.playerForType();
    if (!server || !server->api() || !m_trackedItemId || !song || song->itemId != *m_trackedItemId
        || song->isRadioStation() || !backend)
        co_return;
    ScrobbleReport report;
    report.song.serverId = song->serverId;
    report.song.id = m_trackedItemId->text();
    report.song.title = song->title;
    report.position = duration_cast<milliseconds>(backend->position());
    report.duration = duration_cast<milliseconds>(song->duration);
    // A DLNA backend is reported at normal speed whatever its own rate says.
    report.playbackRate = backend->type() == PlayerType::dlna ? 1.0 : backend->rate();
    report.paused = !backend->isPlaying();
    // Stamped before the wait: a slow server must not make every tick report again.
    m_lastReport = Clock::instance().monotonic();
    // No member is used after this wait, so no check for a destroyed service is needed here.
    try {
        QCoro::Task<> sending = server->api()->scrobble(std::move(report));
        co_await std::move(sending);
    } catch (...) {
        logReportFailure();
    }
}

// A pause sends a progress report and then tries to count the play. A start either tracks a new or
// finished song, leaving its first report to the tick, or reports the resumed one at once.
void PlayReportService::onPlaying(bool playing)
{
    const QueueSong* song = m_controller.currentSong();
    if (!playing) {
        reportPlaybackState();
        if (!song)
            return;
        // Without a backend both times are zero, which countsAsPlayed refuses.
        const PlayerBackend* backend = m_controller.playerForType();
        submitPlay(PlayReportEvent{song->serverId, song->itemId, backend ? backend->position() : PlaybackDuration(0),
                                   backend ? backend->duration() : PlaybackDuration(0), true});
        return;
    }
    if (!song)
        return;
    // An empty tracked id differs from every item id, so the first song played is tracked here.
    if (song->itemId != m_trackedItemId || m_finished)
        track(*song);
    else
        reportPlaybackState();
}

// Handles a song change during playback. If nothing is playing yet, tracking is left to onPlaying,
// and an empty song keeps the previous tracking.
void PlayReportService::onSong(const std::optional<QueueSong>& song)
{
    if (song && song->itemId == m_trackedItemId && !m_finished)
        return;
    const PlayerBackend* backend = m_controller.playerForType();
    if (!song || !backend || !backend->isPlaying())
        return;
    track(*song);
    reportPlaybackState();
}

void PlayReportService::onTick()
{
    if (!m_trackedItemId)
        return;
    // A paused song was reported when it paused; it is reported again once it resumes.
    const PlayerBackend* backend = m_controller.playerForType();
    if (backend && backend->isPlaying() && elapsedSince(m_lastReport) >= kReportInterval)
        reportPlaybackState();
    // Runs during a pause too. The stamp moves even if serverNotify finds nothing to do, so the
    // next try comes a full interval later.
    if (elapsedSince(m_lastNotify) >= kNotifyInterval) {
        m_lastNotify = Clock::instance().monotonic();
        serverNotify();
    }
}

// Lets one play through at a time; a play that arrives during a submission or its quiet time is
// dropped, not queued. The two marks are set only after the length and server checks, so a refused
// report does not block the next one.
QCoro::Task<> PlayReportService::submitPlay(PlayReportEvent report)
{
    if (m_submitting || report.itemId == m_lastSubmittedItemId)
        co_return;
    if (!countsAsPlayed(report.position, report.duration))
        co_return;
    ServerConfigPtr server = serverConfigById(m_servers, report.serverId);
    if (!server || !server->api())
        co_return;
    // Set before the first wait, so an event arriving while the database is read already finds the
    // gate closed.
    m_submitting = true;
    m_lastSubmittedItemId = report.itemId;
    QCoro::Task<> finishing = finishSubmission(std::move(server), std::move(report));
    co_await std::move(finishing);
}

// Reads the local row, reports to the server, raises the local count, and opens the gate again
// after the quiet time. A failed server report or row update is logged and does not skip the steps
// that follow it.
QCoro::Task<> PlayReportService::finishSubmission(ServerConfigPtr server, PlayReportEvent report)
{
    QPointer<PlayReportService> self(this);
    std::optional<SongEntity> song;
    try {
        QCoro::Task<std::optional<SongEntity>> reading =
            SongQueries(m_database).querySongByServerItemId(report.serverId, report.itemId.text());
        song = co_await std::move(reading);
    } catch (...) {
        logReportFailure();
    }
    if (!self)
        co_return;
    // A failed read ends here as well, like a song without a local row: nothing is reported or
    // counted, and the gate opens without the quiet time.
    if (!song) {
        m_submitting = false;
        co_return;
    }
    // Taken once, so the server and the local row get the same play time.
    const QDateTime now = Clock::instance().now();
    // Asked again because the client may have gone during the read; the local count goes on
    // without it.
    if (server->api()) {
        ScrobbleReport scrobble;
        scrobble.song = *song;
        scrobble.completed = true;
        scrobble.time = now;
        scrobble.position = duration_cast<milliseconds>(report.position);
        scrobble.duration = duration_cast<milliseconds>(report.duration);
        try {
            QCoro::Task<> sending = server->api()->scrobble(std::move(scrobble));
            co_await std::move(sending);
        } catch (...) {
            logReportFailure();
        }
        if (!self)
            co_return;
    }
    song->lastPlayTime = now;
    song->playCount += 1;
    try {
        QCoro::Task<int> writing = SongQueries(m_database).updateSongRow(*song);
        co_await std::move(writing);
        if (!self)
            co_return;
        // Announced only after the write returned, so listeners that read the database again do so
        // after the update.
        LibraryItemsUpdatedEvent updated;
        updated.songs = QList<Song>{*song};
        m_bus.publishEvent(std::move(updated));
    } catch (...) {
        if (!self)
            co_return;
        logReportFailure();
    }
    QCoro::Task<> quiet = delayFor(kSubmitQuietTime, this);
    co_await std::move(quiet);
    m_submitting = false;
}

QCoro::Task<> PlayReportService::serverNotify()
{
    if (m_transform.get().saveWhenStreaming)
        co_return;
    const PlayQueue* queue = m_controller.queue();
    const QueueSong* next = queue ? queue->nextQueueSong(m_controller.loopModeEnabled()) : nullptr;
    if (!next || next->isRadioStation())
        co_return;
    const QString address = songStreamUrl(m_servers, m_transform, m_controller.connectivity(), *next);
    if (address.isEmpty())
        co_return;
    logDebug(QStringLiteral("[server_notify] ") + address);
    HttpRequest request = HttpRequest::make("HEAD", QUrl(address));
    request.withHeaders(streamHeadersOf(m_servers, *next));
    // This local pointer keeps the client alive until the answer is in.
    std::shared_ptr<HttpClient> http = m_http.nativeHttpClient();
    try {
        QCoro::Task<HttpResponse> sending = http->send(std::move(request));
        co_await std::move(sending);
    } catch (...) {
        // Only a hint to the server; its answer does not matter.
    }
}

QCoro::Task<> PlayReportService::precacheNextSong(RowKey rowKey)
{
    // The event names the song whose stream ended; if the player has moved on, its successor is no
    // longer the one to fetch.
    const QueueSong* current = m_controller.currentSong();
    if (!current || current->rowId != rowKey)
        co_return;
    const PlayQueue* queue = m_controller.queue();
    const QueueSong* nextInQueue = queue->nextQueueSong(m_controller.loopModeEnabled());
    if (!nextInQueue || nextInQueue->isRadioStation())
        co_return;
    // Copied because the queue may change during the download, which would leave the pointer
    // dangling.
    const QueueSong next = *nextInQueue;
    const QString address = songStreamUrl(m_servers, m_transform, m_controller.connectivity(), next);
    const QString cacheFile = songCacheFile(m_servers, m_transform, m_controller.connectivity(), next);
    // The suffix must stay the one deleteLeftoverTempFiles looks for, or interrupted downloads
    // would remain after a restart.
    const QString tempFile = cacheFile + QStringLiteral(".temp");
    if (address.isEmpty() || !liesInSongCache(m_transform, cacheFile) || QFile::exists(cacheFile) || QFile::exists(tempFile))
        co_return;
    logDebug(QStringLiteral("[server_notify]开始缓存：") + next.title);
    if (auto running = m_precacheTasks.find(next.rowId); running != m_precacheTasks.end())
        running->cancel.cancel();
    DownloadCancelHandle cancel;
    // Stored before the wait so that the destructor can reach the download; an earlier entry for
    // the same row is replaced.
    m_precacheTasks.insert(next.rowId, PrecacheTask{tempFile, cancel});

    QPointer<PlayReportService> self(this);
    QCoro::Task<bool> downloading =
        downloadToFile(m_http.nativeHttpClient(), address, streamHeadersOf(m_servers, next), tempFile, cancel);
    const bool downloaded = co_await std::move(downloading);
    const auto discard = [&] {
        QFile::remove(tempFile);
        logDebug(QStringLiteral("[server_notify]删除缓存：") + next.title);
    };
    // Members are out of reach here, but the path is the coroutine's own copy, so the partial file
    // can still be removed.
    if (!self) {
        QFile::remove(tempFile);
        co_return;
    }
    if (!downloaded) {
        discard();
        co_return;
    }
    // Looked up again after the wait: the download is dropped if the cache file has appeared
    // meanwhile or the song has already become the current one.
    const QueueSong* nowPlaying = m_controller.currentSong();
    if (QFile::exists(cacheFile) || (nowPlaying && nowPlaying->rowId == next.rowId)) {
        discard();
        co_return;
    }
    logDebug(QStringLiteral("[server_notify]缓存完成：") + next.title);
    // The final name is given only after the whole body was written, so a partial download does
    // not pass for a cached song. QFile::rename does not overwrite, so a file that turns up at the
    // last moment also ends in discard.
    if (!QFile::rename(tempFile, cacheFile)) {
        discard();
        co_return;
    }
    if (auto task = m_precacheTasks.find(next.rowId); task != m_precacheTasks.end())
        task->file = cacheFile;
    // The file is readable only now, so lyrics in its tags are announced under the next song's
    // row, not the current one's.
    if (std::optional<QString> lyrics = readTagLyrics(cacheFile))
        m_bus.publishEvent(SongLyricsFoundEvent{next.rowId, false, *lyrics});
}

} // namespace vantelo
