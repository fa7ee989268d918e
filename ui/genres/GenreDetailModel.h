#pragma once

#include "core/async/Lifetime.h"
#include "model/records/Genre.h"
#include "ui/genres/GenreCardsModel.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppRouter;
class GenrePageModel;
class NowPlayingHandOff;
class SongsPageServices;

// The sizes of the genre page, normal or TV: "sectionFont",
// "sectionPaddingH", "sectionPaddingV", "artistRowHeight",
// "artistCardWidth", "artistImage", "albumRowHeight",
// "albumCardWidth", "albumRadius", "albumSpacing".
QVariantMap genreDetailSizes(bool tv);

// The genre page above its song list: the genre's artists and albums, read
// from the server once per page (both at once, each row filled as it
// arrives; without a current server both stay empty), and where their cards
// lead. The song list itself is the "songs" page's model over `songsQuery`
// (the list source "genre" with the genre's id). Shown on its own outside TV
// mode, the page hands a raised now-playing panel to the "nowPlaying" page.
class GenreDetailModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* services READ servicesObject WRITE setServicesObject NOTIFY inputsChanged)
    Q_PROPERTY(QObject* router READ routerObject WRITE setRouterObject NOTIFY inputsChanged)
    // The route's extra object: a genre's map (see genreRouteExtra).
    Q_PROPERTY(QVariant genre READ genreObject WRITE setGenreObject NOTIFY inputsChanged)
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY inputsChanged)
    // Whether the page is on screen (a kept page behind another is not).
    Q_PROPERTY(bool pageVisible READ pageVisible WRITE setPageVisible NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap songsQuery READ songsQuery NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap sizes READ sizes NOTIFY inputsChanged)
    Q_PROPERTY(vantelo::GenreCardsModel* artists READ artists CONSTANT)
    Q_PROPERTY(vantelo::GenreCardsModel* albums READ albums CONSTANT)
public:
    explicit GenreDetailModel(QObject* parent = nullptr);
    ~GenreDetailModel() override;

    QObject* servicesObject() const;
    void setServicesObject(QObject* services);
    QObject* routerObject() const;
    void setRouterObject(QObject* router);
    QVariant genreObject() const { return m_genreObject; }
    void setGenreObject(const QVariant& genre);
    bool tv() const { return m_tv; }
    void setTv(bool tv);
    bool pageVisible() const { return m_pageVisible; }
    void setPageVisible(bool visible);
    // The genre's name ("Unknown Genre" without one); empty without a genre.
    QString title() const;
    // Empty without a genre: the song list then has nothing to show.
    QVariantMap songsQuery() const;
    QVariantMap sizes() const { return genreDetailSizes(m_tv); }
    const std::optional<Genre>& genre() const { return m_genre; }
    GenreCardsModel* artists() { return &m_artists; }
    GenreCardsModel* albums() { return &m_albums; }

    // Each leaves the list's multi-select mode on the way, as every route change does.
    Q_INVOKABLE void openArtist(int row);
    Q_INVOKABLE void openAlbum(int row);
    // The album list of the genre.
    Q_INVOKABLE void openAlbums();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void inputsChanged();

private:
    void showLoaded();

    QPointer<SongsPageServices> m_services;
    QPointer<AppRouter> m_router;
    QVariant m_genreObject;
    std::optional<Genre> m_genre;
    bool m_tv = false;
    bool m_pageVisible = true;
    GenreCardsModel m_artists;
    GenreCardsModel m_albums;
    GenrePageModel* m_loader = nullptr;  // made once the page completes
    NowPlayingHandOff* m_nowPlaying;
};

} // namespace vantelo
