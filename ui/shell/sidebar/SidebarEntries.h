#pragma once

#include "model/events/AppEvents.h"
#include "model/records/Playlist.h"
#include "model/server/MusicServerType.h"

#include <QList>
#include <optional>
#include <vector>

namespace vantelo {

class Message;

// The kinds of sidebar entry, in index order.
enum class AppMenuType {
    home,
    library,
    songs,
    albums,
    artists,
    albumArtists,
    folders,
    genres,
    personal,
    favorites,
    localSongs,
    downloadManage,
    allPlaylists,
    myPlaylists,
    playlistItem,
    radio
};

struct SidebarEntry {
    AppMenuType type = AppMenuType::home;
    std::optional<QString> title;           // playlist items only
    std::optional<std::vector<SidebarEntry>> children;  // the playlists header only
    std::optional<Playlist> playlist;       // playlist items only
};

// What each kind shows and which page it stands for.
struct SidebarKind {
    AppMenuType type;
    const Message* label;   // none for playlist items (they show the playlist's name)
    const char* icon;       // bundled icon name; empty for titles and headers
    const char* routeName;  // empty when the entry opens no page
    const char* routeType;  // the "type" argument of a matching route; empty for none
};
const SidebarKind& sidebarKind(AppMenuType type);

// What the entries depend on.
struct SidebarInputs {
    std::optional<MusicServerType> serverType;
    bool directMode = false;
    bool showAllSongList = false;
    QList<Playlist> playlists;  // the home data's playlists
    QString userName;           // the login the connected server uses

    bool operator==(const SidebarInputs&) const = default;
};

// The playlists the sidebar lists: all with "showAllSongList", otherwise the
// user's own.
QList<Playlist> visiblePlaylists(const SidebarInputs& inputs);
std::vector<SidebarEntry> buildSidebarEntries(const SidebarInputs& inputs);

// The flat index of the entry that matches the route on top (headers take
// no index): 0 without a route or on "/", 1 (the unmarked library title)
// when nothing matches.
int selectedSidebarIndex(const std::vector<SidebarEntry>& entries, const std::optional<RouteSettings>& route);
// The entry at a flat index, or none.
std::optional<SidebarEntry> sidebarEntryAt(const std::vector<SidebarEntry>& entries, int index);

// "99+" above 99, the number from 1, nothing at 0 or below.
QString downloadBadge(int downloadCount);

} // namespace vantelo
