// Plex replies: MediaContainer pages and the account service's and the
// server's own documents.
#include "FuzzSupport.h"
#include "server/readers/PlexAccountReaders.h"
#include "server/readers/PlexReaders.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QString section = QStringLiteral("3");
    const QString server = QStringLiteral("px");
    const QByteArray bytes = fuzz::bytesOf(data, size);
    try {
        const XmlReply reply(bytes);
        const XmlNode root = reply.root();
        // These readers share one try: the first to throw ReplyReadError skips those after it and
        // the loop over the children.
        readPlexTracks(root, section, server);
        readPlexAlbums(root, section, server);
        readPlexArtists(root, section, server);
        readPlexPlaylists(root, section, server, QStringLiteral("me"));
        plexServerInfoFromXml(root);
        for (XmlNode child : root.children()) {
            // A catch per child lets the loop go on to the next sibling after a refusal, though
            // the remaining readers are skipped for the refused child.
            try {
                plexResourceFromElement(child);
                sectionFromPlexDirectory(child);
                plexMatchFromElement(child);
            } catch (const ReplyReadError&) {
            }
        }
    } catch (const ReplyReadError&) {
    }
    // Takes the raw bytes instead of the parsed root, so it runs even when the block above gave
    // up.
    try {
        plexUserToJson(plexUserFromXml(bytes));
    } catch (const ReplyReadError&) {
    }
    return 0;
}
