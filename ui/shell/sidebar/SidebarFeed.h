#pragma once

#include "core/settings/PlayerSettings.h"
#include "core/settings/SectionHolder.h"

#include <QObject>

namespace vantelo {

class BackgroundTaskBloc;
class HomeDataBloc;
class LibraryBloc;
class ServerRegistry;
class SidebarModel;
class AppBloc;

// The state holders the sidebar follows; any of them may be missing (a
// context that does not provide it), which reads as its empty state.
struct SidebarSources {
    LibraryBloc* library = nullptr;
    HomeDataBloc* home = nullptr;
    BackgroundTaskBloc* tasks = nullptr;
    AppBloc* app = nullptr;
};

// Keeps the sidebar's entries in step with the connected server (its kind
// and login), the library's direct mode, the home playlists, the player
// setting "showAllSongList" and the running downloads: read again whenever
// one of the holders moves on, including the restart after a login.
class SidebarFeed : public QObject {
    Q_OBJECT
public:
    SidebarFeed(SidebarModel& sidebar, const ServerRegistry& servers, const SectionHolder<PlayerSettings>& player,
                SidebarSources sources, QObject* parent = nullptr);

    void refresh();

private:
    SidebarModel& m_sidebar;
    const ServerRegistry& m_servers;
    const SectionHolder<PlayerSettings>& m_player;
    SidebarSources m_sources;
};

} // namespace vantelo
