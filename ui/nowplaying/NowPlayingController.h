#pragma once

#include "core/bus/AppEventBus.h"
#include "ui/widgets/ConnectionSet.h"
#include "ui/nowplaying/BackgroundImageSwitcher.h"
#include "core/platform/ScreenWakeLock.h"
#include "core/shell/SharedUiState.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "ui/nowplaying/NowPlayingRules.h"
#include "ui/widgets/ScreenSettings.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The now-playing page's decisions that outlast a frame: when the disc turns
// (playing, circle style, no power save) and when the display is kept awake
// (page shown on its lyrics tab while playing, with "autoKeepScreenOn"), and
// whether the lyrics tab shows the lyrics alone. Follows the player's playing
// and song events, the theme changes and the page flag; the page reports its
// tab and layout. Holds the page background, which follows the song's cover.
//
// QML: `NowPlayingController { services: …; uiState: SharedUiState; wakeLock: …; settings: AppSettings }`.
class NowPlayingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::ScreenSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(vantelo::NowPlayingServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::SharedUiState* uiState READ uiState WRITE setUiState NOTIFY uiStateChanged)
    Q_PROPERTY(vantelo::ScreenWakeLock* wakeLock READ wakeLock WRITE setWakeLock NOTIFY wakeLockChanged)
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY tabsChanged)
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabsChanged)
    Q_PROPERTY(int tabCount READ tabCount NOTIFY tabsChanged)
    // 0 turn, 1 hold, 2 reset (DiscMotion).
    Q_PROPERTY(int discMotion READ discMotionValue NOTIFY discMotionChanged)
    Q_PROPERTY(bool lyricsOnly READ lyricsOnly NOTIFY lyricsOnlyChanged)
    // "albumCoverStyle" is circle: the cover sits on the turning disc.
    Q_PROPERTY(bool circleCovers READ circleCovers NOTIFY discMotionChanged)
    Q_PROPERTY(vantelo::BackgroundImageSwitcher* background READ background CONSTANT)
public:
    explicit NowPlayingController(QObject* parent = nullptr);
    ScreenSettings* settings() const { return m_settings; }
    void setSettings(ScreenSettings* settings);
    ~NowPlayingController() override;

    NowPlayingServices* services() const { return m_services; }
    void setServices(NowPlayingServices* services);
    SharedUiState* uiState() const { return m_uiState; }
    void setUiState(SharedUiState* state);
    ScreenWakeLock* wakeLock() const { return m_wakeLock; }
    void setWakeLock(ScreenWakeLock* lock);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    int tabIndex() const { return m_wide ? m_wideTab : m_narrowTab; }
    void setTabIndex(int index);
    // Suggestions, song, lyrics when narrow; song, lyrics when wide.
    int tabCount() const { return m_wide ? 2 : 3; }
    DiscMotion discMotion() const { return m_discMotion; }
    int discMotionValue() const { return int(m_discMotion); }
    bool lyricsOnly() const { return m_lyricsOnly; }

    bool circleCovers() const { return m_circleCovers; }

    // Once per page, after its first frame: both layouts open on their second
    // tab (the cover when narrow, the lyrics when wide).
    Q_INVOKABLE void positionTabs();
    void updateDiscRotation();
    void updateKeepAwake();
    // The lyrics tab's toggle: only a call that agrees with the current mode
    // flips it, so a stale one changes nothing.
    Q_INVOKABLE void setLyricsOnly(bool current);

    BackgroundImageSwitcher* background() { return &m_background; }
    // The background follows the cover file of the newest song (the default
    // picture when empty): the first at once, later ones after 1.5 s, when no
    // newer call came meanwhile.
    void updateCover(const QString& coverFile);

signals:
    void settingsChanged();
    void servicesChanged();
    void uiStateChanged();
    void wakeLockChanged();
    void tabsChanged();
    void discMotionChanged();
    void lyricsOnlyChanged();

private:
    QPointer<ScreenSettings> m_settings;
    bool playing() const;
    QCoro::Task<> showCoverLater(QString coverFile, quint64 call);
    std::optional<BackgroundPicture> pictureOf(const QString& coverFile) const;

    QPointer<NowPlayingServices> m_services;
    QPointer<SharedUiState> m_uiState;
    QPointer<ScreenWakeLock> m_wakeLock;
    ConnectionSet m_connections;
    BusSubscription m_themeChanged;
    QMetaObject::Connection m_shownConnection;
    bool m_wide = true;
    int m_wideTab = 0;
    int m_narrowTab = 0;
    DiscMotion m_discMotion = DiscMotion::hold;
    bool m_lyricsOnly = true;
    bool m_circleCovers = true;
    bool m_tabsPositioned = false;
    BackgroundImageSwitcher m_background;
    quint64 m_coverCalls = 0;
};

} // namespace vantelo
