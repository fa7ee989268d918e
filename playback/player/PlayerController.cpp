/*
 * Owns the play queue, decides which song is current and drives the selected back end to play it.
 * A command changes m_queue, hands the new entry to the back ends and announces it on m_events;
 * the constructor's listeners pass that to the back ends, and after initPlayers it also reaches
 * the shared m_playerEvents. Events of the back ends come the other way, filtered by the selected
 * type. initPlayers has to run before playback commands reach a back end. Many methods are
 * coroutines, so the queue and the current song are looked up again after a wait, as both may have
 * changed.
 */
#include "playback/player/PlayerController.h"

#include "core/bloc/TextForm.h"
#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "core/settings/PlaybackSpeed.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/SharedUiState.h"
#include "core/text/Toasts.h"
#include "core/time/DebouncedAction.h"
#include "core/time/Throttler.h"
#include "model/events/AppEvents.h"
#include "playback/player/AudioOutput.h"
#include "playback/player/PlaybackMessages.h"
#include "playback/sleep/SleepTimer.h"
#include "store/db/SongQueries.h"


namespace vantelo {

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// The least time between two saves, except on exit. After a save at 100 s, one at 105 s is skipped
// and one at 110 s goes through.
constexpr auto kSaveGap = 10s;

QString nextModeText(PlayMode mode) { return toString(mode); }

// Goes round all, shuffle, one and back to all; `one` leaves the switch for the final return.
PlayMode cycled(PlayMode mode)
{
    switch (mode) {
    case PlayMode::all:
        return PlayMode::shuffle;
    case PlayMode::shuffle:
        return PlayMode::one;
    case PlayMode::one:
        break;
    }
    return PlayMode::all;
}


} // namespace

PlayerController::PlayerController(PlayerEventStream& playerEvents, LibraryDatabase& database, AppEventBus& bus,
                                   const ConnectivityState& connectivity, SharedUiState& sharedUiState,
                                   SettingsSections& settings, QObject* parent)
    : QObject(parent), m_playerEvents(playerEvents), m_database(database), m_sharedUiState(sharedUiState),
      m_settings(settings), m_bus(bus), m_connectivity(connectivity),
      m_playThrottle(new Throttler(500ms, this)),
      m_saveDebounce(new DebouncedAction(1s, [this] { savePlayProgress(); }, this))
{
    // The back ends hear of song and queue changes before anyone else.
    audioInfoEventsOf(m_events).listen(this, [this](const std::optional<QueueSong>& song) {
        // The loop runs over a copy, so a back end that is registered or removed during a call
        // does not invalidate it.
        const std::vector<PlayerBackend*> backends = m_backends;
        for (PlayerBackend* backend : backends)
            backend->entryAnnounced(song);
    });
    queueEventsOf(m_events).listen(this, [this](const QList<QueueSong>& queue) {
        const std::vector<PlayerBackend*> backends = m_backends;
        for (PlayerBackend* backend : backends)
            backend->queueChanged(queue.isEmpty());
    });
    m_bus.eventsOfType<AppLifecycleChangedEvent>().listen(this, [this](const AppLifecycleChangedEvent& event) {
        if (event.state != QLatin1String("AppLifecycleState.resumed"))
            return;
        const QueueSong* song = currentSong();
        // On return to the foreground the song is read again only when there is none or its cover
        // colours are missing. A song that has them causes no query and no new announcement.
        if (!song || song->coverColors.isEmpty())
            queryQueueSongFromDb();
    });
    m_bus.eventsOfType<LibraryItemsUpdatedEvent>().listen(this, [this](const LibraryItemsUpdatedEvent& event) {
        if (event.songs)
            onSongsUpdated(*event.songs);
    });
}

PlayerController::~PlayerController() { m_lifetime.end(); }

// The controller keeps a plain pointer and does not own the back end, so unregisterBackend has to
// be called before the object is deleted. The current song is handed over at once, so that a back
// end added late does not start with an empty entry. initPlayers initialises only the back ends
// registered by then.
void PlayerController::registerBackend(PlayerBackend* backend)
{
    m_backends.push_back(backend);
    const QueueSong* song = currentSong();
    backend->setEntry(song ? std::optional<QueueSong>(*song) : std::nullopt);
    connect(backend, &PlayerBackend::ended, this, [this, backend](bool completed) {
        // onSongEnded waits several times before it answers, and the back end may be gone by then;
        // the QPointer lets it notice.
        onSongEnded(QPointer<PlayerBackend>(backend), completed);
    });
    connect(backend, &PlayerBackend::failed, this, [] { showErrorToast(msg::playbackFailed.text()); });
    connect(backend, &PlayerBackend::outputLost, this, [this, backend] { onOutputLost(QPointer<PlayerBackend>(backend)); });
}

