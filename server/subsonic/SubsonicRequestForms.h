#pragma once

#include "server/clients/ServerQueries.h"
#include "server/http/QueryItems.h"

namespace vantelo {

class MusicServerApi;

// Request parameters of the Subsonic methods that the Subsonic client and the
// Subsonic interface of Navidrome send alike.

// "id", "albumId" and "artistId" of "rest/star" and "rest/unstar", each only when given.
QueryItems subsonicItemParameters(const ItemTarget& target);
// "id" and "rating" of "rest/setRating".
QueryItems subsonicRatingParameters(const QString& id, int rating);
// The id "rest/setRating" rates: the song, else the album, else the artist.
QString subsonicRatedId(const ItemTarget& target);

// A play report of "rest/scrobble": "id" and "submission" ("True"/"False")
// go before the authentication query, "time" (when known) after it.
struct SubsonicScrobbleForm {
    QueryItems before;
    QueryItems after;
};
SubsonicScrobbleForm subsonicScrobbleForm(const ScrobbleReport& report);
// Whether the report is worth sending (a submission, another song, or
// playing again after a pause); when it is, it becomes the client's last
// reported session unless the report says otherwise.
bool takeScrobbleReport(MusicServerApi& client, const ScrobbleReport& report);

} // namespace vantelo
