/*
 * Links the system media session to the player in both directions. Requests from the system find
 * the current back end through requireBackend or go to the controller, while publications read the
 * back end and the queue into one MediaPlaybackState and refresh the desktop surfaces. State and
 * now-playing item are stored separately, and each signals only when its value differs from the
 * stored one. Back end and handler can disappear while a coroutine waits, so several methods look
 * them up again before going on.
 */
#include "playback/session/MediaSessionHandler.h"

#include "core/bloc/TextForm.h"
#include "core/logging/Log.h"
#include "core/settings/LyricsSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/text/TitleArtist.h"
#include "playback/player/PlayerController.h"
#include "playback/session/NowPlayingSurfaces.h"

#include <QPointer>

namespace vantelo {

namespace {

constexpr std::chrono::seconds kFastForwardStep{30};

QString logText(const QString& text) { return QStringLiteral("[AudioHandler] ") + text; }

// An absent text becomes an invalid QVariant, so toMap keeps the key in the map instead of
// dropping it.
QVariant optionalText(const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant(); }

} // namespace

QVariantMap PipLyricsRecord::toMap() const
{
    return {{QStringLiteral("playing"), playing},
            {QStringLiteral("coverUri"), optionalText(coverUri)},
            {QStringLiteral("currentLine"), optionalText(currentLine)},
            {QStringLiteral("nextLine"), optionalText(nextLine)}};
}

bool sessionPlaying(const PlayerBackend& backend) { return backend.isPlaying(); }

double sessionSpeed(const PlayerBackend& backend)
{
    // A DLNA renderer is shown at normal speed whatever rate the back end reports.
    return backend.type() == PlayerType::dlna ? 1.0 : backend.rate();
}

QList<MediaControl> mediaSessionControls(const PlayerController& controller, const PlayerBackend& backend)
{
    const PlayQueue* queue = controller.queue();
    if (!queue || queue->effectiveIndices().isEmpty())
        return {};
    const QueueSong* song = queue->currentSong();
    // Whole minutes, rounded down. With a limit of 10, a song of 9 min 59 s counts as 9 and keeps
    // the skip buttons, while one of exactly 10 min gets rewind and fast-forward.
    const qint64 minutes = song ? std::chrono::duration_cast<std::chrono::minutes>(song->duration).count() : 0;
    const MediaControl& pauseOrPlay = sessionPlaying(backend) ? MediaControls::pause : MediaControls::play;
    if (minutes >= controller.settings().player.get().longAudioMinDuration)
        return {MediaControls::rewind, pauseOrPlay, MediaControls::fastForward};
    QList<MediaControl> controls;
    // Previous and next are left out when the queue has no such song, so a button's position in
    // the list is not fixed. compactActionIndices therefore goes by action, not by position.
    if (queue->previousQueueIndex())
        controls << MediaControls::previous;
    controls << pauseOrPlay;
    if (queue->nextQueueIndex(true, controller.loopModeEnabled()))
        controls << MediaControls::next;
    return controls;
}

// Returns positions in `controls`, not actions. Previous, pause, next gives 0, 1, 2; rewind,
// pause, fast-forward gives 0, 1, because fast-forward is left to the full view.
QList<int> compactActionIndices(const QList<MediaControl>& controls)
{
    QList<int> indices;
    for (int i = 0; i < controls.size(); ++i) {
        switch (controls[i].action) {
        case MediaAction::skipToPrevious:
        case MediaAction::play:
        case MediaAction::pause:
        case MediaAction::skipToNext: indices << i; break;
        case MediaAction::rewind:
            if (indices.size() < 3)
                indices << i;
            break;
        case MediaAction::fastForward:
        case MediaAction::seek: break;
        }
    }
    return indices;
}

QCoro::Task<> seekForwardStep(PlayerBackend& backend)
{
    // At 3:50 of a 4:00 song the target is 4:20, which the min below brings back to 4:00.
    const PlaybackDuration target = backend.position() + kFastForwardStep;
    co_await backend.seek(std::min(target, backend.duration()));
}

QCoro::Task<> seekBackwardStep(PlayerBackend& backend, PlaybackDuration step)
{
    // At 10 s with a step of 15 s the target is -5 s, which the max below raises to 0.
    const PlaybackDuration target = backend.position() - step;
    co_await backend.seek(std::max(target, PlaybackDuration(0)));
}

MediaItem songToMediaItem(const QueueSong& song)
{
    MediaItem item;
    // The row key must stay the id: publishCurrentLyrics compares it with the current song's key
    // to detect an item left from an earlier song.
    item.id = song.rowId.text();
    item.title = song.title;
    item.album = song.album;
    item.artist = song.artist;
    item.duration = song.duration;
    item.artUri = song.coverUrl;
    item.playable = true;
    // The extras are built anew, so "current_lyrics" of the previous song does not carry over to a
    // new item.
    item.extras = {{QStringLiteral("itemId"), song.itemId.text()}, {QStringLiteral("starred"), song.starred ? 1 : 0}};
    return item;
}

MediaSessionHandler::MediaSessionHandler(PlayerController& controller, NowPlayingSurfaces* surfaces, QObject* parent)
    : QObject(parent), m_controller(controller), m_surfaces(surfaces)
{
}

// The common precondition of the transport requests. Inside a coroutine the exception reaches
// whoever awaits the task; publishPlaybackState is a plain function and throws straight at its
// caller, which is why callers test playerForType first where a back end may be missing.
PlayerBackend& MediaSessionHandler::requireBackend() const
{
    PlayerBackend* backend = m_controller.playerForType();
    if (!backend)
        throw NoPlayerBackendError();
    return *backend;
}

void MediaSessionHandler::setMediaItem(std::optional<MediaItem> item)
{
    // An equal item is dropped without a signal, so listeners hear only real changes.
    if (item == m_item)
        return;
    m_item = std::move(item);
    emit mediaItemChanged();
}

void MediaSessionHandler::publishState(MediaPlaybackState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit playbackStateChanged();
}

// Every field of the copied state is overwritten here, so a publication after stop() turns idle
// back into ready. The surfaces are refreshed even when the state equals the last one and no
// signal goes out.
void MediaSessionHandler::publishPlaybackState()
{
    const PlayerBackend& backend = requireBackend();
    const PlayQueue* queue = m_controller.queue();
    const PlayMode mode = queue ? queue->playMode : PlayMode::all;
    MediaPlaybackState state = m_state;
    state.processingState = MediaProcessingState::ready;
    state.playing = sessionPlaying(backend);
    state.controls = mediaSessionControls(m_controller, backend);
    // Must follow the controls, since the indices point into that very list.
    state.androidCompactActionIndices = compactActionIndices(state.controls);
    state.systemActions = {MediaAction::seek};
    state.updatePosition = backend.position();
    state.bufferedPosition = PlaybackDuration(0);
    state.speed = sessionSpeed(backend);
    state.queueIndex = queue ? queue->currentIndex() : std::nullopt;
    state.repeatMode = repeatModeOf(mode);
    state.shuffleMode = shuffleModeOf(mode);
    publishState(std::move(state));
    updateMediaSession();
}

void MediaSessionHandler::updateMediaSession()
{
    if (!m_surfaces)
        return;
    const PlayerBackend* backend = m_controller.playerForType();
    const bool playing = backend && sessionPlaying(*backend);
    const QueueSong* song = m_controller.currentSong();
    m_surfaces->setNowPlayingTitle(playing, song);
    if (!m_controller.settings().player.get().enableStatusBarLyric)
        return;
    const std::optional<QString> songId = song ? std::optional<QString>(song->rowId.text()) : std::nullopt;
    // The title goes to the strip only when the song changes. Writing it on each publication would
    // replace the lyric line that publishCurrentLyrics put there. Without a song the text is
    // cleared once.
    if (songId != m_lastStatusBarSongId) {
        m_lastStatusBarSongId = songId;
        if (m_surfaces->hasStatusBar())
            m_surfaces->updateStatusBarLyric(song ? joinTitleAndArtist(song->title, song->artist) : QString());
    }
    if (m_surfaces->hasStatusBar())
        m_surfaces->sendStatusBarButtons(playing, song);
}

QCoro::Task<> haltPlayerBackend(PlayerBackend& backend)
{
    if (backend.type() == PlayerType::dlna)
        co_await backend.pause();
    else
        co_await backend.stop();
}

QCoro::Task<> MediaSessionHandler::play()
{
    PlayerBackend& backend = requireBackend();
    logDebug(logText(QStringLiteral("系统指令：播放")));
    co_await backend.play(false);
}

QCoro::Task<> MediaSessionHandler::pause()
{
    PlayerBackend& backend = requireBackend();
    logDebug(logText(QStringLiteral("系统指令：暂停")));
    co_await backend.pause();
}

QCoro::Task<> MediaSessionHandler::stop()
{
    QPointer<MediaSessionHandler> self(this);
    QCoro::Task<> halting = haltPlayerBackend(requireBackend());
    co_await std::move(halting);
    if (!self)
        co_return;
    // Only the processing state changes; the other fields stay as last published. The copy is
    // taken after the wait, so publications made meanwhile are kept.
    MediaPlaybackState state = m_state;
    state.processingState = MediaProcessingState::idle;
    publishState(std::move(state));
}

QCoro::Task<> MediaSessionHandler::onNotificationDeleted() { return stop(); }

// Halts the back end like stop() but publishes nothing. No member is used after the wait, so no
// guard on the handler is needed.
QCoro::Task<> MediaSessionHandler::onTaskRemoved()
{
    QCoro::Task<> halting = haltPlayerBackend(requireBackend());
    co_await std::move(halting);
}

QCoro::Task<> MediaSessionHandler::skipToNext()
{
    // Called only for its exception: without a back end the request fails before the queue moves.
    requireBackend();
    logDebug(logText(QStringLiteral("切换到下一首歌曲")));
    QPointer<PlayerController> controller(&m_controller);
    QCoro::Task<bool> skipping = m_controller.skipToNext(true);
    co_await std::move(skipping);
    // The back end is looked up anew because the one checked above may have been replaced during
    // the skip. Playback is started whatever the skip returned, so skipping while paused also
    // resumes.
    if (PlayerBackend* backend = controller ? controller->playerForType() : nullptr)
        co_await backend->play();
}

QCoro::Task<> MediaSessionHandler::skipToPrevious()
{
    requireBackend();
    logDebug(logText(QStringLiteral("切换到上一首歌曲")));
    QPointer<PlayerController> controller(&m_controller);
    QCoro::Task<bool> skipping = m_controller.skipToPrevious();
    co_await std::move(skipping);
    // Same as in skipToNext: a fresh lookup, then play regardless of the skip's result.
    if (PlayerBackend* backend = controller ? controller->playerForType() : nullptr)
        co_await backend->play();
}

QCoro::Task<> MediaSessionHandler::fastForward()
{
    PlayerBackend& backend = requireBackend();
    QPointer<MediaSessionHandler> self(this);
    QCoro::Task<> seeking = seekForwardStep(backend);
    co_await std::move(seeking);
    // Handler and back end may both be gone after the seek, and publishPlaybackState throws
    // without a back end.
    if (self && m_controller.playerForType())
        publishPlaybackState();
}

QCoro::Task<> MediaSessionHandler::rewind()
{
    PlayerBackend& backend = requireBackend();
    // Published before the seek ends; the next publication shows where it landed.
    seekBackwardStep(backend, std::chrono::seconds(m_controller.settings().other.get().rewindSeconds.value()));
    publishPlaybackState();
    co_return;
}

QCoro::Task<> MediaSessionHandler::seek(PlaybackDuration position)
{
    PlayerBackend& backend = requireBackend();
    logDebug(logText(QStringLiteral("跳转到指定位置：") + printedDuration(position)));
    co_await backend.seek(position);
}

QCoro::Task<> MediaSessionHandler::setSpeed(double speed)
{
    PlayerBackend& backend = requireBackend();
    logDebug(logText(QStringLiteral("设置播放速度：") + QString::number(speed)));
    co_await backend.setRate(speed);
}

QCoro::Task<> MediaSessionHandler::click(MediaButton button)
{
    switch (button) {
    // Toggles on the last published state, not on the back end's live one, so the button does what
    // the session currently shows.
    case MediaButton::media: return m_state.playing ? pause() : play();
    case MediaButton::next: return skipToNext();
    case MediaButton::previous: return skipToPrevious();
    }
    return play();
}

void MediaSessionHandler::notePosition(PlaybackDuration progress, PlaybackDuration total)
{
    const qint64 progressSecond = wholeSeconds(progress);
    const qint64 lengthSecond = wholeSeconds(total);
    if (progressSecond != m_lastProgressSecond || lengthSecond != m_lastLengthSecond) {
        m_lastProgressSecond = progressSecond;
        m_lastLengthSecond = lengthSecond;
    }
}

} // namespace vantelo

