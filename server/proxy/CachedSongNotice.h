#pragma once

#include <chrono>

namespace vantelo {

class AppEventBus;
class CachingStreamSource;

// The cached hook the player gives its caching sources: one second later
// (on the application clock), when the cache file exists, the lyrics of its
// tags are published as SongLyricsFoundEvent (not overwriting); then, in
// every case, SongStreamCompletedEvent. Both carry the source's song key and
// go on `bus`; nothing is published once the bus is gone.
void announceCachedSong(CachingStreamSource& source, AppEventBus& bus);

constexpr std::chrono::seconds kCachedSongNoticeDelay{1};

} // namespace vantelo
