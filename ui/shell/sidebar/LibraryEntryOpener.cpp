/*
 * Turns a sidebar entry into router navigation. openLibraryEntry switches on the entry's type: the
 * built-in song lists go through pushSongsRoute as a named route with query arguments, several
 * plain pages take their route name from the sidebarKind table, and a playlist is turned first
 * into a SongListPageInfo and then into a location. The server type is passed along only to shape
 * the playlist's page info.
 */
#include "ui/shell/sidebar/LibraryEntryOpener.h"

#include "ui/router/AppRouter.h"
#include "ui/widgets/songlist/SongListOpeners.h"

namespace vantelo {

namespace {

void pushSongsRoute(AppRouter& router, const SongListPageInfo& info)
{
    QVariantMap query;
    // The page arguments are strings while the router's query is a QVariantMap, so each pair is
    // copied over.
    const QMap<QString, QString> args = songListPageArgs(info);
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        query.insert(it.key(), it.value());
    router.pushNamed(QStringLiteral("songs"), {}, query);
}

} // namespace

SongListPageInfo sidebarPlaylistPageInfo(const Playlist& playlist, std::optional<MusicServerType> currentServerType)
{
    SongListPageInfo info{QStringLiteral("song_list"), playlist.itemId, playlist.name};
    // An empty optional differs from audioStation too, so without a known server the subtitle is
    // still set.
    if (currentServerType != MusicServerType::audioStation)
        info.pageSubTitle = playlistCreatedAtText(playlist);
    info.isSmartPlaylist = playlist.rules.has_value();
    info.playlistVisible = playlist.isPublic;
    info.playlistComment = playlist.comment.value_or(QString());
    return info;
}

void openLibraryEntry(const SidebarEntry& entry, AppRouter& router, std::optional<MusicServerType> currentServerType)
{
    // There is no default branch and each kind is listed, so a compiler with switch warnings on
    // can point out a new AppMenuType left out here.
    switch (entry.type) {
    case AppMenuType::home:
        router.go(QStringLiteral("/"));
        return;
    case AppMenuType::songs:
        pushSongsRoute(router, allSongsPageInfo());
        return;
    case AppMenuType::folders:
        pushSongsRoute(router, rootFolderPageInfo());
        return;
    case AppMenuType::favorites:
        pushSongsRoute(router, favoriteSongsPageInfo());
        return;
    case AppMenuType::localSongs:
        pushSongsRoute(router, localSongsPageInfo());
        return;
    case AppMenuType::albums:
    case AppMenuType::artists:
    case AppMenuType::albumArtists:
    case AppMenuType::genres:
    case AppMenuType::radio:
        router.pushNamed(QString::fromLatin1(sidebarKind(entry.type).routeName));
        return;
    case AppMenuType::downloadManage:
        router.push(QStringLiteral("/downloads"));
        return;
    case AppMenuType::playlistItem:
        // A playlist entry that carries no playlist opens nothing.
        if (entry.playlist)
            router.push(songListLocation(sidebarPlaylistPageInfo(*entry.playlist, currentServerType)));
        return;
    case AppMenuType::library:
    case AppMenuType::personal:
    case AppMenuType::allPlaylists:
    case AppMenuType::myPlaylists:
        return;
    }
}

} // namespace vantelo