namespace vantelo {

// Starts from the stored item, so fields such as duration and "starred" survive, and changes only
// what depends on the lyric line or the settings.
void MediaSessionHandler::publishCurrentLyrics(const LyricsLines& lines)
{
    const QueueSong* song = m_controller.currentSong();
    // A record or an item of an earlier song would bring its title back.
    if (!song || !m_item || lines.rowKey != song->rowId || m_item->id != song->rowId.text())
        return;
    const QString titleArtist = joinTitleAndArtist(song->title, song->artist);
    const PlayerSettings& player = m_controller.settings().player.get();
    MediaItem item = *m_item;
    if (player.enableLockLyric && lines.currentLine) {
        item.title = *lines.currentLine;
        item.artist = titleArtist;
    } else {
        // Written back explicitly because the stored title may still be a lyric line from an
        // earlier call, for instance before the setting was switched off or when this record has
        // no current line.
        item.title = song->title;
        item.artist = song->artist;
    }
    item.artUri = song->coverUrl;
    // With the system lyric on but no current line, the joined title and artist stand in. With it
    // off, the key stays with a null value.
    item.extras.insert(QStringLiteral("current_lyrics"), player.enableSystemStatusBarLyric
                                                             ? QVariant(lines.currentLine.value_or(titleArtist))
                                                             : QVariant());
    if (player.enableStatusBarLyric && m_surfaces && m_surfaces->hasStatusBar())
        m_surfaces->updateStatusBarLyric(lines.currentLine.value_or(titleArtist));
    // The overlay lyric has no desktop form here.
    if (m_controller.settings().lyrics.get().pipLyrics != IosPipLyricsType::closed) {
        // Copied from the stored record so that `playing`, which the playing events maintain, is
        // kept.
        PipLyricsRecord pip = m_pipLyrics;
        pip.coverUri = item.artUri;
        pip.currentLine = lines.currentLine.value_or(song->title);
        pip.nextLine = lines.nextLine.value_or(song->artist);
        m_pipLyrics = std::move(pip);
    }
    // Tested first because the publication would throw without a back end, and the item below must
    // still be stored.
    if (m_controller.playerForType())
        publishPlaybackState();
    setMediaItem(std::move(item));
}

} // namespace vantelo
