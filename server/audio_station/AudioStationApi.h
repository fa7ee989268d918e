#pragma once

#include "server/audio_station/AudioStationApiPaths.h"
#include "server/audio_station/AudioStationNames.h"
#include "server/clients/MusicServerApi.h"
#include "server/http/HttpError.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/QueryItems.h"
#include "server/readers/ReplyJson.h"

#include <QDateTime>
#include <array>
#include <chrono>

namespace vantelo {

class ServerApiFactories;

// The client of Synology Audio Station. Every call names an API
// ("SYNO.AudioStation.Song" ...), a method and a version and goes to the CGI
// path the station announces for that API ("webapi/query.cgi", asked once);
// an API the station does not list gives the empty result without a request.
// Parameters travel as a form (POST) or, for some calls, as the query (GET).
//
// The login ("SYNO.API.Auth", version 6) hands out a session id and a device
// token; afterwards only the session cookie authenticates, so the password
// and a one-time code never leave the login body. The station reports a
// lost session with HTTP 200 and code 106, 107 or 119: such a call is
// repeated once after one shared re-login. A ping after the session's 600
// seconds logs in again.
//
// Album and artist ids are digests of their names, but the station filters
// by name: ids are turned back into the names the client has read, listing
// albums or artists once when one is unknown. An id that stays unknown gives
// the empty result.
class AudioStationApi final : public MusicServerApi {
public:
    AudioStationApi(ServerConfig& config, ServerHttpClients http);
    ~AudioStationApi() override;

    MusicServerType serverType() const override { return MusicServerType::audioStation; }
    static constexpr std::array kOwnOperations{
        ServerOperation::getFolder,
        ServerOperation::setRating,
    };
    OwnOperations ownOperations() const override { return kOwnOperations; }

    // How long a login is trusted before the next ping logs in again.
    static constexpr std::chrono::seconds kSessionLifetime{600};
    const std::optional<QDateTime>& sessionExpiry() const { return m_sessionExpiry; }

    // The CGI path of `api` as the station lists it; none when it does not.
    QCoro::Task<std::optional<QString>> audioStationApiPath(QString api);

    // Logs in again through the renewal client and yields the new session's headers.
    TokenRefresher tokenRefresher() override;
    HostCheckRequest hostCheckRequest() const override;
    // QuickConnect first when the record has no address yet; a connection
    // failure resolves the addresses again and tries once more.
    QCoro::Task<bool> login() override;
    QCoro::Task<bool> ping(std::optional<QString> url = std::nullopt) override;
    QCoro::Task<MusicServerInfo> getServerStatus() override;
    QString streamUrl(const StreamRequest& request) override;
    std::optional<QString> coverArtUrl(const CoverArtRequest& request) override;

protected:
    QCoro::Task<PagedResult<Song>> fetchSongs(SongsQuery query) override;
    QCoro::Task<PagedResult<Album>> fetchAlbums(AlbumsQuery query) override;
    QCoro::Task<PagedResult<Artist>> fetchArtists(ArtistsQuery query) override;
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
    QCoro::Task<bool> sendRating(ItemTarget target, int rating) override;
    QCoro::Task<std::optional<QString>> sendCreatePlaylist(QString name, QStringList songIds,
                                                           std::optional<QString> comment,
                                                           std::optional<bool> isPublic) override;
    QCoro::Task<bool> sendUpdatePlaylist(PlaylistUpdate update) override;
    QCoro::Task<bool> sendDeletePlaylist(QString playlistId) override;
    QCoro::Task<QList<LyricsInfo>> fetchLyrics(Song song) override;

private:
    // One call of the station's web API.
    struct Call {
        QString api;
        QString method;
        QString version;
        QueryItems parameters;
        bool get = false; // the parameters as the URL's query instead of a form
    };

    // The call's "data" reply; none when the station does not list the API.
    QCoro::Task<std::optional<JsonReply>> callApi(QString api, QString method, QString version, QueryItems parameters,
                                                  bool get = false);
    HttpRequest requestFor(const Call& call, const QString& path);
    QCoro::Task<HttpResponse> sendRenewingLostSession(Call call, QString path);
    QCoro::Task<QHash<QString, QString>> queryApiPaths();

    QCoro::Task<bool> authLogin();
    void takeSession(const HttpResponse& reply);
    QCoro::Task<std::optional<AuthHeaders>> renewSession();
    // After a connection failure: chooses the line anew (QuickConnect
    // addresses refreshed first); true when an address answered.
    QCoro::Task<bool> chooseLineAgain();

    // One page of the song list; the station's "offset" and "limit" (none: all).
    QCoro::Task<PagedResult<Song>> songList(QueryItems filters, QList<SortCriterion> sorts, qint64 offset,
                                            std::optional<qint64> limit, qint64 page, qint64 pageSize);
    // The page after noting the album and artist names it holds.
    template<typename T>
    PagedResult<T> notedPage(PagedResult<T> page)
    {
        m_names.note(page.items);
        return page;
    }
    QCoro::Task<std::optional<QString>> albumNameOf(QString albumId);
    QCoro::Task<std::optional<QString>> artistNameOf(QString artistId);
    QCoro::Task<PagedResult<Album>> albumList(AlbumsQuery query, std::optional<QString> artistName);
    QCoro::Task<PagedResult<Artist>> artistList(QueryItems filters, qint64 page, qint64 pageSize);
    // The playlist call with its songs from `offset` (at most `limit`);
    // the songs carry their 0-based playlist positions as removeId.
    struct PlaylistWindow {
        std::optional<Playlist> playlist;
        QList<Song> songs;
        qint64 songTotal = 0;
    };
    QCoro::Task<PlaylistWindow> playlistWindow(QString playlistId, qint64 offset, qint64 limit);
    QCoro::Task<bool> playlistCall(QString method, QueryItems parameters);

    AudioStationApiPaths m_apiPaths;
    AudioStationNames m_names;
    std::optional<QDateTime> m_sessionExpiry;
};

// Installs AudioStationApi as the client of Audio Station records in `factories`.
void installAudioStationApi(ServerApiFactories& factories);

} // namespace vantelo
