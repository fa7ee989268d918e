/*
 * Reads stored Audio Station replies and checks the songs, albums, artists and playlists made from
 * them. Each reader returns two lists: the items it could read, and a failure for an entry it
 * could not, so one bad entry does not cost the others. Ids of albums and artists are MD5 digests
 * of their names, which is why equal names give equal ids. Where a reader stamps an item with the
 * reading time, the test installs a fake clock first, so the stamp can be compared exactly with
 * clock->now().
 */
#include "core/text/AppLocalizations.h"
#include "core/text/Digest.h"
#include "FakeClock.h"
#include "Fixtures.h"
#include "server/readers/AudioStationReaders.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The list sits under "data" in the reply. The lookup result is taken without an error check, so
// the fixture must hold the key.
JsonValue audioStationList(const JsonReply& reply, const char* key) { return reply.root()["data"][key].value_unsafe(); }

// Counts from midnight of 1 January 1970 in local time, not UTC, so the expected value follows the
// time zone of the machine. Songs get their place in the reply as minutes: the first 00:00, the
// second 00:01, the third 00:02.
QDateTime minutesAfterLocalEpoch(int minutes)
{
    return QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime).addSecs(minutes * 60);
}

} // namespace

TEST(AudioStationReaders, Songs)
{
    test::ScopedFakeClock clock;
    const JsonReply reply(test::fixtureBytes(QStringLiteral("audioStation/songs.json")));
    const auto read = readAudioStationSongs(audioStationList(reply, "songs"), QStringLiteral("ds"));
    // The fixture's other two entries end up in read.failures, checked at the end of this test.
    ASSERT_EQ(read.items.size(), 3);

    const Song& rated = read.items[0];
    EXPECT_EQ(rated.serverType, QStringLiteral("audioStation"));
    EXPECT_EQ(rated.sectionId, QStringLiteral("default"));
    EXPECT_EQ(rated.id, QStringLiteral("music_1"));
    EXPECT_EQ(rated.type, QStringLiteral("file"));
    EXPECT_EQ(rated.path, QStringLiteral("/music/jay/01.mp3"));
    EXPECT_EQ(rated.album, QStringLiteral("晴天"));
    EXPECT_EQ(rated.albumId, md5Hex(QStringLiteral("晴天")));
    EXPECT_EQ(rated.artists, QStringList{QStringLiteral("周杰伦")});
    // Artist ids are digests of the single artist names, in the same order as the names.
    EXPECT_EQ(rated.artistIds, QStringList{md5Hex(QStringLiteral("周杰伦"))});
    EXPECT_EQ(rated.albumArtistIds, rated.artistIds);
    EXPECT_EQ(rated.discNumber, 1);
    EXPECT_EQ(rated.track, 3);
    EXPECT_EQ(rated.year, 2003);
    EXPECT_DOUBLE_EQ(rated.trackGain, -6.5);
    EXPECT_DOUBLE_EQ(rated.trackPeak, 0.97);
    EXPECT_DOUBLE_EQ(rated.albumGain, 0.0);  // not a number
    EXPECT_DOUBLE_EQ(rated.albumPeak, 0.0);
    EXPECT_EQ(rated.size, 10800000);
    EXPECT_EQ(rated.suffix, QStringLiteral("mp3"));
    EXPECT_EQ(rated.duration, 269);
    EXPECT_EQ(rated.bitRate, 320);
    EXPECT_EQ(rated.rating, 5);
    // The song rated 5 is starred, at the reading time. The songs rated 0 and 3 below are not.
    EXPECT_EQ(rated.starred, clock->now());
    EXPECT_EQ(rated.createTime, minutesAfterLocalEpoch(0));

    const Song& unrated = read.items[1];
    EXPECT_EQ(unrated.rating, 0);
    EXPECT_FALSE(unrated.starred);
    EXPECT_EQ(unrated.suffix, QStringLiteral("mp3"));  // no container
    EXPECT_EQ(unrated.bitRate, 128);                   // 128,999 bit/s, fraction dropped
    EXPECT_EQ(unrated.albumId, rated.albumId);         // same album text, other artist
    EXPECT_TRUE(unrated.albumArtists.isEmpty());
    EXPECT_EQ(unrated.createTime, minutesAfterLocalEpoch(1));
    // The path is optional and stays unset here, rather than becoming empty text.
    EXPECT_FALSE(unrated.path);

    const Song& third = read.items[2];
    EXPECT_EQ(third.createTime, minutesAfterLocalEpoch(2));  // the third item of the reply
    EXPECT_EQ(third.albumId, md5Hex(QString()));
    EXPECT_TRUE(third.artists.isEmpty());
    EXPECT_EQ(third.discNumber, 0);
    EXPECT_EQ(third.track, 0);
    // A missing year stays unset, while disc and track numbers fall back to 0.
    EXPECT_EQ(third.year, std::nullopt);
    EXPECT_EQ(third.rating, 3);
    EXPECT_FALSE(third.starred);

    // A failed entry does not stop the reading: music_5 is still reported after music_4. The
    // message names the field at fault, which is what the checks look for.
    ASSERT_EQ(read.failures.size(), 2);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("music_4"));
    EXPECT_TRUE(read.failures[0].message.contains(QStringLiteral("song_audio")));
    EXPECT_EQ(read.failures[1].itemId, QStringLiteral("music_5"));
    EXPECT_TRUE(read.failures[1].message.contains(QStringLiteral("\"disc\"")));
}

