// Plex MediaContainer replies.
#include "FuzzSupport.h"
#include "server/readers/PlexReaders.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QString section = QStringLiteral("3");
    const QString server = QStringLiteral("px");
    try {
        const XmlReply reply(fuzz::bytesOf(data, size));
        const XmlNode root = reply.root();
        readPlexTracks(root, section, server);
        readPlexAlbums(root, section, server);
        readPlexArtists(root, section, server);
        readPlexPlaylists(root, section, server, QStringLiteral("me"));
    } catch (const ReplyReadError&) {
    }
    return 0;
}