// Afterwards playerForType no longer finds the back end, and its end, failure and lost-output
// signals no longer reach the controller.
void PlayerController::unregisterBackend(PlayerBackend* backend)
{
    std::erase(m_backends, backend);
    disconnect(backend, nullptr, this, nullptr);
}

void PlayerController::setSleepTimer(SleepTimer* timer) { m_sleepTimer = timer; }

// Gives each back end its own copy of the current song, or none. Call it after a change of the
// queue or its position and before the next command, otherwise the back end would act on the song
// before.
void PlayerController::handEntry()
{
    const QueueSong* song = currentSong();
    for (PlayerBackend* backend : m_backends)
        backend->setEntry(song ? std::optional<QueueSong>(*song) : std::nullopt);
}

// Picks what follows a song's end and returns it to the back end that reported it. A waiting sleep
// timer comes first, even when `completed` is false. Otherwise a completed song that is not a
// radio station moves the queue on. What remains, such as an undone end or a radio stream, gives
// `stay`.
QCoro::Task<> PlayerController::onSongEnded(QPointer<PlayerBackend> backend, bool completed)
{
    AfterSongEnd step = AfterSongEnd::stay;
    const QueueSong* song = currentSong();
    if (m_sleepTimer && m_sleepTimer->waitForSongEnd()) {
        co_await m_lifetime.guarded(m_sleepTimer->onSleepTimerExpired());
        step = AfterSongEnd::sleepStopped;
    } else if (completed && song && !song->isRadioStation()) {
        logDebug(QStringLiteral("[player]播放完成，当前歌曲：") + song->title);
        // False marks the step as automatic, which the queue takes into account when it picks the
        // next index. If it finds none, skipToNext rewinds and pauses, and the answer is
        // queueEnded.
        const bool moved = co_await skipToNext(false);
        step = moved ? AfterSongEnd::nextSong : AfterSongEnd::queueEnded;
    }
    if (backend)
        co_await m_lifetime.guarded(backend->continueAfterEnd(step));
}

// Gives null until initPlayers has set m_initialized, and callers treat null as nothing to
// command. Without a type it looks for the selected one.
PlayerBackend* PlayerController::playerForType(std::optional<PlayerType> type) const
{
    if (!m_initialized)
        return nullptr;
    const PlayerType wanted = type.value_or(m_currentType);
    for (PlayerBackend* backend : m_backends) {
        if (backend->type() == wanted)
            return backend;
    }
    return nullptr;
}

bool PlayerController::loopModeEnabled() const { return m_settings.playMode.get().loopMode.value(); }

QList<QueueSong> PlayerController::playQueueSongs() const
{
    return m_queue ? m_queue->queueSongsInPlayOrder() : QList<QueueSong>();
}

void PlayerController::publishQueue() { m_events.publish(PlayerEvent::ofQueue(playQueueSongs())); }

// The entry is handed over before the event goes out, so a listener that reacts with a command
// finds the back ends already on the announced song.
void PlayerController::publishAudioInfo()
{
    handEntry();
    const QueueSong* song = currentSong();
    m_events.publish(PlayerEvent::ofAudioInfo(song ? std::optional<QueueSong>(*song) : std::nullopt));
}

