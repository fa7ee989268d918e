/*
 * Keeps the media engine on the song that entry() names and turns the engine's signals into player
 * events. play(), queue changes and retries meet in syncQueueToPlayer, which opens a song only
 * when its rowId differs from that of m_engineSong or when m_retryPending forces a reopen; cue is
 * the other way in and opens paused. m_wantPlaying carries the wish to play across the waits, and
 * m_fadeGeneration lets a newer fade end an older one. Failed opens come back through
 * onEngineError, which waits and then syncs again. init has to run first, since it makes the
 * connections all of this depends on.
 */
#include "playback/player/LocalPlayer.h"

#include "core/bloc/TextForm.h"
#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Toasts.h"
#include "core/time/DebouncedAction.h"
#include "core/time/Delay.h"
#include "playback/mpv/MpvEngine.h"
#include "playback/player/AudioSession.h"
#include "playback/player/MediaAddressSource.h"
#include "playback/player/PlaybackMessages.h"
#include "playback/player/SoundDeviceState.h"

#include <algorithm>
#include <cmath>

namespace vantelo {

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

QString printedBool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

LocalPlayer::LocalPlayer(MpvEngine& engine, AudioSession& session, MediaAddressSource& addresses, AppEventBus& bus,
                         SettingsSections& settings, Options options, QObject* parent)
    : PlayerBackend(parent), m_engine(engine), m_session(session), m_addresses(addresses), m_bus(bus),
      m_settings(settings), m_options(options),
      m_syncDebounce(new DebouncedAction(200ms, [this] { syncQueueToPlayer(); }, this))
{
}

// An emptied queue pauses at once, while other changes go through the 200 ms debounce so that a
// burst of edits ends in one sync. A sync still waiting when the queue empties finds no entry and
// returns.
void LocalPlayer::queueChanged(bool empty)
{
    if (empty)
        pause();
    else
        (*m_syncDebounce)();
}

// Ignored while the engine is not playing: the next play() compares the row ids itself and opens
// the new song then.
void LocalPlayer::entryAnnounced(const std::optional<QueueSong>& song)
{
    if (m_engine.playing() && song && song->rowId != m_loadedSongId)
        play();
}

// Ends the lifetime while the members that a guarded wait would touch still exist.
LocalPlayer::~LocalPlayer() { m_lifetime.end(); }

bool LocalPlayer::isPlaying() const { return m_engine.playing(); }
PlaybackDuration LocalPlayer::position() const { return m_engine.position(); }
PlaybackDuration LocalPlayer::duration() const { return m_engine.duration(); }
double LocalPlayer::rate() const { return m_engine.rate(); }

bool LocalPlayer::isPlaybackConnectionError(const QString& message)
{
    return message.endsWith(QLatin1String("Connection refused")) || message.startsWith(QLatin1String("Failed to open http"));
}

Clock::Duration LocalPlayer::fadeStepInterval(PlaybackDuration left, double volume)
{
    // Keeps the division below from dividing by zero.
    if (volume <= 0.0)
        return Clock::Duration(0);
    // A position past the duration gives a negative rest, which counts as 0.
    const qint64 fade = std::min<qint64>(std::max<qint64>(duration_cast<milliseconds>(left).count(), 0), 350);
    return Clock::Duration(qint64(double(fade) / (volume * 100.0)));
}

// Clamped so that the fades, which multiply it by 100, stay within steps 0 to 100 whatever the
// settings hold.
double LocalPlayer::targetVolume() const { return std::clamp(m_settings.player.get().localVolume, 0.0, 1.0); }

Clock::Duration LocalPlayer::currentFadeInterval() const
{
    const auto left = duration_cast<milliseconds>(m_engine.duration()) - duration_cast<milliseconds>(m_engine.position());
    return fadeStepInterval(left, targetVolume());
}

// Connects the handlers before the first sync, so that signals from the first open are not missed.
// The saved position is not given to that open: it waits in m_pendingSeek until onBufferingChanged
// sees the first buffering end. As m_wantPlaying is still false at start-up, the song is opened
// without playing.
QCoro::Task<> LocalPlayer::init(PlaybackDuration savedPosition)
{
    connect(&m_engine, &MpvEngine::errorLogged, this, [this](const QString& m) { onEngineError(m); });
    connect(&m_engine, &MpvEngine::audioDevicesChanged, this, [this](const QList<AudioDevice>& devices) {
        QStringList names;
        for (const AudioDevice& d : devices)
            names << d.name;
        logDebug(QStringLiteral("可用音频设备：") + names.join(QStringLiteral(", ")));
        m_bus.publishEvent(devices);
        if (auto* desktop = qobject_cast<DesktopAudioSession*>(&m_session))
            desktop->onDevicesChanged(devices);
        // A device came or went: the output may open now.
        if (m_soundDeviceMissing && (m_wantPlaying || !m_engine.paused())) {
            logInfo(QStringLiteral("[player]音频设备变化，重新播放"));
            // The song has not changed, so without this flag the sync would find nothing to reload
            // and the output would stay closed.
            m_retryPending = true;
            syncQueueToPlayer();
        }
    });
    connect(&m_engine, &MpvEngine::outputFailed, this, [this] { onOutputFailed(); });
    connect(&m_engine, &MpvEngine::audioDeviceChanged, this, [this](const QString& device) {
        logDebug(QStringLiteral("当前音频设备：") + device);
        m_bus.publishEvent(currentAudioDevice(m_engine.audioDevices(), device));
        if (auto* desktop = qobject_cast<DesktopAudioSession*>(&m_session))
            desktop->onDeviceChanged(device);
    });
    connect(&m_engine, &MpvEngine::bufferingChanged, this, [this](bool b) { onBufferingChanged(b); });
    connect(&m_engine, &MpvEngine::positionChanged, this, [this](PlaybackDuration p) {
        // A file starts before its output opens: sound is there once time runs.
        if (p > PlaybackDuration(0) && m_engine.playing())
            setSoundDeviceMissing(false);
        m_events.publish(PlayerEvent::ofPosition({p, m_engine.bufferedPosition(), m_engine.duration()}));
    });
    connect(&m_engine, &MpvEngine::completedChanged, this, [this](bool c) { onCompleted(c); });
    connect(&m_engine, &MpvEngine::playingChanged, this, [this](bool playing) {
        // Playback that runs closes the series of failures: a later one gets the full number of
        // reopens and records its own resume point.
        if (playing) {
            m_reopens = 0;
            m_reopenAt.reset();
        }
        m_events.publish(PlayerEvent::ofPlaying(playing));
    });
    connect(&m_engine, &MpvEngine::durationChanged, this,
            [this](PlaybackDuration d) { m_events.publish(PlayerEvent::ofDuration(d)); });
    connect(&m_engine, &MpvEngine::rateChanged, this, [this](double r) { m_events.publish(PlayerEvent::ofSpeed(r)); });
    connect(&m_session, &AudioSession::becomingNoisy, this, [this] {
        logDebug(QStringLiteral("[player]耳机拔出，暂停播放"));
        // Goes straight to the engine, unlike pause(): there is no fade, and m_wantPlaying stays
        // as it was.
        m_engine.pause();
    });
    connect(&m_session, &AudioSession::interrupted, this, [this](AudioInterruption kind) {
        if (kind == AudioInterruption::duck || !m_engine.playing() || m_options.allowPlayWithOtherApps)
            return;
        logDebug(QStringLiteral("[player]音频被打断，暂停播放"));
        m_engine.pause();
    });

    if (!entry())
        co_return;
    logDebug(QStringLiteral("[player]恢复播放进度"));
    if (savedPosition.count() != 0) {
        m_pendingSeek = savedPosition;
        logDebug(QStringLiteral("[player]恢复播放进度至: ") + printedDuration(*m_pendingSeek));
    }
    // Set before the sync, so that a play() arriving during its waits takes the song as loaded and
    // only starts the engine instead of syncing a second time.
    m_loadedSongId = entry()->rowId;
    co_await syncQueueToPlayer();
}

// Brings the engine to the current entry, and leaves it alone when it already holds that song and
// no retry is pending. The order is: pause the old song, ask for audio focus, silence the volume,
// fetch the address, open. A refused focus still opens the song, only without playing.
QCoro::Task<> LocalPlayer::syncQueueToPlayer()
{
    // While a renderer plays, opening the song here would fetch it a second time.
    if (!entry() || m_away)
        co_return;
    // Copied, because the queue can move on during the waits below while the address, the header
    // fields and m_engineSong must all belong to one song.
    const QueueSong song = *entry();
    bool reload = !m_engineSong || m_engineSong->rowId != song.rowId;
    PlaybackDuration resume(0);
    if (!reload) {
        // A retry after a failed open resumes at the recorded point; one after a device change
        // normally has none and takes the engine's position. For a different song resume stays 0.
        resume = m_retryPending && m_reopenAt ? *m_reopenAt : m_engine.position();
        reload = m_retryPending;
    }
    if (reload) {
        logDebug(QStringLiteral("[player]同步播放列表:") + printedBool(m_wantPlaying));
        // Stops the old song now, so that it does not sound on while the new address is fetched.
        if (m_engine.playing())
            m_engine.pause();
        // A reopen after a failed open plays only when the engine had been
        // asked to play: a song the user paused stays paused.
        const bool autoplay =
            co_await m_lifetime.guarded(requestAudioFocus(m_session, m_wantPlaying || (m_retryPending && !m_engine.paused())));
        // With fading on, this sets the volume to 0 before the open, so that the song does not
        // burst in at full volume ahead of fadeIn.
        if (autoplay)
            co_await fadeOut(false);
        const QString address = co_await m_lifetime.guarded(m_addresses.addressFor(song));
        // Compares with the song held so far, so it must come before m_engineSong is overwritten.
        // A reopen of the same song keeps its count and resume point.
        if (!m_engineSong || m_engineSong->rowId != song.rowId) {
            m_reopens = 0;
            m_reopenAt.reset();
        }
        m_engineSong = song;
        // Each open may report one failure again; onEngineError sets this to swallow the further
        // lines of the same one.
        m_openFailed = false;
        const bool retry = m_retryPending;
        if (retry && resume.count() != 0)
            logDebug(QStringLiteral("[player]恢复播放进度至: ") + printedDuration(resume));
        // Only a retry passes a start position; a newly chosen song is opened without one.
        m_engine.open(address, autoplay, retry ? std::optional(resume) : std::nullopt,
                      m_addresses.headerFieldsFor(song, address));
    }
    // Cleared only after the open, as the steps above read it. The fade in then brings back the
    // volume that fadeOut(false) took to 0.
    if (m_retryPending) {
        m_retryPending = false;
        if (m_options.volumeFadeInOut) {
            cancelFade();
            co_await delayFor(100ms, this);
            co_await fadeIn();
        }
    }
}

// An entry with a new row id is synced first, a loaded one is rewound when restart is set, and one
// that already plays is left alone. m_wantPlaying is set before the sync because the sync decides
// from it whether to open playing. startEngine then covers a song that was opened paused or is
// being resumed.
QCoro::Task<> LocalPlayer::play(bool restart)
{
    if (const std::optional<QueueSong> s = entry()) {
        if (s->rowId != m_loadedSongId) {
            m_loadedSongId = s->rowId;
            m_wantPlaying = true;
            logInfo(QStringLiteral("同步播放列表"));
            co_await syncQueueToPlayer();
        } else if (restart) {
            logInfo(QStringLiteral("[player]重新开始播放"));
            m_engine.seek(PlaybackDuration(0));
        } else if (m_engine.playing()) {
            co_return;
        }
        co_await startEngine();
    }
    m_loadedSongId = entry() ? std::optional<RowKey>(entry()->rowId) : std::nullopt;
}

// With fading on, the engine starts at volume 0 and fadeIn raises it. Focus is asked for only when
// the engine is not yet playing, as after a sync that opened with autoplay; when it is refused,
// the engine is not started.
QCoro::Task<> LocalPlayer::startEngine()
{
    if (m_options.volumeFadeInOut) {
        // A pause() may still be fading. The wait gives its loop time to notice the new generation
        // and return, so that the engine pause following it lands before playing() is read below
        // and not after the start.
        cancelFade();
        co_await delayFor(100ms, this);
        co_await fadeOut(false);
        if (!m_engine.playing()) {
            const bool focused = co_await m_lifetime.guarded(requestAudioFocus(m_session, true));
            if (focused) {
                logInfo(QStringLiteral("[player]开始播放"));
                m_engine.start();
            }
        }
        co_await fadeIn();
        co_return;
    }
    if (m_engine.playing())
        co_return;
    const bool focused = co_await m_lifetime.guarded(requestAudioFocus(m_session, true));
    if (focused) {
        logInfo(QStringLiteral("[player]开始播放"));
        m_engine.start();
    }
}

// m_wantPlaying is cleared before the fade, so that a sync running meanwhile does not open its
// song playing. The engine pauses once the fade has finished or a newer one has ended it.
QCoro::Task<> LocalPlayer::pause()
{
    logInfo(QStringLiteral("[player]暂停播放"));
    m_wantPlaying = false;
    co_await fadeOut(true);
    m_engine.pause();
}

// Pauses without a fade and keeps the song open in the engine, so a later play() goes on from
// there.
QCoro::Task<> LocalPlayer::stop()
{
    logInfo(QStringLiteral("[player]停止播放"));
    m_wantPlaying = false;
    m_engine.pause();
    co_return;
}

QCoro::Task<> LocalPlayer::playOrPause()
{
    if (!entry())
        co_return;
    if (m_engine.playing())
        co_await pause();
    else
        co_await play();
}

QCoro::Task<> LocalPlayer::seek(PlaybackDuration position) { co_await seekVerified(position); }

// Repeats a seek the engine did not carry out, up to three times with 300 ms between, so it can
// take 900 ms. Going from 10 s to 100 s, a position still at 10 gives distances 0 and 90 and seeks
// again; at 100 the first distance is 90 and the loop ends. A short hop from 10 to 11 passes at
// once, being less than 2 from the target.
QCoro::Task<> LocalPlayer::seekVerified(PlaybackDuration target)
{
    logInfo(QStringLiteral("[player]跳转至：") + printedDuration(target));
    const qint64 s = wholeSeconds(m_engine.position());
    const qint64 t = wholeSeconds(target);
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_engine.seek(target);
        co_await delayFor(300ms, this);
        const qint64 n = wholeSeconds(m_engine.position());
        if (std::abs(n - s) > 2 || std::abs(n - t) < 2)
            break;
    }
}

