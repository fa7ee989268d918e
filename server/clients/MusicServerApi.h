#pragma once

#include "core/async/Lifetime.h"
#include "model/lists/ListFilter.h"
#include "model/lists/PagedResult.h"
#include "model/lists/SearchResult.h"
#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Genre.h"
#include "model/records/LyricsInfo.h"
#include "model/records/Playlist.h"
#include "model/records/RadioStation.h"
#include "model/records/ServerFolder.h"
#include "model/records/Song.h"
#include "model/server/MusicServerType.h"
#include "server/clients/PlayingSession.h"
#include "server/clients/ServerHttpClients.h"
#include "server/clients/ServerQueries.h"
#include "server/http/HttpHeaders.h"
#include "server/records/MusicServerInfo.h"
#include "server/records/PlexMatch.h"

#include <QCoroTask>
#include <algorithm>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <span>

namespace vantelo {

class ServerConfig;
class SessionRenewal;

// Authentication headers (name to value) a renewed session yields.
using AuthHeaders = QMap<QString, QString>;
// Logs in again and yields fresh authentication headers, or nothing when the
// kind has nothing to renew. Placed in every request's extras as "tokenRefresh".
using TokenRefresher = std::function<QCoro::Task<std::optional<AuthHeaders>>()>;

// Operations that some kinds do not implement themselves; those kinds share
// the base behaviour of the operation.
enum class ServerOperation {
    getAlbumArtists,
    getFolder,
    getSimilarSongs,
    scrobble,
    setRating,
    star,
    unstar,
    deleteItems,
    findMetadataMatches,
    applyMetadataMatch,
    getMetadataAgentConfig,
};

// The operations a client implements itself, declared by each kind beside
// its overrides.
using OwnOperations = std::span<const ServerOperation>;

// The one interface through which screens, state holders and background tasks
// talk to a music server; each server kind has its own client class.
//
// Every operation that sends requests first looks at `lineChosen`: while no
// access address is confirmed it completes at once with its empty result and
// sends nothing. The guard lives here, in the public operations; the kinds
// implement the protected `fetch…`/`send…` steps. Operations a kind does not
// implement (see ownOperations) take the shared behaviour, whatever `lineChosen` is.
class MusicServerApi {
public:
    MusicServerApi(ServerConfig& config, ServerHttpClients http);
    virtual ~MusicServerApi();
    MusicServerApi(const MusicServerApi&) = delete;
    MusicServerApi& operator=(const MusicServerApi&) = delete;

    virtual MusicServerType serverType() const = 0;

    ServerConfig& config() const { return m_config; }

    // The operations this kind implements itself; the others take the shared
    // behaviour of the interface.
    virtual OwnOperations ownOperations() const { return {}; }
    bool implements(ServerOperation operation) const { return std::ranges::count(ownOperations(), operation) > 0; }
    const ServerHttpClients& http() const { return m_http; }

    // Whether an access address answered the last line choice.
    bool lineChosen() const { return m_lineChosen; }
    void setLineChosen(bool chosen) { m_lineChosen = chosen; }

    // Index into the record's hosts of the address in use.
    int currentHostIndex = 0;
    // The address requests go to: the host at currentHostIndex (reset to 0
    // when out of range), or "" when the server has no hosts.
    QString baseUrl();

    // "default" for Subsonic, Navidrome and Audio Station; for Emby, Jellyfin
    // and Plex the selected section key, or "default" when none is selected.
    QString currentSectionId() const;
    // Adds the filters (serverId, the record's id) and (sectionId,
    // currentSectionId) unless a filter of that type is already there.
    QList<ListFilter>& withServerScope(QList<ListFilter>& filters) const;
    QList<ListFilter> withServerScope() const;

    // Whether the server reports a version of at least 0.56.0; false for one
    // whose numbers do not parse.
    bool serverAtLeast0560() const;

    // The playback state last reported to the server.
    std::optional<PlayingSession> lastSession;
    // What the Emby, Jellyfin and Plex playback reports send; none when
    // nothing changed enough to report.
    std::optional<PlayingSessionChangedReason> playbackChangeReason(const QString& itemId, bool isPlaying,
                                                                    std::chrono::milliseconds position,
                                                                    bool submission, double speed) const;
    // The same for the Subsonic and Navidrome scrobble reports.
    std::optional<PlayingSessionChangedReason> scrobbleChangeReason(const QString& itemId, bool isPlaying,
                                                                    bool submission) const;

