/*
 * Checks how songs, albums, artists and playlists get their row ids, sort keys, index letters,
 * JSON, log text and order, and how date text is read and written. Each test fills a few fields of
 * a record, passes it to a free function and compares the result with a literal, so the expected
 * strings spell out the format that stored rows and logs rely on. Sort keys come from a separate
 * compute call made after the title and artists are set. The date tests check the instant and the
 * UTC flag apart, because two QDateTime values are equal whenever they name the same instant.
 */
#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/LocalZone.h"
#include "model/records/ModelDates.h"
#include "model/records/Playlist.h"
#include "model/records/Song.h"
#include "model/records/SortKeys.h"
#include "tests/server/readers/Fixtures.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Sets only the fields that identify a song; a test adds the title or artists it needs afterwards.
// The section is fixed to "default", and the row ids expected below show that it takes no part in
// them.
Song songOf(const QString& serverType, const QString& serverId, const QString& id)
{
    Song song;
    song.serverType = serverType;
    song.serverId = serverId;
    song.sectionId = QStringLiteral("default");
    song.id = id;
    return song;
}

} // namespace

TEST(RowIdentity, SameItemOnTwoServersGetsTwoRows)
{
    // Both songs have item id "x" on the same kind of server, so only the server id can keep their
    // rows apart: emby + s1 + x gives "emby_s1_x".
    const SongEntity first = buildSongModel(songOf(QStringLiteral("emby"), QStringLiteral("s1"), QStringLiteral("x")));
    const SongEntity second = buildSongModel(songOf(QStringLiteral("emby"), QStringLiteral("s2"), QStringLiteral("x")));
    EXPECT_EQ(first.rowId, QStringLiteral("emby_s1_x"));
    EXPECT_EQ(second.rowId, QStringLiteral("emby_s2_x"));
    EXPECT_NE(first.rowId, second.rowId);

    // A row id passed as the second argument wins over the one derived from the song, so an
    // existing row can keep its key.
    const SongEntity given = buildSongModel(songOf(QStringLiteral("emby"), QStringLiteral("s1"), QStringLiteral("x")),
                                            QStringLiteral("kept"));
    EXPECT_EQ(given.rowId, QStringLiteral("kept"));

    // Here the second argument is the sync id, not a row id as in buildSongModel: the row id is
    // still derived, and "run-7" lands in syncId.
    const SongEntity synced = buildSongFromRecord(
        songOf(QStringLiteral("plex"), QStringLiteral("s9"), QStringLiteral("42")), QStringLiteral("run-7"));
    EXPECT_EQ(synced.rowId, QStringLiteral("plex_s9_42"));
    EXPECT_EQ(synced.syncId, QStringLiteral("run-7"));
    EXPECT_FALSE(synced.localSong);
    EXPECT_FALSE(synced.folderId);
    EXPECT_FALSE(synced.streamUrl);

    Album album;
    album.serverType = QStringLiteral("navidrome");
    album.serverId = QStringLiteral("a");
    album.id = QStringLiteral("7");
    // The copy differs in the server id alone, so unequal row ids can only come from that part.
    Album other = album;
    other.serverId = QStringLiteral("b");
    EXPECT_EQ(buildAlbumEntity(album).rowId, QStringLiteral("navidrome_a_7"));
    EXPECT_NE(buildAlbumEntity(album).rowId, buildAlbumEntity(other).rowId);

    Artist artist;
    artist.serverType = QStringLiteral("subsonic");
    artist.serverId = QStringLiteral("a");
    artist.itemId = QStringLiteral("ar1");
    EXPECT_EQ(buildArtistEntity(artist).rowId, QStringLiteral("subsonic_a_ar1"));
}

