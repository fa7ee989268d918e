/*
 * Turns player, queue and settings state into the control bar's properties and hands its buttons'
 * commands to the services, the shared UI state or the router. setServices() drops the old
 * subscriptions, reads the current state once and then listens; events end in onSong(), onQueue()
 * or the progress fields, which store the values and emit the matching signal. setSettings()
 * follows the rewind choice on its own. Commands do nothing while an object they need is missing.
 */
#include "ui/nowplaying/ControlBarModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "library/artists/CurrentSongArtist.h"
#include "ui/router/RouterNavigator.h"
#include "ui/widgets/songlist/SongListOpeners.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlaybackSpeed.h"
#include "core/settings/PlayerSettings.h"
#include "core/shell/SharedUiState.h"
#include "core/text/Localization.h"
#include "core/text/PlayModeLabel.h"
#include "core/time/Delay.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/LocalPlayer.h"
#include "playback/player/PlayerController.h"
#include "playback/player/SoundDeviceState.h"
#include "ui/nowplaying/SongLineTexts.h"
#include "ui/router/AppRouter.h"

#include <QUrl>
#include <QUrlQuery>

namespace vantelo {

using namespace std::chrono;
using namespace std::chrono_literals;

QColor barColorFor(const QList<quint32>& coverColors)
{
    // Only the first palette colour counts. Hue, saturation and alpha are kept and the lightness
    // is replaced, so white turns into a dark grey of about 82 per channel.
    const QColor base = QColor::fromRgba(coverColors.isEmpty() ? kDefaultBarColor : coverColors.first()).toHsl();
    return QColor::fromHslF(base.hslHueF(), base.hslSaturationF(), 0.32, base.alphaF()).toRgb();
}

ControlBarModel::ControlBarModel(QObject* parent) : QObject(parent)
{
    // The idle lines and the play mode label depend on the language, so both signals make QML read
    // them again although song and queue are the same.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        emit songChanged();
        emit queueChanged();
    });
}

// The listener captures this model, so it has to be off the setting before the model is gone.
ControlBarModel::~ControlBarModel() { stopFollowingRewind(); }

void ControlBarModel::setSettings(ScreenSettings* settings)
{
    if (settings == m_settings)
        return;
    // Has to run before the sections and the listener number are overwritten below, since both are
    // needed to remove the old listener.
    stopFollowingRewind();
    m_settings = settings;
    // Screens drawn without the settings (tests, screenshots) keep the defaults.
    if (SectionHolder<OtherSettings>* other = loadedSection<OtherSettings>(settings)) {
        m_rewindSections = settings->sections();
        m_rewindListener = other->get().rewindSeconds.listen([this](const int&) { emit rewindChanged(); });
    }
    emit settingsChanged();
    // longAudio reads the settings but is announced by songChanged, so a settings change emits
    // that signal too.
    emit songChanged();
    emit rewindChanged();
}

void ControlBarModel::stopFollowingRewind()
{
    // The setting is reached only while its section is loaded. Clearing both fields afterwards
    // makes a second call do nothing.
    if (m_rewindSections && m_rewindSections->other.isLoaded())
        m_rewindSections->other.get().rewindSeconds.unlisten(m_rewindListener);
    m_rewindSections = nullptr;
    m_rewindListener = 0;
}

