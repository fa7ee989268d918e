/*
 * Each test feeds a JSON reply, taken from a fixture file or written inline, to a reader for the
 * Navidrome or Subsonic style of answer and checks the records that come out. The list readers
 * return two lists: entries that could be read land in items, and an entry that breaks a rule
 * lands in failures with its id and a message, so one bad entry does not stop the rest. Readers
 * for a single record return it directly, and a text that cannot be parsed at all throws
 * ReplyReadError. Where a reader falls back to the present time, a fake clock is installed before
 * the read so that the result can be compared exactly.
 */
#include "FakeClock.h"
#include "Fixtures.h"
#include "model/records/ModelDates.h"
#include "server/readers/NavidromeReaders.h"
#include "server/readers/StructuredLyrics.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Passed to the list readers as the server id; the radio station check at the end shows it coming
// back as the second field of a record.
const QString kServer = QStringLiteral("nd1");

} // namespace

TEST(NavidromeReaders, SongsWithParticipants)
{
    const JsonReply reply(test::fixtureBytes(QStringLiteral("navidrome/songs-participants.json")));
    const auto read = readNavidromeSongs(reply.root(), kServer);
    // The message is built only when the assertion fails, so failures[0] is touched only when the
    // list has an entry.
    ASSERT_TRUE(read.failures.isEmpty()) << read.failures[0].message.toStdString();
    // An assertion that ends the test is needed here, because the code below indexes the list and
    // would read past its end if entries were missing.
    ASSERT_EQ(read.items.size(), 3);

    const Song& full = read.items[0];
    EXPECT_EQ(full.serverType, QStringLiteral("navidrome"));
    EXPECT_EQ(full.type, QStringLiteral("navidrome"));
    EXPECT_EQ(full.sectionId, QStringLiteral("default"));
    EXPECT_EQ(full.id, QStringLiteral("mf1")); // "mediaFileId" wins over the entry id
    // The entry id is not lost when the media file id becomes the song's id: it is kept as
    // removeId, and the cover id is made from it with "mf-" in front, not from "mf1".
    EXPECT_EQ(full.removeId, QStringLiteral("pl-entry-1"));
    EXPECT_EQ(full.coverArtId, QStringLiteral("mf-pl-entry-1"));
    EXPECT_EQ(full.artists, (QStringList { QStringLiteral("Artist"), QStringLiteral("Guest") }));
    EXPECT_EQ(full.artistIds, (QStringList { QStringLiteral("ar1"), QStringLiteral("ar2") }));
    EXPECT_EQ(full.albumArtists, QStringList { QStringLiteral("Artist") });
    EXPECT_EQ(full.path, QStringLiteral("/music/Artist/Album/01 - Song.flac"));
    EXPECT_EQ(full.duration, 245); // truncated
    EXPECT_EQ(full.discSubtitle, QStringLiteral("Side A"));
    EXPECT_EQ(full.track, 1);
    EXPECT_EQ(full.year, 2001);
    EXPECT_EQ(full.size, 31234567);
    EXPECT_EQ(full.bitRate, 1012);
    // Timed lines get a minutes, seconds and milliseconds stamp, so [01:02.345] stands for 62.345
    // seconds. An untimed line is written bare, and every line ends with a newline, the last one
    // included.
    EXPECT_EQ(full.lyric, QStringLiteral("[00:01.500] First\nUntimed\n[01:02.345] Second\n"));
    EXPECT_DOUBLE_EQ(full.albumGain, -7.5);
    EXPECT_DOUBLE_EQ(full.albumPeak, 0.98);
    EXPECT_DOUBLE_EQ(full.trackGain, -6.25); // text is read as a number
    EXPECT_DOUBLE_EQ(full.trackPeak, 0.0); // not a number
    // QDateTime equality compares instants and ignores the time spec, so this proves the moment
    // down to the millisecond but not how it is stored. The next check adds that a song's creation
    // time is not held as UTC, unlike the album dates further down.
    EXPECT_EQ(full.createTime, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 123), Qt::UTC));
    EXPECT_FALSE(isUtc(*full.createTime));
    EXPECT_EQ(full.lastPlayTime, test::utcTime(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(full.starred, test::utcTime(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(full.playCount, 3);
    EXPECT_EQ(full.rating, 4);
    EXPECT_FALSE(full.contentType);
    EXPECT_FALSE(full.missing);

    const Song& windows = read.items[1];
    EXPECT_EQ(windows.artists, QStringList { QStringLiteral("Solo") }); // empty participants
    EXPECT_EQ(windows.albumArtistIds, QStringList { QStringLiteral("ar3") });
    // The doubled backslashes are C++ escapes; the path read is C:\Music\a\b.mp3, with its Windows
    // separators left unchanged.
    EXPECT_EQ(windows.path, QStringLiteral("C:\\Music\\a\\b.mp3"));
    EXPECT_FALSE(windows.coverArtId); // hasCoverArt false
    // Checks only that a value is present, whatever its text.
    EXPECT_FALSE(windows.removeId == std::nullopt);
    EXPECT_EQ(windows.duration, 61); // a numeric text
    EXPECT_TRUE(windows.missing);
    EXPECT_FALSE(windows.starred); // starred without starredAt
    EXPECT_EQ(windows.discNumber, std::nullopt);

    EXPECT_FALSE(read.items[2].starred);
    EXPECT_FALSE(read.items[2].createTime); // unparsable dates never fail
    EXPECT_EQ(read.items[2].path, QStringLiteral("\\"));
}

TEST(NavidromeReaders, OlderSongsAndFailures)
{
    const JsonReply reply(test::fixtureBytes(QStringLiteral("navidrome/songs-older.json")));
    const auto read = readNavidromeSongs(reply.root(), kServer);
    ASSERT_EQ(read.items.size(), 1);
    const Song& old = read.items[0];
    EXPECT_EQ(old.id, QStringLiteral("mf10"));
    EXPECT_EQ(old.artists, QStringList { QStringLiteral("Old Artist") });
    EXPECT_TRUE(old.albumArtists.isEmpty());
    EXPECT_TRUE(old.albumArtistIds.isEmpty());
    EXPECT_EQ(old.path, QStringLiteral("/music/Old/01.mp3"));
    EXPECT_EQ(old.duration, 185);
    EXPECT_FALSE(old.starred);
    // The expected time is built in the zone of the machine running the test, so the check holds
    // wherever it runs. A UTC value would match only where local time equals UTC.
    EXPECT_EQ(old.createTime, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::LocalTime));
    EXPECT_FALSE(old.missing);

    // Pairs the id of a rejected song with the field its message must name. The field text
    // includes the quotation marks, so a longer word that merely contains the name does not match.
    struct Failure {
        QString id;
        QString field;
    };
    const Failure expected[] = {
        { QStringLiteral("mf11"), QStringLiteral("\"duration\"") }, // absent duration
        { QStringLiteral("mf12"), QStringLiteral("\"title\"") }, // number where text is required
        { QStringLiteral("mf13"), QStringLiteral("\"size\"") }, // text where an integer is required
    };
    // Must end the test on a mismatch, since the loop below indexes three failures. It pairs them
    // by position, so the reader has to report failures in this order.
    ASSERT_EQ(read.failures.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.failures[i].itemId, expected[i].id);
        EXPECT_TRUE(read.failures[i].message.contains(expected[i].field)) << read.failures[i].message.toStdString();
    }

    const JsonReply noRole(test::fixtureBytes(QStringLiteral("navidrome/songs-participants-without-artist-role.json")));
    // Participants without an artist role reject the song, whereas the empty participants of the
    // first test still gave the artist "Solo". The two cases must stay apart in the reader.
    const auto roleless = readNavidromeSongs(noRole.root(), kServer);
    EXPECT_TRUE(roleless.items.isEmpty());
    EXPECT_EQ(roleless.failures.size(), 2);
}

TEST(NavidromeReaders, SubsonicStyleSongs)
{
    // Has to be in place before the read, because a creation time taken from the clock is compared
    // with it for exact equality below.
    test::ScopedFakeClock clock;
    const JsonReply reply(test::fixtureBytes(QStringLiteral("navidrome/subsonic-similar-songs.json")));
    // The Subsonic form wraps its songs in an envelope. The test steps down three keys itself,
    // since this reader expects the inner list and not the whole reply.
    const JsonValue songs = reply.root()["subsonic-response"]["similarSongs"]["song"].value_unsafe();
    const auto read = readNavidromeSubsonicSongs(songs, kServer);
    ASSERT_EQ(read.items.size(), 2);
    ASSERT_EQ(read.failures.size(), 1);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("s3")); // year as text

    const Song& full = read.items[0];
    EXPECT_EQ(full.serverType, QStringLiteral("navidrome"));
    // The type is "music" in this form, while songs in the native form carry "navidrome";
    // serverType is the same for both.
    EXPECT_EQ(full.type, QStringLiteral("music"));
    EXPECT_EQ(full.track, 3);
    EXPECT_EQ(full.rating, 3); // "rating", not "userRating"
    EXPECT_EQ(full.coverArtId, QStringLiteral("al-1"));
    EXPECT_EQ(full.lastPlayTime, test::utcTime(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(full.starred, test::utcTime(2024, 2, 3, 4, 5, 6));
    EXPECT_EQ(full.createTime, test::utcTime(2024, 1, 2, 3, 4, 5));

    const Song& bare = read.items[1];
    EXPECT_EQ(bare.track, 1);
    EXPECT_EQ(bare.discNumber, std::nullopt);
    EXPECT_TRUE(bare.artists.isEmpty());
    // The creation time falls back to the present here. In the native form an unparsable date
    // leaves the field unset instead.
    EXPECT_EQ(bare.createTime, clock->now());
    EXPECT_EQ(bare.type, QString());
    EXPECT_EQ(bare.coverArtId, QStringLiteral("al-2")); // the other attribute name
}

TEST(NavidromeReaders, Albums)
{
    test::ScopedFakeClock clock;
    const JsonReply reply(test::fixtureBytes(QStringLiteral("navidrome/albums.json")));
    const auto read = readNavidromeAlbums(reply.root(), kServer);
    ASSERT_EQ(read.items.size(), 4);

    const Album& newer = read.items[0];
    EXPECT_EQ(newer.coverArtId, QStringLiteral("al1"));
    EXPECT_EQ(newer.year, 2001);
    EXPECT_EQ(newer.duration, 3601);
    EXPECT_DOUBLE_EQ(newer.rating, 4.0);
    EXPECT_EQ(newer.artists, (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_EQ(newer.albumArtists, QStringList { QStringLiteral("Various") });
    EXPECT_EQ(newer.artistAlpha, QStringLiteral("ab"));
    // Album dates are UTC instants: the same instant as the offset text.
    EXPECT_TRUE(isUtc(*newer.createdTime));
    EXPECT_EQ(newer.createdTime, test::utcTime(2024, 1, 2, 3, 4, 5));
    EXPECT_TRUE(isUtc(*newer.starred));
    // The instant is given as local time while the line above requires UTC storage. Both hold
    // together because equality looks at the instant: the reader has to convert the moment and not
    // just relabel the clock reading.
    EXPECT_EQ(newer.starred, QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6), Qt::LocalTime));

    const Album& emptyParticipants = read.items[1];
    EXPECT_EQ(emptyParticipants.year, std::nullopt); // maxYear 0 in the newer form
    // With empty participants the one name "Solo" fills both the artists and the album artists.
    // The failure of "al6" below shows the limit: without an album artist there is nothing to fall
    // back on and the album is rejected.
    EXPECT_EQ(emptyParticipants.artists, QStringList { QStringLiteral("Solo") });
    EXPECT_EQ(emptyParticipants.artistIds, QStringList { QStringLiteral("ar3") });
    EXPECT_EQ(emptyParticipants.albumArtists, QStringList { QStringLiteral("Solo") });
    EXPECT_EQ(emptyParticipants.createdTime, clock->now());

    const Album& older = read.items[2];
    EXPECT_EQ(older.year, 0); // the older form keeps 0
    // Album ratings can hold a fraction, so they are compared as doubles.
    EXPECT_DOUBLE_EQ(older.rating, 2.5);
    EXPECT_EQ(older.artists, QStringList { QStringLiteral("A") });
    EXPECT_TRUE(older.albumArtists.isEmpty());

    const Album& bare = read.items[3];
    // Qt treats a null and an empty string as equal, so either passes. An album without a usable
    // id is thus still returned as an item and not counted as a failure.
    EXPECT_EQ(bare.id, QString());
    EXPECT_FALSE(bare.coverArtId);
    EXPECT_EQ(bare.duration, 0);

    // Both failures come from the same reply as the four albums above, which shows that a rejected
    // entry leaves its neighbours alone.
    ASSERT_EQ(read.failures.size(), 2);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("al5")); // duration text is not a number
    EXPECT_EQ(read.failures[1].itemId, QStringLiteral("al6")); // empty participants, no album artist
}

TEST(NavidromeReaders, Artists)
{
    const JsonReply reply(test::fixtureBytes(QStringLiteral("navidrome/artists.json")));
    const auto read = readNavidromeArtists(reply.root(), kServer);
    ASSERT_EQ(read.items.size(), 3);

    const Artist& jay = read.items[0];
    EXPECT_EQ(jay.indexType, QStringLiteral("Z"));
    EXPECT_EQ(jay.albumCount, 3);
    EXPECT_EQ(jay.songCount, 40);
    EXPECT_EQ(jay.playCount, 7);
    EXPECT_EQ(jay.rating, 5);
    EXPECT_EQ(jay.size, 123456789.0);
    EXPECT_EQ(jay.biography, QStringLiteral("<p>Singer</p>"));
    EXPECT_EQ(jay.playDate, test::utcTime(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(jay.starred, test::utcTime(2024, 2, 3, 4, 5, 6));
    EXPECT_FALSE(jay.artistImageUrl);

    EXPECT_FALSE(read.items[1].starred); // newer form: absent starred is false
    // Numeric text is accepted for size and the value may have a fraction, as 10.5 below shows,
    // but leaving size out rejects the artist ("ar5").
    EXPECT_EQ(read.items[1].size, 0.0); // numeric text
    EXPECT_EQ(read.items[1].songCount, std::nullopt);
    EXPECT_EQ(read.items[2].indexType, QStringLiteral("O"));
    EXPECT_EQ(read.items[2].size, 10.5);

    // Whether a missing starred is tolerated depends on the form of the entry: the newer one reads
    // it as not starred, the older one is rejected.
    ASSERT_EQ(read.failures.size(), 3);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("ar4")); // older form without starred
    EXPECT_EQ(read.failures[1].itemId, QStringLiteral("ar5")); // no size
    EXPECT_EQ(read.failures[2].itemId, QStringLiteral("ar6")); // no name
}

TEST(NavidromeReaders, Playlists)
{
    test::ScopedFakeClock clock;
    const JsonReply reply(test::fixtureBytes(QStringLiteral("navidrome/playlists.json")));
    const auto read = readNavidromePlaylists(reply.root(), kServer);
    ASSERT_EQ(read.items.size(), 2);

    const Playlist& smart = read.items[0];
    EXPECT_EQ(smart.type, QStringLiteral("navidrome"));
    EXPECT_EQ(smart.duration, 185);
    // The rules are handed on as one string of compact JSON. A playlist that has none leaves the
    // field unset, not empty, as the second playlist shows.
    EXPECT_EQ(smart.rules, QStringLiteral("{\"all\":[]}"));
    EXPECT_EQ(smart.owner, QStringLiteral("alice"));
    EXPECT_TRUE(smart.isPublic);
    EXPECT_EQ(smart.comment, QStringLiteral("Rules"));
    EXPECT_EQ(smart.songCount, 3);
    EXPECT_EQ(smart.createTime, test::utcTime(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(smart.updateTime, test::utcTime(2024, 1, 3, 3, 4, 5));

    const Playlist& plain = read.items[1];
    EXPECT_FALSE(plain.rules);
    EXPECT_FALSE(plain.isPublic);
    // The second playlist takes its creation time from the fake clock, which is why the clock is
    // set up before the read.
    EXPECT_EQ(plain.createTime, clock->now());

    ASSERT_EQ(read.failures.size(), 2);
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("p3")); // "public" as text
    EXPECT_EQ(read.failures[1].itemId, QStringLiteral("p4")); // no duration
}

TEST(StructuredLyrics, ConversionAndFailures)
{
    // No value, blank text and an empty array all mean that there are no lyrics; they give nullopt
    // and do not throw.
    EXPECT_EQ(structuredLyricsToLrc(std::nullopt), std::nullopt);
    EXPECT_EQ(structuredLyricsToLrc(QStringLiteral("  ")), std::nullopt);
    EXPECT_EQ(structuredLyricsToLrc(QStringLiteral("[]")), std::nullopt);
    // 3723004 ms is 3723 seconds and 4 ms, and 3723 seconds is 62 minutes and 3 seconds. Hours are
    // never split off, so the minutes may pass 59.
    EXPECT_EQ(structuredLyricsToLrc(QStringLiteral("[{\"line\":[{\"start\":3723004,\"value\":\"Hour\"}]}]")),
              QStringLiteral("[62:03.004] Hour\n")); // total minutes
    // One case for each rule: the text must be JSON, the top level an array, each entry must have
    // "line", a start must be a whole number, and a line must have a value. The failing text is
    // added to the message, as the loop would otherwise not tell which case broke.
    for (const char* bad : { "not json", "{\"line\":[]}", "[{\"lines\":[]}]",
                             "[{\"line\":[{\"start\":1.5,\"value\":\"x\"}]}]", "[{\"line\":[{\"start\":1}]}]" })
        EXPECT_THROW(structuredLyricsToLrc(QString::fromLatin1(bad)), ReplyReadError) << bad;
}

// The constructor does the parsing, so a cut-off reply throws there, before a reader can be
// called.
TEST(JsonReply, RejectsText) { EXPECT_THROW(JsonReply(QByteArray("{")), ReplyReadError); }

TEST(NavidromeReaders, RadioStationsGenresAndSimilarArtists)
{
    // "r1" is complete, "r2" lacks both dates, "r3" lacks the home page, and "r4" has a number as
    // its date. A date may therefore be left out, but one that is present must be text.
    const JsonReply stations(QByteArray(R"([
        {"id":"r1","name":"Alpha","homePageUrl":"https://a.example","streamUrl":"https://a.example/live",
         "createdAt":"2024-01-05T10:00:00Z","updatedAt":"2024-01-06T10:00:00Z"},
        {"id":"r2","name":"Beta","homePageUrl":"https://b.example","streamUrl":"https://b.example/live"},
        {"id":"r3","name":"Gamma","streamUrl":"https://c.example/live"},
        {"id":"r4","name":"Delta","homePageUrl":"","streamUrl":"https://d.example/live","createdAt":17}])"));
    const auto read = readRadioStations(stations.root(), kServer);
    ASSERT_EQ(read.items.size(), 2);
    // The expected record names no dates although "r1" has both, so they are checked during
    // reading but take no part in this comparison.
    EXPECT_EQ(read.items[0], (RadioStation{QStringLiteral("navidrome"), kServer, QStringLiteral("default"),
                                           QStringLiteral("r1"), QStringLiteral("Alpha"),
                                           QStringLiteral("https://a.example"), QStringLiteral("https://a.example/live")}));
    EXPECT_EQ(read.items[1].name, QStringLiteral("Beta")) << "dates may be absent";
    ASSERT_EQ(read.failures.size(), 2) << "no home page, and a date that is not text";
    EXPECT_EQ(read.failures[0].itemId, QStringLiteral("r3"));
    EXPECT_EQ(read.failures[1].itemId, QStringLiteral("r4"));

    const JsonReply genre(QByteArray(R"({"value":"Jazz","songCount":12,"albumCount":2})"));
    // A genre has no id of its own in the reply, so its "value" serves as both id and name.
    const Genre jazz = navidromeGenreFromJson(genre.root());
    EXPECT_EQ(jazz.id, QStringLiteral("Jazz"));
    EXPECT_EQ(jazz.name, QStringLiteral("Jazz"));
    EXPECT_EQ(jazz.serverType, QStringLiteral("navidrome"));
    EXPECT_EQ(jazz.songCount, 12);
    EXPECT_EQ(jazz.albumCount, 2);

    const JsonReply similar(
        QByteArray(R"({"id":"ar9","name":"Band","albumCount":3,"artistImageUrl":"https://img.example/ar9"})"));
    // The similar artist has the plain Subsonic shape, yet the record is still marked as coming
    // from Navidrome.
    const Artist band = subsonicJsonArtist(similar.root(), kServer);
    EXPECT_EQ(band.itemId, QStringLiteral("ar9"));
    EXPECT_EQ(band.albumCount, 3);
    EXPECT_EQ(band.artistImageUrl, QStringLiteral("https://img.example/ar9"));
    EXPECT_EQ(band.serverType, QStringLiteral("navidrome"));
}
