#pragma once

#include "core/async/Lifetime.h"
#include "core/shell/SharedUiState.h"
#include "library/lyrics/LyricsPageServices.h"
#include "model/records/Song.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/covers/CoverServices.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The song details page ("/song_info?id=…"): every stored detail of one song
// of the current server, in the groups "Basic", "Extended" and, on servers
// that report it, "Replay Gain". The song is loaded once, when the services
// and the id are known; Refresh reads it again from the server first.
//
// Rows: maps of "key", "label", "value", "selectable" (a path the user may
// select) and "actionable" (activate(key) does something). Before the song
// is loaded they show placeholders and none is actionable.
//
// QML: `SongDetailsModel { services: AppServices.lyricsPageServices; covers: …;
// router: AppServices.router; uiState: SharedUiState; songId: …; pageKey: … }`.
class SongDetailsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::LyricsPageServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::CoverServices* covers READ covers WRITE setCovers NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::AppRouter* router READ router WRITE setRouter NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::SharedUiState* uiState READ uiState WRITE setUiState NOTIFY servicesChanged)
    Q_PROPERTY(QString songId READ songId WRITE setSongId NOTIFY songIdChanged)
    // The route entry's key of the page: a song found missing closes this page only.
    Q_PROPERTY(QString pageKey READ pageKey WRITE setPageKey NOTIFY songIdChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY songChanged)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY songChanged)
    Q_PROPERTY(QVariantList menuEntries READ menuEntries NOTIFY songChanged)
public:
    explicit SongDetailsModel(QObject* parent = nullptr);
    ~SongDetailsModel() override;

    LyricsPageServices* services() const { return m_services; }
    void setServices(LyricsPageServices* services);
    CoverServices* covers() const { return m_covers; }
    void setCovers(CoverServices* covers);
    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    SharedUiState* uiState() const { return m_uiState; }
    void setUiState(SharedUiState* state);
    QString songId() const { return m_songId; }
    void setSongId(const QString& id);
    QString pageKey() const { return m_pageKey; }
    void setPageKey(const QString& key);
    bool loaded() const { return m_song.has_value(); }
    const std::optional<SongEntity>& song() const { return m_song; }
    const std::optional<QString>& cachedPath() const { return m_cachedPath; }

    // Each group as a map of "key", "title" and "rows".
    QVariantList groups() const;
    // "refresh", then "info" while the song-detail web page is offered: maps of "key", "text", "icon".
    QVariantList menuEntries() const;

    // The row's action: copy the title, open the album, its artists or the lyrics.
    Q_INVOKABLE void activate(const QString& rowKey);
    Q_INVOKABLE void runMenuEntry(const QString& key);

    // The song read again from the server (under the loading overlay), its
    // cover fetched again and the change announced, then loaded. A song the
    // server no longer has: "Not Found", and the page keeps what it shows.
    QCoro::Task<> refreshSongDetails();
    // Loads the song, its cached file and, when it has no lyrics, those the
    // lyrics services find. A missing song closes the page ("Not Found").
    QCoro::Task<> loadSongDetails();

signals:
    void servicesChanged();
    void songIdChanged();
    void songChanged();

private:
    void startLoading();
    void openSongDetailWebPage();
    QCoro::Task<> openArtists(bool onlyAlbumArtists);
    QCoro::Task<> findMissingLyrics(SongEntity song);

    Lifetime m_lifetime;
    QPointer<LyricsPageServices> m_services;
    QPointer<CoverServices> m_covers;
    QPointer<AppRouter> m_router;
    QPointer<SharedUiState> m_uiState;
    QString m_songId;
    QString m_pageKey;
    bool m_loadStarted = false;
    std::optional<SongEntity> m_song;
    std::optional<QString> m_cachedPath;
};

} // namespace vantelo