void ControlBarModel::setServices(NowPlayingServices* services)
{
    if (services == m_services)
        return;
    // The old subscriptions go first, so events of the previous services no longer reach the
    // model. The sound device one is held apart from the set and is cancelled separately.
    m_connections.clear();
    m_soundDevice.cancel();
    m_services = services;
    // The device state is read from the local player now, because the subscription below only
    // brings later events. The cast gives null for another kind of player or none, which counts as
    // not missing.
    const auto* local = services ? qobject_cast<const LocalPlayer*>(services->controller().playerForType(PlayerType::local)) : nullptr;
    setSoundDeviceMissing(local && local->soundDeviceMissing());
    if (services) {
        PlayerController& controller = services->controller();
        m_soundDevice = controller.bus().eventsOfType<SoundDeviceState>().listen(
            this, [this](const SoundDeviceState& state) { setSoundDeviceMissing(state.missing); });
        // Read once for the same reason: a song already playing has to appear without waiting for
        // the next event.
        const QueueSong* current = controller.currentSong();
        onSong(current ? std::optional<QueueSong>(*current) : std::nullopt);
        m_connections << audioInfoEvents(services->playerEvents())
                             .listen(this, [this](const std::optional<QueueSong>& song) { onSong(song); });
        m_connections << positionEvents(services->playerEvents()).listen(this, [this](const DurationStateEvent& e) {
            // Whole milliseconds as doubles for QML; smaller fractions are cut off.
            m_position = double(duration_cast<milliseconds>(e.progress).count());
            m_buffered = double(duration_cast<milliseconds>(e.buffered).count());
            m_duration = double(duration_cast<milliseconds>(e.total).count());
            emit progressChanged();
        });
        // The list in the event is ignored: onQueue() reads the controller's queue again, so size
        // and play mode are taken together.
        m_connections << queueEventsOf(controller.events()).listen(this, [this](const QList<QueueSong>&) { onQueue(); });
    } else {
        onSong(std::nullopt);
    }
    // Runs without services too, and then gives an empty queue and PlayMode::all.
    onQueue();
    emit servicesChanged();
}

void ControlBarModel::setSoundDeviceMissing(bool missing)
{
    if (missing == m_soundDeviceMissing)
        return;
    m_soundDeviceMissing = missing;
    emit soundDeviceChanged();
}

void ControlBarModel::setUiState(SharedUiState* state)
{
    if (state == m_uiState)
        return;
    m_uiState = state;
    emit uiStateChanged();
}

void ControlBarModel::setRouter(AppRouter* router)
{
    if (router == m_router)
        return;
    m_router = router;
    emit routerChanged();
}

void ControlBarModel::onSong(const std::optional<QueueSong>& song)
{
    m_song = song;
    emit songChanged();
    // The colour has its own signal, so a new song with the same colour changes the texts but not
    // the bar.
    updateBarColor();
}

void ControlBarModel::onQueue()
{
    const PlayQueue* queue = m_services ? m_services->controller().queue() : nullptr;
    m_queueSize = queue ? int(queue->songs().size()) : 0;
    m_playMode = queue ? queue->playMode : PlayMode::all;
    emit queueChanged();
}

void ControlBarModel::updateBarColor()
{
    const QColor color = barColorFor(m_song ? m_song->coverColors : QList<quint32>());
    // The same colour twice runs no animation.
    if (color == m_barColor)
        return;
    m_barColor = color;
    emit barColorChanged();
}

// The song line functions take a pointer, with null standing for no song.
QString ControlBarModel::title() const { return songTitleLine(m_song ? &*m_song : nullptr); }

QString ControlBarModel::subtitle() const { return songSubtitleLine(m_song ? &*m_song : nullptr); }

QString ControlBarModel::headerTitle() const { return songHeaderTitle(m_song ? &*m_song : nullptr); }

QString ControlBarModel::headerArtistLine() const { return songHeaderArtistLine(m_song ? &*m_song : nullptr); }

QStringList ControlBarModel::subtitleLinks() const { return songSubtitleLinks(m_song ? &*m_song : nullptr); }

QStringList ControlBarModel::headerArtistLinks() const
{
    return songHeaderArtistLinks(m_song ? &*m_song : nullptr);
}

QString ControlBarModel::cover() const
{
    // No song, no path and an empty path all give an empty string; otherwise the local path
    // becomes a file URL for QML.
    if (!m_song || !m_song->coverImagePath || m_song->coverImagePath->isEmpty())
        return {};
    return QUrl::fromLocalFile(*m_song->coverImagePath).toString();
}

bool ControlBarModel::longAudio() const
{
    SectionHolder<PlayerSettings>* player = loadedSection<PlayerSettings>(m_settings);
    // Without a loaded player section there is no limit to compare with, so the answer is false.
    if (!m_song || !player)
        return false;
    return isLongAudio(m_song->duration.count(), player->get().longAudioMinDuration);
}

QString ControlBarModel::playModeIcon() const { return playModeIconName(m_playMode); }

// The namespace is needed because the method of the same name hides the free function.
QString ControlBarModel::playModeLabel() const { return vantelo::playModeLabel(m_playMode); }

