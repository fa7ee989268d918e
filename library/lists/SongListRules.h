#pragma once

#include "library/current/CurrentServerType.h"
#include "model/server/MusicServerType.h"
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerRegistry.h"

#include <QString>

namespace vantelo {

// What the rules of a song list page depend on: the server in use (if any),
// its kind and whether it is read directly, and the list's source key
// ("all_music", "local_music", "song_list", ...).
struct SongListRuleInput {
    bool connected = false;
    MusicServerType kind = MusicServerType::subsonic;
    bool directMode = false;
    QString source;
};

// Which narrowing a list allows (isMultipleVersionsFilterEnabled,
// isFileTypeFilterEnabled, isDecadeFilterEnabled): lists read from the local
// copy allow every filter; in direct mode only what the server's own song
// query supports. isSortEnabled: whether the list can be sorted (by the local
// query or the server's). songListRuleInput: the input for `source` with the
// server in use now.
namespace songlistrules {

// These sources are always read from the local copy, direct mode or not.
inline bool readsLocalCopy(const SongListRuleInput& input)
{
    return !input.directMode || input.source == QLatin1String("local_music") || input.source == QLatin1String("suggest")
           || input.source == QLatin1String("folder");
}

} // namespace songlistrules

inline SongListRuleInput songListRuleInput(const ServerRegistry& registry, const QString& source)
{
    SongListRuleInput input;
    input.source = source;
    if (const MusicServerApi* client = currentServerEntry(registry)) {
        input.connected = true;
        input.kind = currentServerType(client);
        input.directMode = isDirectMode(*client);
    }
    return input;
}

inline bool isMultipleVersionsFilterEnabled(const SongListRuleInput& input)
{
    return input.connected && songlistrules::readsLocalCopy(input);
}

inline bool isFileTypeFilterEnabled(const SongListRuleInput& input)
{
    return input.connected
           && (songlistrules::readsLocalCopy(input) || input.kind == MusicServerType::subsonic
               || input.kind == MusicServerType::navidrome);
}

inline bool isDecadeFilterEnabled(const SongListRuleInput& input)
{
    return input.connected
           && (songlistrules::readsLocalCopy(input) || input.kind == MusicServerType::jellyfin || input.kind == MusicServerType::emby);
}

inline bool isSortEnabled(const SongListRuleInput& input)
{
    if (!input.connected)
        return false;
    if (input.source == QLatin1String("song_list"))
        return input.kind != MusicServerType::subsonic && input.kind != MusicServerType::audioStation
               && input.kind != MusicServerType::plex;
    if (input.source == QLatin1String("suggest"))
        return false;
    if (!input.directMode)
        return true;
    switch (input.kind) {
    case MusicServerType::subsonic:
        return input.source == QLatin1String("local_music") || input.source == QLatin1String("folder");
    case MusicServerType::plex:
        return input.source != QLatin1String("folder") && input.source != QLatin1String("album");
    default:
        return true;
    }
}

// Whether the page's search field takes text: never on a playlist; in direct
// mode not where the server's own query cannot search the list.
inline bool isSearchAllowed(const SongListRuleInput& input)
{
    if (!input.connected || input.source == QLatin1String("song_list"))
        return false;
    if (!input.directMode)
        return true;
    switch (input.kind) {
    case MusicServerType::subsonic:
        return input.source != QLatin1String("starred_music") && input.source != QLatin1String("album");
    case MusicServerType::audioStation:
        return input.source != QLatin1String("all_music") && input.source != QLatin1String("starred_music")
               && input.source != QLatin1String("album");
    default:
        return true;
    }
}

// Whether the page shows its filter button: never on a folder or a playlist;
// in direct mode not where the server's own query cannot filter the list.
inline bool isFilterAllowed(const SongListRuleInput& input)
{
    if (!input.connected || input.source == QLatin1String("folder") || input.source == QLatin1String("song_list"))
        return false;
    if (!input.directMode)
        return true;
    switch (input.kind) {
    case MusicServerType::subsonic:
        return input.source == QLatin1String("suggest") || input.source == QLatin1String("local_music");
    case MusicServerType::audioStation:
        return input.source != QLatin1String("starred_music");
    default:
        return true;
    }
}

} // namespace vantelo
