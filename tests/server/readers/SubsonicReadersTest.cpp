/*
 * Checks how Subsonic XML replies become Song, Album, Artist and Playlist records. A fixture is
 * parsed by XmlReply, an element of it goes to a list reader together with the server id, and the
 * result carries the good items and the failures side by side. The single-element readers throw
 * ReplyReadError instead, which gives access to the kind of error and the field. Where a reply
 * lacks a creation time the readers take it from the clock, so tests that check this install a
 * fake one before reading.
 */
#include "FakeClock.h"
#include "Fixtures.h"
#include "model/records/ModelDates.h"
#include "server/readers/SubsonicReaders.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(SubsonicReaders, Songs)
{
    // Must exist before the read below: songs without a usable creation time get the clock's time,
    // and the comparisons with clock->now() rely on that being the fake one.
    test::ScopedFakeClock clock;
    const XmlReply reply(test::fixtureBytes(QStringLiteral("subsonic/songs.xml")));
    const auto read = readSubsonicSongs(reply.root().child("randomSongs"), QStringLiteral("srv"));
    ASSERT_TRUE(read.failures.isEmpty());
    ASSERT_EQ(read.items.size(), 3);

    const Song& full = read.items[0];
    EXPECT_EQ(full.serverType, QStringLiteral("subsonic"));
    EXPECT_EQ(full.serverId, QStringLiteral("srv"));
    EXPECT_EQ(full.sectionId, QStringLiteral("default"));
    EXPECT_EQ(full.title, QStringLiteral("Track 7 & More"));
    EXPECT_EQ(full.artists, QStringList { QStringLiteral("周杰伦") });
    EXPECT_EQ(full.artistIds, QStringList { QStringLiteral("ar1") });
    EXPECT_EQ(full.albumId, QStringLiteral("al1"));
    EXPECT_EQ(full.discNumber, 2);
    EXPECT_EQ(full.track, 7);
    EXPECT_EQ(full.year, 2003);
    EXPECT_EQ(full.coverArtId, QStringLiteral("al-1"));
    EXPECT_EQ(full.size, 7654321);
    EXPECT_EQ(full.duration, 269);
    EXPECT_EQ(full.bitRate, 320);
    EXPECT_EQ(full.playCount, 12);
    EXPECT_EQ(full.rating, 4);
    EXPECT_EQ(full.contentType, QStringLiteral("audio/mpeg"));
    EXPECT_EQ(full.suffix, QStringLiteral("mp3"));
    EXPECT_EQ(full.path, QStringLiteral("周杰伦/晴天/07.mp3"));
    EXPECT_EQ(full.type, QStringLiteral("music"));
    EXPECT_EQ(full.createTime, test::utcTime(2024, 1, 2, 3, 4, 5));
    // QDateTime equality compares instants, so the check above would pass for a UTC value too;
    // this one pins that the stored value is not kept as UTC.
    EXPECT_FALSE(isUtc(*full.createTime));
    EXPECT_EQ(full.starred, test::utcTime(2024, 5, 6, 7, 8, 9));
    // Digits are padded to five places so that text order follows number order: "track 00007"
    // sorts before "track 00010", while "track 7" would sort after "track 10".
    EXPECT_EQ(full.titleAlpha, QStringLiteral("track 00007 & more"));
    // Chinese names are reduced to the initials of their pinyin, here zhou jie lun to "zjl", so
    // they sort among Latin names.
    EXPECT_EQ(full.artistAlpha, QStringLiteral("zjl"));
    EXPECT_EQ(full.albumAlpha, QStringLiteral("qthj"));

    const Song& minimal = read.items[1];
    EXPECT_EQ(minimal.albumId, QStringLiteral("d2")); // "parent" stands in for "albumId"
    EXPECT_EQ(minimal.discNumber, 1);
    EXPECT_EQ(minimal.track, 1);
    EXPECT_EQ(minimal.year, std::nullopt);
    EXPECT_EQ(minimal.size, 0);
    // A song without artist data still yields one empty entry in both lists, so names and ids stay
    // equally long.
    EXPECT_EQ(minimal.artists, QStringList { QString() });
    EXPECT_EQ(minimal.artistIds, QStringList { QString() });
    EXPECT_EQ(minimal.createTime, clock->now()); // absent: the reading time
    EXPECT_FALSE(minimal.starred);
    EXPECT_FALSE(minimal.suffix);
    EXPECT_EQ(minimal.type, QString());

    const Song& duet = read.items[2];
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at a comma inside braces.
    EXPECT_EQ(duet.artists, (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_EQ(duet.artistIds, (QStringList { QStringLiteral("ar1"), QStringLiteral("ar2") }));
    EXPECT_EQ(duet.artistAlpha, QStringLiteral("ab"));
    // A bad year is dropped without failing the song, whereas a bad duration fails it, as the next
    // test shows.
    EXPECT_EQ(duet.year, std::nullopt); // "abc" is no year
    EXPECT_EQ(duet.coverArtId, QStringLiteral("al-3")); // the other attribute name
    EXPECT_FALSE(minimal.coverArtId);
    EXPECT_EQ(duet.createTime, clock->now()); // unparsable: the reading time
}

TEST(SubsonicReaders, OneBadSongFailsAlone)
{
    const XmlReply reply(test::fixtureBytes(QStringLiteral("subsonic/songs-one-bad.xml")));
    const auto read = readSubsonicSongs(reply.root().child("songsByGenre"), QStringLiteral("srv"));
    // One unreadable song must not cost the rest of the list: it moves to failures under its own
    // id, and the readable ones are still returned.
    ASSERT_EQ(read.items.size(), 2);
    EXPECT_EQ(read.items[0].id, QStringLiteral("good1"));
    EXPECT_EQ(read.items[1].id, QStringLiteral("good2"));
    ASSERT_EQ(read.failures.size(), 1);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("bad"));
    EXPECT_TRUE(read.failures[0].message.contains(QStringLiteral("\"duration\"")))
        << read.failures[0].message.toStdString();

    // Reads the same element on its own. EXPECT_THROW would only check the type, so the exception
    // is caught to inspect its kind and field.
    try {
        subsonicSongFromElement(reply.root().child("songsByGenre").find_child_by_attribute("song", "id", "bad"),
                                QStringLiteral("srv"));
        FAIL() << "a fractional duration must fail";
    } catch (const ReplyReadError& error) {
        EXPECT_EQ(error.kind(), ReplyReadError::Kind::format);
        EXPECT_EQ(error.field(), QStringLiteral("duration"));
    }
}

TEST(SubsonicReaders, Albums)
{
    test::ScopedFakeClock clock;
    const XmlReply reply(test::fixtureBytes(QStringLiteral("subsonic/albums.xml")));
    const auto read = readSubsonicAlbums(reply.root().child("albumList2"), QStringLiteral("srv"));
    ASSERT_TRUE(read.failures.isEmpty());
    ASSERT_EQ(read.items.size(), 3);

    const Album& full = read.items[0];
    EXPECT_EQ(full.title, QStringLiteral("Vol 10"));
    EXPECT_EQ(full.titleAlpha, QStringLiteral("vol 10")); // album titles are not padded
    EXPECT_FALSE(full.coverArtId) << "no cover id in the reply";
    EXPECT_EQ(read.items[1].coverArtId, QStringLiteral("cov-2"));
    EXPECT_EQ(full.albumArtists, QStringList { QStringLiteral("AA") });
    EXPECT_EQ(full.albumArtistIds, QStringList { QStringLiteral("aar1") });
    EXPECT_EQ(full.duration, 3601);
    EXPECT_EQ(full.songCount, 12);
    // Album ratings may be fractional, so the field is compared as a double; an artist's
    // fractional rating is refused in the Artists test.
    EXPECT_DOUBLE_EQ(full.rating, 3.5);
    EXPECT_EQ(full.year, 2001);
    EXPECT_EQ(full.createdTime, test::utcTime(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(full.starred, test::utcTime(2024, 2, 3, 4, 5, 6));

    const Album& named = read.items[1];
    EXPECT_EQ(named.title, QStringLiteral("Named"));
    EXPECT_EQ(named.albumArtists, QStringList { QStringLiteral("B") });
    EXPECT_EQ(named.albumArtistIds, QStringList { QStringLiteral("ar2") });
    EXPECT_EQ(named.year, std::nullopt);

    const Album& bare = read.items[2];
    // With no artist data an album gets empty lists, not the single empty entry that a song gets.
    EXPECT_TRUE(bare.artists.isEmpty());
    EXPECT_TRUE(bare.albumArtists.isEmpty());
    EXPECT_EQ(bare.createdTime, clock->now());
    EXPECT_EQ(bare.duration, 0);

    const XmlReply broken(test::fixtureBytes(QStringLiteral("subsonic/album-bad-song-count.xml")));
    EXPECT_THROW(subsonicAlbumFromElement(broken.root().child("album"), QStringLiteral("srv")), ReplyReadError);
}

TEST(SubsonicReaders, Artists)
{
    const XmlReply index(test::fixtureBytes(QStringLiteral("subsonic/artists.xml")));
    const auto read = readSubsonicArtists(index.root().child("artists").child("index"), QStringLiteral("srv"));
    ASSERT_EQ(read.items.size(), 2);
    const Artist& jay = read.items[0];
    EXPECT_EQ(jay.indexType, QStringLiteral("Z"));
    EXPECT_EQ(jay.albumCount, 3);
    EXPECT_EQ(jay.songCount, 0); // no album children
    EXPECT_EQ(jay.rating, 5);
    EXPECT_EQ(jay.artistImageUrl, QStringLiteral("https://img.example/1.jpg"));
    EXPECT_EQ(jay.starred, test::utcTime(2024, 5, 6, 7, 8, 9));
    EXPECT_FALSE(jay.biography);
    EXPECT_EQ(read.items[1].indexType, QStringLiteral("#"));
    EXPECT_EQ(read.items[1].rating, 0);

    const XmlReply detail(test::fixtureBytes(QStringLiteral("subsonic/artist-with-albums.xml")));
    const Artist abba = subsonicArtistFromElement(detail.root().child("artist"), QStringLiteral("srv"));
    // The count comes from the album children, which this detail reply has; the artist above has
    // none and reports 0 songs despite an albumCount of 3.
    EXPECT_EQ(abba.songCount, 22);
    // This artist element sits directly under the reply root, so its index letter cannot come from
    // an enclosing index element.
    EXPECT_EQ(abba.indexType, QStringLiteral("A"));

    const XmlReply half(test::fixtureBytes(QStringLiteral("subsonic/artist-fractional-rating.xml")));
    EXPECT_THROW(subsonicArtistFromElement(half.root().child("artist"), QStringLiteral("srv")), ReplyReadError);
}

TEST(SubsonicReaders, Playlists)
{
    test::ScopedFakeClock clock;
    const XmlReply reply(test::fixtureBytes(QStringLiteral("subsonic/playlists.xml")));
    const auto read = readSubsonicPlaylists(reply.root().child("playlists"), QStringLiteral("srv"));
    ASSERT_EQ(read.items.size(), 3);
    ASSERT_EQ(read.failures.size(), 1);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("p4"));

    const Playlist& morning = read.items[0];
    EXPECT_EQ(morning.type, QStringLiteral("subsonic"));
    EXPECT_EQ(morning.sectionId, QStringLiteral("default"));
    EXPECT_TRUE(morning.isPublic);
    EXPECT_EQ(morning.comment, QStringLiteral("Wake up"));
    EXPECT_EQ(morning.owner, QStringLiteral("alice"));
    EXPECT_EQ(morning.songCount, 12);
    EXPECT_EQ(morning.duration, 3000);
    EXPECT_EQ(morning.createTime, test::utcTime(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(morning.updateTime, test::utcTime(2024, 1, 3, 3, 4, 5));
    EXPECT_FALSE(morning.coverArtId);
    EXPECT_FALSE(morning.rules);

    EXPECT_FALSE(read.items[1].isPublic);
    EXPECT_FALSE(read.items[2].isPublic); // only the exact text "true" counts
    EXPECT_EQ(read.items[1].createTime, clock->now());
    EXPECT_EQ(read.items[1].updateTime, clock->now());
    EXPECT_FALSE(read.items[1].comment);
}

TEST(XmlReply, EmptyAndBrokenReplies)
{
    try {
        // Braces are needed: XmlReply empty(QByteArray()) would be parsed as the declaration of a
        // function and construct nothing.
        XmlReply empty { QByteArray() };
        FAIL();
    } catch (const ReplyReadError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Empty XML document"));
    }
    EXPECT_THROW(XmlReply { QByteArray("<a><b></a>") }, ReplyReadError);
}
