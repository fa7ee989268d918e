#pragma once

#include "server/clients/MusicServerApi.h"
#include "server/http/HttpError.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/QueryItems.h"
#include "server/readers/ReplyJson.h"

#include <QDateTime>
#include <array>

namespace vantelo {

class ServerApiFactories;

// The client of Navidrome servers. It speaks both of the server's interfaces:
// the native one ("auth/login", "api/..."; a bearer token in
// "x-nd-authorization"; lists paged by "_start"/"_end" with the total in
// "X-Total-Count") and the Subsonic one ("rest/...", JSON replies,
// authenticated with the salt and token the native login hands out).
//
// A session is renewed before it can run out: the next ping after 30 minutes
// logs in again, and a request refused with 401 is repeated once after a
// single shared re-login. Real servers keep a session for a day by default
// (less when configured, never assumed below 30 minutes of idle time), so the
// two together cover every setting without reading the refreshed token the
// server puts on each reply.
class NavidromeApi final : public MusicServerApi {
public:
    NavidromeApi(ServerConfig& config, ServerHttpClients http);
    ~NavidromeApi() override;

    MusicServerType serverType() const override { return MusicServerType::navidrome; }
    static constexpr std::array kOwnOperations{
        ServerOperation::getAlbumArtists,
        ServerOperation::getSimilarSongs,
        ServerOperation::scrobble,
        ServerOperation::setRating,
        ServerOperation::star,
        ServerOperation::unstar,
    };
    OwnOperations ownOperations() const override { return kOwnOperations; }

    // How long a login is used before the next ping logs in again.
    static constexpr std::chrono::minutes kTokenLifetime{30};
    // When the next ping logs in again instead of keeping the session alive.
    const std::optional<QDateTime>& tokenExpiresAt() const { return m_tokenExpiresAt; }

    // Posts "auth/login" with the login body (through the retry client, so no
    // interceptor acts on it), stores the new token and yields its headers.
    TokenRefresher tokenRefresher() override;
    // "auth/login"; false for a success status other than 200. A connection
    // failure on a server with several addresses chooses the line anew and
    // tries once more.
    QCoro::Task<bool> login() override;
    // `url` itself, or: a login when the token is missing or due, else
    // "api/keepalive/keepalive".
    QCoro::Task<bool> ping(std::optional<QString> url = std::nullopt) override;
    // The Subsonic scan status with the song count of the native song list.
    QCoro::Task<MusicServerInfo> getServerStatus() override;
    QString streamUrl(const StreamRequest& request) override;
    // Playlist covers only from servers of 0.56.0 on; no "al-"/"ar-" prefixes.
    std::optional<QString> coverArtUrl(const CoverArtRequest& request) override;

    // The native artist list (role "artist" or "albumartist"); the role is
    // sent only to servers of 0.55.0 and later, which know it.
    QCoro::Task<PagedResult<Artist>> navidromeArtistPage(ArtistsQuery query, QString role = QStringLiteral("artist"));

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
    QCoro::Task<SearchResult> fetchSearch(SearchQuery query) override;
    QCoro::Task<QList<Song>> fetchSimilarSongs(QString songId, int count) override;
    QCoro::Task<> sendScrobble(ScrobbleReport report) override;
    QCoro::Task<bool> sendRating(ItemTarget target, int rating) override;
    QCoro::Task<bool> sendStar(ItemTarget target) override;
    QCoro::Task<bool> sendUnstar(ItemTarget target) override;
    QCoro::Task<std::optional<QString>> sendCreatePlaylist(QString name, QStringList songIds,
                                                           std::optional<QString> comment,
                                                           std::optional<bool> isPublic) override;
    QCoro::Task<bool> sendUpdatePlaylist(PlaylistUpdate update) override;
    QCoro::Task<bool> sendDeletePlaylist(QString playlistId) override;
    QCoro::Task<QList<LyricsInfo>> fetchLyrics(Song song) override;
    QCoro::Task<PagedResult<RadioStation>> fetchRadioStations(int page, std::optional<QString> name) override;

private:
    // ---- request forms
    QueryItems authQuery() const;
    HttpHeaders nativeHeaders() const;
    // A native request of `path` (relative to the address in use).
    HttpRequest nativeRequest(const QByteArray& method, const QString& path, const QueryItems& query = {});
    QCoro::Task<HttpResponse> sendNative(HttpRequest request);
    QCoro::Task<HttpResponse> nativeGet(QString path, QueryItems query = {});
    // A Subsonic-interface request: "rest/" + method, its parameters, then the
    // authentication query. The reply is read without the Subsonic reply check.
    QCoro::Task<JsonReply> callSubsonic(QString method, QueryItems parameters = {});

    QCoro::Task<bool> attemptLogin();
    // After a failed request: rethrows it unless it is a connection failure
    // on a server with several addresses; then chooses the line anew, and
    // rethrows it when no address answers.
    void takeToken(const HttpResponse& reply);
    QCoro::Task<std::optional<AuthHeaders>> refreshToken();

    QCoro::Task<PagedResult<Song>> songsByGenre(QString genre, int page, int count);
    QCoro::Task<bool> subsonicAction(QString method, QueryItems parameters);

    std::optional<QDateTime> m_tokenExpiresAt;
};

// Installs NavidromeApi as the client of Navidrome server records in `factories`.
void installNavidromeApi(ServerApiFactories& factories);

} // namespace vantelo
