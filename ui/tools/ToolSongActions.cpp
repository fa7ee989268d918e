/*
 * Gives the song tool pages their shared actions and texts. Playing starts a coroutine that first
 * reads the stored song by its key, so the call returns without waiting for it; the other helpers
 * finish at once.
 */
#include "ui/tools/ToolSongActions.h"

#include "core/async/StartLogged.h"
#include "core/text/DateFormat.h"
#include "core/text/TitleArtist.h"
#include "library/home/SuggestionBloc.h"
#include "store/db/SongQueries.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QUrl>

namespace vantelo {

namespace {

// Reads the song by its key and plays it; nothing when it is gone.
QCoro::Task<> playStoredSong(PlayerController& player, WeakRef<LibraryDatabase> database, QString rowKey)
{
    const std::optional<SongEntity> song = co_await SongQueries(database).querySongByKey(rowKey);
    if (song)
        co_await playSongNow(player, database, *song);
}

} // namespace

void playToolSong(SongsPageServices* services, const QString& rowKey)
{
    // Each link is tested in turn, as the player is reached through the shell and either may be
    // absent.
    if (!services || !services->shell() || !services->shell()->player)
        return;
    startLogged(playStoredSong(*services->shell()->player, services->database(), rowKey), "playToolSong");
}

void openToolSongDetails(AppRouter* router, const QString& itemId)
{
    // Encoding keeps characters of the id from being read as part of the query: "a&b" is sent as
    // "a%26b".
    if (router)
        router->push(QStringLiteral("/song_info?id=") + QString::fromUtf8(QUrl::toPercentEncoding(itemId)));
}

QString toolSongHeading(const QString& title, const std::optional<QString>& album)
{
    return joinTitleAndArtist(title, album.value_or(QString()));
}

QString toolSongCreated(const std::optional<QDateTime>& createTime)
{
    // A song without a creation time gives an empty text.
    return createTime ? formatDateTime(*createTime) : QString();
}

} // namespace vantelo
