#pragma once

#include "playback/events/PlaybackEnums.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace vantelo {

// The two values the system's media session shows: the playback state and
// the now-playing item, with the transport controls offered.

enum class MediaProcessingState { idle, loading, buffering, ready, completed, error };
enum class MediaAction { rewind, skipToPrevious, pause, play, fastForward, skipToNext, seek };
enum class MediaRepeatMode { none, one, all };
enum class MediaShuffleMode { none, all };

struct MediaControl {
    QString androidIcon; // a drawable resource name
    QString label;
    MediaAction action = MediaAction::play;
    bool operator==(const MediaControl&) const = default;
};

// The six controls the session offers.
namespace MediaControls {
extern const MediaControl rewind;
extern const MediaControl previous;
extern const MediaControl pause;
extern const MediaControl play;
extern const MediaControl fastForward;
extern const MediaControl next;
} // namespace MediaControls

struct MediaPlaybackState {
    MediaProcessingState processingState = MediaProcessingState::idle;
    bool playing = false;
    QList<MediaControl> controls;
    QList<int> androidCompactActionIndices;
    QList<MediaAction> systemActions;
    PlaybackDuration updatePosition{0};
    PlaybackDuration bufferedPosition{0};
    double speed = 1.0;
    std::optional<int> queueIndex;
    MediaRepeatMode repeatMode = MediaRepeatMode::none;
    MediaShuffleMode shuffleMode = MediaShuffleMode::none;

    bool offers(MediaAction action) const;
    bool operator==(const MediaPlaybackState&) const = default;
};

// The now-playing item; extras "itemId" (the server's id), "starred" (1 or
// 0) and, once lyrics were published, "current_lyrics" (a null value when
// the system lyric is off).
struct MediaItem {
    QString id; // the song's row key
    QString title;
    QString album;
    QString artist;
    PlaybackDuration duration{0};
    std::optional<QString> artUri;
    bool playable = true;
    QVariantMap extras;
    bool operator==(const MediaItem&) const = default;
};

// The repeat and shuffle modes shown for a play mode.
MediaRepeatMode repeatModeOf(PlayMode mode);
MediaShuffleMode shuffleModeOf(PlayMode mode);

} // namespace vantelo