// Scales 0.0 to 1.0 to the engine's 0 to 100. The stored localVolume is not written here, and
// fades aim at that stored value, so a caller who wants the volume to last must save it too.
QCoro::Task<> LocalPlayer::setVolume(double volume)
{
    m_engine.setVolume(std::clamp(volume, 0.0, 1.0) * 100.0);
    co_return;
}

QCoro::Task<> LocalPlayer::setMuted(bool muted)
{
    m_engine.setMuted(muted);
    co_return;
}

// Without `fade`, or when nothing plays, the volume drops to 0 in one go. With the fade option
// off, it is left untouched in both cases.
QCoro::Task<> LocalPlayer::fadeOut(bool fade)
{
    if (!m_options.volumeFadeInOut)
        co_return;
    if (!m_engine.playing() || !fade) {
        m_engine.setVolume(0.0);
        co_return;
    }
    // Stops a running fade and gives it time to leave its loop, so that two loops do not set the
    // volume in turn.
    cancelFade();
    co_await delayFor(100ms, this);
    const Clock::Duration interval = currentFadeInterval();
    const quint64 generation = ++m_fadeGeneration;
    // Starts from the stored volume, not from the engine's present one: 0.5 gives steps 50 down to
    // 0, 51 in all.
    for (int step = int(std::lround(targetVolume() * 100)); step >= 0; --step) {
        // A newer fade or cancelFade has moved the number on, so this loop leaves without touching
        // the volume again.
        if (generation != m_fadeGeneration)
            co_return;
        m_engine.setVolume(step);
        co_await delayFor(interval, this);
    }
}

