#pragma once

#include "core/settings/HotKeyAction.h"
#include "model/records/Song.h"

#include <QCoroTask>

namespace vantelo {

class AppNavigator;
class LibraryDatabase;
class PlayerController;
class ServerRegistry;
class SharedUiState;
class TvMode;
class VolumeBloc;
class WindowModeBloc;

// What the hot-key actions reach: playback, the volume, the window, the
// shell's panels and the router.
struct HotKeyTargets {
    PlayerController& player;
    VolumeBloc& volume;
    WindowModeBloc& windowMode;
    SharedUiState& sharedUiState;
    AppNavigator& navigator;
    const ServerRegistry& servers;
    LibraryDatabase& database;
    // In TV mode the remote's keys drive the screens instead.
    const TvMode& tvMode;
};

// Carries out a pressed hot-key action; nothing in TV mode.
QCoro::Task<> runHotKeyAction(HotKeyTargets targets, HotKeyAction action);
// Stars the current song, or removes its star; "Operation successful" when
// the server took it, else the failure's outcome, published on the player's
// event bus (OutcomeEvent) for the application to show. Nothing without a
// current song.
QCoro::Task<> toggleCurrentSongStar(HotKeyTargets targets);
// Closes the now-playing panel and opens the song's information page.
QCoro::Task<> openSongInfo(SharedUiState& sharedUiState, AppNavigator& navigator, QString songId);
// Closes the now-playing panel and opens the songs of the song's year (1970 without one).
void openYearSongs(SharedUiState& sharedUiState, AppNavigator& navigator, const Song& song);

} // namespace vantelo
