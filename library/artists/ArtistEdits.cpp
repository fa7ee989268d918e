/*
 * Changes an artist on the server and reads it back through artistDetailExt, which also stores it
 * in the library. An edit turns a refusal into an exception, so it leaves by the same path as a
 * request that throws. A metadata match reads repeatedly instead, since the biography may not be
 * there at the first read.
 */
#include "library/artists/ArtistEdits.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/time/Delay.h"
#include "library/artists/ArtistDetail.h"
#include "library/songs/SongRating.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace vantelo {

namespace {

// The server answered the change with false: it did not take it.
struct EditRefused : std::runtime_error {
    EditRefused() : std::runtime_error("the server did not take the change") {}
};

constexpr int kMatchReads = 3;
constexpr std::chrono::seconds kMatchReadPause{1};

// A text of blanks counts as no biography.
bool hasBiography(const std::optional<ArtistEntity>& artist)
{
    return artist && !artist->biography.value_or(QString()).trimmed().isEmpty();
}

} // namespace

QCoro::Task<WithOutcome<std::optional<ArtistEntity>>> sendArtistEdit(const ServerRegistry& servers,
                                                                     WeakRef<LibraryDatabase> database, ArtistEntity artist,
                                                                     ArtistEdit edit)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return {std::nullopt, Outcome::none()};
    std::optional<ArtistEntity> fresh;
    // The references point into this coroutine's frame, which outlives the action because it is
    // awaited below.
    std::function<QCoro::Task<>()> send = [client, &database, &artist, edit, &fresh]() -> QCoro::Task<> {
        ItemTarget target;
        target.artistId = ItemId(artist.itemId);
        bool taken = false;
        // A set `starred` wins over the rating: {5, true} sends a star and ignores the 5.
        if (!edit.starred)
            taken = co_await client->setRating(target, edit.rating);
        else if (*edit.starred)
            taken = co_await client->star(target);
        else
            taken = co_await client->unstar(target);
        // The action returns no value, so throwing is how a refusal reaches runServerAction.
        if (!taken)
            throw EditRefused();
        fresh = co_await artistDetailExt(*client, database, artist.itemId, artist.name);
    };
    Outcome failure = co_await runServerAction(std::move(send));
    if (!failure.isNone()) {
        logError(QStringLiteral("评分失败: ") + failure.notices().value(0).message.value_or(QString()));
        co_return {std::nullopt, std::move(failure)};
    }
    if (!fresh)
        logError(QStringLiteral("评分失败: ") + QStringLiteral("the artist could not be read again"));
    co_return {std::move(fresh), Outcome::none()};
}

QCoro::Task<std::optional<ArtistEntity>> autoMatchArtist(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                         ArtistEntity artist, QString agent)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return std::nullopt;
    try {
        QList<PlexMatch> candidates = co_await client->findMetadataMatches(artist.itemId, agent);
        if (candidates.isEmpty())
            co_return std::nullopt;
        // The stable sort leaves equal scores in the server's order: with 80, 95, 95 the first 95
        // is applied.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const PlexMatch& a, const PlexMatch& b) { return a.score > b.score; });
        const PlexMatch& best = candidates.first();
        if (!co_await client->applyMetadataMatch(artist.itemId, best.name, best.guid))
            co_return std::nullopt;
        // The pause precedes each read, the first included, so a match that brings no biography
        // takes at least three seconds.
        for (int read = 0; read < kMatchReads; ++read) {
            co_await delayFor(kMatchReadPause);
            // A failed read answers none instead of throwing, so it uses up one try and the loop
            // goes on. A read without a biography has still been stored.
            std::optional<ArtistEntity> fresh = co_await artistDetailExt(*client, database, artist.itemId, artist.name);
            if (hasBiography(fresh))
                co_return fresh;
        }
    } catch (...) {
        logError(QStringLiteral("autoMatchArtist error: ") + errorText(std::current_exception()));
    }
    co_return std::nullopt;
}

} // namespace vantelo
