#pragma once

#include "core/async/WeakRef.h"
#include "model/outcome/Outcome.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace vantelo {

class AppNavigator;
class NowPlaying;
class ServerRegistry;
class SharedUiState;

struct ArtistPageOfSong {
    // none: the artists and album artists; true: only the album artists;
    // false: only the artists.
    std::optional<bool> onlyLoadAlbumArtist;
    std::optional<QString> albumId; // read the stored album instead of the song
    std::optional<QString> songId;  // none: the queue's current song
};

// Opens the artist page of the current song (or of the given song or
// album): with one artist its page "/artist_info" (argument "artist": the
// server's details of the artist), with several the chooser "/select_artist",
// then closes the now-playing panel; `busy` is shown while the artist's
// details are read. The outcome "Failed to get artist info" when no artist
// is found, for the caller to show. Without a current server, or with
// neither a song nor an album, only a warning is logged.
QCoro::Task<Outcome> openArtistPageOfCurrentSong(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                 const NowPlaying& player, AppNavigator& navigator,
                                                 SharedUiState& shared, ArtistPageOfSong request = {},
                                                 BusyScope busy = {});

} // namespace vantelo