// Restores the saved queue, initialises each back end on it and then connects the event streams. A
// second call gives false and changes nothing, which also keeps the listeners from being added
// twice. A saved queue that can't be read or restored is logged, and the start goes on without it.
QCoro::Task<bool> PlayerController::initPlayers()
{
    if (m_initialized)
        co_return false;
    // Added after the constructor's listener on the same stream, so the back ends learn of a song
    // before the shared stream does.
    audioInfoEventsOf(m_events).listen(this, [this](const std::optional<QueueSong>& song) {
        m_playerEvents.publish(PlayerEvent::ofAudioInfo(song));
    });

    SettingsStore* store = m_settings.store();
    if (const std::optional<Json> json = store ? store->savedPlayQueue() : std::nullopt) {
        try {
            m_savedQueue = PlayQueue::fromJson(*json);
        } catch (const std::exception& error) {
            logSettingsReadFailure(QString::fromLatin1(kSavedPlayQueueKey), error);
        }
    }
    // Only a queue with a play order and a current index of 0 or more is worth the database query;
    // otherwise m_queue stays empty.
    if (m_savedQueue && !m_savedQueue->effectiveIndices().isEmpty() && m_savedQueue->currentIndex()
        && *m_savedQueue->currentIndex() >= 0) {
        try {
            const QList<SongEntity> stored = co_await m_lifetime.guarded(SongQueries(m_database).queryQueuedSongs());
            QList<QueueSong> songs;
            for (const SongEntity& song : stored)
                songs.append(toQueueSong(song));
            logInfo(QStringLiteral("上次播放队列歌曲数量：") + QString::number(songs.size()));
            restoreSavedQueue(std::move(songs), *m_savedQueue);
        } catch (const std::exception& error) {
            logError(QStringLiteral("恢复播放队列失败：") + QString::fromUtf8(error.what()));
        }
    }

    // Back ends first (init reads the restored queue), then their events.
    m_initialized = true;
    // m_initialized has to be set by now, since playerForType gives no back end without it. The
    // entry has to be handed over before init, which restores from it.
    handEntry();
    // The queue stores its position as a count of milliseconds, written by saveProgress; without
    // songs the back ends start from 0.
    const PlaybackDuration savedPosition = m_queue && !m_queue->songs().isEmpty()
        ? duration_cast<PlaybackDuration>(milliseconds(m_queue->position))
        : PlaybackDuration(0);
    for (PlayerBackend* backend : m_backends) {
        co_await m_lifetime.guarded(backend->init(savedPosition));
        const ReplayGainSettings& gain = m_settings.replayGain.get();
        co_await m_lifetime.guarded(backend->setReplayGain(gain.enable, gain.preferAlbumGain, gain.preAmplification));
        co_await m_lifetime.guarded(applyAudioOutDriver(*backend, m_settings.player.get().mpvAudioOutDriver));
        co_await m_lifetime.guarded(applyAudioFormat(*backend, m_settings.player.get().mpvAudioFormat));
        forwardBackendEvents(backend);
    }
    // These two carry the resuming of long audio: a song announcement looks up the saved progress,
    // and the next duration event seeks to it.
    durationEvents(m_playerEvents).listen(this, [this](PlaybackDuration d) { onDurationChanged(d); });
    audioInfoEvents(m_playerEvents).listen(this, [this](const std::optional<QueueSong>& s) {
        onAudioInfoForLongAudio(s);
    });
    // Refreshes the restored song from the database and announces it, now that the back ends and
    // listeners are in place.
    if (m_queue)
        co_await queryQueueSongFromDb();
    co_return true;
}

// m_queue is set only when the saved queue accepts the stored songs; if it refuses them, the
// current queue is left as it is.
void PlayerController::restoreSavedQueue(QList<QueueSong> songs, PlayQueue saved)
{
    if (!saved.restoreSongs(std::move(songs)))
        return;
    m_queue = std::move(saved);
    logInfo(QStringLiteral("播放列表恢复完成"));
}

// Passes a back end's events on to the shared stream. Playing, duration and position count only
// while its type is selected, so an output that was left can't disturb the display. Speed and
// track-completed events pass from either type, and other kinds are dropped, since songs and
// queues are announced by the controller itself.
void PlayerController::forwardBackendEvents(PlayerBackend* backend)
{
    const PlayerType type = backend->type();
    backend->events().listen(this, [this, type](const PlayerEvent& event) {
        switch (event.type) {
        case PlayerEventType::playing:
        case PlayerEventType::duration:
        case PlayerEventType::position:
            if (type != m_currentType)
                return;
            m_playerEvents.publish(event);
            if (event.type == PlayerEventType::playing)
                (*m_saveDebounce)();
            else if (event.type == PlayerEventType::position && event.position) {
                // Asks for a save at 30, 60, 90 seconds and so on, but not at 0. Several position
                // events can fall within the same second; the debounce turns them into one save.
                const qint64 s = wholeSeconds(event.position->progress);
                if (s > 0 && s % 30 == 0)
                    (*m_saveDebounce)();
            }
            return;
        case PlayerEventType::speed:
        case PlayerEventType::trackCompleted:
            m_playerEvents.publish(event);
            return;
        default:
            return;
        }
    });
}

// Before the start is done the caller gets a message to show. A request the 500 ms throttle turns
// down is dropped without one, so a double click does not start the queue and then toggle it to
// paused.
QCoro::Task<Outcome> PlayerController::playQueue(PlayQueue queue)
{
    if (!m_initialized)
        co_return Outcome::info(msg::connectingToServer.text());
    if (m_playThrottle->run([] {}))
        co_await startQueue(std::move(queue));
    co_return Outcome::none();
}

// Asking again for the song that is already current in the same queue toggles play and pause. Both
// the queue id and the song's row id have to match; another song of the same queue replaces
// m_queue and starts from the beginning.
QCoro::Task<> PlayerController::startQueue(PlayQueue queue)
{
    PlayerBackend* backend = playerForType();
    const QueueSong* current = currentSong();
    const QueueSong* wanted = queue.currentSong();
    if (m_queue && queue.currentIndex() && m_queue->id == queue.id && current && wanted
        && current->rowId == wanted->rowId) {
        logInfo(QStringLiteral("相同的媒体资源，切换播放状态"));
        if (backend)
            co_await m_lifetime.guarded(backend->playOrPause());
        co_return;
    }
    // Has to come before m_queue is replaced, because it reads the current song and the back end's
    // position, which still belong to the song being left.
    co_await keepLongAudioProgress();
    if (backend)
        co_await m_lifetime.guarded(backend->pause());
    queue.rotateToCurrent();
    m_queue = std::move(queue);
    handEntry();
    // Without a mode and without cycling this keeps the queue's own mode, but rebuilds the play
    // order, publishes the queue and announces the song. Playback starts after that.
    co_await switchPlayMode(std::nullopt, false);
    // Looked up again, as the selected back end may have changed during the waits above.
    if (PlayerBackend* player = playerForType())
        co_await m_lifetime.guarded(player->play(true));
    if (m_settings.other.get().autoOpenPlayingPage)
        m_sharedUiState.setNowPlayingPanelShown(true);
}

