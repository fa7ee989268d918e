/*
 * Reads one song by its item id, from the server or the local database, and keeps the stored rows
 * in step with what the server says. The refresh functions go through `songDetailExt`, which alone
 * decides between server and stored row. Marking a song as played changes the local counters
 * itself and sends the server a separate report. The two functions that take the event bus publish
 * the changed song only after the database step, so a listener that reads the row finds the new
 * values.
 */
#include "library/songs/SongDetail.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/time/Clock.h"
#include "library/actions/ActionMessages.h"
#include "library/covers/CoverRequests.h"
#include "library/lists/ListRequests.h"
#include "model/outcome/Outcome.h"
#include "model/events/AppEvents.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"

namespace vantelo {

namespace {

QCoro::Task<std::optional<SongEntity>> storedSong(WeakRef<LibraryDatabase> database, QString serverId, QString itemId)
{
    co_return co_await SongQueries(database).querySongByServerItemId(serverId, itemId);
}

} // namespace

QCoro::Task<std::optional<SongEntity>> songDetailExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                     QString itemId, bool fromServer)
{
    if (itemId.isEmpty())
        co_return std::nullopt;
    // Copied before the first wait, so the deletion and the fallback read below use the same
    // server id.
    const QString serverId = client->config().id();
    if (asksServer(*client, fromServer)) {
        try {
            std::optional<Song> answer = co_await client->getSong(itemId);
            // An empty answer is a reply, unlike an exception: the server was reached and has no
            // such song. The deletion runs inside the `try`, so if it throws, the error is logged
            // and the stored row is answered instead of none.
            if (!answer) {
                co_await SongQueries(database).deleteSongRowsByItemId(itemId, serverId,
                                                                      client->config().selectedSectionKey);
                co_return std::nullopt;
            }
            QList<Song> answered{*answer};
            // The answer given back is the entity made by storing, not the server's plain song.
            QList<SongEntity> stored = co_await storeServerSongs(database, std::move(answered));
            co_return stored.value(0);
        } catch (...) {
            logError(QStringLiteral("songDetailExt error: ") + errorText(std::current_exception()));
        }
    }
    // Reached when the server was not to be asked and when asking it failed. It stands after the
    // handler because C++ does not allow `co_await` inside a catch block.
    co_return co_await storedSong(database, serverId, itemId);
}

// Leaves `fromServer` at false, so the stored row may be what comes back. The given song is kept
// for an empty id, for a song the server no longer has and for one without a stored row.
QCoro::Task<SongEntity> refreshSongFromServer(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                              SongEntity song)
{
    std::optional<SongEntity> fresh = co_await songDetailExt(client, database, song.id);
    co_return fresh ? *fresh : song;
}

QCoro::Task<WithOutcome<std::optional<SongEntity>>> refreshSongInfo(const ServerRegistry& servers,
                                                                     WeakRef<LibraryDatabase> database,
                                                                     AppEventBus& bus,
                                                                     CoverFileCache& covers, QString songId)
{
    // `client` is a plain pointer into this record, so the record has to stay in scope until the
    // last wait is over.
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return {std::nullopt, Outcome::warning(msg::notConnectedToMusicService.text())};
    std::optional<SongEntity> fresh = co_await songDetailExt(*client, database, songId);
    if (!fresh)
        co_return {std::nullopt, Outcome::error(msg::notFound.text())};
    // By now the song itself is read, so a cover failure must not stop the event and the answer
    // below.
    try {
        const CoverRequest cover = songCoverRequestOf(*fresh, servers);
        co_await resolveCover(covers, servers, cover, true);
    } catch (...) {
        logError(QStringLiteral("refreshSongInfo cover error: ") + errorText(std::current_exception()));
    }
    // Has to come before the return, which moves the song out of `fresh`.
    bus.publishEvent(LibraryItemsUpdatedEvent{QList<Song>{*fresh}, std::nullopt, std::nullopt});
    co_return {std::move(fresh), Outcome::none()};
}

QCoro::Task<WithOutcome<SongEntity>> markSongPlayed(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                    AppEventBus& bus, SongEntity song)
{
    // One time for both the report and the stored row, so the two agree on when the song was
    // played.
    const QDateTime now = Clock::instance().now();
    if (MusicServerApi* client = currentServerEntry(servers)) {
        ScrobbleReport report;
        report.song = song;
        report.completed = true;
        report.time = now;
        // Not awaited: the local count and the outcome do not wait for the server.
        [](MusicServerApi* api, ScrobbleReport sent) -> QCoro::Task<> {
            // The client and the report come in as parameters, which live in the coroutine's own
            // frame; captures would be gone with the temporary lambda while the request still
            // runs. Nobody awaits this task, so a failure has to be caught and logged here.
            try {
                co_await api->scrobble(std::move(sent));
            } catch (...) {
                logError(QStringLiteral("scrobble error: ") + errorText(std::current_exception()));
            }
        }(client, std::move(report));
    }
    // The report took its copy of the song earlier, so it carries the old values: with a play
    // count of 4, the report's song says 4 and the row gets 5.
    song.lastPlayTime = now;
    song.playCount += 1;
    // If this throws, the event below is not published and the exception goes to the caller.
    co_await SongQueries(database).updateSongRow(song);
    bus.publishEvent(LibraryItemsUpdatedEvent{QList<Song>{song}, std::nullopt, std::nullopt});
    co_return {std::move(song), Outcome::success(msg::operationSuccessful.text())};
}

} // namespace vantelo
