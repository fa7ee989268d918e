/*
 * Plex XML fixtures are read into songs, albums, artists and playlists, and the tests pin how each
 * kind treats data that is absent or malformed. As with the other list readers, good entries go to
 * items and rejected ones to failures with their id. The section id passed in is copied into the
 * records, and the playlist reader also takes the owner's name. The fallbacks differ between
 * kinds, above all for dates and stars, so a change made for one must not be carried over to
 * another unchecked.
 */
#include "FakeClock.h"
#include "Fixtures.h"
#include "model/records/ModelDates.h"
#include "server/readers/PlexReaders.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Builds an expected date from epoch seconds, fixed to UTC so that it does not depend on the
// machine's zone; 1700000000 is 2023-11-14 22:13:20.
QDateTime plexSeconds(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); }

} // namespace

TEST(PlexReaders, Tracks)
{
    // Must exist before the read, because the third track takes its starred time from the clock.
    test::ScopedFakeClock clock;
    const XmlReply reply(test::fixtureBytes(QStringLiteral("plex/tracks.xml")));
    const auto read = readPlexTracks(reply.root(), QStringLiteral("3"), QStringLiteral("px"));
    ASSERT_EQ(read.items.size(), 3);

    const Song& loved = read.items[0];
    EXPECT_EQ(loved.serverType, QStringLiteral("plex"));
    EXPECT_EQ(loved.sectionId, QStringLiteral("3"));
    EXPECT_EQ(loved.id, QStringLiteral("101"));
    // For a Plex track removeId equals id, unlike a Navidrome playlist entry, where the two
    // differ.
    EXPECT_EQ(loved.removeId, QStringLiteral("101"));
    EXPECT_EQ(loved.album, QStringLiteral("晴天"));
    EXPECT_EQ(loved.albumId, QStringLiteral("201"));
    EXPECT_EQ(loved.artists, QStringList{QStringLiteral("周杰伦")});
    // The one artist fills both lists, and the same holds for the ids.
    EXPECT_EQ(loved.albumArtists, loved.artists);
    EXPECT_EQ(loved.artistIds, QStringList{QStringLiteral("301")});
    EXPECT_EQ(loved.albumArtistIds, loved.artistIds);
    EXPECT_EQ(loved.duration, 269);  // milliseconds, truncated
    EXPECT_EQ(loved.discNumber, 1);
    EXPECT_EQ(loved.track, 2);
    EXPECT_EQ(loved.year, 2003);
    EXPECT_EQ(loved.coverArtId, QStringLiteral("/library/metadata/201/thumb/1700000000"));
    EXPECT_EQ(loved.createTime, plexSeconds(1700000000));
    EXPECT_TRUE(isUtc(*loved.createTime));
    EXPECT_EQ(loved.lastPlayTime, plexSeconds(1700003600));
    EXPECT_EQ(loved.rating, 10);
    // The star is derived from the rating: 10 counts as loved and takes the time of the rating,
    // while the next track with 8 stays unstarred.
    EXPECT_EQ(loved.starred, plexSeconds(1700007200));
    EXPECT_EQ(loved.playCount, 7);
    EXPECT_EQ(loved.type, QStringLiteral("track"));
    EXPECT_EQ(loved.bitRate, 320);
    EXPECT_EQ(loved.suffix, QStringLiteral("mp3"));
    EXPECT_EQ(loved.path, QStringLiteral("/music/jay/02.mp3"));
    EXPECT_EQ(loved.size, 10800000);
    EXPECT_DOUBLE_EQ(loved.trackGain, -6.5);  // the first audio stream only
    EXPECT_DOUBLE_EQ(loved.trackPeak, 0.97);
    EXPECT_DOUBLE_EQ(loved.albumGain, -7.25);
    EXPECT_DOUBLE_EQ(loved.albumPeak, 0.99);
    // One string carries the part's path and, after commas, further values. The second track has
    // the path alone, so code that splits this must accept a string without commas.
    EXPECT_EQ(loved.mediaSourceId, QStringLiteral("/library/parts/21/1700000000/file.mp3,901,902"));
    EXPECT_TRUE(loved.canDelete);
    // The number is padded to five digits so that comparing text gives numeric order: "00002"
    // sorts before "00010", while a plain "2" would sort after "10".
    EXPECT_EQ(loved.titleAlpha, QStringLiteral("track 00002"));

    const Song& eight = read.items[1];
    EXPECT_EQ(eight.rating, 8);
    EXPECT_FALSE(eight.starred);
    // A missing album id becomes the word "unknown", while missing artists give an empty list
    // without a placeholder.
    EXPECT_EQ(eight.albumId, QStringLiteral("unknown"));
    EXPECT_TRUE(eight.artists.isEmpty());
    // Disc and track tell two cases apart: a malformed number gives nullopt, an absent one gives
    // 0, as the third track shows. Bit rate and size do not and end at 0.
    EXPECT_EQ(eight.discNumber, std::nullopt);  // present but not an integer
    EXPECT_EQ(eight.track, std::nullopt);
    EXPECT_EQ(eight.year, std::nullopt);
    EXPECT_EQ(eight.duration, 0);
    EXPECT_EQ(eight.bitRate, 0);
    EXPECT_EQ(eight.size, 0);
    EXPECT_EQ(eight.suffix, QStringLiteral("flac"));
    EXPECT_FALSE(eight.path);
    EXPECT_FALSE(eight.createTime);
    EXPECT_DOUBLE_EQ(eight.trackGain, 0.0);
    EXPECT_EQ(eight.mediaSourceId, QStringLiteral("/library/parts/22/file.flac"));

    const Song& ten = read.items[2];
    EXPECT_EQ(ten.starred, clock->now());  // loved without a rating time
    EXPECT_FALSE(ten.createTime);          // dates never fail
    EXPECT_EQ(ten.bitRate, 0);             // "integer or none" gives 0
    EXPECT_EQ(ten.size, 0);
    // The source id is an empty string when the track offers no usable part path.
    EXPECT_EQ(ten.mediaSourceId, QString());
    EXPECT_EQ(ten.discNumber, 0);          // absent gives 0
    EXPECT_EQ(ten.track, 0);

    // Bad dates and numbers are absorbed above, but these two tracks are rejected whole, and the
    // first message has to name the Media element.
    ASSERT_EQ(read.failures.size(), 2);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("104"));
    EXPECT_TRUE(read.failures[0].message.contains(QStringLiteral("Media")));
    EXPECT_EQ(read.failures[1].itemId, QStringLiteral("105"));
}

