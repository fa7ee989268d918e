/*
 * Gathers the player, settings, panel and tab state behind the now playing page and derives from
 * them the disc's motion, the blurred background and whether the display stays awake. Setters and
 * player events store or read their input and then call the update methods, which work everything
 * out again from the present state, so they may be called at any time. Cover changes take a slower
 * path: the first is applied at once, later ones after a delay in a coroutine.
 */
#include "ui/nowplaying/NowPlayingController.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "core/time/Delay.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/ThemeSettings.h"
#include "model/events/AppEvents.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/NowPlaying.h"

#include <QImageReader>

namespace vantelo {

namespace {

using namespace std::chrono_literals;

// The background is drawn blurred: a small picture is enough.
constexpr int kBackgroundWidth = 200;

// No song and a song without a cover path both give an empty string, which the cover methods take
// as "no cover".
QString coverFileOf(const std::optional<QueueSong>& song)
{
    return song && song->coverImagePath ? *song->coverImagePath : QString();
}

} // namespace

NowPlayingController::NowPlayingController(QObject* parent)
    : QObject(parent), m_background(QStringLiteral(":/Vantelo/resources/app/app_icon.svg"))
{
}

NowPlayingController::~NowPlayingController()
{
    // A page that goes lets the display sleep again.
    if (m_wakeLock)
        m_wakeLock->setEnabled(false);
}

void NowPlayingController::setServices(NowPlayingServices* services)
{
    if (services == m_services)
        return;
    // Listeners on the former services go before the new ones are stored. The theme subscription
    // is held outside the set and needs its own cancel.
    m_connections.clear();
    m_themeChanged.cancel();
    m_services = services;
    if (services) {
        // The theme announces its changes on the run's bus, the player's.
        m_themeChanged = services->bus().eventsOfType<ThemeChangedEvent>().listen(
            this, [this](const auto&) { updateDiscRotation(); });
        m_connections << playingEvents(services->playerEvents()).listen(this, [this](const bool&) {
            updateDiscRotation();
            updateKeepAwake();
        });
        m_connections << audioInfoEvents(services->playerEvents())
                             .listen(this, [this](const std::optional<QueueSong>& song) {
                                 updateDiscRotation();
                                 updateCover(coverFileOf(song));
                             });
        const QueueSong* current = services->nowPlaying().currentSong();
        // The song already current is read directly instead of waiting for the next song event.
        updateCover(coverFileOf(current ? std::optional<QueueSong>(*current) : std::nullopt));
    }
    // Also runs when the services were taken away, since playing() is then false and the disc and
    // display must follow.
    updateDiscRotation();
    updateKeepAwake();
    emit servicesChanged();
}

void NowPlayingController::setSettings(ScreenSettings* settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    updateDiscRotation();
    updateKeepAwake();
    emit settingsChanged();
}

void NowPlayingController::setUiState(SharedUiState* state)
{
    if (state == m_uiState)
        return;
    // Otherwise the former state would go on triggering updates after its replacement.
    disconnect(m_shownConnection);
    m_uiState = state;
    if (state)
        m_shownConnection = connect(state, &SharedUiState::nowPlayingPanelShownChanged, this,
                                    &NowPlayingController::updateKeepAwake);
    updateKeepAwake();
    emit uiStateChanged();
}

void NowPlayingController::setWakeLock(ScreenWakeLock* lock)
{
    if (lock == m_wakeLock)
        return;
    m_wakeLock = lock;
    updateKeepAwake();
    emit wakeLockChanged();
}

void NowPlayingController::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    // The wide and narrow layouts remember their tabs separately, so a change of layout can change
    // the tab shown and with it the wish to stay awake.
    updateKeepAwake();
    emit tabsChanged();
}

void NowPlayingController::setTabIndex(int index)
{
    // Compares with the tab of the layout in use and below stores only that one; the other layout
    // keeps its own choice.
    if (index == tabIndex())
        return;
    (m_wide ? m_wideTab : m_narrowTab) = index;
    updateKeepAwake();
    emit tabsChanged();
}

bool NowPlayingController::playing() const
{
    // Each back end knows its own playing states; none counts as not playing.
    const PlayerBackend* backend = m_services ? m_services->nowPlaying().playerForType() : nullptr;
    return backend && backend->isPlaying();
}

