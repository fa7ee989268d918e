/*
 * Collects what the sidebar depends on from the state holders and hands it to SidebarModel. A
 * state change of the library, home or app holder runs refresh, which builds a complete
 * SidebarInputs afresh; the model drops it if nothing differs. The task holder has its own path
 * and touches only the download count.
 */
#include "ui/shell/sidebar/SidebarFeed.h"

#include "core/settings/PlayerSettings.h"
#include "core/shell/AppBloc.h"
#include "library/home/HomeDataBloc.h"
#include "library/status/LibraryBloc.h"
#include "server/registry/ServerRegistry.h"
#include "store/sync/BackgroundTaskBloc.h"
#include "ui/shell/sidebar/SidebarModel.h"

namespace vantelo {

SidebarFeed::SidebarFeed(SidebarModel& sidebar, const ServerRegistry& servers,
                         const SectionHolder<PlayerSettings>& player, SidebarSources sources, QObject* parent)
    : QObject(parent), m_sidebar(sidebar), m_servers(servers), m_player(player), m_sources(sources)
{
    for (BlocBase* holder : std::initializer_list<BlocBase*>{sources.library, sources.home, sources.app})
        if (holder)
            connect(holder, &BlocBase::stateChanged, this, &SidebarFeed::refresh);
    // Setting just the count leaves the inputs and rows alone while downloads move on.
    if (sources.tasks)
        connect(sources.tasks, &BlocBase::stateChanged, this, [this] {
            m_sidebar.setDownloadCount(int(fieldsOf(m_sources.tasks->state()).downloadCount));
        });
    refresh();
}

void SidebarFeed::refresh()
{
    SidebarInputs inputs;
    // The server in use decides the entries; without one a click opens the picker.
    if (const ServerConfigPtr server = currentServerRecord(m_servers)) {
        inputs.serverType = server->serverType;
        inputs.userName = server->username();
    }
    inputs.directMode = m_sources.library && m_sources.library->state().directMode;
    // isLoaded is asked before read; until the settings are there, the sidebar lists only the
    // user's own playlists.
    inputs.showAllSongList = m_player.isLoaded() && m_player.read().showAllSongList;
    if (m_sources.home)
        for (const PlaylistEntity& playlist : m_sources.home->state().playlists)
            inputs.playlists.append(playlist);
    m_sidebar.setInputs(inputs);
}

} // namespace vantelo
