#pragma once

#include "server/clients/MusicServerApi.h"
#include "server/http/HttpHeaders.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/QueryItems.h"
#include "server/readers/ReplyXml.h"
#include "server/records/MSSection.h"
#include "server/records/PlexResource.h"
#include "server/records/PlexServerInfo.h"
#include "server/records/PlexUser.h"

#include <array>

namespace vantelo {

class ServerApiFactories;

// The client of Plex Media Servers. A login has two stages: the account
// service (ServerHttpClients::plexAccountService) signs the user in and
// lists the account's servers; once the user has picked one (`selectedPlexResourceName`), the
// next `login` (or a `ping`) turns its connections into access addresses and
// chooses a line. From then on requests go to that server with the account
// token.
//
// The token travels only in the "X-Plex-Token" header, never in an address:
// stream and cover addresses carry none, and whoever fetches them adds
// streamHeaders(). Replies are XML; no Accept header is sent.
class PlexApi final : public MusicServerApi {
public:
    PlexApi(ServerConfig& config, ServerHttpClients http);
    ~PlexApi() override;

    MusicServerType serverType() const override { return MusicServerType::plex; }
    static constexpr std::array kOwnOperations{
        ServerOperation::getFolder,
        ServerOperation::scrobble,
        ServerOperation::setRating,
        ServerOperation::deleteItems,
        ServerOperation::findMetadataMatches,
        ServerOperation::applyMetadataMatch,
        ServerOperation::getMetadataAgentConfig,
    };
    OwnOperations ownOperations() const override { return kOwnOperations; }

    // Signs in again at the account service (through the retry client),
    // stores the new token and yields the new headers. Single flight comes
    // from the client's SessionRenewal.
    TokenRefresher tokenRefresher() override;
    // Signs in; the first time also lists the account's servers, stores them
    // and fails with pleaseSelectPlexServer so the user picks one. A record
    // that already has hosts and servers is logged in by the sign-in alone.
    QCoro::Task<bool> login() override;
    // `url` itself, or: the selected server's connections become the hosts
    // and a line is chosen (signing in first when no server is known yet).
    QCoro::Task<bool> ping(std::optional<QString> url = std::nullopt) override;
    // The server's identity, its music sections and the song count of the
    // selected one.
    QCoro::Task<MusicServerInfo> getServerStatus() override;
    // Addresses without the token: fetch them with streamHeaders().
    QString streamUrl(const StreamRequest& request) override;
    std::optional<QString> coverArtUrl(const CoverArtRequest& request) override;
    HttpHeaders streamHeaders() const override;

    // The music ("artist") sections; asks the server only when the record
    // holds none or `refresh` is set.
    QCoro::Task<QList<MSSection>> loadPlexSections(bool refresh = false);

    // The signed-in account and the server's identity, known after sign-in
    // and getServerStatus; kept in memory only.
    const std::optional<PlexUser>& user() const { return m_user; }
    const std::optional<PlexServerInfo>& serverInfo() const { return m_serverInfo; }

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
    QCoro::Task<> sendScrobble(ScrobbleReport report) override;
    QCoro::Task<bool> sendRating(ItemTarget target, int rating) override;
    QCoro::Task<std::optional<QString>> sendCreatePlaylist(QString name, QStringList songIds,
                                                           std::optional<QString> comment,
                                                           std::optional<bool> isPublic) override;
    QCoro::Task<bool> sendUpdatePlaylist(PlaylistUpdate update) override;
    QCoro::Task<bool> sendDeletePlaylist(QString playlistId) override;
    QCoro::Task<bool> sendDeleteItems(QStringList itemIds) override;
    QCoro::Task<QList<LyricsInfo>> fetchLyrics(Song song) override;
    QCoro::Task<QList<PlexMatch>> fetchMetadataMatches(QString itemId, QString agent) override;
    QCoro::Task<bool> sendMetadataMatch(QString itemId, QString name, QString guid) override;
    QCoro::Task<QList<PlexMetadataAgent>> fetchMetadataAgentConfig() override;

private:
    // ---- request forms
    HttpHeaders plexHeaders() const;
    // A request to the server in use: its address + `path`, the X-Plex
    // headers and the request extras with the client's re-login.
    HttpRequest serverRequest(const QByteArray& method, const QString& path, const QueryItems& query = {});
    QCoro::Task<HttpResponse> send(HttpRequest request);
    // GET and parse; the reply keeps its nodes alive.
    QCoro::Task<XmlReply> getXml(QString path, QueryItems query = {});
    // "library/metadata/" + id with the detail flags (and the refresh flags).
    QCoro::Task<XmlReply> getItem(QString itemId, bool refreshes);
    QString sectionId() const;
    QString serverId() const;

    // ---- sign-in
    HttpRequest signInRequest() const;
    // Reads the sign-in reply and keeps the account and its token.
    void takeSignIn(const HttpResponse& reply, bool keepAvatar);
    QCoro::Task<bool> signInAndListServers();
    // The chosen server's connections become the record's addresses and a
    // line is chosen; false when it has no usable one.
    QCoro::Task<bool> connectChosenServer();
    QCoro::Task<std::optional<AuthHeaders>> refreshToken();
    void notifyChanged() const;

    // ---- library
    // The selected section, loading the sections first when none are known.
    QCoro::Task<std::optional<QString>> librarySection();
    // The item URI of songs for playlist edits: needs the machine identifier.
    QCoro::Task<QString> itemUri(QStringList songIds);

    std::optional<PlexUser> m_user;
    std::optional<PlexServerInfo> m_serverInfo;
    std::optional<QList<PlexMetadataAgent>> m_agents;
};

// The addresses to try for a Plex server resource, best first: local, remote
// and relay connections, https before http within each. Local connections of
// a server shared with the account are left out (their address is on the
// owner's network). Only local connections give a plain "http://" address:
// a remote or relay one in the clear would carry the token across the
// internet. Each ends with "/".
QStringList plexConnectionUrls(const PlexResource& resource);

// The resource of the record's list named as the record's selection, or none.
std::optional<PlexResource> selectedPlexResource(const ServerConfig& config);

// Installs PlexApi as the client of Plex server records in `factories`.
void installPlexApi(ServerApiFactories& factories);

} // namespace vantelo
