#pragma once

#include "library/search/SearchHistory.h"
#include "ui/widgets/songlist/SongListPlayback.h"

#include <QObject>
#include <functional>
#include <optional>

namespace vantelo {

class AppEventBus;
class AppRouter;
class HomeDataBloc;
class LibraryDatabase;
class PlayerController;
class PlaylistDialogs;
class PlayQueue;
class ServerRegistry;
class SettingsSections;
class SharedUiState;
class SongListDialogs;

// The shell's parts behind the page's menus: the list menu's file and
// confirmation dialogs, the row menu's dialogs, the router its entries open
// pages with, the player "Play Next" queues into and the window state the
// artist entry closes the now-playing panel through.
struct SongsPageShell {
    PlaylistDialogs& playlistDialogs;
    SongListDialogs& songListDialogs;
    AppRouter& router;
    PlayerController* player = nullptr;  // none: no row menu
    std::function<HomeDataBloc*()> home;  // told when the recommendation or a playlist changes
    SharedUiState* uiState = nullptr;     // none: no row menu
};

// What the "songs" page builds its list over: the servers, the local
// database, the settings sections (play modes, the recommendation's
// quantity), the bus its lists listen on, the queue playing now and the way a
// list starts playing. The root view offers it to QML as
// `AppServices.songsPageServices`.
class SongsPageServices : public QObject {
    Q_OBJECT
public:
    SongsPageServices(const ServerRegistry& servers, LibraryDatabase& database, SettingsSections& settings,
                      AppEventBus& bus, std::function<const PlayQueue*()> currentQueue, SongListPlayer player,
                      std::function<void(bool)> suspendHotkeys = {}, QObject* parent = nullptr)
        : QObject(parent), m_servers(servers), m_database(database), m_settings(settings), m_bus(bus),
          m_currentQueue(std::move(currentQueue)), m_player(std::move(player)),
          m_suspendHotkeys(std::move(suspendHotkeys))
    {
    }

    const ServerRegistry& servers() const { return m_servers; }
    LibraryDatabase& database() const { return m_database; }
    SettingsSections& settings() const { return m_settings; }
    AppEventBus& bus() const { return m_bus; }
    const std::function<const PlayQueue*()>& currentQueue() const { return m_currentQueue; }
    const SongListPlayer& player() const { return m_player; }
    // Without the shell's parts the page shows its rows but no menus.
    void setShell(SongsPageShell shell) { m_shell.emplace(std::move(shell)); }
    const std::optional<SongsPageShell>& shell() const { return m_shell; }
    // The run's search history (none: the search pages show none and keep none).
    void setSearchHistory(SearchHistoryHolder* history) { m_searchHistory = history; }
    SearchHistoryHolder* searchHistory() const { return m_searchHistory; }
    // The app's hot keys stay off while the search field has the focus.
    void suspendHotkeys(bool suspended) const
    {
        if (m_suspendHotkeys)
            m_suspendHotkeys(suspended);
    }

private:
    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    SettingsSections& m_settings;
    AppEventBus& m_bus;
    std::function<const PlayQueue*()> m_currentQueue;
    SongListPlayer m_player;
    std::function<void(bool)> m_suspendHotkeys;
    std::optional<SongsPageShell> m_shell;
    SearchHistoryHolder* m_searchHistory = nullptr;
};

} // namespace vantelo
