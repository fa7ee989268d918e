/*
 * Feeds the song details page: once services and song id are both set, a coroutine reads the song,
 * looks for its cached file and, if lyrics are missing, searches for some and saves them. The
 * result lives in m_song and m_cachedPath, from which groups() and menuEntries() are rebuilt at
 * each read, so a change to them has to be followed by songChanged. A refresh asks the server
 * first and then goes through the same load. Row and menu keys come back from QML as strings and
 * are dispatched here.
 */
#include "ui/details/SongDetailsModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/platform/Clipboard.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "library/actions/ActionMessages.h"
#include "library/artists/CurrentSongArtist.h"
#include "library/lyrics/SongLyricsLookup.h"
#include "library/songs/DeleteSongFiles.h"
#include "library/songs/SongDetail.h"
#include "library/songs/SongDetailLink.h"
#include "playback/player/PlayerController.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"
#include "ui/details/SongDetailRows.h"
#include "ui/router/RouterNavigator.h"
#include "ui/widgets/songlist/SongListOpeners.h"

#include <QFileInfo>
#include <QUrlQuery>

namespace vantelo {

namespace {
const Message kRefresh{"songDetailsRefresh", "刷新", "刷新", "Actualizar", "Refresh"};
const Message kInfo{"songDetailsInfo", "信息", "信息", "Información", "Info"};

std::optional<MusicServerType> currentServerType(const ServerRegistry& servers)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    return record ? std::optional<MusicServerType>(record->serverType) : std::nullopt;
}

// The song's stream-cache file, when one is on disk.
std::optional<QString> existingCachedPath(const SongEntity& song, SectionHolder<TransformSettings>& transform)
{
    const QString path = cachedAudioPath(song, currentSongFileFolders(transform));
    return QFileInfo::exists(path) ? std::optional<QString>(path) : std::nullopt;
}
} // namespace

SongDetailsModel::SongDetailsModel(QObject* parent) : QObject(parent) {}

SongDetailsModel::~SongDetailsModel() = default;

// songChanged goes out too, although the song is the same, because groups() needs the services for
// the server type and menuEntries() for the custom API settings.
void SongDetailsModel::setServices(LyricsPageServices* services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
    emit songChanged();
    startLoading();
}

void SongDetailsModel::setCovers(CoverServices* covers)
{
    if (m_covers == covers)
        return;
    m_covers = covers;
    emit servicesChanged();
}

void SongDetailsModel::setRouter(AppRouter* router)
{
    if (m_router == router)
        return;
    m_router = router;
    emit servicesChanged();
}

void SongDetailsModel::setUiState(SharedUiState* state)
{
    if (m_uiState == state)
        return;
    m_uiState = state;
    emit servicesChanged();
}

void SongDetailsModel::setPageKey(const QString& key)
{
    if (m_pageKey == key)
        return;
    m_pageKey = key;
    emit songIdChanged();
}

void SongDetailsModel::setSongId(const QString& id)
{
    if (m_songId == id)
        return;
    m_songId = id;
    emit songIdChanged();
    startLoading();
}

// Called from both setServices() and setSongId(), so the two may be assigned in either order; the
// call that completes the pair starts the load.
void SongDetailsModel::startLoading()
{
    // Once per page; a route without "id" loads nothing.
    if (m_loadStarted || !m_services || m_songId.isEmpty())
        return;
    // Set before the coroutine is called, since a QCoro task runs at once up to its first
    // suspension. It is not reset: a later id loads nothing by itself, while refreshSongDetails()
    // calls loadSongDetails() directly and is not held back.
    m_loadStarted = true;
    startLogged(loadSongDetails(), "loadSongDetails");
}

QVariantList SongDetailsModel::groups() const
{
    const std::optional<MusicServerType> kind = m_services ? currentServerType(m_services->servers()) : std::nullopt;
    return songDetailGroupMaps(songDetailGroups(m_song, m_cachedPath, kind));
}

QVariantList SongDetailsModel::menuEntries() const
{
    const auto entry = [](const char* key, const Message& text, const char* icon) {
        return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)},
                           {QStringLiteral("text"), text.text()},
                           {QStringLiteral("icon"), QString::fromLatin1(icon)}};
    };
    QVariantList entries{entry("refresh", kRefresh, "refresh")};
    if (m_song && m_services && songDetailLinkOffered(m_services->player().settings().customApi.get(), *m_song))
        entries.append(entry("info", kInfo, "info"));
    return entries;
}

QCoro::Task<> SongDetailsModel::loadSongDetails()
{
    LyricsPageServices* services = m_services;
    if (m_songId.isEmpty() || !services)
        co_return;
    // Stays empty when no server is current, so that case ends like a song that was not found:
    // page closed, toast shown.
    std::optional<SongEntity> song;
    if (MusicServerApi* client = currentServerEntry(services->servers()))
        song = co_await m_lifetime.guarded(songDetailExt(*client, services->database(), m_songId));
    if (!song) {
        // Only this page closes, whatever was opened over it meanwhile.
        if (m_router && !m_router->stack().empty() && m_router->stack().back().pageKey == m_pageKey)
            m_router->pop();
        showErrorToast(msg::notFound.text());
        co_return;
    }
    // Looked up before songChanged is emitted, so that QML finds the song and its cached path
    // together.
    if (std::optional<QString> cached = existingCachedPath(*song, services->player().settings().transform))
        m_cachedPath = std::move(cached);
    // A copy, because the local song is moved into the lyrics search below. m_song must be in
    // place by then: the search compares row ids with it before showing what it found.
    m_song = song;
    emit songChanged();
    co_await findMissingLyrics(std::move(*song));
}

