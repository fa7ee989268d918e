#include "server/registry/ServerKinds.h"

#include "server/audio_station/AudioStationApi.h"
#include "server/emby_jellyfin/MediaBrowserApi.h"
#include "server/navidrome/NavidromeApi.h"
#include "server/plex/PlexApi.h"
#include "server/subsonic/SubsonicApi.h"

namespace vantelo {

void registerServerApis()
{
    registerSubsonicApi();
    registerNavidromeApi();
    registerEmbyApi();
    registerJellyfinApi();
    registerPlexApi();
    registerAudioStationApi();
}

} // namespace vantelo
