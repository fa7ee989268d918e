#pragma once

#include "core/async/WeakRef.h"
#include "model/outcome/Outcome.h"
#include "model/records/Song.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace vantelo {

class PlaylistDialogs;
class ServerRegistry;

// Imports an M3U or text playlist file into a new playlist of the current
// server (named as the file says, else after the file) or, with
// `playlistId`, into that playlist. The user first confirms that the library
// is synchronised; the file's entries are matched against the local copy
// (path, else title and artist) and the matches added. `playlistsChanged`
// runs after a successful import (the home page reloads its playlists).
// Every ending answers its outcome, for the caller to show; `busy` (the
// caller's loading overlay), shown from the file choice on, ends first.
QCoro::Task<Outcome> importPlaylistFile(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                        PlaylistDialogs& dialogs, std::function<void()> playlistsChanged,
                                        std::optional<QString> playlistId = std::nullopt, BusyScope busy = {});

// Exports songs as a playlist file: the user picks the format and the path;
// only that path is written, and only once the whole file is ready. Answers
// "Export Success" or "Export Failed" (nothing when the user cancelled).
QCoro::Task<Outcome> exportPlaylist(PlaylistDialogs& dialogs, QString playlistName, QList<Song> songs);

} // namespace vantelo
