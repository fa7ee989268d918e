#pragma once

#include <QString>
#include <chrono>

namespace vantelo {

// The playback state last reported to a server.
struct PlayingSession {
    QString itemId;
    bool isPlaying = false;
    bool submission = false;
    std::chrono::milliseconds position{0};
    double speed = 1.0;
};

// Why a new play report is sent.
enum class PlayingSessionChangedReason {
    timeUpdate = 0,
    pause = 1,
    unpause = 2,
    playbackRateChange = 3,
    trackChange = 4,
    report = 5,
};

} // namespace vantelo
