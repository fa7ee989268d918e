/*
 * Carries out the now-playing controls on the player. Most transport calls first ask playerForType
 * for the active back end and do nothing when there is none. Pausing and seeking then go to that
 * back end, while skipping, the play mode and queue changes go through the controller. Starring
 * and the lyric offset work on the controller's current song and hand back an outcome for the
 * caller.
 */
#include "library/nowplaying/NowPlayingServices.h"

#include "core/settings/SettingsSections.h"
#include "library/actions/FavouriteSongs.h"
#include "library/lyrics/LyricsOffsetActions.h"
#include "core/logging/Log.h"
#include "playback/player/PlaybackSystem.h"
#include "playback/player/PlayerController.h"
#include "playback/session/MediaSessionHandler.h"

#include <algorithm>

namespace vantelo {

// Takes the controller, event stream and sleep timer out of the playback system and delegates, so
// the members are set up in one place.
NowPlayingServices::NowPlayingServices(PlaybackSystem& playback, const ServerRegistry& servers,
                                       LibraryDatabase& database, QObject* parent)
    : NowPlayingServices(playback.controller(), playback.playerEvents(), playback.sleepTimer(), servers, database,
                         parent)
{
}

NowPlayingServices::NowPlayingServices(PlayerController& controller, PlayerEventStream& playerEvents,
                                       SleepTimer& sleepTimer, const ServerRegistry& servers,
                                       LibraryDatabase& database, QObject* parent)
    : QObject(parent), m_controller(controller), m_playerEvents(playerEvents), m_sleepTimer(sleepTimer),
      m_servers(servers), m_database(database)
{
}

const NowPlaying& NowPlayingServices::nowPlaying() const { return m_controller; }

AppEventBus& NowPlayingServices::bus() const { return m_controller.bus(); }

SettingsSections& NowPlayingServices::settings() const { return m_controller.settings(); }

QCoro::Task<> NowPlayingServices::togglePlayPause()
{
    // Each back end knows its own states (a renderer counts transitioning as playing).
    if (PlayerBackend* backend = m_controller.playerForType())
        co_await backend->playOrPause();
}

QCoro::Task<> NowPlayingServices::playNext()
{
    // The back end is tested for presence alone; the controller does the skipping.
    if (m_controller.playerForType())
        co_await m_controller.skipNext();
}

QCoro::Task<> NowPlayingServices::playPrevious()
{
    if (m_controller.playerForType())
        co_await m_controller.skipPrevious();
}

QCoro::Task<> NowPlayingServices::seekBack()
{
    // The step back is the user's rewindSeconds setting, whereas seekForward passes no length of
    // its own.
    if (PlayerBackend* backend = m_controller.playerForType())
        co_await seekBackwardStep(*backend,
                                  std::chrono::seconds(m_controller.settings().other.get().rewindSeconds.value()));
}

QCoro::Task<> NowPlayingServices::seekForward()
{
    if (PlayerBackend* backend = m_controller.playerForType())
        co_await seekForwardStep(*backend);
}

QCoro::Task<> NowPlayingServices::seekTo(PlaybackDuration position)
{
    PlayerBackend* backend = m_controller.playerForType();
    if (!backend)
        co_return;
    // Keeps the target within the song: with a duration of 200 s, a request for 250 s seeks to 200
    // s and one for -5 s to 0. std::clamp requires that the duration is not negative.
    const PlaybackDuration target = std::clamp(position, PlaybackDuration(0), backend->duration());
    co_await backend->seek(target);
}

QCoro::Task<> NowPlayingServices::seekByThenPlay(PlaybackDuration offset)
{
    PlayerBackend* backend = m_controller.playerForType();
    if (!backend)
        co_return;
    // Read before the seek, so that the decision to start playing rests on the state the user
    // left, not on one the seek may bring about.
    const bool paused = !backend->isPlaying();
    const PlaybackDuration target = std::clamp(backend->position() + offset, PlaybackDuration(0), backend->duration());
    co_await backend->seek(target);
    if (paused)
        co_await backend->play();
}

QCoro::Task<> NowPlayingServices::switchPlayMode()
{
    if (m_controller.playerForType())
        co_await m_controller.switchPlayMode();
}

QCoro::Task<> NowPlayingServices::playQueuePosition(int position)
{
    PlayerBackend* backend = m_controller.playerForType();
    const PlayQueue* queue = m_controller.queue();
    if (!backend || !queue)
        co_return;
    // Choosing the entry that is already current toggles between playing and paused instead of
    // skipping to it again.
    if (queue->currentIndex() == position)
        co_await backend->playOrPause();
    else
        co_await m_controller.skipToIndex(position);
}

QCoro::Task<> NowPlayingServices::removeQueuePosition(int position)
{
    co_await m_controller.removeSongFromQueue(position);
}

QCoro::Task<> NowPlayingServices::setPlaybackSpeed(double speed)
{
    co_await m_controller.setPlaybackSpeed(speed);
}

QCoro::Task<Outcome> NowPlayingServices::starCurrentSong(bool star)
{
    const QueueSong* song = m_controller.currentSong();
    if (!song)
        co_return Outcome::none();
    // The id is copied out before the wait, because the song pointer comes from the controller and
    // the queue may move on meanwhile.
    const QStringList ids{song->itemId.text()};
    co_return (co_await markSongsFavourite(m_servers, m_database, m_controller, star, ids)).outcome;
}

QCoro::Task<Outcome> NowPlayingServices::toggleCurrentSongStarQuietly()
{
    const QueueSong* song = m_controller.currentSong();
    if (!song)
        co_return Outcome::none();
    // The wanted state is the opposite of the one the queue song holds, so a starred song gets
    // unstarred. It is worked out before the wait, for the same reason as the id.
    const bool star = !song->starred;
    const QStringList ids{song->itemId.text()};
    co_return (co_await markSongsFavourite(m_servers, m_database, m_controller, star, ids, true, false)).outcome;
}

QCoro::Task<WithOutcome<qint64>> NowPlayingServices::saveLyricsOffset(qint64 offsetMs)
{
    // Neither constructor sets m_http, so it can still be null here. The offset is then handed
    // back unchanged and nothing is stored.
    if (!m_http) {
        logWarning(QStringLiteral("[lyrics] no client for the lyric confirmation"));
        co_return {offsetMs, Outcome::none()};
    }
    QCoro::Task<WithOutcome<qint64>> saving = confirmLyricsOffset(m_database, *m_http, m_controller, offsetMs);
    co_return co_await std::move(saving);
}

} // namespace vantelo
