#pragma once

#include "core/shell/SharedUiState.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/queue/QueueSong.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/ConnectionSet.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class CoverServices;
class NowPlayingServices;
class SharedUiState;
class SongInfoCover;

// One song of the play queue as a card: cover, title, album and artist
// ("Unknown" for each that is missing), the three texts as links. The card
// shows the queue song at `queueIndex` (play order), or the current song for
// -1. With `replaceRoute` (a card on a page of its own) the links replace that
// page (the artist link closes it first); otherwise they open above it.
// The cover is the cached file of the song's cover (loadSongInfoCover).
//
// QML: `SongCardModel { services: …; covers: coverServices; router: router; uiState: SharedUiState }`.
class SongCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::NowPlayingServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QObject* covers READ covers WRITE setCovers NOTIFY coversChanged)
    Q_PROPERTY(vantelo::AppRouter* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(vantelo::SharedUiState* uiState READ uiState WRITE setUiState NOTIFY routerChanged)
    Q_PROPERTY(int queueIndex READ queueIndex WRITE setQueueIndex NOTIFY songChanged)
    Q_PROPERTY(bool replaceRoute MEMBER m_replaceRoute NOTIFY routerChanged)
    Q_PROPERTY(bool hasSong READ hasSong NOTIFY songChanged)
    Q_PROPERTY(bool current READ current NOTIFY songChanged)
    Q_PROPERTY(QString title READ title NOTIFY songChanged)
    Q_PROPERTY(QString album READ album NOTIFY songChanged)
    Q_PROPERTY(QString artist READ artist NOTIFY songChanged)
    Q_PROPERTY(QString coverSource READ coverSource NOTIFY coverChanged)
    // The cover's measured height: 0 until measured; changes of 10 or less are ignored.
    Q_PROPERTY(double measuredExtent READ measuredExtent NOTIFY measuredExtentChanged)
public:
    explicit SongCardModel(QObject* parent = nullptr);
    ~SongCardModel() override;

    NowPlayingServices* services() const { return m_services; }
    void setServices(NowPlayingServices* services);
    QObject* covers() const;
    void setCovers(QObject* covers);
    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    SharedUiState* uiState() const { return m_uiState; }
    void setUiState(SharedUiState* state);
    int queueIndex() const { return m_queueIndex; }
    void setQueueIndex(int index);

    bool hasSong() const { return m_song.has_value(); }
    bool current() const;
    QString title() const;
    QString album() const;
    QString artist() const;
    QString coverSource() const;
    double measuredExtent() const { return m_extent; }

    // The cover area's available height after a layout.
    Q_INVOKABLE void reportCoverHeight(double height);
    // The title: the song's information page ("songInfo", "id": its item id).
    Q_INVOKABLE void openTitle();
    // The album: the album's songs ("songs", type album, "year: …").
    Q_INVOKABLE void openAlbum();
    // The artist: the song's artist page.
    Q_INVOKABLE void openArtist();

signals:
    void servicesChanged();
    void coversChanged();
    void routerChanged();
    void songChanged();
    void coverChanged();
    void measuredExtentChanged();

private:
    void refresh();
    void loadCover();

    QPointer<NowPlayingServices> m_services;
    QPointer<CoverServices> m_covers;
    QPointer<AppRouter> m_router;
    QPointer<SharedUiState> m_uiState;
    int m_queueIndex = -1;
    bool m_replaceRoute = false;
    std::optional<QueueSong> m_song;
    double m_extent = 0;
    std::unique_ptr<SongInfoCover> m_cover;
    ConnectionSet m_connections;
};

} // namespace vantelo
