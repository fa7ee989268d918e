/*
 * Keeps the last known playing flag and signals only real changes, so repeated events with the
 * same value cause no redraw.
 */
#include "ui/shell/playing/PlayingNotifier.h"

#include "playback/events/PlayerEventStream.h"

namespace vantelo {

void PlayingNotifier::attach(const PlayerEventStream& playerEvents, bool playing)
{
    store(playing);
    playingEvents(playerEvents).listen(this, [this](bool playing) { store(playing); });
}

void PlayingNotifier::store(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    emit changed();
}

} // namespace vantelo