// Taking a new generation both ends an older fade and marks this one as current. The fade option
// is not checked here; the callers do that. With a target of 0 the loop does not run and the
// volume stays where it was.
QCoro::Task<> LocalPlayer::fadeIn()
{
    const Clock::Duration interval = currentFadeInterval();
    const quint64 generation = ++m_fadeGeneration;
    // Rounded, because 0.29 * 100 falls just below 29 in floating point and would be cut to 28.
    const int target = int(std::lround(targetVolume() * 100));
    for (int step = 1; step <= target; ++step) {
        if (generation != m_fadeGeneration)
            co_return;
        m_engine.setVolume(step);
        co_await delayFor(interval, this);
    }
}

// Reports the song before `ended` goes out, so that a listener who moves the queue on cannot
// change which song is reported. A radio station gets no report but still emits `ended`.
void LocalPlayer::onCompleted(bool completed)
{
    if (const std::optional<QueueSong>& song = entry(); song && !song->isRadioStation())
        m_events.publish(PlayerEvent::ofTrackCompleted(
            PlayReportEvent{song->serverId, song->itemId, m_engine.position(), m_engine.duration(), completed}));
    emit ended(completed);
}

// For nextSong the queue must already stand on the next entry, as play() opens whatever entry()
// names. Steps other than the two handled here change nothing.
QCoro::Task<> LocalPlayer::continueAfterEnd(AfterSongEnd step)
{
    if (step == AfterSongEnd::nextSong) {
        logDebug(QStringLiteral("[player]自动播放下一首"));
        m_wantPlaying = true;
        co_await play();
    } else if (step == AfterSongEnd::queueEnded && m_engine.playing()) {
        m_wantPlaying = false;
        m_engine.pause();
    }
}

