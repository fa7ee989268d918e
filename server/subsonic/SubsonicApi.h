#pragma once

#include "server/clients/MusicServerApi.h"
#include "server/http/QueryItems.h"
#include "server/subsonic/SubsonicReply.h"

#include <array>
#include <memory>

namespace vantelo {

class ServerApiFactories;
class SessionRenewal;
struct HttpRequest;

// The client of Subsonic servers. Every request is "rest/<method>" on the
// address in use, authenticated by query parameters (salted token, or the
// password form once the server refused tokens), and every reply passes the
// Subsonic reply check of the HTTP chain. Servers answer XML or JSON; both are
// read alike (SubsonicReply).
//
// Where real servers differ from the protocol, the client takes the form that
// works on all of them: optional methods a server lacks (HTTP 404 or error 0)
// give no data instead of failing the operation; the whole library is listed
// with an empty search query, and only when that is refused with two double
// quotes; an item that is already starred counts as starred even when the
// server refuses to star it again.
class SubsonicApi final : public MusicServerApi {
public:
    SubsonicApi(ServerConfig& config, ServerHttpClients http);
    ~SubsonicApi() override;

    MusicServerType serverType() const override { return MusicServerType::subsonic; }
    static constexpr std::array kOwnOperations{
        ServerOperation::getSimilarSongs,
        ServerOperation::scrobble,
        ServerOperation::setRating,
        ServerOperation::star,
        ServerOperation::unstar,
    };
    OwnOperations ownOperations() const override { return kOwnOperations; }

    // Subsonic has no session to renew: a request refused with 401 is not repeated.
    TokenRefresher tokenRefresher() override;
    // "rest/ping" with the authentication query (none without credentials).
    HostCheckRequest hostCheckRequest() const override;
    QCoro::Task<bool> login() override;
    // Pings the address in use (then lineChosen becomes true) or `url`. A
    // server that refuses the token form (code 41, or 10 from servers that
    // cannot check tokens) is pinged again with the password form, which the
    // credentials keep for the rest of the run. A connection failure on a
    // server with several addresses chooses the line anew.
    QCoro::Task<bool> ping(std::optional<QString> url = std::nullopt) override;
    QCoro::Task<MusicServerInfo> getServerStatus() override;
    QString streamUrl(const StreamRequest& request) override;
    std::optional<QString> coverArtUrl(const CoverArtRequest& request) override;

    // Whether the server refused the empty whole-library query, so the
    // listing sends two double quotes instead.
    bool listsLibraryWithQuotes() const { return m_libraryQueryQuoted; }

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

private:
    // Where a request's authentication query goes among its parameters
    // (none: the parameters already hold it).
    enum class AuthPlace { after, before, none };

    // Parameter lists are built by these functions, outside the awaiting
    // expressions: GCC 12 cannot keep a braced list's array across a suspension.
    static QueryItems parameter(const QString& key, const QString& value);
    static QueryItems idParameter(const QString& id) { return parameter(QStringLiteral("id"), id); }

    QueryItems authQuery() const;
    QString methodUrl(const QString& base, const QString& method) const;
    HttpRequest request(const QString& method, const QueryItems& parameters, AuthPlace place = AuthPlace::after,
                        const QByteArray& httpMethod = "GET");
    QCoro::Task<SubsonicReply> send(HttpRequest request);
    // The method is taken by value: a task kept and awaited later must not
    // read a name that died with the caller's expression.
    QCoro::Task<SubsonicReply> call(QString method, QueryItems parameters = {},
                                    AuthPlace place = AuthPlace::after);
    // As `call`, for methods some servers lack: none when this one does.
    QCoro::Task<std::optional<SubsonicReply>> callOptional(QString method, QueryItems parameters = {});
    // A ping of `base` with the extras of a login request.
    QCoro::Task<void> pingAt(QString base);

    QCoro::Task<SearchResult> searchLibrary(QString query, int artistCount, int albumCount, int songCount,
                                            int songOffset);
    QCoro::Task<PagedResult<Song>> listWholeLibrary(int page, int pageSize);
    QCoro::Task<PagedResult<Song>> songsByGenre(QString genre, int page, int count);
    QCoro::Task<PagedResult<Song>> artistTopSongs(QString artistId, int page);
    QCoro::Task<PagedResult<Song>> songList(QString method, QueryItems parameters, int page, int pageSize);
    QCoro::Task<bool> itemIsStarred(ItemTarget target);

    std::shared_ptr<SessionRenewal> m_renewal;
    bool m_libraryQueryQuoted = false;
};

// Installs SubsonicApi as the client of Subsonic server records in `factories`.
void installSubsonicApi(ServerApiFactories& factories);

} // namespace vantelo
