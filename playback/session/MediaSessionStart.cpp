/*
 * Creates the media session handler and wires the player's events and the bus's lyric lines to it.
 * State publications pass through publishWhenReady, so early events do no harm, whereas the
 * now-playing item is updated even without a back end. The listeners hold plain pointers to the
 * handler and the controller, and the handler itself keeps a reference to the controller, so the
 * controller has to outlive it.
 */
#include "playback/session/MediaSessionStart.h"

#include "core/bus/AppEventBus.h"
#include "core/settings/OtherSettings.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/PlayerController.h"
#include "playback/session/MediaSessionHandler.h"

namespace vantelo {

namespace {

// Events may come before the player has a back end; there is nothing to show then.
void publishWhenReady(MediaSessionHandler& handler, const PlayerController& controller)
{
    if (controller.playerForType())
        handler.publishPlaybackState();
}

} // namespace

MediaSessionConfig mediaSessionConfig(SectionHolder<OtherSettings>& other)
{
    MediaSessionConfig config;
    // Only the rewind step comes from the settings; the other fields keep their defaults.
    config.rewindInterval = std::chrono::seconds(other.get().rewindSeconds.value());
    return config;
}

std::unique_ptr<MediaSessionHandler> startMediaSession(PlayerController& controller,
                                                       const PlayerEventStream& playerEvents, AppEventBus& bus,
                                                       NowPlayingSurfaces* surfaces)
{
    auto handler = std::make_unique<MediaSessionHandler>(controller, surfaces);
    MediaSessionHandler* h = handler.get();
    PlayerController* c = &controller;
    durationEvents(playerEvents).listen(h, [h, c](PlaybackDuration) { publishWhenReady(*h, *c); });
    playingEvents(playerEvents).listen(h, [h, c](bool playing) {
        publishWhenReady(*h, *c);
        // Read, changed and set back whole, so the cover and lyric lines written by
        // publishCurrentLyrics survive.
        PipLyricsRecord pip = h->pipLyrics();
        pip.playing = playing;
        h->setPipLyrics(std::move(pip));
    });
    durationEvents(playerEvents).listen(h, [h](PlaybackDuration duration) {
        // Before the first track there is no item to correct, and the duration is dropped.
        if (std::optional<MediaItem> item = h->mediaItem()) {
            item->duration = duration;
            h->setMediaItem(std::move(item));
        }
    });
    bus.eventsOfType<LyricsLines>().listen(h, [h](const LyricsLines& lines) { h->publishCurrentLyrics(lines); });
    audioInfoEvents(playerEvents).listen(h, [h, c](const std::optional<QueueSong>& song) {
        publishWhenReady(*h, *c);
        // An event without a song still publishes the state but leaves the last item in place.
        if (song)
            h->setMediaItem(songToMediaItem(*song));
    });
    positionEvents(playerEvents).listen(
        h, [h](const DurationStateEvent& position) { h->notePosition(position.progress, position.total); });
    return handler;
}

} // namespace vantelo