QCoro::Task<> LocalPlayer::onBufferingChanged(bool buffering)
{
    logDebug(QStringLiteral("缓冲进度：") + printedBool(buffering));
    if (buffering) {
        m_buffering = true;
        co_return;
    }
    // Only an end that follows a start counts; a lone "not buffering" must not use up the pending
    // seek.
    if (!m_buffering)
        co_return;
    m_buffering = false;
    if (!m_pendingSeek)
        co_return;
    const PlaybackDuration target = *m_pendingSeek;
    // Cleared before the wait, because the seek can cause buffering of its own, whose end would
    // otherwise seek again.
    m_pendingSeek.reset();
    co_await seekVerified(target);
    logDebug(QStringLiteral("[player]恢复播放进度完成"));
}

// Sorts an engine message into one that is only logged and one that leads to a reopen. The message
// is taken by value, since the coroutine outlives the signal's argument.
QCoro::Task<> LocalPlayer::onEngineError(QString message)
{
    const bool connection = isPlaybackConnectionError(message);
    // A refused connection is reported in two lines: one failure, one reopen.
    if (m_settings.transform.get().saveWhenStreaming && m_engine.playing() && connection && !m_openFailed) {
        m_openFailed = true;
        // The proxy writes the restart's log line. Its new port leaves the
        // song's address dead, so the song is reopened through a new one.
        co_await m_lifetime.guarded(m_addresses.restartProxy());
    } else {
        logError(QStringLiteral("[player]播放异常：playing: ") + printedBool(m_engine.playing()) + QStringLiteral(", ")
                 + message);
        // Errors while the engine plays, errors that are not about the connection and further
        // lines of a failure already handled end here.
        if (m_engine.playing() || !connection || m_openFailed)
            co_return;
        m_openFailed = true;
    }
    // The count stays at the limit until the engine plays or another song is opened, so a song
    // that keeps failing is not reopened without end.
    if (m_reopens >= kMaxReopens) {
        m_wantPlaying = false;
        m_engine.pause();
        emit failed();
        co_return;
    }
    if (!m_reopenAt)
        m_reopenAt = m_engine.position();
    // With m_reopens at 0, 1, 2 and 3 the waits are 200, 400, 800 and 1600 ms, 3 s together; the
    // fifth failure gives up above.
    const Clock::Duration wait = kFirstReopenDelay * (1 << m_reopens);
    ++m_reopens;
    logError(QStringLiteral("[player]播放异常，即将重试..."));
    co_await delayFor(wait, this);
    // Makes the sync reopen the same song. If the queue moved on during the wait, the sync opens
    // the new entry from 0 with a fresh count.
    m_retryPending = true;
    co_await syncQueueToPlayer();
}

