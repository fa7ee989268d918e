#pragma once

#include <memory>

class QQuickWindow;

namespace vantelo {

class PlaybackSystem;
class SharedUiState;

class AppStartupShell;
class AppRouter;
class PageShell;
class StateHolderRegistry;

// The start-up shell over the context's state holders: it hears every new
// state of AppBloc and of BackgroundTaskBloc (when that holder is provided)
// and starts its first-frame work once `window` has drawn its first frame and
// it is told that start-up made the server clients (onServerClientsReady).
// With `playback` (none in runs without a player) the first connection also
// reloads the home data, starts the sync and downloads and restores the play
// queue; `uiState` shows the now-playing page when Auto Play starts a song.
std::unique_ptr<AppStartupShell> startStartupShell(StateHolderRegistry& holders, AppRouter& router, PageShell& shell,
                                                   QQuickWindow& window, PlaybackSystem* playback = nullptr,
                                                   SharedUiState* uiState = nullptr);

} // namespace vantelo
