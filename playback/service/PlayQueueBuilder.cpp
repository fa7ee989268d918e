#include "playback/service/PlayQueueBuilder.h"

#include "core/settings/PlayerSettings.h"
#include "store/db/SongQueries.h"

#include <algorithm>
#include <random>

namespace vantelo {

namespace {

// Long audio is left out around a short chosen song when asked.
QList<SongEntity> withoutLongAudio(SectionHolder<PlayerSettings>& player, const QList<SongEntity>& songs,
                                   const SongEntity* chosen)
{
    const PlayerSettings& settings = player.get();
    const qint64 limit = qint64(settings.longAudioMinDuration) * 60;
    const qint64 chosenSeconds = chosen ? chosen->duration : 0;
    if (chosenSeconds <= 0 || chosenSeconds >= limit || !settings.excludeLongAudio)
        return songs;
    QList<SongEntity> kept;
    for (const SongEntity& song : songs) {
        if (song.duration <= limit)
            kept.append(song);
    }
    return kept;
}

} // namespace

QCoro::Task<std::optional<PlayQueue>> buildPlayQueue(WeakRef<LibraryDatabase> database,
                                                     SectionHolder<PlayerSettings>& player,
                                                     QList<SongEntity> songs, SongListPageInfo pageInfo,
                                                     PlayMode playMode, int index)
{
    if (songs.isEmpty())
        co_return std::nullopt;
    const std::optional<SongEntity> chosen =
        index >= 0 && index < songs.size() ? std::optional<SongEntity>(songs.at(index)) : std::nullopt;
    QList<SongEntity> copy = songs;
    if (playMode == PlayMode::shuffle) {
        static std::mt19937 random{std::random_device{}()};
        std::shuffle(copy.begin(), copy.end(), random);
    }
    QList<SongEntity> kept = withoutLongAudio(player, copy, chosen ? &*chosen : nullptr);
    if (kept.isEmpty())
        kept = songs;
    // A second entry of one item would block the restore of the saved queue.
    uniquePlayableSongs(kept);
    if (kept.isEmpty())
        co_return std::nullopt;
    // One batched read; songs without a local state get an empty one stored.
    SongQueries queries(database);
    QCoro::Task<QList<SongEntity>> attaching = queries.attachLocalStates(std::move(kept));
    kept = co_await std::move(attaching);

    // A missing chosen song starts the queue at its first song.
    int start = 0;
    if (chosen) {
        const auto found = std::find_if(kept.cbegin(), kept.cend(),
                                        [&](const SongEntity& song) { return song.rowId == chosen->rowId; });
        start = found != kept.cend() ? int(found - kept.cbegin()) : 0;
    } else {
        start = std::clamp(index, 0, int(kept.size()) - 1);
    }
    QList<QueueSong> queueSongs;
    queueSongs.reserve(kept.size());
    for (const SongEntity& song : kept)
        queueSongs.append(toQueueSong(song));
    co_return PlayQueue(std::move(queueSongs), start, {}, playQueueIdOf(pageInfo), playMode, 0, pageInfo);
}

} // namespace vantelo