void LocalPlayer::onOutputFailed()
{
    logError(QStringLiteral("[player]无法打开声音输出设备"));
    // Read before the state changes, so that repeated failures show one toast until running
    // playback clears the state.
    const bool first = !m_soundDeviceMissing;
    setSoundDeviceMissing(true);
    if (first)
        showErrorToast(msg::noSoundDevice.text());
}

void LocalPlayer::setSoundDeviceMissing(bool missing)
{
    if (missing == m_soundDeviceMissing)
        return;
    m_soundDeviceMissing = missing;
    m_bus.publishEvent(SoundDeviceState{missing});
}

QCoro::Task<bool> LocalPlayer::activate(OutputDevice)
{
    logInfo(QStringLiteral("连接到本机"));
    m_away = false;
    co_return true;
}

QCoro::Task<> LocalPlayer::deactivate()
{
    // Set before the pause, so that a sync or cue arriving during the fade opens nothing here.
    m_away = true;
    co_await pause();
}

// Prepares the current entry at a position without starting it. m_loadedSongId is set as well, so
// a following play() only has to start the engine. A song the engine already holds is not fetched
// again, just moved to the position.
QCoro::Task<> LocalPlayer::cue(PlaybackDuration position)
{
    if (!entry() || m_away)
        co_return;
    const QueueSong song = *entry();
    m_wantPlaying = false;
    m_loadedSongId = song.rowId;
    if (m_engineSong && m_engineSong->rowId == song.rowId) {
        m_engine.seek(position);
        co_return;
    }
    const QString address = co_await m_lifetime.guarded(m_addresses.addressFor(song));
    // The output or the entry may have changed while the address was fetched; a stale address is
    // dropped, leaving the engine's song as it is.
    if (m_away || !entry() || entry()->rowId != song.rowId)
        co_return;
    m_engineSong = song;
    m_openFailed = false;
    m_reopens = 0;
    m_reopenAt.reset();
    m_engine.open(address, false, position, m_addresses.headerFieldsFor(song, address));
}

QCoro::Task<QList<OutputDevice>> LocalPlayer::searchDevices() { co_return localOutputDevices(); }

QList<OutputDevice> LocalPlayer::outputChoices() const { return localOutputDevices(); }

// Switching off wins over the album preference. The pre-amplification is set in either case,
// written with two decimals: -6.5 becomes "-6.50".
QCoro::Task<> LocalPlayer::setReplayGain(bool enable, bool preferAlbumGain, double preAmplification)
{
    const QString mode = !enable ? QStringLiteral("no") : preferAlbumGain ? QStringLiteral("album") : QStringLiteral("track");
    m_engine.setProperty(QStringLiteral("replaygain"), mode);
    m_engine.setProperty(QStringLiteral("replaygain-preamp"), QString::number(preAmplification, 'f', 2));
    co_return;
}

QCoro::Task<> LocalPlayer::setRate(double rate)
{
    logInfo(QStringLiteral("[player]设置播放速度：") + QString::number(rate));
    m_engine.setRate(rate);
    co_return;
}

QCoro::Task<> LocalPlayer::setEngineProperty(QString name, QString value)
{
    m_engine.setProperty(name, value);
    co_return;
}

} // namespace vantelo
