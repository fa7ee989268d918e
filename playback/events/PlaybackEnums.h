#pragma once

#include "core/settings/PlayMode.h"
#include "core/settings/SettingsJson.h"

#include <QString>
#include <chrono>

namespace vantelo {

// The kinds of player event, in index order; each names the payload field of
// PlayerEvent that its publishers fill.
enum class PlayerEventType {
    playing,
    duration,
    audioInfo,
    position,
    queue,
    trackCompleted,
    speed,
    switchPlayer,
    skipNext,
    songLeft,
};

template<>
struct EnumNames<PlayerEventType> {
    static constexpr std::array<std::string_view, 10> names{"playing",  "duration",       "audioInfo", "position",
                                                            "queue",    "trackCompleted", "speed",     "switchPlayer",
                                                            "skipNext", "songLeft"};
};

// Where sound goes: the media engine on this computer, or a DLNA renderer.
enum class PlayerType { local, dlna };

template<>
struct EnumNames<PlayerType> {
    static constexpr std::array<std::string_view, 2> names{"local", "dlna"};
};

// "PlayerEventType.playing", "PlayerType.local", "PlayMode.shuffle".
QString toString(PlayerEventType type);
QString toString(PlayerType type);
QString toString(PlayMode mode);

using PlaybackDuration = std::chrono::microseconds;

// Whole seconds of a playback time, the rest dropped.
inline qint64 wholeSeconds(PlaybackDuration d) { return std::chrono::duration_cast<std::chrono::seconds>(d).count(); }

// One position report: playback position, how far the media is buffered, and its length.
struct DurationStateEvent {
    PlaybackDuration progress{0};
    PlaybackDuration buffered{0};
    PlaybackDuration total{0};

    // "DurationStateEvent{progress: 0:01:35.000000, buffered: …, total: …}"
    QString toString() const;
    bool operator==(const DurationStateEvent&) const = default;
};

} // namespace vantelo
