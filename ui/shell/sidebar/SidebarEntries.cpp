/*
 * Builds the sidebar's entries from the server type, direct mode and playlists, and maps between
 * entries, flat indexes and routes. buildSidebarEntries makes a list of top-level entries that
 * ends with a playlists header, whose children are the playlists chosen by visiblePlaylists. walk
 * numbers that tree for both selectedSidebarIndex and sidebarEntryAt, so an index found by one
 * means the same entry in the other. Route names and types come from the kKinds table, which
 * matches uses to compare an entry with a route.
 */
#include "ui/shell/sidebar/SidebarEntries.h"

#include "core/text/Message.h"
#include "ui/router/RouteMatch.h"

#include <array>
#include <functional>

namespace vantelo {

namespace {

const Message kHome{"sidebarHome", "推荐", "推薦", "Sugerencias", "Suggestion"};
const Message kLibrary{"sidebarLibrary", "音乐库", "音樂庫", "Biblioteca", "Music Library"};
const Message kSongs{"sidebarSongs", "歌曲", "歌曲", "Canciones", "Songs"};
const Message kAlbums{"sidebarAlbums", "专辑", "專輯", "Álbumes", "Albums"};
const Message kArtists{"sidebarArtists", "歌手", "歌手", "Artistas", "Artists"};
const Message kAlbumArtists{"sidebarAlbumArtists", "专辑艺术家", "專輯藝術家", "Artista del álbum", "Album Artist"};
const Message kFolders{"sidebarFolders", "文件夹", "文件夾", "Carpetas", "Folders"};
const Message kGenres{"sidebarGenres", "流派", "流派", "Géneros", "Genres"};
const Message kPersonal{"sidebarPersonal", "个人", "個人", "Personal", "Personal"};
const Message kFavorites{"sidebarFavorites", "我喜欢的", "我喜歡的", "Favoritos", "Favorites"};
const Message kLocalSongs{"sidebarLocalSongs", "本地音乐", "本地音樂", "Música local", "Local"};
const Message kDownloads{"sidebarDownloads", "下载管理", "下載管理", "Gestión de descargas", "Download Manage"};
const Message kAllPlaylists{"sidebarAllPlaylists", "全部歌单", "全部歌單", "Todas las listas", "All Playlists"};
const Message kMyPlaylists{"sidebarMyPlaylists", "我的歌单", "我的歌單", "Mis listas", "Playlists"};
// The Spanish label is "Radio", like the other languages, not the product's name.
const Message kRadio{"sidebarRadio", "电台", "電台", "Radio", "Radio"};

// sidebarKind indexes this table by the enum's numeric value, so the rows must stay in the order
// of AppMenuType: radio has the value 15 and is the sixteenth row. The compiler does not check the
// order, and a misplaced row would give a kind the label and route of another.
const std::array kKinds{
    SidebarKind{AppMenuType::home, &kHome, "home", "/", ""},
    SidebarKind{AppMenuType::library, &kLibrary, "", "", ""},
    SidebarKind{AppMenuType::songs, &kSongs, "music_note", "songs", "all_music"},
    SidebarKind{AppMenuType::albums, &kAlbums, "album", "albums", ""},
    SidebarKind{AppMenuType::artists, &kArtists, "people", "artists", ""},
    SidebarKind{AppMenuType::albumArtists, &kAlbumArtists, "person", "albumArtists", ""},
    SidebarKind{AppMenuType::folders, &kFolders, "folder", "songs", "folder"},
    SidebarKind{AppMenuType::genres, &kGenres, "category", "genres", ""},
    SidebarKind{AppMenuType::personal, &kPersonal, "", "", ""},
    SidebarKind{AppMenuType::favorites, &kFavorites, "favorite", "songs", "starred_music"},
    SidebarKind{AppMenuType::localSongs, &kLocalSongs, "library_music", "songs", "local_music"},
    SidebarKind{AppMenuType::downloadManage, &kDownloads, "download", "downloads", ""},
    SidebarKind{AppMenuType::allPlaylists, &kAllPlaylists, "", "", ""},
    SidebarKind{AppMenuType::myPlaylists, &kMyPlaylists, "", "", ""},
    SidebarKind{AppMenuType::playlistItem, nullptr, "", "songs", "song_list"},
    SidebarKind{AppMenuType::radio, &kRadio, "radio", "radio", ""},
};

SidebarEntry entry(AppMenuType type) { return SidebarEntry{type, std::nullopt, std::nullopt, std::nullopt}; }

// Five kinds share the route name "songs", so the "type" argument tells them apart: "folder" fails
// on the songs entry, whose type is "all_music", and fits the folders entry. Without a "type"
// argument the name alone decides, except that a playlist must also have the right id.
bool matches(const SidebarEntry& entry, const QString& routeName, const RouteParameters& arguments)
{
    const SidebarKind& kind = sidebarKind(entry.type);
    if (routeName != QLatin1String(kind.routeName) || routeName.isEmpty())
        return false;
    const auto type = arguments.constFind(QStringLiteral("type"));
    if (type != arguments.constEnd() && *type != QLatin1String(kind.routeType))
        return false;
    if (entry.type == AppMenuType::playlistItem)
        return entry.playlist && arguments.value(QStringLiteral("id")) == entry.playlist->itemId;
    return true;
}

// Walks the selectable entries with their flat index until `visit` answers true.
void walk(const std::vector<SidebarEntry>& entries, const std::function<bool(const SidebarEntry&, int)>& visit)
{
    // An entry with children is replaced by those children, so a header takes no index and an
    // empty one adds nothing. Section titles do count: home is 0, library 1, songs 2.
    // SidebarModel::rebuild counts the same way and must be changed together with this.
    int index = 0;
    for (const SidebarEntry& item : entries) {
        const std::vector<SidebarEntry> single{item};
        for (const SidebarEntry& leaf : item.children ? *item.children : single) {
            if (visit(leaf, index))
                return;
            ++index;
        }
    }
}

} // namespace

const SidebarKind& sidebarKind(AppMenuType type) { return kKinds[static_cast<size_t>(type)]; }

QList<Playlist> visiblePlaylists(const SidebarInputs& inputs)
{
    if (inputs.showAllSongList)
        return inputs.playlists;
    QList<Playlist> own;
    // Without a server there is no login to compare the owners with, so the list stays empty.
    if (!inputs.serverType)
        return own;
    for (const Playlist& playlist : inputs.playlists)
        if (playlist.owner == inputs.userName)
            own.append(playlist);
    return own;
}

std::vector<SidebarEntry> buildSidebarEntries(const SidebarInputs& inputs)
{
    using enum AppMenuType;
    const std::optional<MusicServerType> kind = inputs.serverType;
    const auto is = [&kind](std::initializer_list<MusicServerType> kinds) {
        return kind && std::find(kinds.begin(), kinds.end(), *kind) != kinds.end();
    };
    std::vector<SidebarEntry> entries{entry(home), entry(library), entry(songs), entry(albums), entry(artists)};
    if (is({MusicServerType::navidrome, MusicServerType::jellyfin, MusicServerType::emby}))
        entries.push_back(entry(albumArtists));
    // With no server and direct mode off, the first half of the condition alone keeps the folders
    // entry.
    if (!inputs.directMode || is({MusicServerType::emby, MusicServerType::audioStation, MusicServerType::plex}))
        entries.push_back(entry(folders));
    entries.push_back(entry(genres));
    if (is({MusicServerType::navidrome}))
        entries.push_back(entry(radio));
    for (AppMenuType type : {personal, favorites, localSongs, downloadManage})
        entries.push_back(entry(type));
    SidebarEntry header = entry(inputs.showAllSongList ? allPlaylists : myPlaylists);
    // The children vector is created even when no playlist follows, because its presence is what
    // marks the entry as a header; without it walk would give the header an index.
    header.children.emplace();
    for (const Playlist& playlist : visiblePlaylists(inputs)) {
        SidebarEntry item = entry(playlistItem);
        // A blank name leaves the title unset, and SidebarModel then shows its "unknown" label.
        if (!playlist.name.trimmed().isEmpty())
            item.title = playlist.name;
        item.playlist = playlist;
        header.children->push_back(item);
    }
    entries.push_back(header);
    return entries;
}

int selectedSidebarIndex(const std::vector<SidebarEntry>& entries, const std::optional<RouteSettings>& route)
{
    if (!route || route->name == QLatin1String("/"))
        return 0;
    // The name is taken from the route as it is, but the arguments are parsed from its location; a
    // location that matches nothing counts as one without arguments.
    const std::optional<RouteMatch> match = matchLocation(route->location);
    const RouteParameters arguments = match ? match->queryParameters : RouteParameters{};
    int selected = 1;
    walk(entries, [&](const SidebarEntry& entry, int index) {
        if (!matches(entry, route->name, arguments))
            return false;
        selected = index;
        return true;
    });
    return selected;
}

std::optional<SidebarEntry> sidebarEntryAt(const std::vector<SidebarEntry>& entries, int index)
{
    // An index below 0 or past the last entry is not reached by the walk, so the result stays
    // empty.
    std::optional<SidebarEntry> found;
    walk(entries, [&](const SidebarEntry& entry, int at) {
        if (at != index)
            return false;
        found = entry;
        return true;
    });
    return found;
}

QString downloadBadge(int downloadCount)
{
    if (downloadCount > 99)
        return QStringLiteral("99+");
    return downloadCount >= 1 ? QString::number(downloadCount) : QString();
}

} // namespace vantelo
