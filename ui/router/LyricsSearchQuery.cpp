/*
 * Hands the current song to the lyrics search page. searchLyricsForCurrentSong copies the song's
 * texts into a LyricsSearchQuery and pushes "searchLyrics" with its map as the extra value; with
 * no song it shows a toast and leaves the router alone.
 */
#include "ui/router/LyricsSearchQuery.h"

#include "core/text/Toasts.h"
#include "library/actions/ActionMessages.h"
#include "playback/player/NowPlaying.h"
#include "playback/queue/QueueSong.h"
#include "ui/router/AppRouter.h"

namespace vantelo {

QVariantMap LyricsSearchQuery::toMap() const
{
    return {{QStringLiteral("id"), id},         {QStringLiteral("itemId"), itemId}, {QStringLiteral("title"), title},
            {QStringLiteral("artist"), artist}, {QStringLiteral("album"), album},   {QStringLiteral("path"), path}};
}

// A missing key gives empty text. The fields are filled by position, so their order here must
// follow the struct.
LyricsSearchQuery LyricsSearchQuery::fromMap(const QVariantMap& map)
{
    const auto text = [&map](const char* key) { return map.value(QString::fromLatin1(key)).toString(); };
    return {text("id"), text("itemId"), text("title"), text("artist"), text("album"), text("path")};
}

bool searchLyricsForCurrentSong(const NowPlaying& player, AppRouter& router)
{
    const QueueSong* song = player.currentSong();
    if (!song) {
        showErrorToast(msg::currentSongMissing.text());
        return false;
    }
    const LyricsSearchQuery query{song->rowId.text(), song->itemId.text(), song->title, song->artist, song->album, song->path};
    return router.pushNamed(QStringLiteral("searchLyrics"), {}, {}, query.toMap());
}

} // namespace vantelo