TEST(PlexReaders, Albums)
{
    test::ScopedFakeClock clock;
    const XmlReply reply(test::fixtureBytes(QStringLiteral("plex/albums.xml")));
    const auto read = readPlexAlbums(reply.root(), QStringLiteral("3"), QStringLiteral("px"));
    ASSERT_EQ(read.items.size(), 3);

    const Album& full = read.items[0];
    EXPECT_EQ(full.title, QStringLiteral("晴天"));
    EXPECT_EQ(full.artists, QStringList{QStringLiteral("周杰伦")});
    EXPECT_EQ(full.albumArtistIds, QStringList{QStringLiteral("301")});
    EXPECT_EQ(full.year, 2003);
    EXPECT_EQ(full.coverArtId, QStringLiteral("/library/metadata/201/thumb/1700000000"));
    EXPECT_EQ(full.createdTime, plexSeconds(1700000000));
    EXPECT_EQ(full.songCount, 10);
    EXPECT_DOUBLE_EQ(full.rating, 10.0);
    EXPECT_EQ(full.starred, plexSeconds(1700007200));
    EXPECT_EQ(full.duration, 0);

    const Album& noTime = read.items[1];
    EXPECT_EQ(noTime.title, QStringLiteral("unknown"));
    // The album has the loved rating but no rating time, so the star is lost here, where a track
    // would take the present time.
    EXPECT_FALSE(noTime.starred);  // unlike a track, no fallback to the reading time
    EXPECT_EQ(noTime.year, std::nullopt);
    // The cover id is set but empty, whereas a playlist without a cover leaves it unset; test for
    // both before using it.
    EXPECT_EQ(noTime.coverArtId, QString());
    // Albums fall back to the present for a missing creation time, while tracks leave it unset.
    EXPECT_EQ(noTime.createdTime, clock->now());

    EXPECT_DOUBLE_EQ(read.items[2].rating, 0.0);  // not numeric

    ASSERT_EQ(read.failures.size(), 1);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("204"));
}