TEST(SortKeys, SongKeysPadNumbersAndUsePinyin)
{
    struct Case {
        QString title;
        QString expected;
    };
    // Runs of ASCII digits are padded with zeros to five places, so 2 becomes 00002, while runs of
    // five or more digits stay whole and are not cut. Chinese characters shrink to their pinyin
    // initials, 晴天 to "qt". The full-width ７ is no ASCII digit and passes through unpadded.
    const Case cases[] = {
        { QStringLiteral("Disc 2 Track 10"), QStringLiteral("disc 00002 track 00010") },
        { QStringLiteral("Track 123456"), QStringLiteral("track 123456") },
        { QStringLiteral("Track 12345"), QStringLiteral("track 12345") },
        { QStringLiteral("晴天 1"), QStringLiteral("qt 00001") },
        { QStringLiteral("７ full-width digit"), QStringLiteral("７ full-width digit") },
        { QString(), QString() },
    };
    for (const Case& c : cases) {
        Song song = songOf(QStringLiteral("subsonic"), QStringLiteral("s"), QStringLiteral("1"));
        song.title = c.title;
        computeSortKeys(song);
        EXPECT_EQ(song.titleAlpha, c.expected) << c.title.toStdString();
    }
}

TEST(SortKeys, ArtistSeparatorDiffersBetweenReplyAndRow)
{
    // The same two artists give "ab" from computeSortKeys but "a/b" from computeRowSortKeys. The
    // two keys are therefore not interchangeable, and a row's key has to be compared with other
    // row keys.
    Song song = songOf(QStringLiteral("subsonic"), QStringLiteral("s"), QStringLiteral("1"));
    song.artists = { QStringLiteral("A"), QStringLiteral("B") };
    song.album = QStringLiteral("周杰伦 Live");
    computeSortKeys(song);
    EXPECT_EQ(song.artistAlpha, QStringLiteral("ab"));
    EXPECT_EQ(song.albumAlpha, QStringLiteral("zjl live"));

    SongEntity row = buildSongModel(song);
    computeRowSortKeys(row);
    EXPECT_EQ(row.artistAlpha, QStringLiteral("a/b"));
}

TEST(SortKeys, CharacterWithoutReadingIsKept)
{
    // U+3400 lies outside the converted range; U+9FA6 just past it.
    Song song = songOf(QStringLiteral("subsonic"), QStringLiteral("s"), QStringLiteral("1"));
    song.title = QString(QChar(0x3400)) + QStringLiteral("周") + QString(QChar(0x9FA6));
    computeSortKeys(song);
    // A character without a reading stays in place and does not stop the conversion: 周 between the
    // two still becomes "z".
    EXPECT_EQ(song.titleAlpha, QString(QChar(0x3400)) + QStringLiteral("z") + QString(QChar(0x9FA6)));
}

TEST(SortKeys, AlbumKeysDoNotPadNumbers)
{
    Album vol10;
    vol10.title = QStringLiteral("Vol 10");
    vol10.artists = { QStringLiteral("A"), QStringLiteral("B") };
    Album vol9;
    vol9.title = QStringLiteral("Vol 9");
    computeAlbumSortKeys(vol10);
    computeAlbumSortKeys(vol9);
    EXPECT_EQ(vol10.titleAlpha, QStringLiteral("vol 10"));
    EXPECT_EQ(vol10.artistAlpha, QStringLiteral("ab"));
    // Without padding the keys compare as text, and '1' sorts before '9', so "vol 10" comes before
    // "vol 9". Padding as for songs would turn this round, since 00009 sorts before 00010.
    EXPECT_LT(*vol10.titleAlpha, *vol9.titleAlpha);
}