// Publishes how far the song being left was played. Call it before the queue moves: afterwards the
// current song would be the new one, joined with the old one's position. Without a back end both
// times are 0.
QCoro::Task<> PlayerController::reportSongLeft()
{
    const QueueSong* song = currentSong();
    if (!song)
        co_return;
    PlayerBackend* backend = playerForType();
    m_playerEvents.publish(PlayerEvent::ofSongLeft(PlayReportEvent{song->serverId, song->itemId,
                                                                   backend ? backend->position() : PlaybackDuration(0),
                                                                   backend ? backend->duration() : PlaybackDuration(0),
                                                                   true}));
}

// `manual` separates a user's skip from the step at a song's end. The result is false when the
// queue has no next index, and only a true result publishes the skip event.
QCoro::Task<bool> PlayerController::skipToNext(bool manual)
{
    logInfo(QStringLiteral("切换到下一首歌曲"));
    co_await reportSongLeft();
    const bool moved = co_await stepTo(m_queue ? m_queue->nextQueueIndex(manual, loopModeEnabled()) : std::nullopt);
    if (moved)
        m_events.publish(PlayerEvent::ofSkipNext());
    co_return moved;
}

// Handles three cases. No position means the end was reached: rewind, pause and give false. The
// current position means the same song again, as when it is repeated: rewind, play and give true.
// Another position moves there with a fade.
QCoro::Task<bool> PlayerController::stepTo(std::optional<int> position)
{
    PlayerBackend* backend = playerForType();
    // Without a queue the callers pass no position, so the first test also keeps m_queue from
    // being dereferenced when it is empty.
    if (!position || position == m_queue->currentIndex()) {
        if (backend) {
            co_await m_lifetime.guarded(backend->seek(PlaybackDuration(0)));
            if (position)
                co_await m_lifetime.guarded(backend->play());
            else
                co_await m_lifetime.guarded(backend->pause());
        }
        co_return position.has_value();
    }
    co_await moveTo(*position, true);
    co_return true;
}

// Progress is kept and the volume faded while the old song is still current; only then does the
// index change. The announcement at the end makes the back ends move to the new song.
QCoro::Task<> PlayerController::moveTo(int position, bool fade)
{
    co_await keepLongAudioProgress();
    if (fade) {
        if (PlayerBackend* backend = playerForType())
            co_await m_lifetime.guarded(backend->fadeOut(true));
    }
    // The queue may have been cleared during the fade.
    if (!m_queue)
        co_return;
    m_queue->setCurrentIndex(position);
    handEntry();
    co_await queryQueueSongFromDb();
}

QCoro::Task<> PlayerController::skipNext()
{
    co_await skipToNext(true);
    co_await resumeIfPaused();
}

// Makes a skip made while paused start playing; a back end that is already playing is left alone.
QCoro::Task<> PlayerController::resumeIfPaused()
{
    if (PlayerBackend* backend = playerForType(); backend && !backend->isPlaying())
        co_await m_lifetime.guarded(backend->play());
}

QCoro::Task<bool> PlayerController::skipToPrevious()
{
    logInfo(QStringLiteral("切换到上一首歌曲"));
    co_await reportSongLeft();
    co_return co_await stepTo(m_queue ? m_queue->previousQueueIndex() : std::nullopt);
}

QCoro::Task<> PlayerController::skipPrevious()
{
    co_await skipToPrevious();
    co_await resumeIfPaused();
}

QCoro::Task<> PlayerController::playSongInQueue(RowKey rowId)
{
    logInfo(QStringLiteral("播放歌曲：") + rowId.text());
    if (const std::optional<int> position = m_queue ? m_queue->positionOf(rowId) : std::nullopt) {
        co_await skipToIndex(*position);
        co_return;
    }
    logWarning(QStringLiteral("歌曲不在播放队列中"));
}

// Takes 0 up to the song count less one: in a queue of 5, index 4 is accepted and 5 is ignored.
// Unlike moveTo it does not fade.
QCoro::Task<> PlayerController::skipToIndex(int position)
{
    logInfo(QStringLiteral("切换到指定索引：") + QString::number(position));
    if (!m_queue || position < 0 || position >= m_queue->songs().size())
        co_return;
    co_await keepLongAudioProgress();
    co_await reportSongLeft();
    // Checked again because the queue may have been cleared or shortened during the two waits.
    if (!m_queue || !m_queue->setCurrentIndex(position))
        co_return;
    handEntry();
    co_await queryQueueSongFromDb();
}

