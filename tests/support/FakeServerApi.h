#pragma once

#include "server/clients/MusicServerApi.h"
#include "server/clients/ServerApiFactory.h"

#include <QNetworkAccessManager>
#include <QStringList>

namespace vantelo::test {

// A server client of any kind whose every request is one GET of
// baseUrl() + the operation's name, answering a small non-empty result. Put a
// FakeHttpServer address in the record's hosts to see which operations sent
// a request.
class FakeServerApi : public MusicServerApi {
public:
    using MusicServerApi::MusicServerApi;

    MusicServerType serverType() const override;
    // Those of the real client of its kind, so shared behaviours match.
    OwnOperations ownOperations() const override;

    TokenRefresher tokenRefresher() override;
    QCoro::Task<bool> login() override;
    QCoro::Task<bool> ping(std::optional<QString> url = std::nullopt) override;
    QCoro::Task<MusicServerInfo> getServerStatus() override;
    QString streamUrl(const StreamRequest& request) override;
    std::optional<QString> coverArtUrl(const CoverArtRequest& request) override;

    // Operation names in the order they were called (sent or not).
    QStringList calls;
    // The play reports handed to the client, in order.
    QList<ScrobbleReport> scrobbles;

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
    QCoro::Task<bool> sendRating(ItemTarget target, int rating) override;
    QCoro::Task<bool> sendStar(ItemTarget target) override;
    QCoro::Task<bool> sendUnstar(ItemTarget target) override;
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
    // GETs baseUrl() + `operation`; throws std::runtime_error when the request fails.
    QCoro::Task<> hit(QString operation, std::optional<QString> url = std::nullopt);

    QNetworkAccessManager m_network;
};

// Installs FakeServerApi as the client of every kind in `factories`.
void installFakeServerApis(ServerApiFactories& factories);

} // namespace vantelo::test
