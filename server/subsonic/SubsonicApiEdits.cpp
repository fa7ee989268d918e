/*
 * Sends the changes a user makes on a Subsonic server: stars, ratings, play reports and playlist
 * edits. Most go through call(), while the scrobble and the playlist updates build their requests
 * directly because they place the authentication among their parameters themselves or use POST.
 * Where servers differ, a refused star or rating is followed by a second step before it counts as
 * failed. Creating a playlist ends in the same edit path as updating one, so both share its
 * batches and its order.
 */
#include "server/subsonic/SubsonicApi.h"

#include "core/logging/Log.h"
#include "server/http/HttpError.h"
#include "server/readers/SubsonicReaders.h"
#include "server/records/ServerConfig.h"
#include "server/subsonic/SubsonicMethodErrors.h"
#include "server/subsonic/SubsonicPlaylistEdit.h"
#include "server/subsonic/SubsonicRequestForms.h"

#include <stdexcept>

namespace vantelo {

namespace {

// Converts entry ids to list positions: "3" becomes 3, while "-1", "a7" or an empty id throws. A
// single bad id rejects the whole list, and duplicates are passed on as they are.
QList<qint64> removalPositions(const QStringList& removeIds)
{
    QList<qint64> positions;
    for (const QString& removeId : removeIds) {
        bool ok = false;
        const qint64 position = removeId.toLongLong(&ok);
        if (!ok || position < 0)
            throw std::invalid_argument("A Subsonic playlist entry is removed by its position, not \""
                                        + removeId.toStdString() + "\"");
        positions << position;
    }
    return positions;
}

} // namespace

// ---- stars and ratings

QCoro::Task<bool> SubsonicApi::sendStar(ItemTarget target)
{
    // Holds the refusal beyond the catch handler, where co_await is not allowed, so that it can be
    // thrown if the item turns out not to be starred.
    std::optional<HttpError> refusal;
    try {
        co_await call(QStringLiteral("star"), subsonicItemParameters(target), AuthPlace::before);
        co_return true;
    } catch (const HttpError& error) {
        // Just an error reply leads to the check below; other failures go straight to the caller.
        if (!isErrorReply(error))
            throw;
        refusal = error;
    }
    // Some servers refuse to star an item twice; what counts is that it is starred.
    if (co_await itemIsStarred(target))
        co_return true;
    throw *refusal;
}

// Every id set in the target must be starred for the answer to be true, and the first that is not
// ends the check. A target without ids gives true, and a failing lookup throws its own error.
QCoro::Task<bool> SubsonicApi::itemIsStarred(ItemTarget target)
{
    if (target.songId) {
        const auto song = co_await fetchSong(target.songId->text());
        if (!song || !song->starred)
            co_return false;
    }
    if (target.albumId) {
        const auto album = co_await fetchAlbum(target.albumId->text());
        if (!album || !album->starred)
            co_return false;
    }
    if (target.artistId) {
        const SubsonicReply reply = co_await call(QStringLiteral("getArtist"), idParameter(target.artistId->text()));
        if (!reply.hasPayload() || !subsonicArtistFromElement(reply.payload(), config().id()).starred)
            co_return false;
    }
    co_return true;
}

// Has no second look as starring does: a refusal goes to the caller.
QCoro::Task<bool> SubsonicApi::sendUnstar(ItemTarget target)
{
    co_await call(QStringLiteral("unstar"), subsonicItemParameters(target), AuthPlace::before);
    co_return true;
}

QCoro::Task<bool> SubsonicApi::sendRating(ItemTarget target, int rating)
{
    const QString id = subsonicRatedId(target);
    std::optional<HttpError> notFound;
    try {
        co_await call(QStringLiteral("setRating"), subsonicRatingParameters(id, rating));
        co_return true;
    } catch (const HttpError& error) {
        // Songs are left out of the retry because the prefixes exist for albums and artists alone.
        if (error.statusCode() != 404 || target.songId)
            throw;
        notFound = error;
    }
    // Servers that keep albums and artists apart want the prefixed id.
    logDebug(QStringLiteral("id not found, try add preffix al/ar"));
    // Album "12" becomes "al-12" and artist "12" becomes "ar-12"; the album wins if both are set.
    // A failure of this second request reaches the caller.
    const QString prefixed =
        target.albumId ? QStringLiteral("al-") + target.albumId->text()
                       : QStringLiteral("ar-") + target.artistId.value_or(ItemId()).text();
    co_await call(QStringLiteral("setRating"), subsonicRatingParameters(prefixed, rating));
    co_return true;
}

// ---- play reports

QCoro::Task<> SubsonicApi::sendScrobble(ScrobbleReport report)
{
    // A report that is not taken ends here without a request, which is still a normal completion.
    if (!takeScrobbleReport(*this, report))
        co_return;
    const SubsonicScrobbleForm form = subsonicScrobbleForm(report);
    // The authentication sits between the two halves of the form, so AuthPlace::none keeps
    // request() from adding it again.
    co_await send(request(QStringLiteral("scrobble"), form.before + authQuery() + form.after, AuthPlace::none));
}

// ---- playlists

QCoro::Task<std::optional<QString>> SubsonicApi::sendCreatePlaylist(QString name, QStringList songIds,
                                                                    std::optional<QString> comment,
                                                                    std::optional<bool> isPublic)
{
    const SubsonicReply reply =
        co_await call(QStringLiteral("createPlaylist"), parameter(QStringLiteral("name"), name), AuthPlace::before);
    std::optional<QString> id;
    if (const XmlNode payload = reply.payload()) {
        id = QString::fromUtf8(payload.attribute("id").value());
    } else {
        // Servers that answer without the playlist: the newest one of that name.
        const PagedResult<Playlist> playlists = co_await fetchPlaylists(20);
        // The newest playlist is picked first and its name compared afterwards. If a playlist of
        // another name is newer, the result is no id rather than an older playlist that happens to
        // share the name. On equal times the earlier one in the list stays.
        const Playlist* newest = nullptr;
        for (const Playlist& playlist : playlists.items) {
            if (!newest || playlist.createTime.toMSecsSinceEpoch() > newest->createTime.toMSecsSinceEpoch())
                newest = &playlist;
        }
        if (newest && newest->name == name)
            id = newest->itemId;
    }
    // The songs and details go in as an edit of the new playlist, in batches.
    if (id && (!songIds.isEmpty() || comment || isPublic)) {
        // A named local: GCC 12 destroys a braced temporary twice across the suspension.
        PlaylistUpdate filling{*id, std::nullopt, comment, isPublic, idsOf<ItemId>(songIds), {}, std::nullopt};
        // The playlist already exists at this point, so a failure here throws to the caller but
        // leaves it on the server.
        co_await sendUpdatePlaylist(std::move(filling));
    }
    co_return id;
}

QCoro::Task<bool> SubsonicApi::sendUpdatePlaylist(PlaylistUpdate update)
{
    // The playlist id is part of the details because both kinds of request below carry them. With
    // several batches the name, comment and visibility are thus sent repeatedly, with the same
    // values.
    QueryItems details = {{QStringLiteral("playlistId"), update.playlistId}};
    if (update.comment)
        details.emplaceBack(QStringLiteral("comment"), *update.comment);
    if (update.name)
        details.emplaceBack(QStringLiteral("name"), *update.name);
    if (update.isPublic)
        details.emplaceBack(QStringLiteral("public"),
                            *update.isPublic ? QStringLiteral("true") : QStringLiteral("false"));

    // The removal ids are converted before the first request goes out, so a bad one throws while
    // the playlist is still unchanged.
    const auto steps = planSubsonicPlaylistEdit(textsOf(update.itemIdsToAdd), removalPositions(update.entryIdsToRemove));
    // Each request is answered before the next goes out; a failure ends the
    // edit with that failure, and success means every change was applied.
    for (const SubsonicPlaylistEditStep& step : steps) {
        if (step.kind == SubsonicPlaylistEditStep::Kind::details) {
            co_await send(request(QStringLiteral("updatePlaylist"), details, AuthPlace::before, "POST"));
            continue;
        }
        // Here the order is the step's own parameters, the authentication, then the details, which
        // neither `before` nor `after` can produce.
        co_await send(request(QStringLiteral("updatePlaylist"), step.parameters + authQuery() + details,
                              AuthPlace::none));
    }
    co_return true;
}

QCoro::Task<bool> SubsonicApi::sendDeletePlaylist(QString playlistId)
{
    co_await call(QStringLiteral("deletePlaylist"), idParameter(playlistId));
    co_return true;
}

} // namespace vantelo