    // ---- operations that send nothing, or establish or test the address (not guarded)

    virtual TokenRefresher tokenRefresher() = 0;
    // The client's re-login as its requests carry it in their extras
    // ("tokenRefresh"): one single-flight renewal over tokenRefresher, shared
    // by every request of this client.
    std::shared_ptr<SessionRenewal> sessionRenewal();
    // Tells whether this client still lives; code that waits on its behalf
    // (line choice, renewals carried by requests) checks it after each wait.
    LifeGuard lifeGuard() const { return m_lifetime.guard(); }
    // The request that tests an access address: Subsonic "rest/ping" (with
    // its authentication query, added by its client), Navidrome and Plex the
    // empty path, Emby and Jellyfin "System/Ping", Audio Station
    // "webman/pingpong.cgi?quickconnect=true".
    virtual HostCheckRequest hostCheckRequest() const;
    virtual QCoro::Task<bool> login() = 0;
    virtual QCoro::Task<bool> ping(std::optional<QString> url = std::nullopt) = 0;
    virtual QCoro::Task<MusicServerInfo> getServerStatus() = 0;
    virtual QString streamUrl(const StreamRequest& request) = 0;
    virtual std::optional<QString> coverArtUrl(const CoverArtRequest& request) = 0;
    // Headers whoever fetches a stream or cover address of this client must
    // send (the proxy's upstream request, the media engine's, the cover
    // download): for kinds that keep their token out of addresses. None by default.
    virtual HttpHeaders streamHeaders() const;

    // ---- guarded operations

    QCoro::Task<PagedResult<Song>> getSongs(SongsQuery query);
    QCoro::Task<PagedResult<Album>> getAlbums(AlbumsQuery query);
    QCoro::Task<PagedResult<Artist>> getArtists(ArtistsQuery query);
    // Always pages of 500.
    QCoro::Task<PagedResult<Artist>> getAlbumArtists(ArtistsQuery query);
    // Always page 1.
    QCoro::Task<PagedResult<Playlist>> getPlaylists(int pageSize = 20);
    QCoro::Task<std::optional<Playlist>> getPlaylist(QString playlistId);
    QCoro::Task<PagedResult<Song>> getPlaylistSongs(PlaylistSongsQuery query);
    QCoro::Task<std::optional<Album>> getAlbum(QString albumId);
    QCoro::Task<PagedResult<Song>> getAlbumSongs(QString albumId, int pageSize, int page = 1);
    QCoro::Task<std::optional<Artist>> getArtist(QString artistId);
    QCoro::Task<std::optional<Song>> getSong(QString songId);
    QCoro::Task<QList<Genre>> getGenres();
    QCoro::Task<PagedResult<FolderEntry>> getFolder(FolderQuery query);
    QCoro::Task<SearchResult> search(SearchQuery query);
    QCoro::Task<QList<Song>> getSimilarSongs(QString songId, int count);
    QCoro::Task<> scrobble(ScrobbleReport report);
    QCoro::Task<bool> setRating(ItemTarget target, int rating);
    QCoro::Task<bool> star(ItemTarget target);
    QCoro::Task<bool> unstar(ItemTarget target);
    QCoro::Task<std::optional<QString>> createPlaylist(QString name, QStringList songIds,
                                                       std::optional<QString> comment = std::nullopt,
                                                       std::optional<bool> isPublic = std::nullopt);
    QCoro::Task<bool> updatePlaylist(PlaylistUpdate update);
    QCoro::Task<bool> deletePlaylist(QString playlistId);
    QCoro::Task<bool> deleteItems(QStringList itemIds);
    QCoro::Task<QList<LyricsInfo>> getLyrics(Song song);
    QCoro::Task<QList<PlexMatch>> findMetadataMatches(QString itemId, QString agent);
    QCoro::Task<bool> applyMetadataMatch(QString itemId, QString name, QString guid);
    QCoro::Task<QList<PlexMetadataAgent>> getMetadataAgentConfig();
    // The server's internet radio stations, kRadioStationsPerPage a page,
    // those whose name contains `name` when one is given. Kinds without
    // stations answer an empty page; a failed read throws.
    QCoro::Task<PagedResult<RadioStation>> listRadioStations(int page = 1, std::optional<QString> name = std::nullopt);
    static constexpr int kRadioStationsPerPage = 200;

protected:
    // Every request of a kind waits through this: a client destroyed
    // meanwhile unwinds its operation (OwnerGone) instead of resuming it.
    template<typename T>
    QCoro::Task<T> guarded(QCoro::Task<T> task) const
    {
        return vantelo::guarded(lifeGuard(), std::move(task));
    }

