#pragma once

#include "model/server/MusicServerType.h"
#include "playback/queue/SongListPageInfo.h"
#include "ui/shell/sidebar/SidebarEntries.h"

#include <optional>

namespace vantelo {

class AppRouter;

// The song list a sidebar playlist opens: subtitled with its creation time,
// except on Audio Station (`currentServerType`), whose playlists carry none;
// its public flag and comment come along for the edit dialog.
SongListPageInfo sidebarPlaylistPageInfo(const Playlist& playlist, std::optional<MusicServerType> currentServerType);

// Opens the page of a chosen sidebar entry: "home" replaces the stack with
// "/", every other page is pushed above the one shown. Section titles and
// playlist headers open nothing.
void openLibraryEntry(const SidebarEntry& entry, AppRouter& router, std::optional<MusicServerType> currentServerType);

} // namespace vantelo
