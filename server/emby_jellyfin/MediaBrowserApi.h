#pragma once

#include "server/clients/MusicServerApi.h"
#include "server/emby_jellyfin/MediaBrowserDialect.h"
#include "server/http/HttpError.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/QueryItems.h"
#include "server/readers/ReplyJson.h"
#include "server/records/MSSection.h"

#include <QDateTime>
#include <QHash>
#include <array>
#include <nlohmann/json.hpp>

namespace vantelo {

class ServerApiFactories;

// The client of Emby and Jellyfin servers: both speak one interface
// ("Users/AuthenticateByName", "Users/<user id>/Items" and their kin) behind
// the MediaBrowser "authorization" header; what differs is read from the
// kind's MediaBrowserDialect.
//
// Credentials never go into an address: streams and lyrics authenticate with
// the same header as every other request (streamHeaders()).
class MediaBrowserApi : public MusicServerApi {
public:
    MediaBrowserApi(ServerConfig& config, ServerHttpClients http, const MediaBrowserDialect& dialect);
    ~MediaBrowserApi() override;

    MusicServerType serverType() const override { return m_dialect.kind; }
    const MediaBrowserDialect& dialect() const { return m_dialect; }

    // Posts "Users/AuthenticateByName" through the retry client, stores the
    // new token and user id and yields the fresh header.
    TokenRefresher tokenRefresher() override;
    // "Users/AuthenticateByName": 200 stores the token, user id and avatar;
    // any other success status is false. A connection failure on a server
    // with several addresses chooses the line anew and tries once more.
    QCoro::Task<bool> login() override;
    QCoro::Task<bool> ping(std::optional<QString> url = std::nullopt) override;
    QCoro::Task<MusicServerInfo> getServerStatus() override;
    QString streamUrl(const StreamRequest& request) override;
    HttpHeaders streamHeaders() const override;
    std::optional<QString> coverArtUrl(const CoverArtRequest& request) override;

    // The user's music libraries: the stored ones unless `forceRefresh`, else
    // "Users/<id>/Views" filtered to the kind's section types, stored when
    // not empty.
    QCoro::Task<QList<MSSection>> getMusicLibraries(bool forceRefresh = false);

    // One play session per streamed song: its start names it on the wire.
    struct PlaySession {
        QDateTime start;
        bool transcoding = false;
    };
    static constexpr std::chrono::minutes kPlaySessionReuse{5};
    const QHash<QString, PlaySession>& playSessions() const { return m_playSessions; }

protected:
    QCoro::Task<PagedResult<Song>> fetchSongs(SongsQuery query) override;
    QCoro::Task<PagedResult<Album>> fetchAlbums(AlbumsQuery query) override;
    QCoro::Task<PagedResult<Artist>> fetchArtists(ArtistsQuery query) override;
    QCoro::Task<PagedResult<Artist>> fetchAlbumArtists(ArtistsQuery query) override;
    QCoro::Task<PagedResult<Playlist>> fetchPlaylists(int pageSize) override;
    QCoro::Task<std::optional<Playlist>> fetchPlaylist(QString playlistId) override;
    QCoro::Task<PagedResult<Song>> fetchPlaylistSongs(PlaylistSongsQuery query) override;
    QCoro::Task<std::optional<Album>> fetchAlbum(QString albumId) override;
    QCoro::Task<PagedResult<Song>> fetchAlbumSongs(QString albumId, int pageSize, int page) override;
    QCoro::Task<std::optional<Artist>> fetchArtist(QString artistId) override;
    QCoro::Task<std::optional<Song>> fetchSong(QString songId) override;
    QCoro::Task<QList<Genre>> fetchGenres() override;
    QCoro::Task<PagedResult<FolderEntry>> fetchFolder(FolderQuery query) override;
    QCoro::Task<SearchResult> fetchSearch(SearchQuery query) override;
    QCoro::Task<QList<Song>> fetchSimilarSongs(QString songId, int count) override;
    QCoro::Task<> sendScrobble(ScrobbleReport report) override;
    QCoro::Task<bool> sendStar(ItemTarget target) override;
    QCoro::Task<bool> sendUnstar(ItemTarget target) override;
    QCoro::Task<std::optional<QString>> sendCreatePlaylist(QString name, QStringList songIds,
                                                           std::optional<QString> comment,
                                                           std::optional<bool> isPublic) override;
    QCoro::Task<bool> sendUpdatePlaylist(PlaylistUpdate update) override;
    QCoro::Task<bool> sendDeletePlaylist(QString playlistId) override;
    QCoro::Task<bool> sendDeleteItems(QStringList itemIds) override;
    QCoro::Task<QList<LyricsInfo>> fetchLyrics(Song song) override;

private:
    enum class Renewal { renew, never };

    // ---- request forms
    HttpHeaders authHeaders() const;
    QString userId() const;
    HttpRequest request(const QByteArray& method, const QString& path, const QueryItems& query = {},
                        Renewal renewal = Renewal::renew);
    QCoro::Task<HttpResponse> send(HttpRequest request);
    QCoro::Task<HttpResponse> get(QString path, QueryItems query = {});
    QString userItems() const;
    // "ParentId" with the selected section key, when one is selected.
    void addSection(QueryItems& query) const;

    // ---- session
    QCoro::Task<bool> attemptLogin();
    void takeLogin(const HttpResponse& reply, bool withAvatar);
    QCoro::Task<std::optional<AuthHeaders>> refreshToken();
    QCoro::Task<> readLibraryScanState(MusicServerInfo& info);

    // ---- lists
    template<typename T, typename ReadAll>
    PagedResult<T> itemsPage(const HttpResponse& response, qint64 page, qint64 pageSize, bool readItems,
                             ReadAll readAll) const;
    QList<Song> songsOf(const HttpResponse& response) const;
    QCoro::Task<PagedResult<Artist>> artistPage(QString path, ArtistsQuery query, int pageSize);
    template<typename T, typename Fetch>
    QCoro::Task<QList<T>> allPages(Fetch fetch);
    QCoro::Task<bool> sendBatches(QByteArray method, QString path, QString key, QStringList ids,
                                  QueryItems extra, Renewal renewal);

    const MediaBrowserDialect& m_dialect;
    QHash<QString, PlaySession> m_playSessions;
    std::optional<nlohmann::ordered_json> m_lastSessionReport;
};

class EmbyApi final : public MediaBrowserApi {
public:
    EmbyApi(ServerConfig& config, ServerHttpClients http);
    static constexpr std::array kOwnOperations{
        ServerOperation::getAlbumArtists,
        ServerOperation::getFolder,
        ServerOperation::getSimilarSongs,
        ServerOperation::scrobble,
        ServerOperation::star,
        ServerOperation::unstar,
        ServerOperation::deleteItems,
    };
    OwnOperations ownOperations() const override { return kOwnOperations; }
};

class JellyfinApi final : public MediaBrowserApi {
public:
    JellyfinApi(ServerConfig& config, ServerHttpClients http);
    static constexpr std::array kOwnOperations{
        ServerOperation::getAlbumArtists,
        ServerOperation::getSimilarSongs,
        ServerOperation::scrobble,
        ServerOperation::star,
        ServerOperation::unstar,
        ServerOperation::deleteItems,
    };
    OwnOperations ownOperations() const override { return kOwnOperations; }
};

// Install EmbyApi and JellyfinApi as the clients of their kinds' records in `factories`.
void installEmbyApi(ServerApiFactories& factories);
void installJellyfinApi(ServerApiFactories& factories);

} // namespace vantelo