    // Each kind's requests, called only while `lineChosen` is true. The steps
    // of operations a kind does not implement (see ownOperations) are never
    // called for it; their defaults throw UnimplementedOperationError.
    virtual QCoro::Task<PagedResult<Song>> fetchSongs(SongsQuery query) = 0;
    virtual QCoro::Task<PagedResult<Album>> fetchAlbums(AlbumsQuery query) = 0;
    virtual QCoro::Task<PagedResult<Artist>> fetchArtists(ArtistsQuery query) = 0;
    virtual QCoro::Task<PagedResult<Artist>> fetchAlbumArtists(ArtistsQuery query);
    virtual QCoro::Task<PagedResult<Playlist>> fetchPlaylists(int pageSize) = 0;
    virtual QCoro::Task<std::optional<Playlist>> fetchPlaylist(QString playlistId) = 0;
    virtual QCoro::Task<PagedResult<Song>> fetchPlaylistSongs(PlaylistSongsQuery query) = 0;
    virtual QCoro::Task<std::optional<Album>> fetchAlbum(QString albumId) = 0;
    virtual QCoro::Task<PagedResult<Song>> fetchAlbumSongs(QString albumId, int pageSize, int page) = 0;
    virtual QCoro::Task<std::optional<Artist>> fetchArtist(QString artistId) = 0;
    virtual QCoro::Task<std::optional<Song>> fetchSong(QString songId) = 0;
    virtual QCoro::Task<QList<Genre>> fetchGenres() = 0;
    virtual QCoro::Task<PagedResult<FolderEntry>> fetchFolder(FolderQuery query);
    virtual QCoro::Task<SearchResult> fetchSearch(SearchQuery query) = 0;
    virtual QCoro::Task<QList<Song>> fetchSimilarSongs(QString songId, int count);
    virtual QCoro::Task<> sendScrobble(ScrobbleReport report);
    virtual QCoro::Task<bool> sendRating(ItemTarget target, int rating);
    virtual QCoro::Task<bool> sendStar(ItemTarget target);
    virtual QCoro::Task<bool> sendUnstar(ItemTarget target);
    virtual QCoro::Task<std::optional<QString>> sendCreatePlaylist(QString name, QStringList songIds,
                                                                   std::optional<QString> comment,
                                                                   std::optional<bool> isPublic) = 0;
    virtual QCoro::Task<bool> sendUpdatePlaylist(PlaylistUpdate update) = 0;
    virtual QCoro::Task<bool> sendDeletePlaylist(QString playlistId) = 0;
    virtual QCoro::Task<bool> sendDeleteItems(QStringList itemIds);
    virtual QCoro::Task<QList<LyricsInfo>> fetchLyrics(Song song) = 0;
    virtual QCoro::Task<QList<PlexMatch>> fetchMetadataMatches(QString itemId, QString agent);
    virtual QCoro::Task<bool> sendMetadataMatch(QString itemId, QString name, QString guid);
    virtual QCoro::Task<QList<PlexMetadataAgent>> fetchMetadataAgentConfig();
    // An empty page unless the kind keeps radio stations.
    virtual QCoro::Task<PagedResult<RadioStation>> fetchRadioStations(int page, std::optional<QString> name);

private:

    ServerConfig& m_config;
    ServerHttpClients m_http;
    bool m_lineChosen = false;
    std::shared_ptr<SessionRenewal> m_renewal;
    Lifetime m_lifetime;
};

} // namespace vantelo
