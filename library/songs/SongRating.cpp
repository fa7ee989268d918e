/*
 * Sends a song rating to the current server and turns every way it can fail into an outcome for
 * the user. `rateSong` converts stars to the server's scale and shows the result early,
 * `setSongRating` sends it and reads the song back, and `runServerAction` translates exceptions
 * into messages. A refusal is turned into an exception too, so it takes the same path as a network
 * error.
 */
#include "library/songs/SongRating.h"

#include "server/records/ServerCapabilities.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/ErrorText.h"
#include "core/text/Message.h"
#include "library/actions/ActionMessages.h"
#include "model/outcome/Outcome.h"
#include "library/songs/SongDetail.h"
#include "model/events/AppEvents.h"
#include "server/clients/MSErrorInfo.h"
#include "server/clients/MusicServerApi.h"
#include "server/http/HttpError.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"

#include <stdexcept>

namespace vantelo {

namespace {

const Message kResourceNotFound{"requestResourceNotFound", "请求的资源不存在", "請求的資源不存在",
                                "Recurso no encontrado", "Request resource not found"};

// The server answered the rating with false: it did not take it.
struct RatingRefused : std::runtime_error {
    RatingRefused() : std::runtime_error("the server did not take the rating") {}
};

} // namespace

// `action` is taken by value so that the function object, and with it the captures of a coroutine
// lambda, lives in this frame until the awaited task has finished.
QCoro::Task<Outcome> runServerAction(std::function<QCoro::Task<>()> action)
{
    try {
        co_await action();
        co_return Outcome::none();
    } catch (const HttpError& error) {
        // The error details may be absent, so they are tested before their type is read; without
        // them the exception's own message is shown.
        const bool notFound = error.error() && error.error()->type() == MSExceptionType::notFound;
        co_return Outcome::error(notFound ? kResourceNotFound.text() : error.message());
    } catch (...) {
        co_return Outcome::error(errorText(std::current_exception()));
    }
}

QCoro::Task<WithOutcome<std::optional<SongEntity>>> setSongRating(const ServerRegistry& servers,
                                                                   WeakRef<LibraryDatabase> database, AppEventBus& bus,
                                                                   QString songId, int rating)
{
    // Held to the end of the function, because the lambda and the second read both use the plain
    // `client` pointer across waits.
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return {std::nullopt, Outcome::warning(msg::notConnectedToMusicService.text())};
    std::function<QCoro::Task<>()> rate = [client, songId, rating]() -> QCoro::Task<> {
        ItemTarget target;
        target.songId = ItemId(songId);
        // The server can decline without an error, by answering false. Throwing here lets
        // `runServerAction` make the error outcome for that case as well.
        const bool taken = co_await client->setRating(target, rating);
        if (!taken)
            throw RatingRefused();
    };
    QCoro::Task<Outcome> action = runServerAction(std::move(rate));
    Outcome failure = co_await std::move(action);
    if (!failure.isNone())
        co_return {std::nullopt, std::move(failure)};
    // `fromServer` is true because the stored row still holds the rating from before. The read
    // also stores the new one, so the event goes out after the row is up to date.
    std::optional<SongEntity> song = co_await songDetailExt(*client, database, songId, true);
    if (song)
        bus.publishEvent(LibraryItemsUpdatedEvent{QList<Song>{*song}, std::nullopt, std::nullopt});
    // The song can be empty here although the outcome is none, when the second read finds no song;
    // callers have to test the value, not only the outcome.
    co_return {std::move(song), Outcome::none()};
}

} // namespace vantelo

namespace vantelo {

QCoro::Task<WithOutcome<bool>> rateSong(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                        AppEventBus& bus,
                                        Song song, double stars, std::function<void(qint64 rating)> show)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    const std::optional<MusicServerType> kind = record ? std::optional(record->serverType) : std::nullopt;
    const qint64 previous = song.rating;
    // The cast cuts off the fraction: 3.5 stars give 3 with a factor of 1 and 7 with a factor of
    // 2.
    const int value = int(stars * ratingScaleFactor(kind));
    // Shown before the first wait, so the user sees the choice without waiting for the server.
    // `previous` is read from the song beforehand to undo it.
    show(value);
    WithOutcome<std::optional<SongEntity>> rated = co_await setSongRating(servers, database, bus, song.id, value);
    // Decided by the value, so a missing server, a refusal and a song that could not be read back
    // all restore the old rating.
    if (!rated.value) {
        show(previous);
        co_return {false, rated.outcome.then(Outcome::error(msg::operationFailed.text()))};
    }
    co_return {true, Outcome::success(msg::operationSuccessful.text())};
}

} // namespace vantelo
