/*
 * Holds the shared half of a music server client: public operations decide whether a request may
 * go out, and the virtual fetch and send steps of the concrete client do the sending. A call
 * passes up to two gates, the operations the client declares as its own and the m_lineChosen flag,
 * and ends in an empty result, a substitute operation, an exception or the step itself. Other
 * methods derive values from the borrowed server record or compare a new playback state with
 * lastSession. Since m_lineChosen starts out false, line choice has to set it before the guarded
 * operations send requests.
 */
#include "server/clients/MusicServerApi.h"

#include "core/text/SemanticVersion.h"
#include "server/clients/UnimplementedOperationError.h"
#include "server/http/SessionRenewal.h"
#include "server/records/ServerConfig.h"

#include <QRegularExpression>
#include <stdexcept>

namespace vantelo {

// The config is kept by reference, so it must outlive the client, and later changes to it, such as
// another selected section, show up in the next call.
MusicServerApi::MusicServerApi(ServerConfig& config, ServerHttpClients http)
    : m_config(config), m_http(std::move(http))
{
}

// Ending the lifetime in the destructor body happens before the members are destroyed, while the
// derived client's part is already gone. Operations still waiting through a guard then unwind
// instead of resuming on a dead object.
MusicServerApi::~MusicServerApi() { m_lifetime.end(); }

std::shared_ptr<SessionRenewal> MusicServerApi::sessionRenewal()
{
    // Created on first use and then kept, so that requests share one renewal object; a new one per
    // call would let several logins run side by side.
    if (!m_renewal) {
        // Requests carry the renewal and may outlive the client: the renewal
        // reaches the client only while it lives.
        m_renewal = std::make_shared<SessionRenewal>([this, life = lifeGuard()]() -> QCoro::Task<std::optional<HttpHeaders>> {
            // This check has to come before tokenRefresher(), which is a virtual call on the
            // client and would touch freed memory once the client is gone.
            if (!life.alive())
                throw std::runtime_error("the session's client is gone");
            // The first call fetches the kind's refresher and the second starts the login. The
            // client may disappear during the wait, so the task is guarded, and the code after it
            // works on the returned map without using the client.
            const std::optional<AuthHeaders> renewed = co_await vantelo::guarded(life, tokenRefresher()());
            // Nothing to renew is passed on as nullopt, which stays distinct from a renewal that
            // yields an empty set of headers.
            if (!renewed)
                co_return std::nullopt;
            HttpHeaders headers;
            for (auto it = renewed->begin(); it != renewed->end(); ++it)
                headers.set(it.key().toUtf8(), it.value().toUtf8());
            co_return headers;
        });
    }
    return m_renewal;
}

QString MusicServerApi::baseUrl()
{
    const auto& hosts = m_config.hosts;
    if (hosts.isEmpty())
        return QString();
    // The corrected index is written back, not just used here. With two hosts left and an index of
    // 2, the index becomes 0 and later calls start from the first host. An empty host list returns
    // earlier and leaves the index as it was.
    if (currentHostIndex < 0 || currentHostIndex >= hosts.size())
        currentHostIndex = 0;
    return hosts.at(currentHostIndex).url;
}

QString MusicServerApi::currentSectionId() const
{
    // Only the three kinds in the first group read the selected section; a key left over in the
    // record of another kind is ignored.
    switch (serverType()) {
    case MusicServerType::jellyfin:
    case MusicServerType::emby:
    case MusicServerType::plex:
        return m_config.selectedSectionKey.value_or(QStringLiteral("default"));
    case MusicServerType::subsonic:
    case MusicServerType::navidrome:
    case MusicServerType::audioStation:
        break;
    }
    return QStringLiteral("default");
}

QList<ListFilter>& MusicServerApi::withServerScope(QList<ListFilter>& filters) const
{
    // Looks at the type alone, so a caller's filter for a different server id or section wins over
    // the record's own. For the same reason, a second call on the same list adds nothing.
    const auto hasType = [&](FilterType type) {
        return std::any_of(filters.begin(), filters.end(), [&](const ListFilter& f) { return f.type == type; });
    };
    if (!hasType(FilterType::serverId))
        filters.append(ListFilter{FilterType::serverId, m_config.id()});
    if (!hasType(FilterType::sectionId))
        filters.append(ListFilter{FilterType::sectionId, currentSectionId()});
    return filters;
}

QList<ListFilter> MusicServerApi::withServerScope() const
{
    QList<ListFilter> filters;
    // The inner call returns a reference to the local list, but this overload returns by value, so
    // the list is copied out before the local one is destroyed.
    return withServerScope(filters);
}

bool MusicServerApi::serverAtLeast0560() const
{
    if (!m_config.info || !m_config.info->serverVersion)
        return false;
    // The pattern is not anchored, so it takes the first three-part number from a longer text:
    // "0.57.2 (build)" gives 0.57.2 and passes, "0.55.9" fails. A two-part "0.56" does not match
    // and counts as too old.
    static const QRegularExpression pattern(QStringLiteral("(\\d+\\.\\d+\\.\\d+)"));
    const QRegularExpressionMatch match = pattern.match(*m_config.info->serverVersion);
    if (!match.hasMatch())
        return false;
    try {
        return semanticVersionCompare(match.captured(1), QStringLiteral("0.56.0")) >= 0;
    } catch (const std::invalid_argument&) {
        return false; // the server's own text; a number too large for a part, or digits of another script
    }
}

std::optional<PlayingSessionChangedReason> MusicServerApi::playbackChangeReason(const QString& itemId,
                                                                                bool isPlaying,
                                                                                std::chrono::milliseconds position,
                                                                                bool submission, double speed) const
{
    using Reason = PlayingSessionChangedReason;
    // The order of the tests is the order of priority, and the first match wins. A submission with
    // a known session is a report even if the item differs; without a session it falls through to
    // trackChange. The method reads lastSession without updating it, so the caller has to store
    // the new state or the same reason comes back.
    if (submission && lastSession)
        return Reason::report;
    if (!lastSession || lastSession->itemId != itemId)
        return Reason::trackChange;
    if (lastSession->isPlaying != isPlaying)
        return isPlaying ? Reason::unpause : Reason::pause;
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    // Both positions are cut to whole seconds before they are compared. From 10.0 s to 15.9 s the
    // difference is 5 and nothing is due, while from 10.9 s to 16.0 s it is 6 and gives
    // timeUpdate. The absolute value makes a jump backwards count as well.
    const auto wholeNow = duration_cast<seconds>(position).count();
    const auto wholeLast = duration_cast<seconds>(lastSession->position).count();
    if (std::abs(wholeNow - wholeLast) > 5)
        return Reason::timeUpdate;
    // Reached when the position is close to the last one; if both position and speed changed,
    // timeUpdate is returned instead.
    if (speed != lastSession->speed)
        return Reason::playbackRateChange;
    return std::nullopt;
}

std::optional<PlayingSessionChangedReason> MusicServerApi::scrobbleChangeReason(const QString& itemId, bool isPlaying,
                                                                                bool submission) const
{
    using Reason = PlayingSessionChangedReason;
    // Unlike playbackChangeReason, a submission is a report here even when no session has been
    // stored yet.
    if (submission)
        return Reason::report;
    if (!lastSession || lastSession->itemId != itemId)
        return Reason::trackChange;
    // Only the change from paused to playing counts; pausing the same item gives no reason, and
    // neither position nor speed is looked at.
    if (isPlaying && !lastSession->isPlaying)
        return Reason::unpause;
    return std::nullopt;
}

HttpHeaders MusicServerApi::streamHeaders() const { return {}; }

HostCheckRequest MusicServerApi::hostCheckRequest() const
{
    switch (serverType()) {
    case MusicServerType::subsonic: return {QStringLiteral("rest/ping"), {}};
    case MusicServerType::jellyfin:
    case MusicServerType::emby: return {QStringLiteral("System/Ping"), {}};
    case MusicServerType::audioStation: return {QStringLiteral("webman/pingpong.cgi?quickconnect=true"), {}};
    case MusicServerType::navidrome:
    case MusicServerType::plex: break;
    }
    return {};
}

// ---- guarded operations

namespace {
// Echoes the requested page and page size, so the caller's paging values still match the answer;
// the optional second field stays unset.
template<typename T>
PagedResult<T> emptyPage(int page, int pageSize)
{
    return PagedResult<T>{{}, std::nullopt, page, pageSize};
}
} // namespace

// The query is taken by value because a coroutine may suspend and outlive the caller's arguments;
// the operations below do the same. The flag is read once, before the fetch, so a change during
// the wait does not stop a request already started.
QCoro::Task<PagedResult<Song>> MusicServerApi::getSongs(SongsQuery query)
{
    if (!m_lineChosen)
        co_return emptyPage<Song>(query.page, query.pageSize);
    co_return co_await fetchSongs(std::move(query));
}

QCoro::Task<PagedResult<Album>> MusicServerApi::getAlbums(AlbumsQuery query)
{
    if (!m_lineChosen)
        co_return emptyPage<Album>(query.page, query.pageSize);
    co_return co_await fetchAlbums(std::move(query));
}

QCoro::Task<PagedResult<Artist>> MusicServerApi::getArtists(ArtistsQuery query)
{
    if (!m_lineChosen)
        co_return emptyPage<Artist>(query.page, query.pageSize);
    co_return co_await fetchArtists(std::move(query));
}

QCoro::Task<PagedResult<Artist>> MusicServerApi::getAlbumArtists(ArtistsQuery query)
{
    // Set before the branches, so the fallback to getArtists and the empty page carry 500 too,
    // whatever size the caller asked for.
    query.pageSize = 500;
    if (!implements(ServerOperation::getAlbumArtists))
        co_return co_await getArtists(std::move(query));
    if (!m_lineChosen)
        co_return emptyPage<Artist>(query.page, query.pageSize);
    co_return co_await fetchAlbumArtists(std::move(query));
}

QCoro::Task<PagedResult<Playlist>> MusicServerApi::getPlaylists(int pageSize)
{
    if (!m_lineChosen)
        co_return emptyPage<Playlist>(1, pageSize);
    co_return co_await fetchPlaylists(pageSize);
}

// A nullopt may simply mean that no address is confirmed, so callers should not take it as proof
// that the playlist is gone.
QCoro::Task<std::optional<Playlist>> MusicServerApi::getPlaylist(QString playlistId)
{
    if (!m_lineChosen)
        co_return std::nullopt;
    co_return co_await fetchPlaylist(std::move(playlistId));
}

QCoro::Task<PagedResult<Song>> MusicServerApi::getPlaylistSongs(PlaylistSongsQuery query)
{
    if (!m_lineChosen)
        co_return emptyPage<Song>(query.page, query.pageSize);
    co_return co_await fetchPlaylistSongs(std::move(query));
}

QCoro::Task<std::optional<Album>> MusicServerApi::getAlbum(QString albumId)
{
    if (!m_lineChosen)
        co_return std::nullopt;
    co_return co_await fetchAlbum(std::move(albumId));
}

QCoro::Task<PagedResult<Song>> MusicServerApi::getAlbumSongs(QString albumId, int pageSize, int page)
{
    if (!m_lineChosen)
        co_return emptyPage<Song>(page, pageSize);
    co_return co_await fetchAlbumSongs(std::move(albumId), pageSize, page);
}

QCoro::Task<std::optional<Artist>> MusicServerApi::getArtist(QString artistId)
{
    if (!m_lineChosen)
        co_return std::nullopt;
    co_return co_await fetchArtist(std::move(artistId));
}

QCoro::Task<std::optional<Song>> MusicServerApi::getSong(QString songId)
{
    if (!m_lineChosen)
        co_return std::nullopt;
    co_return co_await fetchSong(std::move(songId));
}

QCoro::Task<QList<Genre>> MusicServerApi::getGenres()
{
    if (!m_lineChosen)
        co_return QList<Genre>();
    co_return co_await fetchGenres();
}

QCoro::Task<PagedResult<FolderEntry>> MusicServerApi::getFolder(FolderQuery query)
{
    // Tested before the line, so a client without folders throws even while offline instead of
    // passing for an empty folder. The exception travels in the task and surfaces when it is
    // awaited.
    if (!implements(ServerOperation::getFolder))
        throw UnimplementedOperationError();
    if (!m_lineChosen)
        co_return emptyPage<FolderEntry>(query.page, query.pageSize);
    co_return co_await fetchFolder(std::move(query));
}

QCoro::Task<SearchResult> MusicServerApi::search(SearchQuery query)
{
    if (!m_lineChosen)
        co_return SearchResult();
    co_return co_await fetchSearch(std::move(query));
}

QCoro::Task<QList<Song>> MusicServerApi::getSimilarSongs(QString songId, int count)
{
    // Here a missing implementation is treated like a missing address: the caller gets an empty
    // list and no exception.
    if (!implements(ServerOperation::getSimilarSongs) || !m_lineChosen)
        co_return QList<Song>();
    co_return co_await fetchSimilarSongs(std::move(songId), count);
}

QCoro::Task<> MusicServerApi::scrobble(ScrobbleReport report)
{
    if (!implements(ServerOperation::scrobble) || !m_lineChosen)
        co_return;
    co_await sendScrobble(std::move(report));
}

QCoro::Task<bool> MusicServerApi::setRating(ItemTarget target, int rating)
{
    if (!implements(ServerOperation::setRating))
        throw UnimplementedOperationError();
    if (!m_lineChosen)
        co_return false;
    co_return co_await sendRating(std::move(target), rating);
}

namespace {
// Kinds without a favourite mark rate instead: Audio Station the song alone,
// Plex the first item given.
ItemTarget ratedItem(const ItemTarget& target, MusicServerType kind)
{
    // Albums and artists are dropped here. A target without a song id becomes an empty target,
    // which still goes on to setRating.
    if (kind == MusicServerType::audioStation)
        return ItemTarget{target.songId, std::nullopt, std::nullopt};
    // At most one id survives, in the order song, album, artist: a target with both a song and an
    // album rates the song alone.
    if (target.songId)
        return ItemTarget{target.songId, std::nullopt, std::nullopt};
    if (target.albumId)
        return ItemTarget{std::nullopt, target.albumId, std::nullopt};
    return ItemTarget{std::nullopt, std::nullopt, target.artistId};
}
} // namespace

QCoro::Task<bool> MusicServerApi::star(ItemTarget target)
{
    // The fallback leaves the line check to setRating, which also throws if the client does not
    // implement rating either.
    if (!implements(ServerOperation::star)) {
        const int rating = serverType() == MusicServerType::plex ? 10 : 5;
        co_return co_await setRating(ratedItem(target, serverType()), rating);
    }
    if (!m_lineChosen)
        co_return false;
    co_return co_await sendStar(std::move(target));
}

QCoro::Task<bool> MusicServerApi::unstar(ItemTarget target)
{
    // The counterpart of the fallback in star: the same item is picked by ratedItem, and its
    // rating is set to 0.
    if (!implements(ServerOperation::unstar))
        co_return co_await setRating(ratedItem(target, serverType()), 0);
    if (!m_lineChosen)
        co_return false;
    co_return co_await sendUnstar(std::move(target));
}

QCoro::Task<std::optional<QString>> MusicServerApi::createPlaylist(QString name, QStringList songIds,
                                                                   std::optional<QString> comment,
                                                                   std::optional<bool> isPublic)
{
    if (!m_lineChosen)
        co_return std::nullopt;
    co_return co_await sendCreatePlaylist(std::move(name), std::move(songIds), std::move(comment), isPublic);
}

QCoro::Task<bool> MusicServerApi::updatePlaylist(PlaylistUpdate update)
{
    if (!m_lineChosen)
        co_return false;
    co_return co_await sendUpdatePlaylist(std::move(update));
}

QCoro::Task<bool> MusicServerApi::deletePlaylist(QString playlistId)
{
    if (!m_lineChosen)
        co_return false;
    co_return co_await sendDeletePlaylist(std::move(playlistId));
}

QCoro::Task<bool> MusicServerApi::deleteItems(QStringList itemIds)
{
    // Without an implementation, Audio Station throws while the other kinds answer false, which
    // looks the same as having no confirmed address.
    if (!implements(ServerOperation::deleteItems)) {
        if (serverType() == MusicServerType::audioStation)
            throw UnimplementedOperationError();
        co_return false;
    }
    if (!m_lineChosen)
        co_return false;
    co_return co_await sendDeleteItems(std::move(itemIds));
}

QCoro::Task<QList<LyricsInfo>> MusicServerApi::getLyrics(Song song)
{
    if (!m_lineChosen)
        co_return QList<LyricsInfo>();
    co_return co_await fetchLyrics(std::move(song));
}

QCoro::Task<QList<PlexMatch>> MusicServerApi::findMetadataMatches(QString itemId, QString agent)
{
    if (!implements(ServerOperation::findMetadataMatches) || !m_lineChosen)
        co_return QList<PlexMatch>();
    co_return co_await fetchMetadataMatches(std::move(itemId), std::move(agent));
}

QCoro::Task<bool> MusicServerApi::applyMetadataMatch(QString itemId, QString name, QString guid)
{
    if (!implements(ServerOperation::applyMetadataMatch) || !m_lineChosen)
        co_return false;
    co_return co_await sendMetadataMatch(std::move(itemId), std::move(name), std::move(guid));
}

QCoro::Task<QList<PlexMetadataAgent>> MusicServerApi::getMetadataAgentConfig()
{
    if (!implements(ServerOperation::getMetadataAgentConfig) || !m_lineChosen)
        co_return QList<PlexMetadataAgent>();
    co_return co_await fetchMetadataAgentConfig();
}

QCoro::Task<PagedResult<RadioStation>> MusicServerApi::listRadioStations(int page, std::optional<QString> name)
{
    // The page is reported as 1 even if the caller asked for a later one, matching the base
    // fetchRadioStations.
    if (!m_lineChosen)
        co_return emptyPage<RadioStation>(1, kRadioStationsPerPage);
    co_return co_await fetchRadioStations(page, std::move(name));
}

// ---- steps of the operations a kind may leave to the base behaviour

QCoro::Task<PagedResult<RadioStation>> MusicServerApi::fetchRadioStations(int, std::optional<QString>)
{
    // Radio stations have no entry in ServerOperation, so listRadioStations calls this step for a
    // kind that does not override it; it therefore has to answer instead of throwing like the
    // defaults below.
    co_return emptyPage<RadioStation>(1, kRadioStationsPerPage);
}

// These defaults are reached when a client lists an operation in ownOperations without overriding
// its step. The reverse slip is silent: an override that is not listed is not called by its public
// operation. Having no co_return, they are plain functions that throw at the call, inside the
// public coroutine, whose task then carries the exception.
QCoro::Task<PagedResult<Artist>> MusicServerApi::fetchAlbumArtists(ArtistsQuery) { throw UnimplementedOperationError(); }
QCoro::Task<PagedResult<FolderEntry>> MusicServerApi::fetchFolder(FolderQuery) { throw UnimplementedOperationError(); }
QCoro::Task<QList<Song>> MusicServerApi::fetchSimilarSongs(QString, int) { throw UnimplementedOperationError(); }
QCoro::Task<> MusicServerApi::sendScrobble(ScrobbleReport) { throw UnimplementedOperationError(); }
QCoro::Task<bool> MusicServerApi::sendRating(ItemTarget, int) { throw UnimplementedOperationError(); }
QCoro::Task<bool> MusicServerApi::sendStar(ItemTarget) { throw UnimplementedOperationError(); }
QCoro::Task<bool> MusicServerApi::sendUnstar(ItemTarget) { throw UnimplementedOperationError(); }
QCoro::Task<bool> MusicServerApi::sendDeleteItems(QStringList) { throw UnimplementedOperationError(); }
QCoro::Task<QList<PlexMatch>> MusicServerApi::fetchMetadataMatches(QString, QString) { throw UnimplementedOperationError(); }
QCoro::Task<bool> MusicServerApi::sendMetadataMatch(QString, QString, QString) { throw UnimplementedOperationError(); }
QCoro::Task<QList<PlexMetadataAgent>> MusicServerApi::fetchMetadataAgentConfig() { throw UnimplementedOperationError(); }

} // namespace vantelo
