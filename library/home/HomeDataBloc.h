#pragma once

#include "core/bloc/Bloc.h"
#include "model/records/Album.h"
#include "model/records/Song.h"
#include "store/db/PlaylistEntity.h"

#include <QList>
#include <optional>
#include <variant>

namespace vantelo {

class AppEventBus;
class LibraryDatabase;
class ServerRegistry;
class SettingsSections;

struct LoadHomeDataEvent {
    bool loadPlaylist = false;
    bool loadRecommend = false;
    bool resetRecommendDate = false;
    bool checkAndLoadRecommend = false;
    QString toString() const;
};

// The loads the program asks for, by name: the fields are not in the order
// the event prints them, so a positional list reads wrong.
inline constexpr LoadHomeDataEvent kLoadPlaylists{.loadPlaylist = true};
inline constexpr LoadHomeDataEvent kLoadRecommend{.loadRecommend = true};
inline constexpr LoadHomeDataEvent kLoadPlaylistsAndRecommend{.loadPlaylist = true, .loadRecommend = true};
// A new daily recommendation, the old one's date forgotten.
inline constexpr LoadHomeDataEvent kRefreshRecommend{.loadRecommend = true, .resetRecommendDate = true};

// A section's news; a field left none is unchanged.
struct UpdateHomeDataEvent {
    std::optional<QList<PlaylistEntity>> playlists;
    std::optional<bool> loadingRecentAdded;
    std::optional<bool> loadingRecommend;
    std::optional<bool> loadingRecentPlayed;
    std::optional<bool> loadingOftenPlayed;
    std::optional<bool> loadingRandomAlbums;
    std::optional<QList<SongEntity>> recommendSongs;
    std::optional<QList<AlbumEntity>> recentAddedAlbums;
    std::optional<QList<SongEntity>> recentPlayedSongs;
    std::optional<QList<AlbumEntity>> recentPlayedAlbums;
    std::optional<QList<SongEntity>> oftenPlayedSongs;
    std::optional<QList<AlbumEntity>> oftenPlayedAlbums;
    std::optional<QList<AlbumEntity>> randomAlbums;
    QString toString() const;
};

struct DeletePlaylistEvent {
    QString playlistId;
    QString toString() const;
};

struct ClearHomeDataEvent {
    QString toString() const { return QStringLiteral("ClearHomeDataEvent"); }
};

// The user's own playlist order: the playlists as they are to be listed.
struct ReorderPlaylistsEvent {
    QList<PlaylistEntity> playlists;
    QString toString() const;
};

using HomeDataEvent = std::variant<LoadHomeDataEvent, UpdateHomeDataEvent, DeletePlaylistEvent, ClearHomeDataEvent,
                                   ReorderPlaylistsEvent>;

// What the home page shows. `updateToken` is new for every published state
// (empty in the initial one), so two states never compare equal.
struct HomeDataState {
    QList<PlaylistEntity> playlists;
    bool loadingRecentAdded = false;
    bool loadingRecommend = false;
    bool loadingRecentPlayed = false;
    bool loadingOftenPlayed = false;
    bool loadingRandomAlbums = false;
    QList<SongEntity> recommendSongs;
    std::optional<QList<AlbumEntity>> recentAddedAlbums;
    std::optional<QList<SongEntity>> recentPlayedSongs;
    std::optional<QList<AlbumEntity>> recentPlayedAlbums;
    std::optional<QList<SongEntity>> oftenPlayedSongs;
    std::optional<QList<AlbumEntity>> oftenPlayedAlbums;
    std::optional<QList<AlbumEntity>> randomAlbums;
    QString updateToken;

    // How many of the five sections are loading (0 to 5).
    int loadingCount() const;
    QString toString() const;
    bool operator==(const HomeDataState&) const = default;
};

// The home page's data: the current server's playlists, the daily
// recommendation, recently added, recently and often played, random albums.
// Each section (at most 20 items) has its own loader, which marks it loading
// and then delivers it (its flag cleared on every path, failures included) through
// UpdateHomeDataEvent, so the sections never overwrite each other. Also
// deletes a playlist on request, and lists the playlists in the order the
// user gives them. `servers`, `database` and `settings` (the
// recommendation's options and the home suggestion kind) outlive the holder.
class HomeDataBloc : public Bloc<HomeDataEvent, HomeDataState> {
    Q_OBJECT
public:
    // The outcomes of its actions ("Delete Success") go to `bus`, where the
    // application shows them.
    HomeDataBloc(const ServerRegistry& servers, LibraryDatabase& database, SettingsSections& settings,
                 AppEventBus& bus, QObject* parent = nullptr);

private:
    void onLoad(const LoadHomeDataEvent& event);
    void onUpdate(const UpdateHomeDataEvent& event);
    QCoro::Task<> onDeletePlaylist(const DeletePlaylistEvent& event);

    QCoro::Task<> loadHomePlaylists();
    QCoro::Task<> loadHomeDailyRecommendation();
    QCoro::Task<> loadRecentlyAddedAlbums();
    QCoro::Task<> loadPlayedSection(bool recent);
    QCoro::Task<> loadRandomAlbums();

    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    SettingsSections& m_settings;
    AppEventBus& m_bus;
};

} // namespace vantelo
