/*
 * Builds the descriptors that name a song list (type, id, title, subtitle) and takes one to the
 * router. The page-info functions only fill in values and touch no router; the album variants
 * differ in how they read a missing year. songListPageArgs flattens a descriptor for both ways of
 * opening: go and replace send it as an encoded location, push as a map of named arguments.
 */
#include "ui/widgets/songlist/SongListOpeners.h"

#include "core/text/Message.h"
#include "core/text/RelativeTime.h"
#include "core/time/Clock.h"
#include "ui/router/AppRouter.h"

#include <QUrlQuery>

namespace vantelo {

namespace {
const Message kLocalSongs{"songListLocal", "本地音乐", "本地音樂", "Música local", "Local"};
const Message kFavoriteSongs{"songListFavorites", "我喜欢的音乐", "我喜歡的音樂", "Mis favoritos", "Favorite Songs"};
const Message kDailyRecommended{"songListDailyRecommended", "每日推荐", "每日推薦", "Recomendaciones diarias",
                                "Daily Recommended"};
// The value is appended right after this text, so the trailing space belongs to it; the same holds
// for kCreatedAt.
const Message kYearPrefix{"songListYearPrefix", "年代: ", "年代: ", "Año: ", "year: "};
const Message kCreatedAt{"songListCreatedAt", "创建于 ", "創建於 ", "Creada el ", "Created at: "};
const Message kAllSongs{"songListAllSongs", "全部音乐", "全部音樂", "Toda la música", "Songs"};
const Message kRootFolder{"songListRootFolder", "根目录", "根目錄", "Carpeta raíz", "Root folder"};
const Message kUnknownYear{"songListUnknownYear", "未知", "未知", "Desconocido", "Unknown"};
} // namespace

SongListPageInfo localSongsPageInfo()
{
    return SongListPageInfo{QStringLiteral("local_music"), QString(), kLocalSongs.text()};
}

SongListPageInfo favoriteSongsPageInfo()
{
    return SongListPageInfo{QStringLiteral("starred_music"), QString(), kFavoriteSongs.text()};
}

SongListPageInfo allSongsPageInfo()
{
    return SongListPageInfo{QStringLiteral("all_music"), QString(), kAllSongs.text()};
}

SongListPageInfo rootFolderPageInfo()
{
    return SongListPageInfo{QStringLiteral("folder"), QString(), kRootFolder.text()};
}

SongListPageInfo dailyRecommendedPageInfo(const QString& suggestionListId)
{
    // The date is written into the descriptor here, so a list built before midnight keeps that
    // day's subtitle.
    return SongListPageInfo{QStringLiteral("suggest"), suggestionListId, kDailyRecommended.text(),
                            Clock::instance().now().toString(QStringLiteral("yyyy-MM-dd"))};
}

SongListPageInfo albumPageInfo(const Album& album)
{
    const QString year = album.year ? QString::number(*album.year) : kUnknownYear.text();
    return SongListPageInfo{QStringLiteral("album"), album.id, album.title, kYearPrefix.text() + year};
}

// Goes through albumPageInfo, so a song without a year reads "Unknown" here, but 1970 in
// albumPageInfoOfSongDetails.
SongListPageInfo albumPageInfoOfSong(const Song& song)
{
    Album album;
    album.id = song.albumId;
    album.title = song.album;
    album.year = song.year;
    return albumPageInfo(album);
}

SongListPageInfo albumPageInfoOfSongDetails(const Song& song)
{
    return SongListPageInfo{QStringLiteral("album"), song.albumId, song.album,
                            kYearPrefix.text() + QString::number(song.year.value_or(1970))};
}

SongListPageInfo albumSongsPageInfo(const QueueSong& song)
{
    Album album;
    album.id = song.albumId;
    album.title = song.album;
    // The queued song's year is a plain number: 1970 leaves album.year unset and gives "Unknown",
    // while 1971 is kept and shown.
    if (song.year > 1970)
        album.year = song.year;
    return albumPageInfo(album);
}

SongListPageInfo playlistPageInfo(const Playlist& playlist)
{
    SongListPageInfo info{QStringLiteral("song_list"), playlist.itemId, playlist.name};
    if (playlist.type != QLatin1String("audioStation"))
        info.pageSubTitle = playlistCreatedAtText(playlist);
    // Having rules at all makes the list smart, whatever they contain.
    info.isSmartPlaylist = playlist.rules.has_value();
    return info;
}

QString playlistCreatedAtText(const Playlist& playlist)
{
    return kCreatedAt.text() + relativeTimeText(playlist.createTime, Clock::instance().now());
}

SongListPageInfo folderPageInfo(const QString& folderId, const QString& name)
{
    return SongListPageInfo{QStringLiteral("folder"), folderId, name};
}

QString songListLocation(const SongListPageInfo& info)
{
    QUrlQuery query;
    const QMap<QString, QString> args = songListPageArgs(info);
    // Each value is encoded before it enters the query, so that an & or = inside a title stays
    // data: "Rock & Roll" becomes "Rock%20%26%20Roll". QMap iterates in key order, so equal
    // arguments give the same location.
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        query.addQueryItem(it.key(), QString::fromUtf8(QUrl::toPercentEncoding(it.value())));
    return QStringLiteral("/songs?") + query.toString(QUrl::FullyEncoded);
}

bool goToSongList(AppRouter& router, const SongListPageInfo& info) { return router.go(songListLocation(info)); }

bool replaceWithSongList(AppRouter& router, const SongListPageInfo& info)
{
    return router.replace(songListLocation(info));
}

bool pushSongList(AppRouter& router, const SongListPageInfo& info)
{
    QVariantMap query;
    const QMap<QString, QString> args = songListPageArgs(info);
    // The values go in unencoded, unlike in songListLocation, because they travel as a map rather
    // than as query text.
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        query.insert(it.key(), it.value());
    return router.pushNamed(QStringLiteral("songs"), {}, query);
}

} // namespace vantelo
