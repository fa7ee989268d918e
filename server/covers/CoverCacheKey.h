#pragma once

#include "model/server/MusicServerType.h"

#include <QString>

namespace vantelo {

// The cover file-cache key of an address: the server kind's name, "_", the
// server record's id, "_", then the address's path (with a leading "/"), "?"
// and its query. Scheme, host and port are left out, so another address of
// the same server finds the same entry; credentials (the Subsonic user name
// and every parameter the log masks: t, s, p, api_key, X-Plex-Token, _sid …)
// are left out too, so a new session finds it and no token reaches the disk.
// For Audio Station the query ends before "&_sid=". Servers never share an
// entry, as the server's id is part of the key.
QString cacheKeyForUrl(const QString& url, MusicServerType kind, const QString& serverId);

} // namespace vantelo
