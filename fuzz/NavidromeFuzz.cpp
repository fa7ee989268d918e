// Navidrome's own JSON replies (songs, albums, artists, playlists, radio
// stations, genres, similar artists) and the structured lyrics inside its songs.
#include "FuzzSupport.h"
#include "server/readers/NavidromeReaders.h"
#include "server/readers/StructuredLyrics.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QByteArray body = fuzz::bytesOf(data, size);
    const QString server = QStringLiteral("nd");
    // This try covers parsing and taking the root. Each reader below has its own catch, so an
    // input the songs reader refuses still reaches albums, artists and the rest. Only
    // ReplyReadError counts as a refusal; another exception type leaves the target and ends the
    // run.
    try {
        const JsonReply reply(body);
        const JsonValue root = reply.root();
        fuzz::readOrRefuse([&] { readNavidromeSongs(root, server); });
        fuzz::readOrRefuse([&] { readNavidromeSubsonicSongs(root, server); });
        fuzz::readOrRefuse([&] { readNavidromeAlbums(root, server); });
        fuzz::readOrRefuse([&] { readNavidromeArtists(root, server); });
        fuzz::readOrRefuse([&] { readNavidromePlaylists(root, server); });
        fuzz::readOrRefuse([&] { readRadioStations(root, server); });
        fuzz::readOrRefuse([&] { navidromeGenreFromJson(root); });
        fuzz::readOrRefuse([&] { subsonicJsonArtist(root, server); });
    } catch (const ReplyReadError&) {
    }
    // The raw bytes are read again as lyrics text, even when they were refused as a reply above.
    try {
        structuredLyricsToLrc(QString::fromUtf8(body));
    } catch (const ReplyReadError&) {
    }
    return 0;
}
