/*
 * Looks up lyrics for the current song when it has none, saves them, and then derives the song's
 * lyric pair. The work is a coroutine that suspends during the lookup and the database calls, and
 * the queue can change meanwhile. The current song is therefore fetched again after each wait
 * instead of keeping a pointer across it.
 */
#include "playback/lyrics/CurrentSongLyrics.h"

#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "playback/lyrics/LyricDisplayLines.h"
#include "playback/player/PlayerController.h"
#include "store/db/SongQueries.h"

namespace vantelo {

namespace {

// Text of whitespace alone counts as none, so "  " still leads to a lookup and gives no pair.
bool hasText(const std::optional<QString>& text) { return text && !text->trimmed().isEmpty(); }

QueueSong* currentSongOf(const QPointer<PlayerController>& player)
{
    PlayQueue* queue = player ? player->mutableQueue() : nullptr;
    return queue ? queue->currentSong() : nullptr;
}

QCoro::Task<> saveFoundLyrics(WeakRef<LibraryDatabase> database, QString songId, QString lyric)
{
    SongQueries queries(database);
    const std::optional<SongEntity> stored = co_await queries.querySongByKey(songId);
    if (!stored)
        co_return;
    // The lyrics are stored in the local state, so a song lacking one has it ensured first; with
    // still none there is nothing to save to.
    SongEntity withState = co_await queries.ensureLocalSongState(*stored);
    if (!withState.localSong)
        co_return;
    withState.localSong->savedLyrics = std::move(lyric);
    co_await queries.saveLocalSong(*withState.localSong);
}

// The lookup's first lyrics, none when it found nothing or failed.
QCoro::Task<std::optional<QString>> lookUpFirstLyrics(const LyricsLookup& lookUp, QueueSong song)
{
    // Only the first candidate is examined: if it is blank, later ones are not tried. An exception
    // ends here as "nothing found", so the caller still goes on to set the pair.
    try {
        const auto [source, found] = co_await lookUp(std::move(song));
        if (!found.isEmpty() && hasText(found.constFirst().lyric))
            co_return found.constFirst().lyric;
    } catch (const std::exception& error) {
        logError(QStringLiteral("查找歌词失败：") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<> loadCurrentSongLyrics(QPointer<PlayerController> player, WeakRef<LibraryDatabase> database,
                                    LyricsLookup lookUp,
                                    QueueSong song, RowKey songId)
{
    const QueueSong* current = currentSongOf(player);
    if (current && !hasText(current->lyric) && lookUp) {
        const std::optional<QString> found = co_await lookUpFirstLyrics(lookUp, std::move(song));
        current = currentSongOf(player);
        // The result is dropped if the player is gone, another song is current, or lyrics arrived
        // during the lookup.
        if (found && current && current->rowId == songId && !hasText(current->lyric)) {
            // A failed save is only logged; the song in the queue still gets the lyrics found.
            try {
                co_await saveFoundLyrics(database, songId.text(), *found);
            } catch (const std::exception& error) {
                logError(QStringLiteral("保存歌词失败：") + QString::fromUtf8(error.what()));
            }
            // The song may have changed while the lyrics were being saved.
            QueueSong* now = currentSongOf(player);
            if (now && now->rowId == songId && !hasText(now->lyric))
                now->lyric = found;
        }
    }
    // Applies to whichever song is current by now, even if it is not `songId`; its pair comes from
    // its own lyrics, so the lookup's result cannot end up on the wrong song.
    if (QueueSong* now = currentSongOf(player)) {
        const bool ignoreEmptyLine = ignoresEmptyLyricLines(player->settings().theme);
        now->lyricPair =
            hasText(now->lyric) ? std::optional(lyricsToLrcText(*now->lyric, ignoreEmptyLine)) : std::nullopt;
    }
}

} // namespace vantelo
