#pragma once

#include "core/settings/OtherSettings.h"
#include "core/settings/SectionHolder.h"

#include <QString>
#include <chrono>
#include <memory>

namespace vantelo {

class AppEventBus;
class MediaSessionHandler;
class NowPlayingSurfaces;
class PlayerController;
class PlayerEventStream;

// How the session presents itself to a system with media notifications;
// kept as data even where the platform has no use for it.
struct MediaSessionConfig {
    bool resumeOnClick = true;
    QString notificationChannelId = QStringLiteral("cn.kestrelo.vantelo");
    QString notificationChannelName = QStringLiteral("韦朵");
    QString notificationIcon = QStringLiteral("drawable/notify_icon");
    bool showBadge = false;
    bool clickOpensApplication = true;
    bool ongoingNotification = true;
    bool stopForegroundOnPause = true;
    std::chrono::seconds fastForwardInterval{30};
    std::chrono::seconds rewindInterval{15};
    bool preloadArtwork = false;
};

// The configuration with the personalization settings' rewind step.
MediaSessionConfig mediaSessionConfig(SectionHolder<OtherSettings>& other);

// Creates the session's handler and keeps it current: the playback state is
// published on duration, playing and track events and with each lyric line
// (LyricsLines on `bus`); the now-playing item follows the track and its
// length. Once per run, by the player start-up.
std::unique_ptr<MediaSessionHandler> startMediaSession(PlayerController& controller,
                                                       const PlayerEventStream& playerEvents, AppEventBus& bus,
                                                       NowPlayingSurfaces* surfaces);

} // namespace vantelo
