#include "server/proxy/CachedSongNotice.h"

#include "core/time/Delay.h"
#include "server/proxy/CachingStreamSource.h"
#include "server/proxy/TagLyrics.h"
#include "core/bus/AppEventBus.h"
#include "model/events/AppEvents.h"

#include <QFile>

namespace vantelo {

namespace {

QCoro::Task<> announceLater(QString songKey, QString cacheFile)
{
    co_await delayFor(kCachedSongNoticeDelay);
    if (QFile::exists(cacheFile)) {
        if (std::optional<QString> lyrics = readTagLyrics(cacheFile)) {
            SongLyricsFoundEvent found;
            found.songId = songKey;
            found.lyrics = *lyrics;
            publishEvent(std::move(found));
        }
    }
    SongStreamCompletedEvent completed;
    completed.songId = songKey;
    publishEvent(std::move(completed));
}

} // namespace

void announceCachedSong(CachingStreamSource& source) { announceLater(source.songKey(), source.cacheFile()); }

} // namespace vantelo
