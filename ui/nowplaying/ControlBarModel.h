#pragma once

#include "ui/widgets/ConnectionSet.h"
#include "core/bus/AppEventBus.h"
#include "core/settings/PlayMode.h"
#include "core/shell/SharedUiState.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/queue/QueueSong.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/ScreenSettings.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The colour the bar takes for a song: the first colour of its cover palette
// (0xFF013C6B without one) at HSL lightness 0.32.
QColor barColorFor(const QList<quint32>& coverColors);
inline constexpr QRgb kDefaultBarColor = 0xFF013C6B;

// The control bar's view: the current song's lines and cover, whether it is
// long audio, the bar colour, the progress, the play mode, and the commands
// of its buttons. Follows the player's song and position events and the
// controller's queue events; without services it shows the idle bar, without
// settings the default long-audio and rewind choices.
//
// QML: `ControlBarModel { services: AppServices.nowPlayingServices;
// uiState: SharedUiState; router: router; settings: AppSettings }`.
class ControlBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::NowPlayingServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::SharedUiState* uiState READ uiState WRITE setUiState NOTIFY uiStateChanged)
    Q_PROPERTY(vantelo::AppRouter* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(vantelo::ScreenSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(bool hasSong READ hasSong NOTIFY songChanged)
    Q_PROPERTY(QString title READ title NOTIFY songChanged)
    // Artist and album, or the idle line when both are blank.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY songChanged)
    Q_PROPERTY(bool radio READ radio NOTIFY songChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY songChanged)
    Q_PROPERTY(QString headerArtistLine READ headerArtistLine NOTIFY songChanged)
    // The subtitle and the header's artist line as artist, separator, album
    // links; empty while the line is the idle text.
    Q_PROPERTY(QStringList subtitleLinks READ subtitleLinks NOTIFY songChanged)
    Q_PROPERTY(QStringList headerArtistLinks READ headerArtistLinks NOTIFY songChanged)
    Q_PROPERTY(QString cover READ cover NOTIFY songChanged)
    Q_PROPERTY(bool longAudio READ longAudio NOTIFY songChanged)
    Q_PROPERTY(QColor barColor READ barColor NOTIFY barColorChanged)
    Q_PROPERTY(QString playModeIcon READ playModeIcon NOTIFY queueChanged)
    Q_PROPERTY(QString playModeLabel READ playModeLabel NOTIFY queueChanged)
    Q_PROPERTY(bool queueEmpty READ queueEmpty NOTIFY queueChanged)
    // Milliseconds.
    Q_PROPERTY(double position READ position NOTIFY progressChanged)
    Q_PROPERTY(double buffered READ buffered NOTIFY progressChanged)
    Q_PROPERTY(double duration READ duration NOTIFY progressChanged)
    Q_PROPERTY(QString rewindIcon READ rewindIcon NOTIFY rewindChanged)
    // Playback found no sound output to open; the bar says so until sound plays.
    Q_PROPERTY(bool soundDeviceMissing READ soundDeviceMissing NOTIFY soundDeviceChanged)
public:
    explicit ControlBarModel(QObject* parent = nullptr);
    ~ControlBarModel() override;

    NowPlayingServices* services() const { return m_services; }
    void setServices(NowPlayingServices* services);
    SharedUiState* uiState() const { return m_uiState; }
    void setUiState(SharedUiState* state);
    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    ScreenSettings* settings() const { return m_settings; }
    void setSettings(ScreenSettings* settings);

    bool hasSong() const { return m_song.has_value(); }
    bool soundDeviceMissing() const { return m_soundDeviceMissing; }
    QString title() const;
    QString subtitle() const;
    QString headerTitle() const;
    QString headerArtistLine() const;
    QStringList subtitleLinks() const;
    QStringList headerArtistLinks() const;
    bool radio() const { return m_song && m_song->isRadioStation(); }
    QString cover() const;
    // The song's whole minutes reach "longAudioMinDuration"; false without a song.
    bool longAudio() const;
    QColor barColor() const { return m_barColor; }
    QString playModeIcon() const;
    QString playModeLabel() const;
    bool queueEmpty() const { return m_queueSize == 0; }
    double position() const { return m_position; }
    double buffered() const { return m_buffered; }
    double duration() const { return m_duration; }
    QString rewindIcon() const;

    Q_INVOKABLE void togglePlayPause();
    // The previous (or next, `forward`) button: skips a song, or with `seek`
    // steps back "rewindSeconds" (forward 30 s) inside it.
    Q_INVOKABLE void skipOrSeek(bool forward, bool seek);
    Q_INVOKABLE void seekTo(double positionMs);
    Q_INVOKABLE void switchPlayMode();
    // The like button: the star becomes the opposite of `starred`.
    Q_INVOKABLE void toggleStar(bool starred);
    // The now-playing page's like button: the opposite of the song's own star,
    // a refusal untold.
    Q_INVOKABLE void toggleStarQuietly();
    // The artist link: the current song's artist page (or the artist chooser).
    Q_INVOKABLE void openArtist();
    // The album link: closes the now-playing page and opens the album's songs.
    Q_INVOKABLE void openAlbum();
    // The title: shows the now-playing page, or closes it and 200 ms later
    // opens the song's information (not for a radio station).
    Q_INVOKABLE void openSongInfoFromBar();
    // The cover button: shows or hides the now-playing page.
    Q_INVOKABLE void toggleNowPlaying();

signals:
    void servicesChanged();
    void uiStateChanged();
    void routerChanged();
    void settingsChanged();
    void songChanged();
    void barColorChanged();
    void queueChanged();
    void progressChanged();
    void rewindChanged();
    void soundDeviceChanged();

private:
    void onSong(const std::optional<QueueSong>& song);
    void setSoundDeviceMissing(bool missing);
    void onQueue();
    void updateBarColor();
    QCoro::Task<> openSongInfoLater();
    void stopFollowingRewind();

    QPointer<NowPlayingServices> m_services;
    QPointer<SharedUiState> m_uiState;
    QPointer<AppRouter> m_router;
    QPointer<ScreenSettings> m_settings;
    // The sections whose rewind choice the bar follows (see m_rewindListener).
    SettingsSections* m_rewindSections = nullptr;
    ConnectionSet m_connections;
    std::optional<QueueSong> m_song;
    bool m_soundDeviceMissing = false;
    BusSubscription m_soundDevice;
    QColor m_barColor{QColor::fromRgba(kDefaultBarColor)};
    int m_queueSize = 0;
    PlayMode m_playMode = PlayMode::all;
    double m_position = 0;
    double m_buffered = 0;
    double m_duration = 0;
    int m_rewindListener = 0;
};

} // namespace vantelo
