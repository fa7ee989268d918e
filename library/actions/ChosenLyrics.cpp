#include "library/actions/ChosenLyrics.h"

#include "core/bus/AppEventBus.h"
#include "core/settings/CustomApiConfig.h"
#include "core/text/Toasts.h"
#include "library/actions/ActionMessages.h"
#include "model/events/AppEvents.h"
#include "server/core/PlaybackSide.h"
#include "server/lyrics/CustomLyricsClient.h"

namespace vantelo {

QCoro::Task<> applyChosenLyrics(NativeHttpClientHolder& http, LyricsInfo candidate)
{
    PlaybackSide* playback = playbackSide();
    const std::optional<SongEntity> song = playback ? playback->currentSong() : std::nullopt;
    if (!song)
        co_return;

    const QString lyrics = co_await playback->loadLyrics(std::move(candidate));
    publishEvent(SongLyricsFoundEvent{song->rowId, true, lyrics});

    const CustomApiConfig& config = customApiConfig();
    const QString confirmUrl = config.lyricConfirmUrl.value_or(QString()).trimmed();
    if (confirmUrl.isEmpty())
        co_return;
    const LyricsSong target{song->title, song->artists.join(QLatin1Char('/')), song->album, song->path};
    if (!co_await confirmCustomLyrics(http, confirmUrl, config.authentication, target, lyrics))
        showErrorToast(msg::confirmationFailed.text());
}

} // namespace vantelo
