/*
 * Fills the factories by calling one install function per server kind; a further kind needs its
 * own call here before its records can get a client.
 */
#include "server/registry/ServerKinds.h"

#include "server/audio_station/AudioStationApi.h"
#include "server/emby_jellyfin/MediaBrowserApi.h"
#include "server/navidrome/NavidromeApi.h"
#include "server/plex/PlexApi.h"
#include "server/subsonic/SubsonicApi.h"

namespace vantelo {

void installServerApis(ServerApiFactories& factories)
{
    installSubsonicApi(factories);
    installNavidromeApi(factories);
    installEmbyApi(factories);
    installJellyfinApi(factories);
    installPlexApi(factories);
    installAudioStationApi(factories);
}

} // namespace vantelo
