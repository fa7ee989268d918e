#include "ui/songs/PersonalPageModel.h"

#include "core/settings/DataFetchSettings.h"
#include "core/text/Message.h"
#include "core/time/Clock.h"
#include "library/home/HomeDataBloc.h"
#include "ui/home/HomeViewModel.h"
#include "ui/router/AppRouter.h"

namespace vantelo {

namespace {

// The page's texts, read by QML from the catalogue.
const Message kPersonalDaily{"personalDailyRecommended", "每日推荐", "每日推薦", "Recomendaciones diarias",
                             "Daily Recommended"};
const Message kPersonalFavorites{"personalFavoriteSongs", "我喜欢的音乐", "我喜歡的音樂", "Mis favoritos",
                                 "Favorite Songs"};
const Message kPersonalLocal{"personalLocal", "本地音乐", "本地音樂", "Música local", "Local"};
const Message kPersonalPlaylists{"personalPlaylists", "歌单", "歌單", "Listas de reproducción", "Playlists"};

QVariantMap personalListArgs(const QString& type, const QString& title, const QString& subtitle = {},
                             const QString& id = {}, bool smart = false)
{
    return {{QStringLiteral("type"), type},
            {QStringLiteral("pageTitle"), title},
            {QStringLiteral("pageSubTitle"), subtitle},
            {QStringLiteral("id"), id},
            {QStringLiteral("isSmartPlaylist"), smart ? QStringLiteral("true") : QStringLiteral("false")},
            {QStringLiteral("playlistVisible"), QStringLiteral("false")},
            {QStringLiteral("playlistComment"), QString()}};
}

} // namespace

PersonalPageModel::PersonalPageModel(QObject* parent) : QObject(parent) {}

QObject* PersonalPageModel::home() const { return m_home; }

void PersonalPageModel::setHome(QObject* home)
{
    auto* typed = qobject_cast<HomeViewModel*>(home);
    if (typed == m_home)
        return;
    disconnect(m_services);
    m_home = typed;
    if (m_home)
        m_services = connect(m_home, &HomeViewModel::servicesChanged, this, &PersonalPageModel::follow);
    follow();
    emit homeChanged();
}

HomeDataBloc* PersonalPageModel::homeData() const
{
    return m_home ? qobject_cast<HomeDataBloc*>(m_home->homeData()) : nullptr;
}

void PersonalPageModel::follow()
{
    disconnect(m_following);
    HomeDataBloc* holder = homeData();
    if (!holder) {
        showState(HomeDataState{});
        return;
    }
    m_following = holder->listen(this, [this](const HomeDataState& state) { showState(state); });
    showState(holder->state());
}

void PersonalPageModel::showState(const HomeDataState& state)
{
    QList<HomeCard> cards;
    for (const PlaylistEntity& playlist : state.playlists)
        cards.append(HomeCard{playlist.name, {}, int(playlist.songCount), {}});
    m_playlists.setCards(std::move(cards));
}

void PersonalPageModel::openTile(Tile tile)
{
    switch (tile) {
    case DailyRecommended:
        openSongList(personalListArgs(QStringLiteral("suggest"), kPersonalDaily.text(),
                                      Clock::instance().now().toString(QStringLiteral("yyyy-MM-dd")),
                                      dataFetchSettings().suggestionListId));
        break;
    case FavoriteSongs:
        openSongList(personalListArgs(QStringLiteral("starred_music"), kPersonalFavorites.text()));
        break;
    case Local: openSongList(personalListArgs(QStringLiteral("local_music"), kPersonalLocal.text())); break;
    }
}

void PersonalPageModel::openPlaylist(int row)
{
    HomeDataBloc* holder = homeData();
    if (!holder)
        return;
    const QList<PlaylistEntity>& playlists = holder->state().playlists;
    if (row < 0 || row >= playlists.size())
        return;
    const PlaylistEntity& playlist = playlists.at(row);
    openSongList(personalListArgs(QStringLiteral("song_list"), playlist.name, {}, playlist.itemId,
                                  playlist.rules.has_value()));
}

void PersonalPageModel::openSongList(const QVariantMap& args)
{
    if (auto* router = m_home ? qobject_cast<AppRouter*>(m_home->router()) : nullptr)
        router->pushNamed(QStringLiteral("songs"), {}, args);
}

} // namespace vantelo
