/*
 * Takes a picked candidate through loading, announcing and confirming, in that order, so the event
 * goes out before the service is asked and a refusal cannot hold it back.
 */
#include "library/actions/ChosenLyrics.h"

#include "core/bus/AppEventBus.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/SettingsSections.h"
#include "library/actions/ActionMessages.h"
#include "model/outcome/Outcome.h"
#include "model/events/AppEvents.h"
#include "playback/player/PlayerController.h"
#include "server/lyrics/CustomLyricsClient.h"

namespace vantelo {

QCoro::Task<Outcome> applyChosenLyrics(NativeHttpClientHolder& http, const PlayerController& player,
                                       LyricsLoader loadLyrics, LyricsInfo candidate)
{
    const QueueSong* current = player.currentSong();
    if (!current)
        co_return Outcome::none();
    // The song as chosen: the queue may move on while the lyrics load.
    const QueueSong song = *current;

    const QString lyrics = co_await loadLyrics(std::move(candidate));
    // Uses the row id copied before the load, so the text goes to the song it was picked for even
    // if another one is current by now.
    player.bus().publishEvent(SongLyricsFoundEvent{RowKey(song.rowId), true, lyrics});

    const CustomApiConfig& config = player.settings().customApi.get();
    // An unset address and one of blanks both become empty here.
    const QString confirmUrl = config.lyricConfirmUrl.value_or(QString()).trimmed();
    if (confirmUrl.isEmpty())
        co_return Outcome::none();
    const LyricsSong target{song.title, song.artist, song.album, song.path};
    if (!co_await confirmCustomLyrics(http, confirmUrl, config.authentication, target, lyrics))
        co_return Outcome::error(msg::confirmationFailed.text());
    co_return Outcome::none();
}

} // namespace vantelo