TEST(IndexLetter, FromFirstCharacter)
{
    struct Case {
        // Optional, so that a missing name and an empty one are separate cases; both end up under
        // "#".
        std::optional<QString> name;
        QString expected;
    };
    // Only A to Z serve as letters, taken from the first character after upper-casing or from its
    // pinyin initial. An accented É is not folded to E, and so falls under "#" with digits and
    // characters that have no reading.
    const Case cases[] = {
        { QStringLiteral("周杰伦"), QStringLiteral("Z") },
        { QStringLiteral("ABBA"), QStringLiteral("A") },
        { QStringLiteral("abba"), QStringLiteral("A") },
        { QStringLiteral("50 Cent"), QStringLiteral("#") },
        { QStringLiteral("Édith"), QStringLiteral("#") },
        { QString(), QStringLiteral("#") },
        { std::nullopt, QStringLiteral("#") },
        { QString(QChar(0x3400)), QStringLiteral("#") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexLetter(c.name), c.expected) << c.name.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(ModelDates, Iso8601Forms)
{
    // Six fractional digits are cut to the milliseconds QTime can hold: .123456 becomes 123.
    const auto utc = parseIso8601(QStringView(u"2024-01-02T03:04:05.123456Z"));
    ASSERT_TRUE(utc);
    EXPECT_TRUE(isUtc(*utc));
    EXPECT_EQ(*utc, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 123), Qt::UTC));

    // A space may stand in place of the T, and an offset is resolved to UTC at once: 11:04:05 at
    // +08:00 is 03:04:05 UTC.
    const auto offset = parseIso8601(QStringView(u"2024-01-02 11:04:05+08:00"));
    ASSERT_TRUE(offset);
    EXPECT_TRUE(isUtc(*offset));
    EXPECT_EQ(*offset, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));

    // Text without a zone is taken as local time. Only the wall clock is compared, because the
    // instant depends on the zone of the machine running the test.
    const auto local = parseIso8601(QStringView(u"2024-01-02T03:04"));
    ASSERT_TRUE(local);
    EXPECT_FALSE(isUtc(*local));
    EXPECT_EQ(local->time(), QTime(3, 4));

    const auto dateOnly = parseIso8601(QStringView(u"20240102"));
    ASSERT_TRUE(dateOnly);
    EXPECT_EQ(dateOnly->date(), QDate(2024, 1, 2));

    // Text that is only partly valid is refused as a whole: a month 13, a T with no time after it,
    // or letters following a complete timestamp give no value rather than the part that could be
    // read.
    for (const char16_t* bad : { u"", u"abc", u"2024-13-01", u"2024-01-02T", u"2024-01-02T03:04:05Zjunk", u"12" })
        EXPECT_FALSE(parseIso8601(QStringView(bad))) << QString::fromUtf16(bad).toStdString();

    EXPECT_FALSE(parseLocalDateTime(std::optional<QString>()));
    // Changing to local time moves the flag, not the instant, which is why the result still equals
    // the UTC value parsed from the same text.
    const auto moved = parseLocalDateTime(QStringLiteral("2024-01-02T03:04:05Z"));
    ASSERT_TRUE(moved);
    EXPECT_FALSE(isUtc(*moved));
    EXPECT_EQ(*moved, *parseIso8601(QStringView(u"2024-01-02T03:04:05Z")));
    const auto toUtc = parseUtcDateTime(QStringLiteral("2024-01-02T03:04:05"));
    ASSERT_TRUE(toUtc);
    EXPECT_TRUE(isUtc(*toUtc));

    // An empty column gives no value. The second argument picks the result's form, false for local
    // time, and leaving it out gives UTC.
    EXPECT_FALSE(parseDateTimeColumn(QString(), false));
    EXPECT_FALSE(isUtc(*parseDateTimeColumn(QStringLiteral("2024-01-02T03:04:05Z"), false)));
    EXPECT_TRUE(isUtc(*parseDateTimeColumn(QStringLiteral("2024-01-02T03:04:05Z"))));
}