TEST(AudioStationReaders, Albums)
{
    test::ScopedFakeClock clock;
    const JsonReply reply(test::fixtureBytes(QStringLiteral("audioStation/albums.json")));
    const auto read = readAudioStationAlbums(audioStationList(reply, "albums"), QStringLiteral("ds"));
    ASSERT_EQ(read.items.size(), 3);

    const Album& first = read.items[0];
    EXPECT_EQ(first.id, md5Hex(QStringLiteral("晴天")));
    EXPECT_EQ(first.title, QStringLiteral("晴天"));
    EXPECT_EQ(first.coverArtId, QStringLiteral("晴天"));
    EXPECT_EQ(first.artists, QStringList{QStringLiteral("周杰伦")});
    // The album artists repeat the artists, in contrast to the second song above, whose album
    // artists are empty.
    EXPECT_EQ(first.albumArtists, first.artists);
    EXPECT_EQ(first.artistIds, QStringList{md5Hex(QStringLiteral("周杰伦"))});
    EXPECT_EQ(first.year, 2003);
    // The album's creation time is the reading time, unlike the songs, whose times come from their
    // place in the list.
    EXPECT_EQ(first.createdTime, clock->now());
    EXPECT_EQ(first.songCount, 0);
    // These are the initials of the title's pinyin, qing tian.
    EXPECT_EQ(first.titleAlpha, QStringLiteral("qt"));

    EXPECT_EQ(read.items[1].id, first.id);  // same name, same id
    EXPECT_EQ(read.items[1].artists, QStringList{QStringLiteral("Another Library")});
    // The id is the digest of the word "null" while the title reads as empty, so this id cannot be
    // worked out again from the title.
    EXPECT_EQ(read.items[2].id, md5Hex(QStringLiteral("null")));
    EXPECT_EQ(read.items[2].title, QString());

    ASSERT_EQ(read.failures.size(), 1);
}

TEST(AudioStationReaders, Artists)
{
    const JsonReply reply(test::fixtureBytes(QStringLiteral("audioStation/artists.json")));
    const auto read = readAudioStationArtists(audioStationList(reply, "artists"), QStringLiteral("ds"));
    ASSERT_TRUE(read.failures.isEmpty());
    ASSERT_EQ(read.items.size(), 5);

    EXPECT_EQ(read.items[0].itemId, md5Hex(QStringLiteral("周杰伦")));
    // The index letter comes from the romanised name: 周 is zhou, hence Z.
    EXPECT_EQ(read.items[0].indexType, QStringLiteral("Z"));
    EXPECT_EQ(read.items[0].albumCount, 0);
    // Three different entries show the same placeholder name and share the "#" index. Their ids
    // are made from the name as received, not from the placeholder, so the first and the last of
    // them can still be told apart.
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(read.items[i].name, QStringLiteral("[Unknown]"));
        EXPECT_EQ(read.items[i].indexType, QStringLiteral("#"));
    }
    EXPECT_EQ(read.items[1].itemId, md5Hex(QString()));
    EXPECT_EQ(read.items[3].itemId, md5Hex(QStringLiteral("null")));
    EXPECT_NE(read.items[1].itemId, read.items[3].itemId);  // empty and absent differ
    EXPECT_EQ(read.items[4].indexType, QStringLiteral("A"));
}

TEST(AudioStationReaders, Playlists)
{
    test::ScopedFakeClock clock;
    const JsonReply reply(test::fixtureBytes(QStringLiteral("audioStation/playlists.json")));
    const auto read = readAudioStationPlaylists(audioStationList(reply, "playlists"), QStringLiteral("me"),
                                                QStringLiteral("ds"));
    ASSERT_EQ(read.items.size(), 3);
    // The shared-songs list is shown under a translated name, while its id keeps the server's own
    // text.
    EXPECT_EQ(read.items[0].name, msg::sharedSongs.text());  // in the interface language
    EXPECT_EQ(read.items[0].itemId, QStringLiteral("playlist_shared/__SYNO_AUDIO_SHARED_SONGS__"));
    EXPECT_EQ(read.items[0].createTime, clock->now());
    EXPECT_EQ(read.items[0].updateTime, clock->now());
    EXPECT_TRUE(read.items[0].isPublic);
    EXPECT_EQ(read.items[0].owner, QStringLiteral("me"));
    EXPECT_EQ(read.items[0].type, QStringLiteral("audioStation"));
    EXPECT_EQ(read.items[1].name, QStringLiteral("Road"));
    // QString treats null and empty as equal, so either passes. An entry without a usable id is
    // still read, whereas one without a name is a failure.
    EXPECT_EQ(read.items[2].itemId, QString());
    ASSERT_EQ(read.failures.size(), 1);  // no name
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("playlist_personal_normal/none"));

    using Language = AppLocalizations::Language;
    // in() takes the language as an argument, so each translation is checked whatever the
    // interface language is.
    EXPECT_EQ(msg::sharedSongs.in(AppLocalizations(Language::zhHans)), QStringLiteral("共享歌曲"));
    EXPECT_EQ(msg::sharedSongs.in(AppLocalizations(Language::zhHant)), QStringLiteral("共享歌曲"));
    EXPECT_EQ(msg::sharedSongs.in(AppLocalizations(Language::es)), QStringLiteral("Canciones compartidas"));
    EXPECT_EQ(msg::sharedSongs.in(AppLocalizations(Language::en)), QStringLiteral("Shared Songs"));
}
