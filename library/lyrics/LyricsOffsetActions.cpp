/*
 * Copies the current song's shifted lyrics or keeps its lyric offset. Copying fetches the song
 * through the current server's client and puts the result on the clipboard. Keeping first offers
 * the shifted text to the confirm address; once accepted, the text is stored and announced, and
 * otherwise just the offset is stored.
 */
#include "library/lyrics/LyricsOffsetActions.h"

#include "core/bus/AppEventBus.h"
#include "core/platform/Clipboard.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/SettingsSections.h"
#include "library/actions/ActionMessages.h"
#include "model/outcome/Outcome.h"
#include "library/songs/SongDetail.h"
#include "model/events/AppEvents.h"
#include "model/lyrics/LrcText.h"
#include "playback/player/PlayerController.h"
#include "playback/queue/QueueSong.h"
#include "server/lyrics/CustomLyricsClient.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"

namespace vantelo {

QCoro::Task<bool> copyCurrentLyricsWithOffset(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                              const PlayerController& player, qint64 offsetMs)
{
    const QueueSong* current = player.currentSong();
    // The client pointer is borrowed from this record, so the record has to stay in scope until
    // the song has been fetched.
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!current || !client)
        co_return false;
    const std::optional<SongEntity> song = co_await songDetailExt(*client, database, current->itemId.text());
    if (!song)
        co_return false;
    const std::optional<QString> saved = song->localSong ? song->localSong->savedLyrics : std::nullopt;
    // Presence decides here, not content: a blank saved text still hides the server's lyric, and
    // the check below then refuses the copy.
    const QString lyrics = saved.value_or(song->lyric.value_or(QString()));
    if (lyrics.trimmed().isEmpty())
        co_return false;
    copyToClipboard(applyLyricsOffset(lyrics, offsetMs));
    co_return true;
}

QCoro::Task<WithOutcome<qint64>> confirmLyricsOffset(WeakRef<LibraryDatabase> database, NativeHttpClientHolder& http,
                                                     const PlayerController& player, qint64 offsetMs)
{
    const QueueSong* current = player.currentSong();
    if (!current)
        co_return {offsetMs, Outcome::none()};
    // The song as confirmed: the queue may move on while the service answers.
    const QueueSong song = *current;
    const CustomApiConfig config = player.settings().customApi.get();
    const QString confirmUrl = config.lyricConfirmUrl.value_or(QString()).trimmed();
    Outcome outcome;
    if (!confirmUrl.isEmpty()) {
        const QString shifted = applyLyricsOffset(song.lyric.value_or(QString()), offsetMs);
        const LyricsSong target{song.title, song.artist, song.album,
                                song.path.isEmpty() ? std::nullopt : std::optional<QString>(song.path)};
        if (co_await confirmCustomLyrics(http, confirmUrl, config.authentication, target, shifted)) {
            // The shift now sits in the time tags, so the offset becomes 0; keeping 500 beside
            // text already moved by 500 ms would move it twice.
            co_await SongQueries(database).saveLyricsOffset(song.rowId.text(), 0, shifted);
            // The true means overwrite, without which FoundLyricsSaver would keep timed lyrics the
            // song already has.
            player.bus().publishEvent(SongLyricsFoundEvent{song.rowId, true, shifted});
            co_return {0, Outcome::none()};
        }
        outcome = Outcome::error(msg::confirmationFailed.text());
    }
    // Reached without an address, when outcome still has its default value, or after a refusal,
    // when it carries the error.
    co_await SongQueries(database).saveLyricsOffset(song.rowId.text(), offsetMs);
    co_return {offsetMs, std::move(outcome)};
}

} // namespace vantelo
