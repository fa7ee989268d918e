#pragma once

#include "ui/widgets/HomeCardsModel.h"
#include "ui/widgets/HomeServicesSource.h"
#include "ui/widgets/ScreenSettings.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppRouter;
class CoverServices;
class HomeDataBloc;
class PlayServiceBloc;
struct HomeDataState;

// The home page's sections as the page shows them, read from the home data
// holder: the newest and random albums, today's recommendation (the first
// columns × 3 songs for the grid's width), the recently and most played
// songs or albums (as "homeSuggestionType" says). Taps open an album's list,
// the recommendation list or the search, or play a song through the play
// service holder. Holders, router and settings are handed in by the page (or a test).
class HomeViewModel : public vantelo::HomeServicesSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::ScreenSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(QObject* homeData READ homeData WRITE setHomeData NOTIFY servicesChanged)
    Q_PROPERTY(QObject* playService READ playService WRITE setPlayService NOTIFY servicesChanged)
    Q_PROPERTY(QObject* router READ router WRITE setRouter NOTIFY servicesChanged)
    Q_PROPERTY(QObject* coverServices READ coverServices WRITE setCoverServices NOTIFY servicesChanged)
    Q_PROPERTY(int loadingCount READ loadingCount NOTIFY sectionsChanged)
    Q_PROPERTY(bool refreshEnabled READ refreshEnabled NOTIFY sectionsChanged)
    Q_PROPERTY(bool recentAddedEmpty READ recentAddedEmpty NOTIFY sectionsChanged)
    Q_PROPERTY(bool albumMode READ albumMode NOTIFY sectionsChanged)
    Q_PROPERTY(HomeCardsModel* recentAdded READ recentAdded CONSTANT)
    Q_PROPERTY(HomeCardsModel* recommended READ recommended CONSTANT)
    Q_PROPERTY(HomeCardsModel* recentPlayed READ recentPlayed CONSTANT)
    Q_PROPERTY(HomeCardsModel* oftenPlayed READ oftenPlayed CONSTANT)
    Q_PROPERTY(HomeCardsModel* randomAlbums READ randomAlbums CONSTANT)
    Q_PROPERTY(bool hasRecommendations READ hasRecommendations NOTIFY sectionsChanged)
    Q_PROPERTY(qreal recommendWidth READ recommendWidth WRITE setRecommendWidth NOTIFY recommendLayoutChanged)
    Q_PROPERTY(int recommendColumns READ recommendColumns NOTIFY recommendLayoutChanged)
public:
    enum Section { RecentAdded, RecentPlayed, OftenPlayed, RandomAlbums };
    Q_ENUM(Section)

    explicit HomeViewModel(QObject* parent = nullptr);
    ScreenSettings* settings() const override { return m_settings; }
    void setSettings(ScreenSettings* settings);

    QObject* homeData() const override;
    void setHomeData(QObject* holder);
    QObject* playService() const;
    void setPlayService(QObject* holder);
    QObject* router() const override;
    void setRouter(QObject* router);
    QObject* coverServices() const;
    void setCoverServices(QObject* services);

    int loadingCount() const;
    bool refreshEnabled() const { return loadingCount() == 0; }
    bool recentAddedEmpty() const { return m_recentAdded.cards().isEmpty(); }
    bool albumMode() const { return m_albumMode; }
    bool hasRecommendations() const;
    HomeCardsModel* recentAdded() { return &m_recentAdded; }
    HomeCardsModel* recommended() { return &m_recommended; }
    HomeCardsModel* recentPlayed() { return &m_recentPlayed; }
    HomeCardsModel* oftenPlayed() { return &m_oftenPlayed; }
    HomeCardsModel* randomAlbums() { return &m_randomAlbums; }
    qreal recommendWidth() const { return m_recommendWidth; }
    void setRecommendWidth(qreal width);
    int recommendColumns() const;

    // The refresh button and pull-to-refresh: a new recommendation list and
    // every section again (unless one still loads).
    Q_INVOKABLE void refresh();
    // A card of a section: an album opens its song list, a song plays its row.
    Q_INVOKABLE void openCard(Section section, int row);
    Q_INVOKABLE void playRecommended(int row);
    // "more": the whole recommendation list.
    Q_INVOKABLE void openRecommendList();
    Q_INVOKABLE void openSearch();

signals:
    void settingsChanged();
    void sectionsChanged();
    void recommendLayoutChanged();

private:
    QPointer<ScreenSettings> m_settings;
    void follow();
    void showState(const HomeDataState& state);
    void playSongs(const QString& listType, int row);

    QPointer<HomeDataBloc> m_homeData;
    QPointer<PlayServiceBloc> m_playService;
    QPointer<AppRouter> m_router;
    QPointer<CoverServices> m_coverServices;
    QMetaObject::Connection m_following;
    HomeCardsModel m_recentAdded;
    HomeCardsModel m_recommended;
    HomeCardsModel m_recentPlayed;
    HomeCardsModel m_oftenPlayed;
    HomeCardsModel m_randomAlbums;
    bool m_albumMode = false;
    qreal m_recommendWidth = 0;
};

} // namespace vantelo