void NowPlayingController::updateDiscRotation()
{
    SectionHolder<ThemeSettings>* loaded = loadedSection<ThemeSettings>(m_settings);
    // Until the theme section is loaded, the default theme decides the cover style and power
    // saving.
    const ThemeSettings theme = loaded ? loaded->get() : ThemeSettings();
    const bool circle = theme.albumCoverStyle == AlbumCoverStyle::circle;
    const DiscMotion motion = vantelo::discMotion(playing(), circle, theme.powerSaveMode);
    // Many events lead here without changing the result, so the signal is sent only when the
    // motion or the cover shape differs.
    if (motion == m_discMotion && circle == m_circleCovers)
        return;
    m_discMotion = motion;
    m_circleCovers = circle;
    emit discMotionChanged();
}

void NowPlayingController::updateKeepAwake()
{
    const bool shown = m_uiState && m_uiState->nowPlayingPanelShown();
    SectionHolder<OtherSettings>* other = loadedSection<OtherSettings>(m_settings);
    // Three outcomes: true holds the display awake, false releases it, and no value leaves the
    // wake lock as it is.
    const std::optional<bool> wanted =
        keepAwakeWanted(other && other->get().autoKeepScreenOn, shown, tabIndex(), tabCount(), playing());
    if (wanted && m_wakeLock)
        m_wakeLock->setEnabled(*wanted);
}

void NowPlayingController::positionTabs()
{
    // Works once per controller, so later calls cannot override a tab chosen since. Both layouts
    // are set together, whichever is in use.
    if (m_tabsPositioned)
        return;
    m_tabsPositioned = true;
    m_wideTab = 1;
    m_narrowTab = 1;
    updateKeepAwake();
    emit tabsChanged();
}

void NowPlayingController::setLyricsOnly(bool current)
{
    // The argument is the value the caller currently sees, not the one it wants. Passing false
    // while the flag is false turns it on; passing true then does nothing, so a caller with an
    // outdated view cannot flip it back.
    if (current != m_lyricsOnly)
        return;
    m_lyricsOnly = !m_lyricsOnly;
    emit lyricsOnlyChanged();
}

void NowPlayingController::updateCover(const QString& coverFile)
{
    // Numbers the calls so that a delayed one can tell whether it is still the newest. If calls 2
    // and 3 come within the delay, call 2 wakes, sees 3 and gives up. The first call skips the
    // delay, and if it has no readable cover the background is left as it was.
    const quint64 call = ++m_coverCalls;
    if (call == 1) {
        if (std::optional<BackgroundPicture> picture = coverFile.isEmpty() ? std::nullopt : pictureOf(coverFile))
            m_background.setFirst(std::move(*picture));
        return;
    }
    showCoverLater(coverFile, call);
}

// The path is taken by value because the coroutine outlives the caller's string.
QCoro::Task<> NowPlayingController::showCoverLater(QString coverFile, quint64 call)
{
    QCoro::Task<> wait = delayFor(1500ms, this);
    co_await std::move(wait);
    // A quicker song change made this call stale: only the newest song's cover shows.
    if (call != m_coverCalls)
        co_return;
    // A song without a cover brings back the default picture, but a cover that cannot be read
    // gives no value and the present background stays.
    std::optional<BackgroundPicture> picture = coverFile.isEmpty() ? m_background.defaultPicture() : pictureOf(coverFile);
    if (picture)
        m_background.offer(std::move(*picture));
}

std::optional<BackgroundPicture> NowPlayingController::pictureOf(const QString& coverFile) const
{
    QImageReader reader(coverFile);
    // The size is asked for before decoding so that the reader can scale while it reads: 1000 by
    // 600 becomes 200 by 120. Narrower pictures keep their size, and an unknown size has a
    // negative width and so sets no scaling.
    const QSize size = reader.size();
    if (size.width() > kBackgroundWidth)
        reader.setScaledSize(QSize(kBackgroundWidth, size.height() * kBackgroundWidth / size.width()));
    QImage image = reader.read();
    if (image.isNull()) {
        logError(QStringLiteral("封面图片解析失败: ") + reader.errorString());
        return std::nullopt;
    }
    return BackgroundPicture{std::move(image), coverFile};
}

} // namespace vantelo