// Sets the given mode, moves to the next one with `cycle`, or with neither keeps the mode and only
// rebuilds the order. Choosing the mode already in force returns early, so a shuffled order is not
// dealt anew.
QCoro::Task<> PlayerController::switchPlayMode(std::optional<PlayMode> mode, bool cycle)
{
    if (!m_queue)
        co_return;
    if (mode) {
        if (m_queue->playMode == *mode)
            co_return;
        logInfo(QStringLiteral("切换播放模式：") + nextModeText(*mode));
        m_queue->playMode = *mode;
    } else if (cycle) {
        m_queue->playMode = cycled(m_queue->playMode);
        logInfo(QStringLiteral("切换播放模式：") + nextModeText(m_queue->playMode));
    }
    m_queue->rebuildPlayOrder();
    publishQueue();
    co_await queryQueueSongFromDb();
}

// Moves playback to another output. The old back end's state is read before deactivate, which may
// lose it, and the old output is let go before the new one is activated. If it was playing, the
// new one plays and then seeks to the old position; if not, only the selection changes.
QCoro::Task<> PlayerController::switchPlayerBackend(OutputDevice choice)
{
    if (choice.connectingState == ConnectingState::connected)
        co_return;
    PlayerBackend* old = playerForType();
    const bool wasPlaying = old && old->isPlaying();
    const PlaybackDuration position = old ? old->position() : PlaybackDuration(0);
    if (old)
        co_await m_lifetime.guarded(old->deactivate());
    PlayerBackend* next = playerForType(choice.playerType);
    if (!next)
        co_return;
    const bool activated = co_await m_lifetime.guarded(next->activate(choice));
    if (!activated)
        co_return;
    // Has to be set before play: forwardBackendEvents drops playing and position events from a
    // type that is not selected.
    m_currentType = choice.playerType;
    m_playerEvents.publish(PlayerEvent::ofSwitchPlayer(choice.playerType));
    if (!wasPlaying)
        co_return;
    logInfo(QStringLiteral("正在播放，切换播放器后继续播放"));
    co_await m_lifetime.guarded(next->play());
    if (position > PlaybackDuration(0)) {
        logInfo(QStringLiteral("跳转至上次播放位置：") + printedDuration(position));
        co_await m_lifetime.guarded(next->seek(position));
    }
}

// Falls back to this computer when the selected renderer is lost. A loss reported by a back end
// that is not selected is ignored.
QCoro::Task<> PlayerController::onOutputLost(QPointer<PlayerBackend> lost)
{
    if (!lost || lost->type() != m_currentType)
        co_return;
    showErrorToast(msg::rendererLost.text());
    // This computer takes over where the lost output was, paused.
    const PlaybackDuration position = lost->position();
    // The position was read above because it may not survive the deactivation. `lost` is checked
    // again afterwards, as the back end may be destroyed during the wait.
    co_await m_lifetime.guarded(lost->deactivate());
    PlayerBackend* local = playerForType(PlayerType::local);
    if (!local || !lost)
        co_return;
    const QList<OutputDevice> choices = local->outputChoices();
    if (choices.isEmpty() || !co_await m_lifetime.guarded(local->activate(choices.first())))
        co_return;
    m_currentType = PlayerType::local;
    m_playerEvents.publish(PlayerEvent::ofSwitchPlayer(PlayerType::local));
    // The views may still show the lost output as playing, so the pause is published explicitly.
    m_playerEvents.publish(PlayerEvent::ofPlaying(false));
    logInfo(QStringLiteral("[player]输出设备已断开，切换回本机：") + printedDuration(position));
    // cue loads the song at the old position without playing it, so the user decides when sound
    // comes from this computer.
    co_await m_lifetime.guarded(local->cue(position));
}

