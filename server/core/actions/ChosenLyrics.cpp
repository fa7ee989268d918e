/*
 * Loads the full text of a chosen lyrics candidate, publishes it for the current song and then,
 * when a confirm address is configured, reports the choice there.
 */
#include "server/core/actions/ChosenLyrics.h"

#include "core/settings/CustomApiConfig.h"
#include "core/text/Toasts.h"
#include "server/core/PlaybackSide.h"
#include "server/core/actions/ActionMessages.h"
#include "server/lyrics/CustomLyricsClient.h"
#include "ui/shell/bus/AppEventBus.h"
#include "ui/shell/bus/AppEvents.h"

namespace vantelo {

QCoro::Task<> applyChosenLyrics(LyricsInfo candidate)
{
    PlaybackSide* playback = playbackSide();
    const std::optional<SongEntity> song = playback ? playback->currentSong() : std::nullopt;
    if (!song)
        co_return;

    const QString lyrics = co_await playback->loadLyrics(std::move(candidate));
    // The song was copied before the wait, so the text goes to the entry that was current at the
    // choice, even if the queue has moved on since.
    publishEvent(SongLyricsFoundEvent{song->rowId, true, lyrics});

    const CustomApiConfig& config = customApiConfig();
    const QString confirmUrl = config.lyricConfirmUrl.value_or(QString()).trimmed();
    if (confirmUrl.isEmpty())
        co_return;
    const LyricsSong target{song->title, song->artists.join(QLatin1Char('/')), song->album, song->path};
    // The lyrics are already published by now, so a refused confirmation costs a toast and does
    // not take them back.
    if (!co_await confirmCustomLyrics(confirmUrl, config.authentication, target, lyrics))
        showErrorToast(msg::confirmationFailed.text());
}

} // namespace vantelo
