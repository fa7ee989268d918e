#pragma once

#include "core/time/Throttler.h"
#include "server/core/PlaybackSide.h"

namespace vantelo {

// The process-wide playback throttle: a play action started less than 500 ms
// after the previous one is dropped.
Throttler& playbackThrottle();

// Plays a built queue through the playback throttle; while the last play
// queue has not been restored yet ("server ready") it closes the loading
// overlay and shows "Connecting to the server" instead.
void runWhenServerReady(const BuiltPlayQueue& queue);

// The play request handler, in this order: drops a request whose origin is
// closed; on a mobile network without "allowMobileStream" asks the user;
// stops without the audio permission ("No Permission"); goes on without the
// notification permission; builds the queue under the loading overlay and
// plays a non-empty one through runWhenServerReady. The overlay closes once
// the queue is handed over or nothing is played.
QCoro::Task<> startPlayRequest(PlayRequest request);

} // namespace vantelo
