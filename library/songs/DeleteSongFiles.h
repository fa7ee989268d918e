#pragma once

#include "core/async/WeakRef.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/TransformSettings.h"
#include "model/outcome/Outcome.h"
#include "model/records/Song.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>

namespace vantelo {

class AppEventBus;
class PlayerController;
class ServerRegistry;

// Where a song's local files may lie: the download folder (a local record's
// "cached_file_path" is relative to it) and the song cache, with the
// transcoding format a cached copy may be named after.
struct SongFileFolders {
    QString musicFolder;
    QString songCacheFolder;
    AudioFormat transcodeFormat = AudioFormat::mp3;
};
// The folders in force (the default download folder, the song cache and the
// format of the transcoding settings).
SongFileFolders currentSongFileFolders(SectionHolder<TransformSettings>& transform);
// The song's copy in the song cache, whichever of its names it has: its own
// suffix, else the transcoding format's name; when neither file exists, the
// name under its own suffix.
QString cachedAudioPath(const SongEntity& song, const SongFileFolders& folders);

// Confirmed deletion of the songs' local files: each song's cached copy and
// downloaded file go, and its local record forgets the download. A file is
// only deleted when its real path (links resolved) lies inside one of the
// `folders`; any other is left alone and logged. With `alsoDeleteFromServer`
// and a connected server the songs are then deleted on the server and, when
// it agrees, from the library (song, local_song and playlist relation rows;
// SongsDeletedEvent). When `player`'s current song is among the songs whose
// local record was cleared, the player reads it again, so it stops pointing
// at the deleted file (none: nothing plays). Answers one outcome: "Delete
// Success", "Delete failed" when the server refuses (local files stay
// deleted), or "Not connected to the music service" when the server deletion
// was asked without a server.
// The caller shows it, and the loading overlay for the time of the deletion.
QCoro::Task<Outcome> deleteSongFiles(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                     QList<SongEntity> songs,
                                     bool alsoDeleteFromServer, SongFileFolders folders, AppEventBus& bus,
                                     PlayerController* player);

} // namespace vantelo
