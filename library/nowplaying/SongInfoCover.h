#pragma once

#include "core/async/Lifetime.h"
#include "playback/queue/QueueSong.h"

#include <QObject>
#include <optional>

namespace vantelo {

class CoverFileCache;
class ServerRegistry;

// The cover of the song a song-information view shows (the song card): the
// cached cover file of its cover (queueSongCoverOf). One load at a time: a
// call while one runs returns at once and does not queue. A failure is
// logged ("加载封面失败：") and keeps the earlier file. The cache and the
// registry outlive it; a load outliving it ends quietly.
class SongInfoCover : public QObject {
    Q_OBJECT
public:
    SongInfoCover(CoverFileCache& cache, const ServerRegistry& servers, QObject* parent = nullptr);

    std::optional<QueueSong> song;

    const std::optional<QString>& coverFile() const { return m_coverFile; }
    bool loading() const { return m_loading; }

    QCoro::Task<> loadSongInfoCover();

signals:
    // Redraw: loading began or ended.
    void changed();

private:
    CoverFileCache& m_cache;
    const ServerRegistry& m_servers;
    std::optional<QString> m_coverFile;
    bool m_loading = false;
    Lifetime m_lifetime;
};

} // namespace vantelo
