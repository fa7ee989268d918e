/*
 * Feeds the personal page from the home page's services. Setting the home subscribes to its
 * service changes; each change looks up the data holder again and subscribes to its states, and
 * each state is turned into playlist cards. Taps go the other way: a tile or playlist row becomes
 * a page info, which is pushed on the home's router.
 */
#include "ui/songs/PersonalPageModel.h"

#include "core/settings/DataFetchSettings.h"
#include "core/text/Message.h"
#include "library/home/HomeDataBloc.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/HomeServicesSource.h"
#include "ui/widgets/ScreenSettings.h"
#include "ui/widgets/songlist/SongListOpeners.h"

namespace vantelo {

namespace {

// The page's texts, read by QML from the catalogue.
const Message kPersonalDaily{"personalDailyRecommended", "每日推荐", "每日推薦", "Recomendaciones diarias",
                             "Daily Recommended"};
const Message kPersonalFavorites{"personalFavoriteSongs", "我喜欢的音乐", "我喜歡的音樂", "Mis favoritos",
                                 "Favorite Songs"};
const Message kPersonalLocal{"personalLocal", "本地音乐", "本地音樂", "Música local", "Local"};
const Message kPersonalPlaylists{"personalPlaylists", "歌单", "歌單", "Listas de reproducción", "Playlists"};

} // namespace

PersonalPageModel::PersonalPageModel(QObject* parent) : QObject(parent) {}

QObject* PersonalPageModel::home() const { return m_home; }

void PersonalPageModel::setHome(QObject* home)
{
    // An object of another type casts to null and is treated as no home.
    auto* typed = qobject_cast<HomeServicesSource*>(home);
    if (typed == m_home)
        return;
    // Dropped before the new connection is made, or a replaced home would go on triggering follow.
    disconnect(m_services);
    m_home = typed;
    if (m_home)
        m_services = connect(m_home, &HomeServicesSource::servicesChanged, this, &PersonalPageModel::follow);
    // Needed without a home too: it then ends the old subscription and shows a default state.
    follow();
    emit homeChanged();
}

HomeDataBloc* PersonalPageModel::homeData() const
{
    return m_home ? qobject_cast<HomeDataBloc*>(m_home->homeData()) : nullptr;
}

void PersonalPageModel::follow()
{
    // The services may now offer another holder, so the subscription to the previous one ends
    // first.
    disconnect(m_following);
    HomeDataBloc* holder = homeData();
    if (!holder) {
        showState(HomeDataState{});
        return;
    }
    m_following = holder->listen(this, [this](const HomeDataState& state) { showState(state); });
    // Shows what the holder has now, without waiting for its next change.
    showState(holder->state());
}

void PersonalPageModel::showState(const HomeDataState& state)
{
    QList<HomeCard> cards;
    // Cards keep the order of the state's playlists; openPlaylist relies on this when it uses a
    // card's row as index.
    for (const PlaylistEntity& playlist : state.playlists)
        cards.append(HomeCard{playlist.name, {}, int(playlist.songCount), {}});
    m_playlists.setCards(std::move(cards));
}

void PersonalPageModel::openTile(Tile tile)
{
    switch (tile) {
    case DailyRecommended: {
        const ScreenSettings* settings = m_home ? m_home->settings() : nullptr;
        openSongList(dailyRecommendedPageInfo(sectionOrDefaults<DataFetchSettings>(settings).suggestionListId));
        break;
    }
    case FavoriteSongs: openSongList(favoriteSongsPageInfo()); break;
    case Local: openSongList(localSongsPageInfo()); break;
    }
}

void PersonalPageModel::openPlaylist(int row)
{
    HomeDataBloc* holder = homeData();
    if (!holder)
        return;
    const QList<PlaylistEntity>& playlists = holder->state().playlists;
    // The row comes from QML and is checked against the holder's present list, which may differ
    // from the one the cards were built from.
    if (row < 0 || row >= playlists.size())
        return;
    openSongList(playlistPageInfo(playlists.at(row)));
}

void PersonalPageModel::openSongList(const SongListPageInfo& info)
{
    // Without a home, or with a router of another type, nothing opens.
    if (auto* router = m_home ? qobject_cast<AppRouter*>(m_home->router()) : nullptr)
        pushSongList(*router, info);
}

} // namespace vantelo
