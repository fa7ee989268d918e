#pragma once

#include "model/server/MusicServerType.h"

namespace vantelo {

// 2 when ratings of the server kind run to 10 (Jellyfin, Emby, Plex), else 1:
// a stars filter (0 to 5) is multiplied by it.
inline int ratingScale(MusicServerType currentServerType)
{
    switch (currentServerType) {
    case MusicServerType::jellyfin:
    case MusicServerType::emby:
    case MusicServerType::plex:
        return 2;
    default:
        return 1;
    }
}

} // namespace vantelo
