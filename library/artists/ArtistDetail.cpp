/*
 * Fetches one artist, converts it to a library entity, stores that and returns it.
 */
#include "library/artists/ArtistDetail.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "server/clients/MusicServerApi.h"
#include "store/db/ArtistQueries.h"

namespace vantelo {

QCoro::Task<std::optional<ArtistEntity>> artistDetailExt(WeakRef<MusicServerApi> client,
                                                         WeakRef<LibraryDatabase> database,
                                                         QString artistId, QString artistName)
{
    try {
        std::optional<Artist> answer = co_await client->getArtist(artistId);
        if (!answer)
            co_return std::nullopt;
        // Must come before the entity is built, since the stored row and the returned value both
        // take their name from it.
        if (answer->name.isEmpty())
            answer->name = artistName;
        ArtistEntity artist = buildArtistEntity(*answer);
        // A failed write ends in the catch below, so the caller gets none although the server
        // answered.
        co_await ArtistQueries(database).saveArtist(artist);
        co_return artist;
    } catch (...) {
        logError(QStringLiteral("artistDetailExt error: ") + errorText(std::current_exception()));
    }
    co_return std::nullopt;
}

} // namespace vantelo