// Brings the current song up to date and announces it. A given replacement is used as it is, a
// radio station only has its runtime fields cleared, and other songs are read from the database. A
// song the database does not hold is logged and not announced, while a failed query still
// announces the copy in the queue.
QCoro::Task<> PlayerController::queryQueueSongFromDb(std::optional<QueueSong> replacement)
{
    const QueueSong* current = currentSong();
    if (replacement && current) {
        // The fresh record comes from the library and lacks what was loaded while playing, so
        // those fields are taken over before it replaces the old one.
        replacement->carryRuntimeFieldsFrom(*current);
        m_queue->replaceCurrentSong(*replacement);
        publishAudioInfo();
        co_return;
    }
    if (current && current->isRadioStation()) {
        QueueSong station = *current;
        station.clearRuntimeFields();
        m_queue->replaceCurrentSong(station);
        publishAudioInfo();
        co_return;
    }
    if (current) {
        // Copied before the query, since `current` points into the queue, which may change during
        // the wait.
        const RowKey rowId = current->rowId;
        const QString title = current->title;
        try {
            const std::optional<SongEntity> stored = co_await m_lifetime.guarded(SongQueries(m_database).querySongByKey(rowId.text()));
            if (!stored) {
                logError(QStringLiteral("数据库不存在此歌曲！id：") + rowId.text() + QStringLiteral("， title：") + title);
                co_return;
            }
            const QueueSong* now = currentSong();
            // If the user has moved on meanwhile, the result belongs to a song no longer current
            // and must not overwrite the new one.
            if (now && now->rowId == rowId) {
                QueueSong fresh = toQueueSong(*stored, now->localFile);
                fresh.carryRuntimeFieldsFrom(*now);
                fresh.suggested = now->suggested;
                m_queue->replaceCurrentSong(fresh);
                // Announced once, below: each announcement moves a renderer.
            }
        } catch (const std::exception& error) {
            logError(QStringLiteral("获取歌曲信息失败：") + QString::fromUtf8(error.what()));
        }
    }
    const QueueSong* now = currentSong();
    if (now) {
        const RowKey rowId = now->rowId;
        // What arrives after the song was announced is announced with it again,
        // so every view of the song shows the same lyrics and cover.
        QCoro::Task<> lyrics = loadCurrentSongLyrics(this, m_database, m_lyricsLookup, *now, rowId);
        // A load that is done at once is covered by the announcement below. One still running is
        // not waited for, so slow lyrics or covers don't hold up the song; it announces again when
        // it is done.
        if (!lyrics.isReady())
            announceWhenLoaded(std::move(lyrics), rowId);
        QCoro::Task<> cover = loadCurrentSongCover(this, m_coverLookup, *now);
        if (!cover.isReady())
            announceWhenLoaded(std::move(cover), rowId);
    }
    now = currentSong();
    m_lastSong = now ? std::optional<QueueSong>(*now) : std::nullopt;
    publishAudioInfo();
}

// Lyrics or covers that arrive after the song was left cause no announcement. The row id is passed
// by value because the song record may be replaced during the wait.
QCoro::Task<> PlayerController::announceWhenLoaded(QCoro::Task<> loading, RowKey rowId)
{
    co_await m_lifetime.guarded(std::move(loading));
    const QueueSong* now = currentSong();
    if (now && now->rowId == rowId)
        publishAudioInfo();
}

QCoro::Task<> PlayerController::insertSongIntoQueue(int position, QueueSong song)
{
    if (!m_queue)
        co_return;
    m_queue->insertSong(position, std::move(song));
    publishQueue();
}

// An index the queue refuses changes nothing. Removing a song can make another one current, so the
// entry is handed over and announced again as well.
QCoro::Task<> PlayerController::removeSongFromQueue(int position)
{
    if (!m_queue || !m_queue->removeSong(position))
        co_return;
    handEntry();
    publishQueue();
    co_await queryQueueSongFromDb();
}

// Empties only the queue in memory and tells the listeners; the back ends get an empty entry
// first. Stopping the output and deleting the stored queue is left to stopAndClearPlayback.
void PlayerController::clearPlayQueue()
{
    logInfo(QStringLiteral("清空播放队列"));
    m_queue.reset();
    handEntry();
    m_events.publish(PlayerEvent::ofQueue(QList<QueueSong>()));
    m_events.publish(PlayerEvent::ofAudioInfo(std::nullopt));
}

QCoro::Task<> PlayerController::stopAndClearPlayback()
{
    clearPlayQueue();
    if (PlayerBackend* backend = playerForType())
        co_await m_lifetime.guarded(backend->stop());
    // The stored queue has to go as well, or the next start would restore it. A debounced save
    // that runs later finds no m_queue and writes nothing.
    m_savedQueue.reset();
    if (SettingsStore* store = m_settings.store()) {
        store->savedPlayQueue().reset();
        store->removeSavedPlayQueue();
    }
}

QCoro::Task<> PlayerController::savePlayProgress() { co_await saveProgress(false); }

QCoro::Task<> PlayerController::saveOnExit() { co_await saveProgress(true); }

