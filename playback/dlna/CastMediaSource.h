#pragma once

#include "playback/queue/QueueSong.h"

#include <QCoroTask>
#include <QHostAddress>
#include <optional>

namespace vantelo {

// What a renderer is told to fetch for a song.
struct CastMedia {
    QString uri;
    std::optional<QString> cover;
};

// Where a renderer fetches songs from. Only the selected renderer may reach
// it, and only while it is selected.
class CastMediaSource {
public:
    virtual ~CastMediaSource() = default;
    // Opens the way for the renderer at `renderer` (closing any earlier one).
    virtual bool open(const QHostAddress& renderer) = 0;
    // Closes it; addresses handed out stop working.
    virtual void close() = 0;
    virtual QCoro::Task<CastMedia> mediaFor(QueueSong song) = 0;
};

} // namespace vantelo