TEST(PlexReaders, Artists)
{
    const XmlReply reply(test::fixtureBytes(QStringLiteral("plex/artists.xml")));
    const auto read = readPlexArtists(reply.root(), QStringLiteral("3"), QStringLiteral("px"));
    ASSERT_TRUE(read.failures.isEmpty());  // Plex ratings never fail
    ASSERT_EQ(read.items.size(), 4);

    const Artist& jay = read.items[0];
    EXPECT_EQ(jay.indexType, QStringLiteral("Z"));
    // Markup in the biography is passed on and not stripped, so whoever displays it receives tags.
    EXPECT_EQ(jay.biography, QStringLiteral("Singer <b>bold</b>"));
    EXPECT_EQ(jay.artistImageUrl, QStringLiteral("/library/metadata/301/thumb/1700000000"));
    EXPECT_EQ(jay.rating, 10);
    EXPECT_EQ(jay.starred, plexSeconds(1700007200));
    // The album count is a plain 0, while the song count is left unset, so only the latter can be
    // told apart from a real zero.
    EXPECT_EQ(jay.albumCount, 0);
    EXPECT_FALSE(jay.songCount);

    EXPECT_EQ(read.items[1].rating, 7);
    EXPECT_FALSE(read.items[1].starred);
    EXPECT_EQ(read.items[1].indexType, QStringLiteral("A"));
    EXPECT_FALSE(read.items[2].starred);
    // An artist with neither a usable rating nor a name is still returned, and the empty name is
    // filed under "#".
    EXPECT_EQ(read.items[3].rating, 0);
    EXPECT_EQ(read.items[3].name, QString());
    EXPECT_EQ(read.items[3].indexType, QStringLiteral("#"));
}

TEST(PlexReaders, Playlists)
{
    test::ScopedFakeClock clock;
    const XmlReply reply(test::fixtureBytes(QStringLiteral("plex/playlists.xml")));
    const auto read = readPlexPlaylists(reply.root(), QStringLiteral("3"), QStringLiteral("px"), QStringLiteral("me"));
    ASSERT_EQ(read.items.size(), 2);

    const Playlist& favourites = read.items[0];
    EXPECT_EQ(favourites.type, QStringLiteral("plex"));
    EXPECT_EQ(favourites.owner, QStringLiteral("me"));
    // This is 185 seconds. Tracks above are converted to seconds and Navidrome playlists give 185
    // for the same length, so the unit depends on where the playlist came from.
    EXPECT_EQ(favourites.duration, 185000);  // kept in milliseconds
    EXPECT_EQ(favourites.songCount, 12);
    EXPECT_EQ(favourites.coverArtId, QStringLiteral("/playlists/401/composite/1700000000"));
    EXPECT_EQ(favourites.createTime, plexSeconds(1700000000));
    EXPECT_EQ(favourites.updateTime, plexSeconds(1700003600));
    EXPECT_FALSE(favourites.isPublic);

    // Both times fall back to the clock, each on its own field, so they come out equal here.
    EXPECT_EQ(read.items[1].createTime, clock->now());
    EXPECT_EQ(read.items[1].updateTime, clock->now());
    EXPECT_FALSE(read.items[1].coverArtId);

    ASSERT_EQ(read.failures.size(), 1);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("403"));
}
