/*
 * Reads stored Emby and Jellyfin replies through one shared set of readers and checks the
 * resulting songs, albums, artists, playlists, lyrics and sections. The last argument of the list
 * readers chooses the service: true gives Emby, and leaving it out gives Jellyfin. List readers
 * collect failures entry by entry, while the lyric and section functions work on one value and
 * throw ReplyReadError. Times and lengths arrive in ticks, ten million to the second. A fake clock
 * is installed before the reads whose items are stamped with the reading time.
 */
#include "FakeClock.h"
#include "Fixtures.h"
#include "server/readers/EmbyReaders.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Both services keep the entries under "Items". The lookup is taken without an error check, so the
// fixture must have that key.
JsonValue embyItems(const JsonReply& reply) { return reply.root()["Items"].value_unsafe(); }

} // namespace

TEST(EmbyReaders, Songs)
{
    test::ScopedFakeClock clock;
    const JsonReply reply(test::fixtureBytes(QStringLiteral("emby/songs.json")));
    const auto read = readEmbySongs(embyItems(reply), QStringLiteral("lib1"), QStringLiteral("s1"), true);
    ASSERT_EQ(read.items.size(), 4);

    const Song& full = read.items[0];
    EXPECT_EQ(full.serverType, QStringLiteral("emby"));
    EXPECT_EQ(full.sectionId, QStringLiteral("lib1"));
    // 2,345,000,000 / 10,000,000 is 234.5 seconds, which becomes 235.
    EXPECT_EQ(full.duration, 235);   // 2,345,000,000 ticks, rounded up
    EXPECT_EQ(full.bitRate, 321);    // 320,500 bit/s, rounded up
    EXPECT_EQ(full.size, 31234567);
    EXPECT_EQ(full.suffix, QStringLiteral("flac"));
    EXPECT_EQ(full.path, QStringLiteral("/music/A/Album/04.flac"));
    // Two values share this field: the id of the media source and, after the comma, the number of
    // the lyric stream. Without such a stream the source id stands alone, as "src" does in the
    // Jellyfin test.
    EXPECT_EQ(full.mediaSourceId, QStringLiteral("a1b2,3"));  // the last LRC stream wins
    EXPECT_EQ(full.lyric, QStringLiteral("[00:01.00]Hello"));
    // The song's own image tag stands alone here. A cover borrowed from elsewhere is written as a
    // pair, like "x,t" further down.
    EXPECT_EQ(full.coverArtId, QStringLiteral("songtag"));
    EXPECT_EQ(full.artists, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(full.artistIds, (QStringList{QStringLiteral("ar1"), QStringLiteral("ar2")}));
    EXPECT_EQ(full.albumArtistIds, QStringList{QStringLiteral("ar1")});
    EXPECT_EQ(full.discNumber, 2);
    EXPECT_EQ(full.track, 4);
    EXPECT_EQ(full.year, 2019);
    EXPECT_EQ(full.type, QStringLiteral("Audio"));
    EXPECT_EQ(full.contentType, QStringLiteral("Audio"));
    EXPECT_EQ(full.starred, clock->now());  // a favourite is starred at the reading time
    EXPECT_EQ(full.playCount, 5);
    // The play date comes from the reply, whereas the star above takes the reading time.
    EXPECT_EQ(full.lastPlayTime, test::utcTime(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(full.createTime, test::utcTime(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(full.removeId, QStringLiteral("pe1"));
    EXPECT_TRUE(full.canDelete);
    EXPECT_EQ(full.rating, 0);

    const Song& bare = read.items[1];
    EXPECT_EQ(bare.mediaSourceId, QString());
    EXPECT_EQ(bare.size, 0);
    EXPECT_EQ(bare.suffix, QString());
    // Lyric and path stay unset when absent, while the suffix and the media source id become empty
    // text.
    EXPECT_FALSE(bare.lyric);
    EXPECT_FALSE(bare.path);
    EXPECT_EQ(bare.playCount, 1);  // played, though the count says 0
    EXPECT_FALSE(bare.starred);
    // Disc and track both read as 1 for this song; the Audio Station reader gives 0 for its song
    // without numbers.
    EXPECT_EQ(bare.discNumber, 1);
    EXPECT_EQ(bare.track, 1);
    EXPECT_EQ(bare.year, std::nullopt);
    EXPECT_EQ(bare.duration, 0);
    EXPECT_TRUE(bare.artists.isEmpty());
    EXPECT_FALSE(bare.canDelete);
    EXPECT_FALSE(bare.removeId);

    EXPECT_EQ(read.items[2].coverArtId, QStringLiteral("x,t"));
    EXPECT_EQ(read.items[2].mediaSourceId, QString());  // an empty source list
    // The word null fills both halves of the pair here, so the cover id is not empty even though
    // it names no image.
    EXPECT_EQ(read.items[3].coverArtId, QStringLiteral("null,null"));
    EXPECT_EQ(read.items[3].type, QString());
    EXPECT_FALSE(read.items[3].contentType);

    ASSERT_EQ(read.failures.size(), 1);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("e5"));
    // The message names the field that could not be read.
    EXPECT_TRUE(read.failures[0].message.contains(QStringLiteral("RunTimeTicks")));
}

TEST(EmbyReaders, JellyfinSongsAndAlbums)
{
    const JsonReply songs(test::fixtureBytes(QStringLiteral("jellyfin/songs.json")));
    // The flag is left out, so the same reader labels the song as Jellyfin.
    const auto readSongs = readEmbySongs(embyItems(songs), QStringLiteral("default"), QStringLiteral("j"));
    ASSERT_EQ(readSongs.items.size(), 1);
    EXPECT_EQ(readSongs.items[0].serverType, QStringLiteral("jellyfin"));
    EXPECT_EQ(readSongs.items[0].artistIds, QStringList{QStringLiteral("7")});  // ids turned into text
    EXPECT_EQ(readSongs.items[0].bitRate, 128);
    EXPECT_EQ(readSongs.items[0].mediaSourceId, QStringLiteral("src"));

    const JsonReply albums(test::fixtureBytes(QStringLiteral("jellyfin/albums.json")));
    const auto readAlbums = readEmbyAlbums(embyItems(albums), QStringLiteral("default"), QStringLiteral("j"));
    ASSERT_EQ(readAlbums.items.size(), 1);
    const Album& own = readAlbums.items[0];
    EXPECT_EQ(own.serverType, QStringLiteral("jellyfin"));
    EXPECT_EQ(own.coverArtId, QStringLiteral("ja1"));  // Jellyfin covers by the album's own id
    EXPECT_EQ(own.duration, 1);
    EXPECT_EQ(own.songCount, 1);
    ASSERT_EQ(readAlbums.failures.size(), 1);  // no "Id" for the cover
    EXPECT_TRUE(readAlbums.failures[0].message.contains(QStringLiteral("\"Id\"")));
}

TEST(EmbyReaders, Albums)
{
    test::ScopedFakeClock clock;
    const JsonReply reply(test::fixtureBytes(QStringLiteral("emby/albums.json")));
    const auto read = readEmbyAlbums(embyItems(reply), QStringLiteral("lib1"), QStringLiteral("s1"), true);
    ASSERT_EQ(read.items.size(), 2);

    const Album& full = read.items[0];
    EXPECT_EQ(full.serverType, QStringLiteral("emby"));
    // This is 3,600 seconds and one tick, and it still gives 3601: a started second counts as a
    // whole one, not the nearest.
    EXPECT_EQ(full.duration, 3601);  // 36,000,000,001 ticks
    EXPECT_EQ(full.coverArtId, QStringLiteral("tag1"));
    EXPECT_EQ(full.songCount, 14);
    EXPECT_EQ(full.year, 2005);
    EXPECT_EQ(full.starred, clock->now());
    EXPECT_EQ(full.albumArtists, QStringList{QStringLiteral("Various")});
    EXPECT_EQ(full.createdTime, test::utcTime(2024, 1, 2, 3, 4, 5));
    EXPECT_DOUBLE_EQ(full.rating, 0.0);

    const Album& borrowed = read.items[1];
    // The cover is taken from another item, so that item's id goes in front of the tag, separated
    // by a comma.
    EXPECT_EQ(borrowed.coverArtId, QStringLiteral("item7,tag7"));
    // With no date taken from the reply, the creation time falls back to the reading time.
    EXPECT_EQ(borrowed.createdTime, clock->now());
    EXPECT_FALSE(borrowed.starred);

    ASSERT_EQ(read.failures.size(), 1);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("ea3"));
}

TEST(EmbyReaders, Artists)
{
    test::ScopedFakeClock clock;
    const JsonReply reply(test::fixtureBytes(QStringLiteral("emby/artists.json")));
    const auto read = readEmbyArtists(embyItems(reply), QStringLiteral("lib1"), QStringLiteral("s1"), true);
    ASSERT_EQ(read.items.size(), 2);

    const Artist& jay = read.items[0];
    // Comparing the printed form checks type, server, id and name in one go.
    EXPECT_EQ(toString(jay), QStringLiteral("Artist{type: emby, serverId: s1, itemId: ear1, name: 周杰伦}"));
    EXPECT_EQ(jay.indexType, QStringLiteral("Z"));
    EXPECT_EQ(jay.biography, QStringLiteral("<b>Singer</b>"));
    EXPECT_EQ(jay.albumCount, 9);
    EXPECT_EQ(jay.songCount, 120);
    EXPECT_EQ(jay.playCount, 0);
    EXPECT_EQ(jay.starred, clock->now());
    // Rating and size stay unset, unlike the play count, which is a real 0.
    EXPECT_FALSE(jay.rating);
    EXPECT_FALSE(jay.size);

    const Artist& abba = read.items[1];
    EXPECT_EQ(abba.indexType, QStringLiteral("A"));
    EXPECT_EQ(abba.songCount, 0);
    EXPECT_EQ(abba.playCount, 0);
    EXPECT_FALSE(abba.starred);

    ASSERT_EQ(read.failures.size(), 2);  // no name; a number as the name
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("ear3"));
    EXPECT_EQ(read.failures[1].itemId, QStringLiteral("ear4"));

    // The same reply read without the flag differs in the service name that the artist carries.
    const auto jellyfin = readEmbyArtists(embyItems(reply), QStringLiteral("lib1"), QStringLiteral("s1"));
    EXPECT_EQ(jellyfin.items[0].serverType, QStringLiteral("jellyfin"));
}

TEST(EmbyReaders, Playlists)
{
    test::ScopedFakeClock clock;
    const JsonReply reply(test::fixtureBytes(QStringLiteral("emby/playlists.json")));
    const auto read =
        readEmbyPlaylists(embyItems(reply), QStringLiteral("me"), QStringLiteral("lib1"), QStringLiteral("s1"), true);
    ASSERT_EQ(read.items.size(), 2);

    const Playlist& trip = read.items[0];
    EXPECT_EQ(trip.type, QStringLiteral("emby"));
    EXPECT_EQ(trip.owner, QStringLiteral("me"));
    EXPECT_EQ(trip.sectionId, QStringLiteral("lib1"));
    // 185 seconds and one tick round up to 186.
    EXPECT_EQ(trip.duration, 186);  // 1,850,000,001 ticks
    EXPECT_EQ(trip.songCount, 30);
    EXPECT_EQ(trip.coverArtId, QStringLiteral("ptag"));
    EXPECT_FALSE(trip.isPublic);
    EXPECT_EQ(trip.createTime, test::utcTime(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(trip.updateTime, test::utcTime(2024, 1, 3, 3, 4, 5));

    const Playlist& bare = read.items[1];
    // A playlist without a cover leaves the id unset, while its missing length reads as 0.
    EXPECT_FALSE(bare.coverArtId);
    EXPECT_EQ(bare.duration, 0);
    EXPECT_EQ(bare.createTime, clock->now());

    ASSERT_EQ(read.failures.size(), 1);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("ep3"));

    const auto jellyfin =
        readEmbyPlaylists(embyItems(reply), QStringLiteral("me"), QStringLiteral("lib1"), QStringLiteral("s1"));
    EXPECT_EQ(jellyfin.items[0].type, QStringLiteral("jellyfin"));
}

TEST(EmbyReaders, LyricLinesBecomeLrc)
{
    // emby chooses the function under test: trackEventsToLrc reads StartPositionTicks,
    // lyricLinesToLrc reads Start.
    struct Case {
        const char* json;
        bool emby;
        QString lrc;
    };
    // 123,456,789 ticks are 12.3456789 seconds and give 12.345, so the milliseconds are cut off,
    // not rounded. A line without a start keeps its bare text, and one without text keeps its
    // stamp and the space after it. Line breaks stand only between lines, so there is none at the
    // end.
    const Case cases[] = {
        {R"([{"Text":"la","StartPositionTicks":123456789}])", true, QStringLiteral("[00:12.345] la")},
        {R"([{"Text":"la","Start":123456789},{"Text":"no time"},{"Start":0}])", false,
         QStringLiteral("[00:12.345] la\nno time\n[00:00.000] ")},
        // Minutes count within the hour: 61 minutes show as 01.
        {R"([{"Text":"late","Start":36600000000}])", false, QStringLiteral("[01:00.000] late")},
        {R"([])", false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const JsonReply reply(QByteArray(c.json));
        EXPECT_EQ(c.emby ? trackEventsToLrc(reply.root()) : lyricLinesToLrc(reply.root()), c.lrc);
    }
    // A number where text belongs is not converted. The whole call throws, since there is no
    // failure list to put a single line in.
    const JsonReply wrongKind(QByteArray(R"([{"Text":5,"Start":0}])"));
    EXPECT_THROW(lyricLinesToLrc(wrongKind.root()), ReplyReadError);
}

TEST(EmbyReaders, ViewsBecomeSections)
{
    const JsonReply reply(QByteArray(R"([{"Name":"Music","Id":"v1","CollectionType":"music"},{"Id":"v2"}])"));
    const JsonValue views = reply.root();
    const MSSection music = sectionFromEmbyView(views.at(0).value_unsafe());
    EXPECT_EQ(music.key, QStringLiteral("v1"));
    EXPECT_EQ(music.type, QStringLiteral("music"));
    EXPECT_EQ(music.title, QStringLiteral("Music"));
    EXPECT_FALSE(music.refreshing);
    // Only the id is given here; the missing name and type read as empty text. The numeric name
    // below is an error instead, so absent and wrong kind are treated differently.
    const MSSection bare = sectionFromEmbyView(views.at(1).value_unsafe());
    EXPECT_EQ(bare.type, QString());
    EXPECT_EQ(bare.title, QString());
    const JsonReply numbered(QByteArray(R"({"Name":7,"Id":"v3"})"));
    EXPECT_THROW(sectionFromEmbyView(numbered.root()), ReplyReadError);
}
