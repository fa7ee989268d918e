// Audio Station list replies ("data" holding "songs", "albums", ...).
#include "FuzzSupport.h"
#include "server/audio_station/AudioStationReplies.h"
#include "server/readers/AudioStationReaders.h"

using namespace vantelo;

// Feeds one input to the four list readers and then to the lookups beside them, with fixed ids so
// that only the bytes vary.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QString server = QStringLiteral("ds");
    // A ReplyReadError that gets this far ends the input as refused data; an exception of another
    // type would leave the function and count as a crash.
    try {
        const JsonReply reply(fuzz::bytesOf(data, size));
        // Looks up one list under "/data/" of an object root; a root of another type goes to the
        // reader as it is, so readers meet wrong shapes too.
        auto listOf = [&](const char* key) {
            JsonValue list = reply.root();
            if (list.is_object())
                (void)reply.root().at_pointer(std::string("/data/") + key).get(list);
            return list;
        };
        fuzz::readOrRefuse([&] { readAudioStationSongs(listOf("songs"), server); });
        fuzz::readOrRefuse([&] { readAudioStationAlbums(listOf("albums"), server); });
        fuzz::readOrRefuse([&] { readAudioStationArtists(listOf("artists"), server); });
        fuzz::readOrRefuse([&] { readAudioStationPlaylists(listOf("playlists"), QStringLiteral("me"), server); });
        // What the client reads beside the item readers: totals, texts, nested maps.
        (void)stationCount(reply, {"total"});
        (void)stationCount(reply, {"version", "major"});
        (void)stationText(reply, {"sid"});
        (void)stationDataAt(reply, {"playlists"});
    } catch (const ReplyReadError&) {
    }
    return 0;
}
