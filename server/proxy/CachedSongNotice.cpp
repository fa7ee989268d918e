/*
 * Publishes the events for a cached song after a delay, lyrics first and completion last. The
 * waiting coroutine owns copies of the key and path and a guarded bus pointer, because the source
 * and the bus may be gone when it resumes.
 */
#include "server/proxy/CachedSongNotice.h"

#include "core/time/Delay.h"
#include "server/proxy/CachingStreamSource.h"
#include "server/proxy/TagLyrics.h"
#include "core/bus/AppEventBus.h"
#include "model/events/AppEvents.h"
#include "model/records/RowId.h"

#include <QFile>
#include <QPointer>

namespace vantelo {

namespace {

QCoro::Task<> announceLater(RowKey songKey, QString cacheFile, QPointer<AppEventBus> bus)
{
    co_await delayFor(kCachedSongNoticeDelay);
    if (!bus)
        co_return;
    if (QFile::exists(cacheFile)) {
        // A file without readable lyrics skips this event, and the completion event still follows.
        if (std::optional<QString> lyrics = readTagLyrics(cacheFile)) {
            SongLyricsFoundEvent found;
            found.rowKey = songKey;
            found.lyrics = *lyrics;
            bus->publishEvent(std::move(found));
        }
    }
    SongStreamCompletedEvent completed;
    completed.rowKey = songKey;
    bus->publishEvent(std::move(completed));
}

} // namespace

void announceCachedSong(CachingStreamSource& source, AppEventBus& bus)
{
    announceLater(RowKey(source.songKey()), source.cacheFile(), QPointer<AppEventBus>(&bus));
}

} // namespace vantelo
