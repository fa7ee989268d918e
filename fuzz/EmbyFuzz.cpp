// Emby and Jellyfin item lists.
#include "FuzzSupport.h"
#include "server/emby_jellyfin/MediaBrowserReplies.h"
#include "server/readers/EmbyReaders.h"

using namespace vantelo;

// Runs one input through the readers of whole replies, then through the item readers, so the same
// bytes are tried as many shapes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QString section = QStringLiteral("s1");
    const QString server = QStringLiteral("em");
    try {
        const JsonReply reply(fuzz::bytesOf(data, size));
        // The replies around the items: logins, totals, tasks, views, lyrics.
        fuzz::readOrRefuse([&] { mediaBrowserLoginOf(reply.root()); });
        fuzz::readOrRefuse([&] { mediaBrowserTotal(reply.root()); });
        fuzz::readOrRefuse([&] {
            // A fresh status for each input, so nothing carries over from the one before.
            ScanStatus scan;
            takeLibraryScanTask(reply.root(), scan);
        });
        fuzz::readOrRefuse([&] { sectionFromEmbyView(reply.root()); });
        fuzz::readOrRefuse([&] { trackEventsToLrc(reply.root()); });
        fuzz::readOrRefuse([&] { lyricLinesToLrc(reply.root()); });
        fuzz::readOrRefuse([&] { mediaBrowserNamedItems(reply.root()); });
        // An object root is searched for "Items", and the lookup's returned status is discarded; a
        // root of another type, such as a bare array, goes to the readers directly.
        JsonValue items = reply.root();
        if (items.is_object())
            (void)items["Items"].get(items);
        // Both settings of the flag read the same items, which makes eight reader calls for an
        // input that gets through the loop.
        for (const bool isEmby : {true, false}) {
            fuzz::readOrRefuse([&] { readEmbySongs(items, section, server, isEmby); });
            fuzz::readOrRefuse([&] { readEmbyAlbums(items, section, server, isEmby); });
            fuzz::readOrRefuse([&] { readEmbyArtists(items, section, server, isEmby); });
            fuzz::readOrRefuse([&] { readEmbyPlaylists(items, QStringLiteral("me"), section, server, isEmby); });
        }
    } catch (const ReplyReadError&) {
    }
    return 0;
}