// Takes the song by value: the coroutine frame keeps its own copy, while a refresh may replace
// m_song during the awaits.
QCoro::Task<> SongDetailsModel::findMissingLyrics(SongEntity song)
{
    // Lyrics the user already has (saved or the song's own) are never replaced.
    if (!songDetailLyrics(song).trimmed().isEmpty())
        co_return;
    LyricsPageServices* services = m_services;
    try {
        QCoro::Task<LyricsLookupResult> lookup = loadSongLyrics(
            services->servers(), services->database(), services->http(), services->player().settings().customApi, song);
        const LyricsLookupResult found = co_await m_lifetime.guarded(std::move(lookup));
        // Only the first hit counts. With an empty list or a blank first hit nothing is saved, so
        // a later load searches again.
        if (found.second.isEmpty() || found.second.first().lyric.trimmed().isEmpty())
            co_return;
        const QString lyrics = found.second.first().lyric;
        // The lyrics alone: the row may have changed (a download) since it was read.
        co_await m_lifetime.guarded(SongQueries(services->database()).saveSavedLyrics(song.rowId, lyrics));
        if (!m_song || m_song->rowId != song.rowId)
            co_return;
        // A song without a local part gets one holding just its row id, so that the saved lyrics
        // have a place and the page shows them without another database read.
        if (!m_song->localSong)
            m_song->localSong = LocalSong{song.rowId, {}, {}, {}, {}, {}, {}};
        m_song->localSong->savedLyrics = lyrics;
        emit songChanged();
    } catch (const std::exception& error) {
        logWarning(QStringLiteral("songDetails lyrics error: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> SongDetailsModel::refreshSongDetails()
{
    LyricsPageServices* services = m_services;
    if (m_songId.isEmpty() || !services)
        co_return;
    // Without a current server or covers the server step is skipped and only the load runs.
    if (currentServerEntry(services->servers()) && m_covers) {
        std::optional<SongEntity> fresh = co_await m_lifetime.guarded(withOutcomeShown(underOverlay([&] {
            return refreshSongInfo(services->servers(), services->database(), services->player().bus(),
                                   m_covers->cache(), m_songId);
        })));
        if (!fresh)
            co_return;
    }
    // The fetched song served only as a sign of success; the full load reads it again, so that
    // cached path and missing lyrics are handled as on opening.
    co_await loadSongDetails();
}

void SongDetailsModel::activate(const QString& rowKey)
{
    if (!m_song)
        return;
    const SongEntity& song = *m_song;
    if (rowKey == QLatin1String("title")) {
        copyToClipboard(song.title);
    } else if (rowKey == QLatin1String("album")) {
        if (m_router)
            pushSongList(*m_router, albumPageInfoOfSongDetails(song));
    } else if (rowKey == QLatin1String("albumArtist")) {
        startLogged(openArtists(true), "openArtistPageOfCurrentSong");
    } else if (rowKey == QLatin1String("artist")) {
        // No ids, or a single blank one, join to a blank text and open nothing; the ids "12" and
        // "34" give "12/34" and go on.
        if (!song.artistIds.join(u'/').trimmed().isEmpty())
            startLogged(openArtists(false), "openArtistPageOfCurrentSong");
    } else if (rowKey == QLatin1String("lyrics")) {
        if (m_router && !songDetailLyrics(song).trimmed().isEmpty()) {
            QUrlQuery query;
            // Encoded first because QUrlQuery takes percent sequences in its input as already
            // encoded: an id "a&b" goes in as "a%26b" and remains one value.
            query.addQueryItem(QStringLiteral("id"), QString::fromUtf8(QUrl::toPercentEncoding(song.id)));
            m_router->push(QStringLiteral("/lyrics_info?") + query.toString(QUrl::FullyEncoded));
        }
    }
}

QCoro::Task<> SongDetailsModel::openArtists(bool onlyAlbumArtists)
{
    LyricsPageServices* services = m_services;
    if (!services || !m_uiState || !m_song)
        co_return;
    RouterNavigator navigator(m_router);
    ArtistPageOfSong request;
    request.onlyLoadAlbumArtist = onlyAlbumArtists;
    request.songId = m_song->id;
    co_await m_lifetime.guarded(withOutcomeShown(openArtistPageOfCurrentSong(services->servers(), services->database(),
                                                                             services->player(), navigator, *m_uiState,
                                                                             request, loadingOverlayScope())));
}

void SongDetailsModel::runMenuEntry(const QString& key)
{
    if (key == QLatin1String("refresh"))
        startLogged(refreshSongDetails(), "refreshSongDetails");
    else if (key == QLatin1String("info"))
        openSongDetailWebPage();
}

void SongDetailsModel::openSongDetailWebPage()
{
    if (!m_song || !m_services || !m_router)
        return;
    const CustomApiConfig& config = m_services->player().settings().customApi.get();
    // Asked again although the menu showed the entry, since the settings may have changed in
    // between. StrictMode turns a malformed link into an invalid QUrl instead of repairing it.
    if (songDetailLinkOffered(config, *m_song))
        m_router->openAddress(QUrl(songDetailLink(config, *m_song), QUrl::StrictMode));
}

} // namespace vantelo
