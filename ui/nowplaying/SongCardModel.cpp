/*
 * Copies one song out of the play queue and offers its texts, cover and links to a card. Player
 * events, a new index or new services lead to refresh(), which takes a fresh copy and asks for the
 * cover again when the queue row differs. The cover helper is built on first need, so services and
 * covers can be set in either order. The links do nothing until the song, the router and whatever
 * else they use are there.
 */
#include "ui/nowplaying/SongCardModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/shell/SharedUiState.h"
#include "core/text/Message.h"
#include "library/artists/CurrentSongArtist.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "library/nowplaying/SongInfoCover.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/NowPlaying.h"
#include "ui/router/RouterNavigator.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/SongListOpeners.h"

#include <QUrl>
#include <QUrlQuery>
#include <cmath>

namespace vantelo {

namespace {
const Message kCardUnknown{"songCardUnknown", "未知", "未知", "Desconocido", "Unknown"};
constexpr double kCardExtentSlack = 10;

// Text of spaces alone counts as missing; other text is returned untrimmed.
QString cardTextOrUnknown(const QString& text) { return text.trimmed().isEmpty() ? kCardUnknown.text() : text; }

// The item id is taken by value and lives in the coroutine's frame, so the card may move on to
// another song while the artist page is being looked up.
QCoro::Task<> openCardArtist(NowPlayingServices* services, QPointer<AppRouter> router, SharedUiState* uiState,
                           QString itemId)
{
    RouterNavigator navigator(router);
    ArtistPageOfSong request;
    request.songId = itemId;
    co_await withOutcomeShown(openArtistPageOfCurrentSong(services->servers(), services->database(),
                                                          services->nowPlaying(), navigator, *uiState, request,
                                                          loadingOverlayScope()));
}
} // namespace

SongCardModel::SongCardModel(QObject* parent) : QObject(parent) {}

SongCardModel::~SongCardModel() = default;

void SongCardModel::setServices(NowPlayingServices* services)
{
    if (m_services == services)
        return;
    m_services = services;
    m_connections.clear();
    if (services) {
        m_connections << services->playerEvents().listen(this, [this](const PlayerEvent& event) {
            if (event.type == PlayerEventType::audioInfo || event.type == PlayerEventType::queue)
                refresh();
        });
    }
    emit servicesChanged();
    // Reads the song at once; otherwise the card would stay as it was until the next player event.
    refresh();
}

QObject* SongCardModel::covers() const { return m_covers; }

void SongCardModel::setCovers(QObject* covers)
{
    auto* typed = qobject_cast<CoverServices*>(covers);
    if (m_covers == typed)
        return;
    m_covers = typed;
    // The helper was built with the former cache and servers, so it is dropped here and
    // loadCover() builds another from the new ones.
    m_cover.reset();
    emit coversChanged();
    loadCover();
}

void SongCardModel::setRouter(AppRouter* router)
{
    if (m_router == router)
        return;
    m_router = router;
    emit routerChanged();
}

void SongCardModel::setUiState(SharedUiState* state)
{
    if (m_uiState == state)
        return;
    m_uiState = state;
    emit routerChanged();
}

void SongCardModel::setQueueIndex(int index)
{
    if (m_queueIndex == index)
        return;
    m_queueIndex = index;
    // No signal of its own is needed: refresh() emits songChanged, which is also the notify signal
    // of queueIndex.
    refresh();
}

void SongCardModel::refresh()
{
    std::optional<QueueSong> song;
    if (m_services) {
        const NowPlaying& player = m_services->nowPlaying();
        if (m_queueIndex < 0) {
            if (const QueueSong* playing = player.currentSong())
                song = *playing;
        } else {
            // An index past the end leaves the card without a song: index 5 in a queue of 3 gives
            // none.
            const QList<QueueSong> songs = player.playQueueSongs();
            if (m_queueIndex < songs.size())
                song = songs.at(m_queueIndex);
        }
    }
    // Must be worked out before the move below replaces the old song. The row id decides, so new
    // texts for the same row do not load the cover again.
    const bool otherSong = !song || !m_song || song->rowId != m_song->rowId;
    m_song = std::move(song);
    // Emitted for an unchanged row too, since its texts, or whether it is the current song, may
    // have changed.
    emit songChanged();
    if (otherSong)
        loadCover();
}

void SongCardModel::loadCover()
{
    if (!m_covers || !m_song)
        return;
    if (!m_cover) {
        m_cover = std::make_unique<SongInfoCover>(m_covers->cache(), m_covers->servers());
        connect(m_cover.get(), &SongInfoCover::changed, this, &SongCardModel::coverChanged);
    }
    // The song is handed over before the load starts, on a new helper as well as on a reused one.
    m_cover->song = m_song;
    startLogged(m_cover->loadSongInfoCover(), "loadSongInfoCover");
}

bool SongCardModel::current() const
{
    // The player is asked on each call, because the current song can change while the card keeps
    // its own.
    const QueueSong* playing = m_services ? m_services->nowPlaying().currentSong() : nullptr;
    return m_song && playing && playing->rowId == m_song->rowId;
}

QString SongCardModel::title() const { return cardTextOrUnknown(m_song ? m_song->title : QString()); }

QString SongCardModel::album() const { return cardTextOrUnknown(m_song ? m_song->album : QString()); }

QString SongCardModel::artist() const { return cardTextOrUnknown(m_song ? m_song->artist : QString()); }

QString SongCardModel::coverSource() const
{
    if (!m_cover || !m_cover->coverFile())
        return {};
    return QUrl::fromLocalFile(*m_cover->coverFile()).toString();
}

void SongCardModel::reportCoverHeight(double height)
{
    // Compares with the last accepted height, not the last reported one, so small steps add up:
    // after 300, a report of 308 is ignored and 311 is taken.
    if (std::abs(height - m_extent) <= kCardExtentSlack)
        return;
    m_extent = height;
    emit measuredExtentChanged();
}

void SongCardModel::openTitle()
{
    if (!m_song || !m_router)
        return;
    // The card's own song, also on a card of another queue entry.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), m_song->itemId.text());
    // The query is percent-encoded, so an id with a space in it still makes a valid location.
    const QString location = QStringLiteral("/song_info?") + query.toString(QUrl::FullyEncoded);
    if (m_replaceRoute)
        m_router->replace(location);
    else
        m_router->push(location);
}

void SongCardModel::openAlbum()
{
    if (!m_song || !m_router)
        return;
    const SongListPageInfo info = albumSongsPageInfo(*m_song);
    if (m_replaceRoute)
        replaceWithSongList(*m_router, info);
    else
        pushSongList(*m_router, info);
}

void SongCardModel::openArtist()
{
    if (!m_song || !m_router || !m_services || !m_uiState)
        return;
    // Closes the card's page before the lookup starts. If nothing can be popped, the page stays
    // and the link is followed all the same.
    if (m_replaceRoute && m_router->canPop())
        m_router->pop();
    startLogged(openCardArtist(m_services, m_router, m_uiState, m_song->itemId.text()), "openArtistPageOfCurrentSong");
}

} // namespace vantelo
