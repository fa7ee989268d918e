/*
 * Sends the changes a user makes on an Emby or Jellyfin server: marking favourites, creating,
 * filling, renaming and deleting playlists, and deleting items. Each edit builds a request with
 * request(), awaits send() and boils the outcome down to a bool or a new playlist id, with
 * m_dialect choosing between the servers where their forms differ. A new playlist takes two steps:
 * it is made empty, then its songs go through sendUpdatePlaylist, which hands id lists to
 * sendBatches.
 */
#include "server/emby_jellyfin/MediaBrowserApi.h"

#include "server/emby_jellyfin/MediaBrowserReplies.h"
#include "server/records/ServerConfig.h"

namespace vantelo {

namespace {

// The server takes at most this many playlist changes per request.
constexpr int kPlaylistBatch = 50;

using Json = nlohmann::ordered_json;

// Starring and unstarring both pick their item here, so the two act on the same id for the same
// target.
QString favouriteItemOf(const ItemTarget& target)
{
    return target.firstGiven().text();
}

// The item update the server takes for a playlist's new name: every field
// present, blank but for the name and id.
Json playlistRenameBody(const QString& playlistId, const QString& name)
{
    // Texts and ratings go out as an empty string, index numbers and the two dates as null, and
    // lists as empty arrays. ordered_json keeps the keys in the order they are added.
    const Json blank = "";
    Json body = Json::object();
    body["Name"] = name.toStdString();
    body["Id"] = playlistId.toStdString();
    for (const char* key : {"OriginalTitle", "ForcedSortName", "CommunityRating", "CriticRating"})
        body[key] = blank;
    body["IndexNumber"] = nullptr;
    for (const char* key : {"AirsBeforeSeasonNumber", "AirsAfterSeasonNumber", "AirsBeforeEpisodeNumber"})
        body[key] = blank;
    body["ParentIndexNumber"] = nullptr;
    body["DisplayOrder"] = blank;
    body["Album"] = blank;
    body["AlbumArtists"] = Json::array();
    body["ArtistItems"] = Json::array();
    body["Overview"] = blank;
    body["Status"] = blank;
    body["AirDays"] = Json::array();
    body["AirTime"] = blank;
    for (const char* key : {"Genres", "Tags", "Studios"})
        body[key] = Json::array();
    body["PremiereDate"] = nullptr;
    body["EndDate"] = nullptr;
    for (const char* key : {"ProductionYear", "AspectRatio", "Video3DFormat", "OfficialRating", "CustomRating"})
        body[key] = blank;
    body["People"] = Json::array();
    body["LockData"] = false;
    body["LockedFields"] = Json::array();
    body["ProviderIds"] = Json::object();
    body["PreferredMetadataLanguage"] = blank;
    body["PreferredMetadataCountryCode"] = blank;
    body["Taglines"] = Json::array();
    return body;
}

} // namespace

// ---- favourites

QCoro::Task<bool> MediaBrowserApi::sendStar(ItemTarget target)
{
    const QString path = QStringLiteral("Users/") + userId() + QStringLiteral("/FavoriteItems/") + favouriteItemOf(target);
    HttpRequest mark = request("POST", path);
    const HttpResponse response = co_await send(std::move(mark));
    co_return response.statusCode == 200;
}

// Uses the same address as sendStar; the HTTP method alone decides between setting and clearing
// the mark, so the two paths must stay alike.
QCoro::Task<bool> MediaBrowserApi::sendUnstar(ItemTarget target)
{
    const QString path = QStringLiteral("Users/") + userId() + QStringLiteral("/FavoriteItems/") + favouriteItemOf(target);
    HttpRequest unmark = request("DELETE", path);
    const HttpResponse response = co_await send(std::move(unmark));
    co_return response.statusCode == 200;
}

// ---- playlists

QCoro::Task<std::optional<QString>> MediaBrowserApi::sendCreatePlaylist(QString name, QStringList songIds,
                                                                        std::optional<QString>,
                                                                        std::optional<bool> isPublic)
{
    // Stays empty when the JSON branch gets a status other than 200. The filling step is then
    // skipped and the caller receives nullopt.
    std::optional<QString> id;
    if (m_dialect.isEmby) {
        // Emby takes the new playlist as query items with no body, while the other branch sends a
        // JSON body. The isPublic choice travels only in that body.
        const QueryItems query = {{QStringLiteral("Name"), name},
                                  {QStringLiteral("Ids"), QString()},
                                  {QStringLiteral("MediaType"), QStringLiteral("Audio")}};
        HttpRequest create = request("POST", QStringLiteral("Playlists"), query, Renewal::never);
        const HttpResponse response = co_await send(std::move(create));
        id = mediaBrowserText(JsonReply(response.body).root(), "Id");
    } else {
        HttpRequest create = request("POST", QStringLiteral("Playlists"));
        Json body = Json::object();
        body["Name"] = name.toStdString();
        body["Ids"] = Json::array();
        body["UserId"] = userId().toStdString();
        body["MediaType"] = "Audio";
        // A caller that leaves isPublic unset gets a private playlist.
        body["IsPublic"] = isPublic.value_or(false);
        create.body = RequestBody::json(std::move(body));
        const HttpResponse response = co_await send(std::move(create));
        if (response.statusCode == 200)
            id = mediaBrowserText(JsonReply(response.body).root(), "Id");
    }
    // The playlist is made empty; its songs follow as an edit.
    if (id && !songIds.isEmpty()) {
        // With only itemIdsToAdd filled, sendUpdatePlaylist takes its adding branch, which also
        // splits a long song list to fit the request limit. The id is copied, not moved, because
        // it is still returned below.
        PlaylistUpdate filling;
        filling.playlistId = *id;
        filling.itemIdsToAdd = idsOf<ItemId>(songIds);
        co_await sendUpdatePlaylist(std::move(filling));
    }
    co_return id;
}

// The arguments are taken by value because the coroutine still needs them after each co_await,
// when the caller's temporaries may be gone. With 120 ids, i runs 0, 50, 100 and the requests
// carry 50, 50 and 20 ids; an empty list sends nothing and gives true.
QCoro::Task<bool> MediaBrowserApi::sendBatches(QByteArray method, QString path, QString key, QStringList ids,
                                               QueryItems extra, Renewal renewal)
{
    // One batch after the other; a failure stops the rest, the sent ones stay.
    for (qsizetype i = 0; i < ids.size(); i += kPlaylistBatch) {
        // mid() stops at the end of the list, so the last batch needs no length check of its own.
        QueryItems query = {{key, ids.mid(i, kPlaylistBatch).join(u',')}};
        query += extra;
        HttpRequest batch = request(method, path, query, renewal);
        co_await send(std::move(batch));
    }
    co_return true;
}

// One call makes one kind of change: additions win over removals, and removals over a new name. An
// update holding both songs to add and a name only adds the songs, so a caller wanting both must
// call twice.
QCoro::Task<bool> MediaBrowserApi::sendUpdatePlaylist(PlaylistUpdate update)
{
    const QString items = QStringLiteral("Playlists/") + update.playlistId + QStringLiteral("/Items");
    // Chosen once so that adding, removing and renaming follow the same renewal rule on a given
    // server.
    const Renewal renewal = m_dialect.isEmby ? Renewal::never : Renewal::renew;
    if (!update.itemIdsToAdd.isEmpty()) {
        const QueryItems user = {{QStringLiteral("UserId"), userId()}};
        const QStringList added = textsOf(update.itemIdsToAdd);
        co_return co_await sendBatches(QByteArray("POST"), items, QStringLiteral("Ids"), added, user,
                                       renewal);
    }
    // Removal goes by the playlist's entry ids, not by the song ids that adding uses, and under a
    // differently spelled key.
    if (!update.entryIdsToRemove.isEmpty()) {
        const QueryItems none;
        co_return co_await sendBatches(QByteArray("DELETE"), items, QStringLiteral("entryIds"),
                                       update.entryIdsToRemove, none, renewal);
    }
    // Nothing to change: a rename to no name would blank the playlist's name.
    if (!update.name)
        co_return true;
    // The rename posts a whole item rather than a single field, which is why playlistRenameBody
    // fills in all the others.
    HttpRequest rename = request("POST", QStringLiteral("Items/") + update.playlistId, {}, renewal);
    rename.body = RequestBody::json(playlistRenameBody(update.playlistId, *update.name));
    const HttpResponse response = co_await send(std::move(rename));
    // Only a strict dialect looks at the status, and then just 204 counts as success; otherwise a
    // reply that arrives is enough.
    co_return !m_dialect.strictPlaylistStatus || response.statusCode == 204;
}

// A playlist is deleted through the general Items address, like other items, and 204 is the one
// status taken as success.
QCoro::Task<bool> MediaBrowserApi::sendDeletePlaylist(QString playlistId)
{
    HttpRequest deletion = request("DELETE", QStringLiteral("Items/") + playlistId, {}, Renewal::never);
    const HttpResponse response = co_await send(std::move(deletion));
    co_return response.statusCode == 204;
}

// The ids go comma-joined in a single request; kPlaylistBatch applies to playlist changes and not
// here.
QCoro::Task<bool> MediaBrowserApi::sendDeleteItems(QStringList itemIds)
{
    const QueryItems ids = {{QStringLiteral("Ids"), itemIds.join(u',')}};
    HttpRequest deletion = request("DELETE", QStringLiteral("Items"), ids, Renewal::never);
    co_await send(std::move(deletion));
    co_return true;
}

} // namespace vantelo
