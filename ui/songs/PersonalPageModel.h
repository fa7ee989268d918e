#pragma once

#include "playback/queue/SongListPageInfo.h"
#include "ui/widgets/HomeCardsModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class HomeDataBloc;
class HomeServicesSource;
struct HomeDataState;

// The personal page's own parts: the three tiles (daily recommendation,
// favourites, songs on this device) and the playlists of the home data
// holder. The played-songs and random-album sections are the home page's:
// this model works beside that page's view model (`home`), whose holder and
// router it uses. It only selects from the holder's state and never loads.
class PersonalPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* home READ home WRITE setHome NOTIFY homeChanged)
    Q_PROPERTY(HomeCardsModel* playlists READ playlists CONSTANT)
public:
    enum Tile { DailyRecommended, FavoriteSongs, Local };
    Q_ENUM(Tile)

    explicit PersonalPageModel(QObject* parent = nullptr);

    QObject* home() const;
    void setHome(QObject* home);
    HomeCardsModel* playlists() { return &m_playlists; }

    // Opens the song list of a tile.
    Q_INVOKABLE void openTile(vantelo::PersonalPageModel::Tile tile);
    Q_INVOKABLE void openPlaylist(int row);

signals:
    void homeChanged();

private:
    HomeDataBloc* homeData() const;
    void follow();
    void showState(const HomeDataState& state);
    void openSongList(const SongListPageInfo& info);

    QPointer<HomeServicesSource> m_home;
    QMetaObject::Connection m_following;
    QMetaObject::Connection m_services;
    HomeCardsModel m_playlists;
};

} // namespace vantelo
