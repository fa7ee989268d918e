/*
 * Sends playlist edits and song ratings to the station. Creation calls the API directly because it
 * needs the new id from the reply; the other playlist edits go through playlistCall, which keeps
 * only whether a reply came. Songs change by one splice over a run of positions, so removing
 * scattered entries means reading the run with playlistWindow and sending back the songs that
 * stay. Removal ids are the positions playlistWindow handed out, so they hold only while the
 * playlist is unchanged.
 */
#include "server/audio_station/AudioStationApi.h"

#include "server/audio_station/AudioStationReplies.h"

#include <algorithm>

namespace vantelo {

namespace {

const QString kStationPlaylistEdits = QStringLiteral("SYNO.AudioStation.Playlist");

// The run from the first to the last of the removed positions; none when a
// removal id is no position.
std::optional<PlaylistRange> stationRemovedRun(const QStringList& removeIds)
{
    // Ids "7", "3" and "5" give first 3 and last 7, hence offset 3 and count 5. Order and
    // duplicates do not matter; an empty list gives none.
    std::optional<qint64> first;
    std::optional<qint64> last;
    for (const QString& removeId : removeIds) {
        bool ok = false;
        const qint64 position = removeId.toLongLong(&ok);
        if (!ok || position < 0)
            return std::nullopt;
        first = std::min(first.value_or(position), position);
        last = std::max(last.value_or(position), position);
    }
    if (!first)
        return std::nullopt;
    return PlaylistRange{*first, *last - *first + 1};
}

} // namespace

QCoro::Task<bool> AudioStationApi::playlistCall(QString method, QueryItems parameters)
{
    // False means the station does not list the API; errors of the call leave as exceptions.
    const std::optional<JsonReply> reply =
        co_await callApi(kStationPlaylistEdits, std::move(method), QStringLiteral("2"), std::move(parameters));
    co_return reply.has_value();
}

QCoro::Task<std::optional<QString>> AudioStationApi::sendCreatePlaylist(QString name, QStringList songIds,
                                                                        std::optional<QString>, std::optional<bool>)
{
    // The comment and the visibility flag are not sent; the playlist goes into the personal
    // library.
    const QueryItems parameters = {{QStringLiteral("name"), name}, {QStringLiteral("library"), QStringLiteral("personal")}};
    const std::optional<JsonReply> reply =
        co_await callApi(kStationPlaylistEdits, QStringLiteral("create"), QStringLiteral("2"), parameters);
    const std::optional<QString> id = reply ? stationText(*reply, {"id"}) : std::nullopt;
    // The songs follow as an edit of the new playlist.
    if (id && !songIds.isEmpty()) {
        PlaylistUpdate filling;
        filling.playlistId = *id;
        filling.itemIdsToAdd = idsOf<ItemId>(songIds);
        co_await sendUpdatePlaylist(std::move(filling));
    }
    co_return id;
}

QCoro::Task<bool> AudioStationApi::sendUpdatePlaylist(PlaylistUpdate update)
{
    const QString& id = update.playlistId;
    std::optional<PlaylistRange> range = update.replacedRange;
    QStringList songs = textsOf(update.itemIdsToAdd);
    // A given range takes precedence: the removal ids are then not read, and `songs` replaces the
    // run as it stands.
    if (!range && !update.entryIdsToRemove.isEmpty()) {
        // Entries to remove without their run: the run is read here, and
        // the entries kept inside it go back in their places.
        range = stationRemovedRun(update.entryIdsToRemove);
        if (!range)
            co_return false;
        const PlaylistWindow window = co_await playlistWindow(id, range->offset, range->count);
        songs.clear();
        // Removing "3" and "5" reads positions 3 to 5 and keeps the song at 4; the splice then
        // puts that one song in place of the three.
        for (const Song& song : window.songs) {
            if (!update.entryIdsToRemove.contains(song.removeId.value_or(QString())))
                songs << song.id;
        }
    }
    // One request: a splice of a run, an append, or a new name.
    QString method;
    QueryItems parameters = {{QStringLiteral("id"), id}};
    if (range) {
        // `songs` may be empty here, which removes the run without a replacement.
        method = QStringLiteral("updatesongs");
        parameters += {{QStringLiteral("offset"), QString::number(range->offset)},
                       {QStringLiteral("limit"), QString::number(range->count)},
                       {QStringLiteral("songs"), songs.join(u',')}};
    } else if (!songs.isEmpty()) {
        method = QStringLiteral("updatesongs");
        // Offset -1 with limit 0 appends and replaces nothing.
        parameters += {{QStringLiteral("offset"), QStringLiteral("-1")},
                       {QStringLiteral("limit"), QStringLiteral("0")},
                       {QStringLiteral("songs"), songs.join(u',')}};
    } else if (update.name) {
        method = QStringLiteral("rename");
        parameters.emplaceBack(QStringLiteral("new_name"), *update.name);
    } else {
        // Nothing to change counts as success, without a request.
        co_return true;
    }
    co_return co_await playlistCall(std::move(method), std::move(parameters));
}

QCoro::Task<bool> AudioStationApi::sendDeletePlaylist(QString playlistId)
{
    QueryItems parameters = {{QStringLiteral("id"), playlistId}};
    co_return co_await playlistCall(QStringLiteral("delete"), std::move(parameters));
}

QCoro::Task<bool> AudioStationApi::sendRating(ItemTarget target, int rating)
{
    // Only songs are rated: a target without a song id is turned down before a request is made.
    if (!target.songId)
        co_return false;
    const QueryItems parameters = {{QStringLiteral("id"), target.songId->text()},
                                   {QStringLiteral("rating"), QString::number(rating)}};
    const std::optional<JsonReply> reply = co_await callApi(QStringLiteral("SYNO.AudioStation.Song"), QStringLiteral("setrating"), QStringLiteral("3"), parameters);
    co_return reply.has_value();
}

} // namespace vantelo