// Saves the queue in two places: the song order in the database, and the whole queue with its
// position in the settings. `exiting` skips the minimum gap and writes the settings without the
// usual delay.
QCoro::Task<> PlayerController::saveProgress(bool exiting)
{
    const qint64 now = Clock::instance().monotonic().count();
    if (!exiting && m_lastSaveMs && now - *m_lastSaveMs < duration_cast<milliseconds>(kSaveGap).count())
        co_return;
    // Returns before the time is noted, so a radio station does not use up the gap for the next
    // save.
    if (const QueueSong* song = currentSong(); song && song->isRadioStation())
        co_return;
    // Noted before the writing starts, so a second call during the waits is turned away by the
    // gap; a failed save counts as well.
    m_lastSaveMs = now;
    if (!m_queue)
        co_return;
    QStringList order;
    for (const QueueSong& song : m_queue->songs())
        order.append(song.rowId.text());
    try {
        co_await m_lifetime.guarded(SongQueries(m_database).saveQueueOrder(order));
    } catch (const std::exception& error) {
        // A failed write of the order does not stop the rest: position and settings are still
        // saved.
        logError(QStringLiteral("保存播放队列失败：") + QString::fromUtf8(error.what()));
    }
    if (!m_queue)
        co_return;
    if (PlayerBackend* backend = playerForType()) {
        const PlaybackDuration position = backend->position();
        // Stored in milliseconds, the unit in which initPlayers reads it back.
        m_queue->position = duration_cast<milliseconds>(position).count();
        logDebug(QStringLiteral("保存播放进度") + printedDuration(position));
        co_await keepLongAudioProgress();
        if (!m_queue)
            co_return;
    }
    m_savedQueue = *m_queue;
    SettingsStore* store = m_settings.store();
    if (!store)
        co_return;
    if (exiting) {
        // Cancels the delayed write first, so an older state can't be written over the one saved
        // here.
        store->cancelPendingPlayQueueSave();
        store->saveSection(QString::fromLatin1(kSavedPlayQueueKey), m_queue->toJson());
    } else {
        store->requestSavePlayQueue(m_queue->toJson());
    }
}

// Remembers where a long recording was left, so it can resume even when played from another queue
// later. Call it while the song is still current. It does nothing when the setting is off, or
// without a song or back end.
QCoro::Task<> PlayerController::keepLongAudioProgress()
{
    const PlayerSettings& settings = m_settings.player.get();
    const QueueSong* song = currentSong();
    PlayerBackend* backend = playerForType();
    if (!settings.saveLongAudioProgress || !song || !backend)
        co_return;
    const qint64 length = wholeSeconds(song->duration);
    const qint64 position = wholeSeconds(backend->position());
    // The minimum is in minutes. With 10, a song has to be longer than 600 seconds, and it has to
    // have played for more than 10 seconds, so a brief start does not overwrite saved progress.
    if (length <= qint64(settings.longAudioMinDuration) * 60 || position <= 10)
        co_return;
    const RowKey rowId = song->rowId;
    try {
        SongQueries queries(m_database);
        // Awaited on its own line: a temporary inside a co_await expression is
        // destroyed twice by this compiler.
        std::optional<LocalSong> stored = co_await m_lifetime.guarded(queries.queryLocalSongById(rowId.text()));
        // An existing record is taken over whole and only its progress changed, so saving does not
        // wipe its other fields.
        LocalSong local;
        local.rowId = rowId.text();
        if (stored)
            local = std::move(*stored);
        // With less than a minute left the song counts as heard and will start from the beginning.
        // For 3600 seconds, position 3541 leaves 59 and drops the progress, while 3540 leaves 60
        // and is saved.
        if (length - position < 60) {
            local.lastPlayProgress.reset();
            logInfo(QStringLiteral("丢弃长音频播放进度"));
        } else {
            local.lastPlayProgress = position;
            logInfo(QStringLiteral("保存长音频播放进度：") + QString::number(position));
        }
        co_await m_lifetime.guarded(queries.saveLocalSong(local));
    } catch (const std::exception& error) {
        logError(QStringLiteral("保存长音频播放进度失败：") + QString::fromUtf8(error.what()));
    }
}

// Runs at each announcement, and a song is announced several times as its lyrics and cover arrive.
// Progress waiting for the old song is dropped when the id changes; progress already waiting for
// this one is not read again.
void PlayerController::onAudioInfoForLongAudio(const std::optional<QueueSong>& song)
{
    if (!m_settings.player.get().saveLongAudioProgress || !song)
        return;
    if (song->rowId != m_longAudioSongId) {
        m_longAudioSongId = song->rowId;
        m_pendingLongAudioSeconds.reset();
    }
    const qint64 length = wholeSeconds(song->duration);
    // Compares whole minutes: with a minimum of 10, 599 seconds give 9 and are passed over, while
    // 600 give 10 and are looked up.
    if (m_pendingLongAudioSeconds || length / 60 < m_settings.player.get().longAudioMinDuration)
        return;
    readLongAudioProgress(song->rowId, length);
}

