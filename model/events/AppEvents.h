#pragma once

#include "core/text/AppLanguage.h"
#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Playlist.h"
#include "model/records/RowId.h"
#include "model/records/Song.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo {

// The small event classes of the application event bus. Each is an immutable
// record built by its publisher; none has behaviour of its own. Events that
// carry library records (songs, albums, artists, playlists, routes) live next
// to those records.

// The list of configured servers was written under "music_server".
struct MusicServerConfigSavedEvent {};

// The streaming proxy finished serving a song's complete stream.
struct SongStreamCompletedEvent {
    RowKey rowKey;
};

// Songs were deleted from the library (their files, or on the server).
struct SongsDeletedEvent {
    QList<RowKey> rowKeys;
    QStringList itemIds;  // the songs' ids on the server
};

// Lyrics were found or written for a song: kept as its saved lyrics.
struct SongLyricsFoundEvent {
    RowKey rowKey;
    bool overwrite = false;
    QString lyrics; // LRC or plain text
};

// The theme settings saved a new cover style or power-saving mode.
struct CoverDisplayChangedEvent {};

// A lifecycle message as the platform sends it, e.g. "AppLifecycleState.resumed".
struct AppLifecycleChangedEvent {
    QString state;
};

struct ThemeChangedEvent {};

// The sleep timer started, was cancelled, reached its time or stopped playback.
struct SleepTimerChangedEvent {};

// The current server's connection line was chosen or switched.
struct ServerHostChangedEvent {
    bool isFirst = false;
};

// A library synchronisation ended (finished, failed or was cancelled): lists
// read from the library may have changed as a whole.
struct LibrarySyncEndedEvent {};

// One song, an artist or an album changed (each publisher fills exactly one).
struct LibraryItemsUpdatedEvent {
    std::optional<QList<Song>> songs;
    std::optional<Artist> artist;
    std::optional<Album> album;
};

enum class OperationType { add = 0 };

// A playlist's details were re-read from the server and stored.
struct PlaylistChangedEvent {
    Playlist playlist;
    OperationType type = OperationType::add;
};

enum class RouteChangedType { didPush = 0, didPop = 1, didReplace = 2, didRemove = 3 };

// A page's route as listeners of route changes see it; name is empty for
// routes reached by location only.
struct RouteSettings {
    QString name;
    QString location;
    bool operator==(const RouteSettings&) const = default;
};

// A page was pushed, popped, replaced or removed on the navigator of the
// pages: route is the one concerned, previousRoute the other one involved
// (the one below, the one popped back to, or the replaced one).
struct RouteChangedEvent {
    RouteChangedType type = RouteChangedType::didPush;
    RouteSettings route;
    std::optional<RouteSettings> previousRoute;
};

} // namespace vantelo