TEST(ArtistJson, KeysOrderAndDateForms)
{
    Artist artist;
    artist.serverType = QStringLiteral("navidrome");
    artist.serverId = QStringLiteral("s1");
    artist.sectionId = QStringLiteral("default");
    artist.itemId = QStringLiteral("ar1");
    artist.name = QStringLiteral("周杰伦");
    artist.indexType = QStringLiteral("Z");
    artist.size = 1024.5;
    artist.starred = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10), Qt::UTC);
    artist.playDate = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::LocalTime);
    // The list is filled with a copy of the artist so that the key check below also proves
    // similarArtists stays out of the JSON.
    artist.similarArtists = std::vector<Artist> { artist };

    const auto json = artistToJson(artist);
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    // Keys are compared as a sequence, so adding, dropping or moving one fails here. The order is
    // not alphabetical, so the JSON object has to keep the order of insertion.
    EXPECT_EQ(keys,
              (std::vector<std::string> { "serverType", "serverId", "sectionId", "itemId", "name", "biography",
                                          "albumCount", "songCount", "playCount", "rating", "size", "artistImageUrl",
                                          "indexType", "playDate", "starred" }));
    // The UTC value ends in Z and the local one has no suffix. Milliseconds are written as three
    // digits even when they are small or zero: 10 gives .010.
    EXPECT_EQ(json["starred"], "2024-05-06T07:08:09.010Z");
    EXPECT_EQ(json["playDate"], "2024-05-06T07:08:09.000");
    // An unset value keeps its key and is written as null, whereas albumCount, also not set here,
    // starts out as 0.
    EXPECT_TRUE(json["biography"].is_null());
    EXPECT_TRUE(json["songCount"].is_null());
    EXPECT_EQ(json["albumCount"], 0);
    EXPECT_EQ(json["size"], 1024.5);
    EXPECT_EQ(json["name"], "周杰伦");
}

TEST(TextForms, LogLines)
{
    Artist artist;
    artist.serverType = QStringLiteral("emby");
    artist.serverId = QStringLiteral("s1");
    artist.itemId = QStringLiteral("i9");
    artist.name = QStringLiteral("Name");
    EXPECT_EQ(toString(artist), QStringLiteral("Artist{type: emby, serverId: s1, itemId: i9, name: Name}"));

    Playlist playlist;
    playlist.type = QStringLiteral("plex");
    playlist.serverId = QStringLiteral("s1");
    playlist.itemId = QStringLiteral("p1");
    playlist.name = QStringLiteral("Mix");
    EXPECT_EQ(toString(playlist), QStringLiteral("Playlist(type: plex, serverId: s1, itemId: p1, name: Mix)"));

    Song song = songOf(QStringLiteral("subsonic"), QStringLiteral("s"), QStringLiteral("1"));
    song.title = QStringLiteral("T");
    song.artists = { QStringLiteral("A"), QStringLiteral("B") };
    const QString text = toString(song);
    // Only the two ends of the long line are compared. Lists are joined with "/", an empty list
    // leaves nothing after its colon, and an unset number prints as null.
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Song{id: 1, title: T, album: , artists: A/B, albumArtists: , discNumber: null,")))
        << text.toStdString();
    // Zero gains and peaks keep one decimal, "0.0" rather than "0".
    EXPECT_TRUE(text.endsWith(
        QStringLiteral("albumPeak: 0.0, trackPeak: 0.0, albumGain: 0.0, trackGain: 0.0, mediaSourceId: null}")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("canDelete")));

    AlbumEntity album;
    album.serverType = QStringLiteral("plex");
    album.serverId = QStringLiteral("s1");
    album.id = QStringLiteral("9");
    album.title = QStringLiteral("X");
    album.artists = { QStringLiteral("A"), QStringLiteral("B") };
    EXPECT_EQ(toString(album), QStringLiteral("Album{type: plex, serverId: s1, itemId: 9, title: X, artist: A/B}"));
    // The overload follows the static type, so the cast makes the same object print in the longer
    // Album form, with "id" and "artists" where the entity form has "itemId" and "artist".
    EXPECT_EQ(toString(static_cast<const Album&>(album)),
              QStringLiteral("Album{id: 9, title: X, artists: A/B, year: null, coverArtId: null, duration: 0, "
                             "createdTime: null, artistIds: , songCount: 0}"));
}

TEST(Playlists, CompareByOrderThenNewestFirst)
{
    const auto playlistAt = [](const QString& id, int day) {
        Playlist p;
        p.itemId = id;
        p.createTime = QDateTime(QDate(2024, 1, day), QTime(0, 0));
        return p;
    };
    struct Entry {
        Playlist playlist;
        std::optional<qint64> order;
    };
    // Expected order: "none" first, as it has no order number, then the two entries with order 1,
    // day 5 before day 1, and last "two" with order 2.
    std::vector<Entry> entries = {
        { playlistAt(QStringLiteral("two"), 1), 2 },
        { playlistAt(QStringLiteral("none"), 1), std::nullopt },
        { playlistAt(QStringLiteral("one-old"), 1), 1 },
        { playlistAt(QStringLiteral("one-new"), 5), 1 },
    };
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return comparePlaylists(a.playlist, a.order, b.playlist, b.order) < 0;
    });
    QStringList order;
    for (const Entry& e : entries)
        order << e.playlist.itemId;
    EXPECT_EQ(order,
              (QStringList { QStringLiteral("none"), QStringLiteral("one-new"), QStringLiteral("one-old"),
                             QStringLiteral("two") }));
    // The sort moved the entries, so index 3 is now "two" and index 0 is "none". The result 2
    // matches 2 minus a missing order counted as 0: callers get a difference, not just -1 or 1.
    EXPECT_EQ(comparePlaylists(entries[3].playlist, 2, entries[0].playlist, std::nullopt), 2);
}