QString ControlBarModel::rewindIcon() const
{
    SectionHolder<OtherSettings>* other = loadedSection<OtherSettings>(m_settings);
    // Only a value of exactly 10 gets the numbered icon; other values, or settings that are not
    // loaded, get the plain one.
    const bool tenSeconds = other && other->get().rewindSeconds.value() == 10;
    return tenSeconds ? QStringLiteral("replay_10") : QStringLiteral("replay");
}

void ControlBarModel::togglePlayPause()
{
    if (m_services)
        startLogged(m_services->togglePlayPause(), "togglePlayPause");
}

void ControlBarModel::skipOrSeek(bool forward, bool seek)
{
    if (!m_services)
        return;
    // The two flags select one of four commands; forward false with seek true, for example, steps
    // back inside the song.
    if (seek)
        startLogged(forward ? m_services->seekForward() : m_services->seekBack(), "seekStep");
    else
        startLogged(forward ? m_services->playNext() : m_services->playPrevious(), "skipSong");
}

void ControlBarModel::seekTo(double positionMs)
{
    // The fraction is cut before the conversion, so 1500.7 asks for 1500 ms.
    if (m_services)
        startLogged(m_services->seekTo(duration_cast<PlaybackDuration>(milliseconds(qint64(positionMs)))), "seekTo");
}

void ControlBarModel::switchPlayMode()
{
    if (m_services)
        startLogged(m_services->switchPlayMode(), "switchPlayMode");
}

void ControlBarModel::toggleStar(bool starred)
{
    // The new star comes from the state the caller passes in, not from m_song, which only has to
    // be there.
    if (m_services && m_song)
        startLogged(showOutcomeWhenDone(m_services->starCurrentSong(!starred)), "toggleCurrentSongStar");
}

void ControlBarModel::toggleStarQuietly()
{
    // No star is passed here: the service finds the current one and turns it round itself.
    if (m_services)
        startLogged(showOutcomeWhenDone(m_services->toggleCurrentSongStarQuietly()), "toggleCurrentSongStarQuietly");
}

namespace {
// Holds its own navigator: the bar may go while the artist is looked up.
QCoro::Task<> openArtistOfCurrentSong(NowPlayingServices* services, QPointer<AppRouter> router,
                                      SharedUiState* uiState)
{
    // A free function that gets all it needs as arguments, so it reads nothing from the model
    // after the wait.
    RouterNavigator navigator(router);
    co_await withOutcomeShown(openArtistPageOfCurrentSong(services->servers(), services->database(),
                                                          services->controller(), navigator, *uiState, {},
                                                          loadingOverlayScope()));
}
} // namespace

void ControlBarModel::openArtist()
{
    if (m_services && m_uiState && m_router && m_song)
        startLogged(openArtistOfCurrentSong(m_services, m_router, m_uiState), "openArtistPageOfCurrentSong");
}

void ControlBarModel::openAlbum()
{
    if (!m_uiState || !m_router || !m_song)
        return;
    closeNowPlayingPanel(*m_uiState);
    pushSongList(*m_router, albumSongsPageInfo(*m_song));
}

void ControlBarModel::openSongInfoFromBar()
{
    if (!m_uiState)
        return;
    // With the panel hidden, a click only shows it; the song's information takes another click
    // with the panel open.
    if (!m_uiState->nowPlayingPanelShown()) {
        m_uiState->setNowPlayingPanelShown(true);
        return;
    }
    closeNowPlayingPanel(*m_uiState);
    startLogged(openSongInfoLater(), "openSongInfoFromBar");
}

void ControlBarModel::toggleNowPlaying()
{
    if (!m_uiState)
        return;
    if (m_uiState->nowPlayingPanelShown())
        closeNowPlayingPanel(*m_uiState);
    else
        m_uiState->setNowPlayingPanelShown(true);
}

QCoro::Task<> ControlBarModel::openSongInfoLater()
{
    // The page slides away first; a bar gone meanwhile is not resumed.
    QCoro::Task<> slide = delayFor(200ms, this);
    co_await std::move(slide);
    // Checked after the wait, because song and router may have changed in those 200 ms. The page
    // opened is that of the song current now, which may differ from the one clicked.
    if (!m_song || m_song->isRadioStation() || !m_router)
        co_return;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), m_song->itemId.text());
    // Full encoding keeps the id in one piece inside the route; a space, for example, becomes %20.
    m_router->push(QStringLiteral("/song_info?") + query.toString(QUrl::FullyEncoded));
}

} // namespace vantelo