// Only plain values cross the wait: the song record stays with the caller.
QCoro::Task<> PlayerController::readLongAudioProgress(RowKey rowId, qint64 length)
{
    try {
        SongQueries queries(m_database);
        const std::optional<LocalSong> local = co_await m_lifetime.guarded(queries.queryLocalSongById(rowId.text()));
        // Another song may have been announced during the query; its pending progress must not be
        // set from this one.
        if (m_longAudioSongId != rowId)
            co_return;
        const qint64 saved = local ? local->lastPlayProgress.value_or(0) : 0;
        // Progress at or past the length is ignored, as it would seek to the end and finish the
        // song at once.
        if (saved > 0 && saved < length) {
            m_pendingLongAudioSeconds = saved;
            logInfo(QStringLiteral("设置长音频播放进度：") + QString::number(saved));
        }
    } catch (const std::exception& error) {
        logError(QStringLiteral("读取长音频播放进度失败：") + QString::fromUtf8(error.what()));
    }
}

// A duration event shows that the back end has the song open, so this is where saved progress is
// applied and, on this computer, the speed adjusted to the length.
QCoro::Task<> PlayerController::onDurationChanged(PlaybackDuration duration)
{
    PlayerBackend* backend = playerForType();
    if (!backend)
        co_return;
    // Seeks only if the progress belongs to the current song, lies beyond 10 seconds, and playback
    // is still within its first 10. A user who has already jumped ahead is not pulled back.
    if (m_pendingLongAudioSeconds && currentSong() && currentSong()->rowId == m_longAudioSongId
        && wholeSeconds(backend->position()) < 10 && *m_pendingLongAudioSeconds > 10) {
        const qint64 target = *m_pendingLongAudioSeconds;
        logInfo(QStringLiteral("恢复长音频播放进度：") + QString::number(target));
        // Cleared before the seek is awaited, so another duration event meanwhile does not seek a
        // second time.
        m_pendingLongAudioSeconds.reset();
        co_await m_lifetime.guarded(backend->seek(seconds(target)));
    }
    if (backend->type() != PlayerType::local)
        co_return;
    const auto micros = duration_cast<microseconds>(duration).count();
    // No value means the present rate stays, and nothing is sent to the engine.
    if (const std::optional<double> speed = autoAdjustedSpeed(m_settings, micros, m_normalSpeed, backend->rate()))
        co_await m_lifetime.guarded(backend->setRate(*speed));
}

PlaybackDuration PlayerController::currentLength(const PlayerBackend& backend) const
{
    // The engine knows the length once the song is open; before that the library's.
    const PlaybackDuration length = backend.duration();
    if (length <= PlaybackDuration(0) && currentSong())
        return currentSong()->duration;
    return length;
}

// The length goes along because long audio can have a speed of its own. Without a back end the
// speed is neither stored nor applied.
QCoro::Task<> PlayerController::setPlaybackSpeed(double speed)
{
    PlayerBackend* backend = playerForType();
    if (!backend)
        co_return;
    storePlaybackSpeed(m_settings, speed, currentLength(*backend).count(), m_normalSpeed);
    co_await m_lifetime.guarded(backend->setRate(speed));
}

// The local engine reports its real rate. For a renderer the speed is worked out from the settings
// and the song's length instead; without a back end it is 1.0.
double PlayerController::speedInForce() const
{
    const PlayerBackend* backend = playerForType();
    if (!backend)
        return 1.0;
    if (backend->type() == PlayerType::local)
        return backend->rate();
    return usesLongAudioSpeed(m_settings, currentLength(*backend).count()) ? m_settings.player.get().longAudioSpeed : m_normalSpeed;
}

// Carries library changes into the queue. Each entry with a matching row id is replaced, including
// repeats of a song, and keeps its local file. The current entry is held back and goes through
// queryQueueSongFromDb, which keeps its runtime fields and announces it.
QCoro::Task<> PlayerController::onSongsUpdated(QList<Song> songs)
{
    if (!m_queue)
        co_return;
    const std::optional<int> currentIndex = m_queue->currentSongIndex();
    std::optional<QueueSong> currentReplacement;
    for (const Song& updated : songs) {
        const SongEntity entity = buildSongModel(updated);
        for (int i = 0; i < m_queue->songs().size(); ++i) {
            if (m_queue->songs().at(i).rowId != RowKey(entity.rowId))
                continue;
            QueueSong fresh = toQueueSong(entity, m_queue->songs().at(i).localFile);
            // Without a current index the optional equals no `i`, so the songs are replaced
            // directly.
            if (currentIndex == i)
                currentReplacement = fresh;
            else
                m_queue->replaceSong(i, fresh);
        }
    }
    if (currentReplacement)
        co_await queryQueueSongFromDb(currentReplacement);
}

// Searches the back ends one after another, so the list follows the order of registration and
// takes as long as all the searches together.
QCoro::Task<QList<OutputDevice>> PlayerController::listPlayerBackends()
{
    QList<OutputDevice> choices;
    for (PlayerBackend* backend : m_backends) {
        const QList<OutputDevice> found = co_await m_lifetime.guarded(backend->searchDevices());
        choices.append(found);
    }
    co_return choices;
}

} // namespace vantelo
