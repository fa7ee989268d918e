/*
 * Imitates the real server clients: operations that need the network go through hit(), which notes
 * the operation's name and sends one GET, and then return a small fixed result. A failed request
 * throws out of hit(), so no result is returned and the bool methods never give false. The names
 * in the requests, such as getSongs, differ from many method names here, and a test's routes must
 * use the former. The config decides which kind of server the client reports.
 */
#include "FakeServerApi.h"

#include "server/audio_station/AudioStationApi.h"
#include "server/clients/ServerApiFactory.h"
#include "server/emby_jellyfin/MediaBrowserApi.h"
#include "server/navidrome/NavidromeApi.h"
#include "server/plex/PlexApi.h"
#include "server/subsonic/SubsonicApi.h"
#include "server/records/ServerConfig.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <stdexcept>

namespace vantelo::test {

namespace {
// Only the id is set; the other fields keep their defaults.
Song oneSong()
{
    Song song;
    song.id = QStringLiteral("s1");
    return song;
}
// The three numbers after the list are all 1; the two artist list methods overwrite pageSize
// afterwards.
template<typename T>
PagedResult<T> onePage(T item)
{
    return PagedResult<T>{{std::move(item)}, 1, 1, 1};
}
} // namespace

MusicServerType FakeServerApi::serverType() const { return config().serverType; }

OwnOperations FakeServerApi::ownOperations() const
{
    // Uses the constants of the real client classes without creating a client. There is no default
    // label, so compiler warnings can point at a new kind; a value outside the list gets an empty
    // result.
    switch (serverType()) {
    case MusicServerType::subsonic: return SubsonicApi::kOwnOperations;
    case MusicServerType::navidrome: return NavidromeApi::kOwnOperations;
    case MusicServerType::emby: return EmbyApi::kOwnOperations;
    case MusicServerType::jellyfin: return JellyfinApi::kOwnOperations;
    case MusicServerType::plex: return PlexApi::kOwnOperations;
    case MusicServerType::audioStation: return AudioStationApi::kOwnOperations;
    }
    return {};
}

QCoro::Task<> FakeServerApi::hit(QString operation, std::optional<QString> url)
{
    // Noted before the request, so a failed call is listed too.
    calls.append(operation);
    // Address and operation are joined as they are, so an address passed in url must bring its own
    // trailing slash. The unique_ptr frees the reply also when the throw below leaves the
    // coroutine.
    std::unique_ptr<QNetworkReply> reply(m_network.get(QNetworkRequest(QUrl(url.value_or(baseUrl()) + operation))));
    co_await reply.get();
    // Qt reports HTTP statuses of 400 and above as errors as well, so a path with no route and no
    // fallback on FakeHttpServer, answered with 404, throws here.
    if (reply->error() != QNetworkReply::NoError)
        throw std::runtime_error(reply->errorString().toStdString());
}

TokenRefresher FakeServerApi::tokenRefresher()
{
    // Finishes at once with no headers and sends nothing.
    return []() -> QCoro::Task<std::optional<AuthHeaders>> { co_return std::nullopt; };
}

QCoro::Task<bool> FakeServerApi::login()
{
    co_await hit(QStringLiteral("login"));
    co_return true;
}

QCoro::Task<bool> FakeServerApi::ping(std::optional<QString> url)
{
    // A given url replaces baseUrl() for this one request, so another address can be probed
    // without changing the config.
    co_await hit(QStringLiteral("ping"), url);
    co_return true;
}

QCoro::Task<MusicServerInfo> FakeServerApi::getServerStatus()
{
    co_await hit(QStringLiteral("getServerStatus"));
    MusicServerInfo info;
    info.status = QStringLiteral("ok");
    co_return info;
}

// Only builds the address: no request is sent and calls stays unchanged. Item s1 gives an address
// ending in stream/s1.
QString FakeServerApi::streamUrl(const StreamRequest& request) { return baseUrl() + QStringLiteral("stream/") + request.itemId.text(); }

std::optional<QString> FakeServerApi::coverArtUrl(const CoverArtRequest& request)
{
    return baseUrl() + QStringLiteral("cover/") + request.itemId.text();
}

QCoro::Task<PagedResult<Song>> FakeServerApi::fetchSongs(SongsQuery)
{
    co_await hit(QStringLiteral("getSongs"));
    co_return onePage(oneSong());
}

QCoro::Task<PagedResult<Album>> FakeServerApi::fetchAlbums(AlbumsQuery)
{
    co_await hit(QStringLiteral("getAlbums"));
    co_return onePage(Album());
}

QCoro::Task<PagedResult<Artist>> FakeServerApi::fetchArtists(ArtistsQuery query)
{
    co_await hit(QStringLiteral("getArtists"));
    auto page = onePage(Artist());
    // Echoes the page size asked for in place of the 1 from onePage().
    page.pageSize = query.pageSize;
    co_return page;
}

QCoro::Task<PagedResult<Artist>> FakeServerApi::fetchAlbumArtists(ArtistsQuery query)
{
    co_await hit(QStringLiteral("getAlbumArtists"));
    auto page = onePage(Artist());
    page.pageSize = query.pageSize;
    co_return page;
}

QCoro::Task<PagedResult<Playlist>> FakeServerApi::fetchPlaylists(int)
{
    co_await hit(QStringLiteral("getPlaylists"));
    co_return onePage(Playlist());
}

QCoro::Task<std::optional<Playlist>> FakeServerApi::fetchPlaylist(QString)
{
    co_await hit(QStringLiteral("getPlaylist"));
    // A present, default-built playlist rather than nullopt, so callers see it as found.
    co_return Playlist();
}

QCoro::Task<PagedResult<Song>> FakeServerApi::fetchPlaylistSongs(PlaylistSongsQuery)
{
    co_await hit(QStringLiteral("getPlaylistSongs"));
    co_return onePage(oneSong());
}

QCoro::Task<std::optional<Album>> FakeServerApi::fetchAlbum(QString)
{
    co_await hit(QStringLiteral("getAlbum"));
    co_return Album();
}

QCoro::Task<PagedResult<Song>> FakeServerApi::fetchAlbumSongs(QString, int, int)
{
    co_await hit(QStringLiteral("getAlbumSongs"));
    co_return onePage(oneSong());
}

QCoro::Task<std::optional<Artist>> FakeServerApi::fetchArtist(QString)
{
    co_await hit(QStringLiteral("getArtist"));
    co_return Artist();
}

QCoro::Task<std::optional<Song>> FakeServerApi::fetchSong(QString)
{
    co_await hit(QStringLiteral("getSong"));
    co_return oneSong();
}

QCoro::Task<QList<Genre>> FakeServerApi::fetchGenres()
{
    co_await hit(QStringLiteral("getGenres"));
    co_return QList<Genre>{Genre()};
}

QCoro::Task<PagedResult<FolderEntry>> FakeServerApi::fetchFolder(FolderQuery)
{
    co_await hit(QStringLiteral("getFolder"));
    co_return onePage(FolderEntry(oneSong()));
}

QCoro::Task<SearchResult> FakeServerApi::fetchSearch(SearchQuery)
{
    co_await hit(QStringLiteral("search"));
    // Only the first list gets an item; the other two stay empty.
    co_return SearchResult{{oneSong()}, {}, {}};
}

QCoro::Task<QList<Song>> FakeServerApi::fetchSimilarSongs(QString, int)
{
    co_await hit(QStringLiteral("getSimilarSongs"));
    co_return QList<Song>{oneSong()};
}

QCoro::Task<> FakeServerApi::sendScrobble(ScrobbleReport report)
{
    // Stored before the request, so the report stays listed even when the request fails and the
    // exception goes to the caller.
    scrobbles.append(report);
    co_await hit(QStringLiteral("scrobble"));
}

QCoro::Task<bool> FakeServerApi::sendRating(ItemTarget target, int rating)
{
    const QString id = target.firstGiven().text();
    // The whole string goes to hit(), so calls holds setRating?id=s1&rating=4, while
    // FakeHttpServer sees a path ending in setRating and the two values as its query. The other
    // operations send only their name.
    co_await hit(QStringLiteral("setRating?id=%1&rating=%2").arg(id).arg(rating));
    co_return true;
}

QCoro::Task<bool> FakeServerApi::sendStar(ItemTarget)
{
    co_await hit(QStringLiteral("star"));
    co_return true;
}

QCoro::Task<bool> FakeServerApi::sendUnstar(ItemTarget)
{
    co_await hit(QStringLiteral("unstar"));
    co_return true;
}

QCoro::Task<std::optional<QString>> FakeServerApi::sendCreatePlaylist(QString, QStringList, std::optional<QString>,
                                                                      std::optional<bool>)
{
    co_await hit(QStringLiteral("createPlaylist"));
    // The same id comes back whatever name or songs were passed, so two created playlists cannot
    // be told apart by it.
    co_return QStringLiteral("p1");
}

QCoro::Task<bool> FakeServerApi::sendUpdatePlaylist(PlaylistUpdate)
{
    co_await hit(QStringLiteral("updatePlaylist"));
    co_return true;
}

QCoro::Task<bool> FakeServerApi::sendDeletePlaylist(QString)
{
    co_await hit(QStringLiteral("deletePlaylist"));
    co_return true;
}

// The ids are neither sent nor kept; a test sees only that the operation ran.
QCoro::Task<bool> FakeServerApi::sendDeleteItems(QStringList)
{
    co_await hit(QStringLiteral("deleteItems"));
    co_return true;
}

QCoro::Task<QList<LyricsInfo>> FakeServerApi::fetchLyrics(Song)
{
    co_await hit(QStringLiteral("getLyrics"));
    co_return QList<LyricsInfo>{LyricsInfo()};
}

QCoro::Task<QList<PlexMatch>> FakeServerApi::fetchMetadataMatches(QString, QString)
{
    co_await hit(QStringLiteral("findMetadataMatches"));
    co_return QList<PlexMatch>{PlexMatch()};
}

QCoro::Task<bool> FakeServerApi::sendMetadataMatch(QString, QString, QString)
{
    co_await hit(QStringLiteral("applyMetadataMatch"));
    co_return true;
}

QCoro::Task<QList<PlexMetadataAgent>> FakeServerApi::fetchMetadataAgentConfig()
{
    co_await hit(QStringLiteral("getMetadataAgentConfig"));
    co_return QList<PlexMetadataAgent>{PlexMetadataAgent()};
}

void installFakeServerApis(ServerApiFactories& factories)
{
    for (const MusicServerType kind : kAllServerTypes) {
        // One lambda serves every kind, since serverType() reads the kind from the config later.
        // Each call builds a new client with its own empty calls and scrobbles, so a test must
        // look at the instance that was used.
        factories.set(kind, [](ServerConfig& config, const ServerHttpClients& http) {
            return std::make_unique<FakeServerApi>(config, http);
        });
    }
}

} // namespace vantelo::test