TEST(LocalSongRow, FieldsAndNulls)
{
    LocalSong local;
    local.rowId = QStringLiteral("subsonic_s_1");
    local.lyricOffset = -200;
    local.recommendDate = QStringLiteral("2024-01-02");
    const QVariantMap row = songRowFields(local);
    // isNull() is also true for a key the map lacks, so the null check below cannot prove that a
    // column is there. The count of seven and the contains() check do that for fields left unset.
    EXPECT_EQ(row.size(), 7);
    EXPECT_EQ(row.value(QStringLiteral("_id")).toString(), QStringLiteral("subsonic_s_1"));
    EXPECT_EQ(row.value(QStringLiteral("lyric_offset")).toLongLong(), -200);
    EXPECT_TRUE(row.value(QStringLiteral("cached_file_path")).isNull());
    EXPECT_TRUE(row.contains(QStringLiteral("last_play_progress")));

    // The item id is passed first, but the condition names server_id first, so the arguments come
    // back in the order of the placeholders. The trailing space is part of the text: the section
    // condition is appended straight after it.
    const SongRowSelection all = songRowsByItemId(QStringLiteral("x"), QStringLiteral("s1"));
    EXPECT_EQ(all.where, QStringLiteral("server_id = ? and item_id = ? "));
    EXPECT_EQ(all.arguments, (QVariantList { QStringLiteral("s1"), QStringLiteral("x") }));
    const SongRowSelection section = songRowsByItemId(QStringLiteral("x"), QStringLiteral("s1"), QStringLiteral("7"));
    EXPECT_EQ(section.where, QStringLiteral("server_id = ? and item_id = ? and section_id = ?"));
    EXPECT_EQ(section.arguments.size(), 3);
}

