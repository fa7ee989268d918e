#include "server/navidrome/NavidromeApi.h"

#include "server/navidrome/NavidromeReplies.h"
#include "server/records/ServerConfig.h"
#include "server/subsonic/SubsonicRequestForms.h"

#include <algorithm>

namespace vantelo {

namespace {

// The server takes at most this many playlist changes per request.
constexpr int kNavidromePlaylistChanges = 25;

using PlaylistJson = nlohmann::ordered_json;

// The playlist fields an edit names, and only those: a field left out keeps
// its value on the server, where null would clear the comment or make a
// shared playlist private.
PlaylistJson playlistDetails(const std::optional<QString>& name, const std::optional<QString>& comment,
                     const std::optional<bool>& isPublic)
{
    PlaylistJson body = PlaylistJson::object();
    if (name)
        body["name"] = name->toStdString();
    if (comment)
        body["comment"] = comment->toStdString();
    if (isPublic)
        body["public"] = *isPublic;
    return body;
}

// Entry ids are positions, which the server renumbers after every removal:
// highest first, so removing one never moves another still to be removed.
QStringList highestPositionFirst(QStringList entryIds)
{
    entryIds.removeDuplicates();
    std::stable_sort(entryIds.begin(), entryIds.end(), [](const QString& a, const QString& b) {
        bool aNumber = false;
        bool bNumber = false;
        const qint64 aPosition = a.toLongLong(&aNumber);
        const qint64 bPosition = b.toLongLong(&bNumber);
        if (aNumber != bNumber)
            return aNumber;
        return aNumber && aPosition > bPosition;
    });
    return entryIds;
}

QList<QStringList> chunksOf(const QStringList& items)
{
    QList<QStringList> chunks;
    for (qsizetype i = 0; i < items.size(); i += kNavidromePlaylistChanges)
        chunks << items.mid(i, kNavidromePlaylistChanges);
    return chunks;
}

PlaylistJson idsBody(const QStringList& ids)
{
    PlaylistJson list = PlaylistJson::array();
    for (const QString& id : ids)
        list.push_back(id.toStdString());
    return PlaylistJson{{"ids", list}};
}

} // namespace

// ---- stars, ratings and play reports

QCoro::Task<bool> NavidromeApi::subsonicAction(QString method, QueryItems parameters)
{
    // The Subsonic interface refuses with HTTP 200 and the status "failed".
    const JsonReply reply = co_await callSubsonic(std::move(method), std::move(parameters));
    co_return !subsonicReplyFailed(reply.root());
}

QCoro::Task<bool> NavidromeApi::sendStar(ItemTarget target)
{
    co_return co_await subsonicAction(QStringLiteral("star"), subsonicItemParameters(target));
}

QCoro::Task<bool> NavidromeApi::sendUnstar(ItemTarget target)
{
    co_return co_await subsonicAction(QStringLiteral("unstar"), subsonicItemParameters(target));
}

QCoro::Task<bool> NavidromeApi::sendRating(ItemTarget target, int rating)
{
    co_return co_await subsonicAction(QStringLiteral("setRating"),
                                      subsonicRatingParameters(subsonicRatedId(target), rating));
}

QCoro::Task<> NavidromeApi::sendScrobble(ScrobbleReport report)
{
    if (!takeScrobbleReport(*this, report))
        co_return;
    const SubsonicScrobbleForm form = subsonicScrobbleForm(report);
    co_await callSubsonic(QStringLiteral("scrobble"), form.before + form.after);
}

// ---- playlists

QCoro::Task<std::optional<QString>> NavidromeApi::sendCreatePlaylist(QString name, QStringList songIds,
                                                                     std::optional<QString> comment,
                                                                     std::optional<bool> isPublic)
{
    HttpRequest request = nativeRequest("POST", QStringLiteral("api/playlist"));
    request.body = RequestBody::json(playlistDetails(name, comment, isPublic));
    // Exactly this type: any other (a charset included) makes the server read an M3U upload.
    request.headers.set("content-type", "application/json");
    const HttpResponse response = co_await sendNative(std::move(request));
    const JsonReply reply(response.body);
    const std::optional<JsonValue> idValue = jsonAt(reply.root(), {"id"});
    std::string_view idText;
    if (!idValue || idValue->get_string().get(idText) != simdjson::SUCCESS)
        co_return std::nullopt;
    const QString id = json::toQString(idText);
    // The songs follow as an edit of the new playlist.
    if (!songIds.isEmpty()) {
        PlaylistUpdate filling;
        filling.playlistId = id;
        filling.itemIdsToAdd = idsOf<ItemId>(songIds);
        co_await sendUpdatePlaylist(std::move(filling));
    }
    co_return id;
}

QCoro::Task<bool> NavidromeApi::sendUpdatePlaylist(PlaylistUpdate update)
{
    // Additions, removals, then the details; each request after the previous
    // reply, and true only when every one succeeded.
    const QString tracks = QStringLiteral("api/playlist/") + update.playlistId + QStringLiteral("/tracks");
    bool allDone = true;
    for (const QStringList& chunk : chunksOf(textsOf(update.itemIdsToAdd))) {
        HttpRequest request = nativeRequest("POST", tracks);
        request.body = RequestBody::json(idsBody(chunk));
        const HttpResponse response = co_await sendNative(std::move(request));
        allDone = allDone && response.statusCode == 200;
    }
    for (const QStringList& chunk : chunksOf(highestPositionFirst(update.entryIdsToRemove))) {
        QueryItems ids;
        for (const QString& id : chunk)
            ids.emplaceBack(QStringLiteral("id"), id);
        const HttpResponse response = co_await sendNative(nativeRequest("DELETE", tracks, ids));
        allDone = allDone && response.statusCode == 200;
    }
    if (update.name || update.comment || update.isPublic) {
        HttpRequest request = nativeRequest("PUT", QStringLiteral("api/playlist/") + update.playlistId);
        request.body = RequestBody::json(playlistDetails(update.name, update.comment, update.isPublic));
        const HttpResponse response = co_await sendNative(std::move(request));
        allDone = allDone && response.statusCode == 200;
    }
    co_return allDone;
}

QCoro::Task<bool> NavidromeApi::sendDeletePlaylist(QString playlistId)
{
    const HttpResponse response =
        co_await sendNative(nativeRequest("DELETE", QStringLiteral("api/playlist/") + playlistId));
    co_return response.statusCode == 200;
}

} // namespace vantelo
