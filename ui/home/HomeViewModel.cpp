/*
 * Turns the home data into the card rows of the home page and carries out clicks on them. Setting
 * the data holder, the cover services or the settings calls follow, which listens to the holder
 * and has showState rebuild the rows from its state. Clicks go the other way: a row number is
 * looked up in the holder's current state and leads to a play event or a pushed page. m_albumMode,
 * set in showState, decides in both directions whether the two played sections hold albums or
 * songs.
 */
#include "ui/home/HomeViewModel.h"

#include "core/settings/DataFetchSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/text/Message.h"
#include "library/covers/CoverRequests.h"
#include "library/home/HomeDataBloc.h"
#include "playback/service/PlayServiceBloc.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/SongListOpeners.h"

#include <algorithm>
#include <cmath>

namespace vantelo {

namespace {

// The page's texts, read by QML from the catalogue.
const Message kHomePageTitle{"homePageTitle", "推荐", "推薦", "Sugerencias", "Suggestion"};
const Message kHomeRefresh{"homeRefresh", "刷新", "刷新", "Actualizar", "Refresh"};
const Message kHomeSearch{"homeSearch", "搜索", "搜索", "Buscar", "Search"};
const Message kHomeRecentlyAdded{"homeRecentlyAdded", "最新专辑", "最新專輯", "Nuevos álbumes", "Recently Added"};
const Message kHomeNoData{"homeNoData", "暂无数据", "暫無數據", "Sin datos", "No Data"};
const Message kHomeDailyRecommended{"homeDailyRecommended", "每日推荐", "每日推薦", "Recomendaciones diarias",
                                "Daily Recommended"};
const Message kHomeMore{"homeMore", "查看更多", "查看更多", "Ver más", "more"};
const Message kHomeRecentlyPlayed{"homeRecentlyPlayed", "最近播放", "最近播放", "Recientes", "Recently Played"};
const Message kHomeFrequentlyPlayed{"homeFrequentlyPlayed", "最常播放", "最常播放", "Más escuchadas", "Frequently Played"};
const Message kHomeRandomAlbums{"homeRandomAlbums", "随机专辑", "隨機專輯", "Álbumes aleatorios", "Random Albums"};

// Songs of the grid: columns (1 to 3, one per 300 of width) × 3 rows.
constexpr double kRecommendColumnWidth = 300.0;
constexpr int kRecommendRows = 3;

const QString kHomeSlash = QStringLiteral("/");

// Covers need the configured servers; without them the cards show placeholders.
HomeCard homeCardOf(const AlbumEntity& album, const ServerRegistry* servers)
{
    // Album artists take precedence: with album artist "A" and artists "A" and "B" the card says
    // "A"; without album artists it says "A/B".
    const QStringList& artists = album.albumArtists.isEmpty() ? album.artists : album.albumArtists;
    return HomeCard{album.title, artists.join(kHomeSlash), int(album.songCount),
                    servers ? coverVariant(coverOf(album, *servers)) : QVariant()};
}

HomeCard homeCardOf(const SongEntity& song, const ServerRegistry* servers, bool withAlbum)
{
    // Artists "A" and "B" on album "X" give "A/B - X" with the album and "A/B" without.
    QString subtitle = song.artists.join(kHomeSlash);
    if (withAlbum)
        subtitle += QStringLiteral(" - ") + song.album;
    return HomeCard{song.title, subtitle, 0, servers ? coverVariant(songCoverRequestOf(song, *servers)) : QVariant()};
}

template<typename T>
QList<HomeCard> homeCardsOf(const std::optional<QList<T>>& items, const ServerRegistry* servers)
{
    QList<HomeCard> cards;
    // A list that is absent and one that is empty both give no cards.
    for (const T& item : items.value_or(QList<T>{})) {
        if constexpr (std::is_same_v<T, SongEntity>)
            cards.append(homeCardOf(item, servers, false));
        else
            cards.append(homeCardOf(item, servers));
    }
    return cards;
}

} // namespace

HomeViewModel::HomeViewModel(QObject* parent) : HomeServicesSource(parent)
{
    // A new limit can change the visible rows without passing through showState, so the count
    // change is forwarded as a section change.
    connect(&m_recommended, &HomeCardsModel::countChanged, this, &HomeViewModel::sectionsChanged);
}

QObject* HomeViewModel::homeData() const { return m_homeData; }

void HomeViewModel::setHomeData(QObject* holder)
{
    auto* typed = qobject_cast<HomeDataBloc*>(holder);
    if (typed == m_homeData)
        return;
    m_homeData = typed;
    follow();
    emit servicesChanged();
}

QObject* HomeViewModel::playService() const { return m_playService; }

void HomeViewModel::setPlayService(QObject* holder)
{
    m_playService = qobject_cast<PlayServiceBloc*>(holder);
    emit servicesChanged();
}

QObject* HomeViewModel::coverServices() const { return m_coverServices; }

void HomeViewModel::setCoverServices(QObject* services)
{
    m_coverServices = qobject_cast<CoverServices*>(services);
    follow();
    emit servicesChanged();
}

QObject* HomeViewModel::router() const { return m_router; }

void HomeViewModel::setRouter(QObject* router)
{
    m_router = qobject_cast<AppRouter*>(router);
    emit servicesChanged();
}

void HomeViewModel::setSettings(ScreenSettings* settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    follow();
    emit settingsChanged();
}

void HomeViewModel::follow()
{
    // Ends the subscription to the previous holder. Otherwise a replaced holder could still
    // overwrite the cards, and each further call would add another listener.
    disconnect(m_following);
    if (!m_homeData) {
        // An empty state clears the cards left over from the old holder.
        showState(HomeDataState{});
        return;
    }
    m_following = m_homeData->listen(this, [this](const HomeDataState& state) { showState(state); });
    // Shows what the holder already has, without waiting for its next change.
    showState(m_homeData->state());
}

void HomeViewModel::showState(const HomeDataState& state)
{
    // Settings are read only with a holder: a page without one shows nothing.
    SectionHolder<OtherSettings>* other = m_homeData ? loadedSection<OtherSettings>(m_settings) : nullptr;
    // Without a loaded settings section the played sections show songs.
    m_albumMode = other && other->get().homeSuggestionType == HomeSuggestionType::album;
    const ServerRegistry* servers = m_coverServices ? &m_coverServices->servers() : nullptr;
    m_recentAdded.setCards(homeCardsOf(state.recentAddedAlbums, servers));
    m_randomAlbums.setCards(homeCardsOf(state.randomAlbums, servers));
    m_recentPlayed.setCards(m_albumMode ? homeCardsOf(state.recentPlayedAlbums, servers)
                                        : homeCardsOf(state.recentPlayedSongs, servers));
    m_oftenPlayed.setCards(m_albumMode ? homeCardsOf(state.oftenPlayedAlbums, servers)
                                       : homeCardsOf(state.oftenPlayedSongs, servers));
    // All recommended songs are handed over; the limit set in setRecommendWidth decides how many
    // of them are visible.
    QList<HomeCard> recommended;
    for (const SongEntity& song : state.recommendSongs)
        recommended.append(homeCardOf(song, servers, true));
    m_recommended.setCards(std::move(recommended));
    emit sectionsChanged();
}

int HomeViewModel::loadingCount() const { return m_homeData ? m_homeData->state().loadingCount() : 0; }

// Asks the full list rather than the visible rows, so the limit has no say in the answer.
bool HomeViewModel::hasRecommendations() const { return !m_recommended.cards().isEmpty(); }

void HomeViewModel::setRecommendWidth(qreal width)
{
    // qFuzzyCompare compares relative to the size of the values and is of no use when one of them
    // is 0; adding 1 to both avoids that.
    if (qFuzzyCompare(width + 1, m_recommendWidth + 1))
        return;
    m_recommendWidth = width;
    // The width must be stored first, because recommendColumns reads it. A width of 650 gives 2
    // columns and so a limit of 6 songs.
    m_recommended.setLimit(recommendColumns() * kRecommendRows);
    emit recommendLayoutChanged();
}

int HomeViewModel::recommendColumns() const
{
    // A width of 200 rounds down to 0 and is raised to 1 column; 1500 would give 5 and is held at
    // 3.
    return std::clamp(int(std::floor(m_recommendWidth / kRecommendColumnWidth)), 1, 3);
}

void HomeViewModel::refresh()
{
    if (!m_homeData)
        return;
    // Only sends the request; new cards arrive through the listener set up in follow.
    m_homeData->add(kRefreshRecommend);
}

void HomeViewModel::openCard(Section section, int row)
{
    if (!m_homeData)
        return;
    const HomeDataState& state = m_homeData->state();
    // Only the two played sections depend on the mode; recently added and random are albums in
    // either case. This must match the choice made in showState, or a click would look in a
    // different list from the one on screen.
    const bool songs = (section == RecentPlayed || section == OftenPlayed) && !m_albumMode;
    if (songs) {
        playSongs(section == RecentPlayed ? QStringLiteral("recent_played_song") : QStringLiteral("frequently_song"),
                  row);
        return;
    }
    const std::optional<QList<AlbumEntity>>& albums = section == RecentAdded    ? state.recentAddedAlbums
                                                      : section == RandomAlbums ? state.randomAlbums
                                                      : section == RecentPlayed ? state.recentPlayedAlbums
                                                                                : state.oftenPlayedAlbums;
    // The row is checked against the state at the time of the click, which need not be the one the
    // view drew its cards from.
    if (!albums || row < 0 || row >= albums->size() || !m_router)
        return;
    pushSongList(*m_router, albumPageInfo(albums->at(row)));
}

// Expects m_homeData to be set, which openCard has checked; it is used here without a test.
void HomeViewModel::playSongs(const QString& listType, int row)
{
    const HomeDataState& state = m_homeData->state();
    // The list type does two jobs: it selects the list here and names it in the play event.
    // Anything other than "recent_played_song" selects the often played songs.
    const std::optional<QList<SongEntity>>& songs =
        listType == QLatin1String("recent_played_song") ? state.recentPlayedSongs : state.oftenPlayedSongs;
    if (!songs || row < 0 || row >= songs->size() || !m_playService)
        return;
    // Sends the whole list with the clicked row, not just the one song.
    m_playService->add(PlayServicePlayEvent{*songs, SongListPageInfo{listType, {}, {}}, PlayMode::all, row});
}

void HomeViewModel::playRecommended(int row)
{
    if (!m_homeData || !m_playService)
        return;
    // The grid's limit only cuts off the end, so a visible row has the same number in this full
    // list.
    const QList<SongEntity>& songs = m_homeData->state().recommendSongs;
    if (row < 0 || row >= songs.size())
        return;
    // The list id and play mode are read at the click, so a changed setting counts from the next
    // one. playSongs, in contrast, sends PlayMode::all whatever the settings say.
    const QString listId = sectionOrDefaults<DataFetchSettings>(m_settings).suggestionListId;
    const PlayMode mode = sectionOrDefaults<PlayModeSettings>(m_settings).suggestSong;
    m_playService->add(PlayServicePlayEvent{
        songs, SongListPageInfo{QStringLiteral("suggest"), listId, kHomeDailyRecommended.text()}, mode, row});
}

void HomeViewModel::openRecommendList()
{
    if (!m_router)
        return;
    // Uses the same suggestionListId that playRecommended sends, so the opened list and the played
    // one carry the same id.
    pushSongList(*m_router, dailyRecommendedPageInfo(sectionOrDefaults<DataFetchSettings>(m_settings).suggestionListId));
}

void HomeViewModel::openSearch()
{
    if (m_router)
        m_router->push(QStringLiteral("/search/"));
}

} // namespace vantelo
