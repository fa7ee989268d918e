/*
 * Answers the artist index one page at a time. Page 1 first tries the server through
 * serverArtists; a list from there is the complete answer, with its letters counted by lettersOf.
 * Otherwise the database supplies the rows, and the letter counts are read along with page 1.
 */
#include "library/lists/ArtistIndexPages.h"

#include "library/lists/ListRequests.h"
#include "server/clients/MusicServerApi.h"
#include "store/db/LibraryDatabase.h"

#include <algorithm>

namespace vantelo {

QList<ArtistLetterCount> lettersOf(const QList<ArtistEntity>& rows)
{
    QList<ArtistLetterCount> letters;
    for (const ArtistEntity& artist : rows) {
        // Only the last entry is compared, so the rows must already be grouped by letter: A, A, B
        // gives A=2 and B=1, while A, B, A would give three entries.
        if (letters.isEmpty() || letters.last().letter != artist.indexType)
            letters.append({artist.indexType, 0});
        ++letters.last().count;
    }
    return letters;
}

QCoro::Task<ArtistIndexPage> artistIndexPageExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                ArtistIndexRequest request)
{
    ArtistIndexPage result;
    if (request.page == 1) {
        std::optional<QList<ArtistEntity>> fromServer =
            co_await serverArtists(client, database, request.filters, false, request.albumArtists);
        if (fromServer) {
            result.rows = std::move(*fromServer);
            result.letters = lettersOf(result.rows);
            result.wholeList = true;
            co_return result;
        }
    }
    const bool genre = std::any_of(request.filters.begin(), request.filters.end(),
                                   [](const ListFilter& filter) { return filter.type == FilterType::genre; });
    if (genre)
        co_return result;
    // Done before both reads, so the counts and the rows follow the same filters.
    client->withServerScope(request.filters);
    ArtistQueries artists(database);
    if (request.page == 1)
        result.letters = co_await artists.countArtistLetters(request.filters, client->serverType());
    result.rows = co_await artists.queryArtistIndexPage(request.filters, client->serverType(), request.page, request.pageSize);
    co_return result;
}

} // namespace vantelo