TEST(LocalZone, OffsetsFollowTheZonesPeriods)
{
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid())
        GTEST_SKIP() << "no time zone data";
    LocalZone zone(berlin);
    struct Case {
        QDateTime utc;
        QTime wallClock;
        int offset;
    };
    // One zone object answers the cases in this order, so the third goes back to winter time after
    // a summer lookup; sorting the list would lose that. The March pair lies one second apart in
    // UTC, yet the wall clock jumps from 01:59:59 to 03:00.
    const Case cases[] = {
        { test::utcTime(2024, 1, 15, 10, 0, 0), QTime(11, 0), 3600 },
        { test::utcTime(2024, 7, 15, 10, 0, 0), QTime(12, 0), 7200 },
        { test::utcTime(2024, 1, 16, 10, 0, 0), QTime(11, 0), 3600 }, // a period met before
        { test::utcTime(2024, 3, 31, 0, 59, 59), QTime(1, 59, 59), 3600 },
        { test::utcTime(2024, 3, 31, 1, 0, 0), QTime(3, 0), 7200 }, // the change to summer time
        { test::utcTime(1975, 7, 1, 0, 0, 0), QTime(1, 0), 3600 }, // no summer time then
    };
    for (const Case& c : cases) {
        const QDateTime local = zone.fromUtcMillis(c.utc.toMSecsSinceEpoch());
        // Equality covers the instant only, so the wall clock, the offset and the local flag each
        // need a check of their own.
        EXPECT_EQ(local, c.utc);
        EXPECT_EQ(local.time(), c.wallClock) << c.utc.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(local.offsetFromUtc(), c.offset);
        EXPECT_FALSE(isUtc(local));
    }
    // The way back: 12:00 on a July wall clock is two hours ahead, hence 10:00 UTC. The text shows
    // the wall clock with neither Z nor offset.
    const QDateTime summerWall = zone.fromWallClock(QDate(2024, 7, 15), QTime(12, 0));
    EXPECT_EQ(summerWall, test::utcTime(2024, 7, 15, 10, 0, 0));
    EXPECT_EQ(iso8601Text(summerWall), QStringLiteral("2024-07-15T12:00:00.000"));

    LocalZone utcZone(QTimeZone("UTC"));
    const QDateTime zeroOffset = utcZone.fromUtcMillis(test::utcTime(2024, 1, 1, 0, 0, 0).toMSecsSinceEpoch());
    EXPECT_FALSE(isUtc(zeroOffset)); // local time at offset 0 keeps its local flag
    EXPECT_EQ(iso8601Text(zeroOffset), QStringLiteral("2024-01-01T00:00:00.000"));
}

TEST(ModelDates, StoredTextOfEveryYearMillisecondAndZone)
{
    LocalZone utcZone(QTimeZone("UTC"));
    // Built through a zone of offset 0 so that this local time, and the text expected for it, is
    // the same on every machine.
    const QDateTime wallClock = utcZone.fromUtcMillis(test::utcTime(2024, 12, 31, 23, 59, 59).toMSecsSinceEpoch());
    struct Case {
        QDateTime dateTime;
        const char* iso;
        const char* log;
    };
    // Years from 0 to 9999 take four digits, so 987 becomes 0987; years outside that range take a
    // sign and six digits, as in +010000 and -000044. The log form differs from the ISO form only
    // in the space that replaces the T.
    const Case cases[] = {
        {test::utcTime(2024, 3, 5, 7, 8, 9).addMSecs(12), "2024-03-05T07:08:09.012Z", "2024-03-05 07:08:09.012Z"},
        {test::utcTime(1999, 10, 11, 12, 13, 14).addMSecs(999), "1999-10-11T12:13:14.999Z",
         "1999-10-11 12:13:14.999Z"},
        {wallClock, "2024-12-31T23:59:59.000", "2024-12-31 23:59:59.000"},
        {test::utcTime(987, 1, 2, 3, 4, 5), "0987-01-02T03:04:05.000Z", "0987-01-02 03:04:05.000Z"},
        {test::utcTime(10000, 1, 1, 0, 0, 0), "+010000-01-01T00:00:00.000Z", "+010000-01-01 00:00:00.000Z"},
        {test::utcTime(-44, 3, 15, 12, 0, 0), "-000044-03-15T12:00:00.000Z", "-000044-03-15 12:00:00.000Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(iso8601Text(c.dateTime), QString::fromLatin1(c.iso));
        EXPECT_EQ(dateTimeLogText(c.dateTime), QString::fromLatin1(c.log));
    }
}
