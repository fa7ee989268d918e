#pragma once

#include "playback/queue/QueueSong.h"

#include <QCoroTask>
#include <QHostAddress>
#include <functional>
#include <optional>

namespace vantelo {

// What a renderer is told to fetch for a song.
struct CastMedia {
    QString uri;
    std::optional<QString> cover;
    // The stream's MIME type as far as it is known beforehand; empty when not.
    QString contentType;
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

    // Told the row id of a song whose source failed while the renderer fetched it.
    void onStreamFailed(std::function<void(const QString& rowId)> listener) { m_streamFailed = std::move(listener); }

protected:
    void reportStreamFailed(const QString& rowId) const
    {
        if (m_streamFailed)
            m_streamFailed(rowId);
    }

private:
    std::function<void(const QString&)> m_streamFailed;
};

} // namespace vantelo
