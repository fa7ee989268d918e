/*
 * Turns a pressed hot key into one call or event on the player, the volume, the window or the
 * router, and holds the star toggle and two page openers. Playback and star actions are awaited;
 * volume and window actions are only added as events to their holders. The page openers first hide
 * the now-playing panel, then push a location with its arguments.
 */
#include "library/hotkeys/HotKeyActions.h"

#include "core/shell/SharedUiState.h"
#include "core/shell/TvMode.h"
#include "core/shell/WindowModeBloc.h"
#include "core/bus/AppEventBus.h"
#include "library/actions/ActionMessages.h"
#include "library/actions/FavouriteSongs.h"
#include "library/hotkeys/AppNavigator.h"
#include "playback/player/PlayerController.h"
#include "playback/volume/VolumeBloc.h"

namespace vantelo {

// `targets` is taken by value so the coroutine keeps its references across awaits; the objects
// behind them must outlive the run.
QCoro::Task<> runHotKeyAction(HotKeyTargets targets, HotKeyAction action)
{
    if (targets.tvMode.active())
        co_return;
    switch (action) {
    case HotKeyAction::none:
        break;
    case HotKeyAction::playOrPause:
        if (PlayerBackend* backend = targets.player.playerForType())
            co_await backend->playOrPause();
        break;
    case HotKeyAction::next:
        co_await targets.player.skipNext();
        break;
    case HotKeyAction::previous:
        co_await targets.player.skipPrevious();
        break;
    case HotKeyAction::volumeUp:
    case HotKeyAction::volumeDown:
        // No volume is given, only the direction: true for volumeUp, false for volumeDown.
        targets.volume.add(ChangePlayerVolumeEvent{std::nullopt, action == HotKeyAction::volumeUp});
        break;
    case HotKeyAction::likeOrDislike:
        co_await toggleCurrentSongStar(targets);
        break;
    case HotKeyAction::miniMode:
        if (targets.windowMode.miniMode())
            targets.windowMode.add(RestoreWindowEvent{});
        else
            targets.windowMode.add(EnterMiniWindowEvent{});
        break;
    case HotKeyAction::popPage:
        if (targets.navigator.canPop())
            targets.navigator.pop();
        break;
    case HotKeyAction::pushPlayingPage:
        targets.sharedUiState.setNowPlayingPanelShown(true);
        break;
    case HotKeyAction::pushSearchPage:
        // Works from the home location alone; on other pages the key does nothing.
        if (targets.navigator.currentLocation() == QLatin1String("/"))
            targets.navigator.go(QStringLiteral("/search"));
        break;
    case HotKeyAction::closeWindow:
        targets.windowMode.add(CloseWindowEvent{});
        break;
    }
}

QCoro::Task<> toggleCurrentSongStar(HotKeyTargets targets)
{
    const QueueSong* song = targets.player.currentSong();
    if (!song)
        co_return;
    // The wish and the id are read before the await, since `song` points into the player and the
    // current song may change meanwhile.
    const bool star = !song->starred;
    const QStringList ids{song->itemId.text()};
    WithOutcome<bool> marked = co_await markSongsFavourite(targets.servers, targets.database, targets.player, star, ids);
    // A hot key has no view model: the outcome goes to the application's listener.
    Outcome outcome = marked.value ? Outcome::success(msg::operationSuccessful.text()) : std::move(marked.outcome);
    if (!outcome.isNone())
        targets.player.bus().publishEvent(OutcomeEvent{std::move(outcome)});
}

QCoro::Task<> openSongInfo(SharedUiState& sharedUiState, AppNavigator& navigator, QString songId)
{
    sharedUiState.setNowPlayingPanelShown(false);
    // Hiding the panel may leave a navigation step pending; the push waits until it has run.
    co_await navigator.settled();
    navigator.push(QStringLiteral("/song_info"), {{QStringLiteral("id"), songId}});
}

void openYearSongs(SharedUiState& sharedUiState, AppNavigator& navigator, const Song& song)
{
    sharedUiState.setNowPlayingPanelShown(false);
    // A song of 1987 gets "1987" after the title text and 1987 as the filter; one without a year
    // gets 1970 in both.
    const qint64 year = song.year.value_or(1970);
    navigator.push(QStringLiteral("/songs"), {{QStringLiteral("title"), msg::yearSongsTitle.text() + QString::number(year)},
                                              {QStringLiteral("year"), year}});
}

} // namespace vantelo
