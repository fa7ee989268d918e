/*
 * Checks the playback side of PlexApi against a fake Plex server: progress reports, lyrics,
 * metadata agents and matches, ratings, and stream and cover addresses. connect() comes first in
 * each test and clears the request log. The helper song() fetches a song as the client sees it,
 * and report() sends one playback report and waits for it, so reports reach the server in the
 * order written. Results are read from the recorded requests and from the fake's library.
 */
#include "tests/server/plex/PlexFixture.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

class PlexPlayer : public PlexClientTest {
protected:
    PlexPlayer() : PlexClientTest(lyricLibrary()) {}

    static FakeSubsonicLibrary lyricLibrary()
    {
        // One album with three songs. s1 gets two lines of lyrics and s2 one, while s3 stays
        // without, which the lyrics test relies on.
        FakeSubsonicLibrary library = FakeSubsonicLibrary::generated(1, 1, 3);
        library.song(QStringLiteral("s1"))->lyrics = QStringLiteral("first line\nsecond line");
        library.song(QStringLiteral("s2"))->lyrics = QStringLiteral("only line");
        library.song(QStringLiteral("s1"))->audio = QByteArray(4096, 'a');
        return library;
    }

    // value() throws if the song was not found, so a wrong id ends the test here instead of
    // passing on an empty song.
    Song song(const char* id) { return awaitTask(api->getSong(QString::fromLatin1(id))).value(); }

    void report(const Song& played, int seconds, bool completed = false, bool remember = true)
    {
        ScrobbleReport report;
        report.song = played;
        report.position = std::chrono::seconds(seconds);
        // Fixed at 180 seconds, so a report at position 180 is at the very end of the song.
        report.duration = std::chrono::seconds(180);
        report.completed = completed;
        report.remember = remember;
        awaitTask(api->scrobble(report));
    }
};

} // namespace

TEST_F(PlexPlayer, TimelineReportsOnlyWhatChanged)
{
    connect();
    const Song played = song("s1");
    report(played, 0);
    report(played, 3);
    // The step from 3 to 6 is no larger than the skipped one from 0 to 3. It is sent because the
    // last report that went out was at 0, so a skipped report must not become the new point of
    // comparison.
    report(played, 6);
    report(played, 180, true);
    const auto timeline = calls("GET", QStringLiteral("/:/timeline"));
    ASSERT_EQ(timeline.size(), 3) << "the 3 s report changed too little";
    EXPECT_EQ(param(timeline.at(0), "state"), QStringLiteral("playing"));
    // Positions are sent in milliseconds: 6 seconds become 6000.
    EXPECT_EQ(param(timeline.at(1), "time"), QStringLiteral("6000"));
    EXPECT_EQ(param(timeline.at(1), "key"), QStringLiteral("/library/metadata/s1"));
    EXPECT_EQ(param(timeline.at(2), "state"), QStringLiteral("stopped"));
    // Three timeline requests add up to one play.
    EXPECT_EQ(media.library().song(QStringLiteral("s1"))->playCount, 1);
}

TEST_F(PlexPlayer, APlayReportedOutsideASessionIsAScrobble)
{
    connect();
    // Completed but with remember off: it must go out as a single scrobble request, count one play
    // and leave lastSession empty.
    report(song("s2"), 180, true, false);
    EXPECT_TRUE(calls("GET", QStringLiteral("/:/timeline")).isEmpty());
    const auto scrobbles = calls("GET", QStringLiteral("/:/scrobble"));
    ASSERT_EQ(scrobbles.size(), 1);
    EXPECT_EQ(param(scrobbles.first(), "identifier"), QStringLiteral("com.plexapp.plugins.library"));
    EXPECT_EQ(media.library().song(QStringLiteral("s2"))->playCount, 1);
    EXPECT_FALSE(api->lastSession);
}

TEST_F(PlexPlayer, LyricsComeFromEachLyricStreamAndAFailingOneIsSkipped)
{
    connect();
    Song withTwo = song("s1");
    // The media source id holds the part key first and then the lyric stream ids, separated by
    // commas.
    EXPECT_EQ(withTwo.mediaSourceId, QStringLiteral("/library/parts/s1/file.flac,ly-s1"));
    // Adds the streams of the other two songs, so one call asks for three streams and one of them
    // fails.
    withTwo.mediaSourceId = *withTwo.mediaSourceId + QStringLiteral(",ly-s2,ly-s3");
    media.clearRequests();
    const QList<LyricsInfo> lyrics = awaitTask(api->getLyrics(withTwo));
    ASSERT_EQ(lyrics.size(), 2) << "s3 has no lyrics: its stream fails";
    // The two lines carry time stamps one second apart, starting at zero.
    EXPECT_EQ(lyrics.at(0).lyric, QStringLiteral("[00:00.000] first line\n[00:01.000] second line"));
    EXPECT_EQ(lyrics.at(0).plugin, QStringLiteral("com.plexapp.agents.lyricfind"));
    EXPECT_EQ(lyrics.at(1).lyric, QStringLiteral("[00:00.000] only line"));
    EXPECT_EQ(param(calls("GET", QStringLiteral("/library/streams/ly-s1")).first(), "format"), QStringLiteral("xml"));

    media.clearRequests();
    // s3 has just a part key in its media source id, so the one request recorded is the one made
    // by song().
    EXPECT_TRUE(awaitTask(api->getLyrics(song("s3"))).isEmpty());
    EXPECT_EQ(media.requests().size(), 1) << "only the song itself: the part key alone asks for nothing";
}

TEST_F(PlexPlayer, AgentsAreCachedWithoutTheFiveUnusableOnesAndMatchesApply)
{
    connect();
    const QList<PlexMetadataAgent> agents = awaitTask(api->getMetadataAgentConfig());
    QStringList identifiers;
    for (const PlexMetadataAgent& agent : agents)
        identifiers << agent.identifier;
    EXPECT_EQ(identifiers, (QStringList{"com.plexapp.agents.lastfm", "com.plexapp.agents.plexmusic"}));
    // Asked a second time on purpose; the single request counted below shows that this answer came
    // from the cache.
    awaitTask(api->getMetadataAgentConfig());
    const auto asked = calls("GET", QStringLiteral("/system/agents/com.plexapp.agents.none/config/8"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked.first().query.hasQueryItem(QStringLiteral("X-Plex-Token")));

    const QList<PlexMatch> matches = awaitTask(api->findMetadataMatches(QStringLiteral("ar1"), identifiers.first()));
    ASSERT_EQ(matches.size(), 3);
    EXPECT_EQ(matches.at(1), (PlexMatch{QStringLiteral("plex://artist/2"), QStringLiteral("Next"), 71}));
    EXPECT_EQ(matches.at(2).score, 0);
    // Applies the second match by its guid, which the fake must then have recorded for ar1.
    EXPECT_TRUE(awaitTask(api->applyMetadataMatch(QStringLiteral("ar1"), QStringLiteral("Next"), matches.at(1).guid)));
    EXPECT_EQ(media.appliedMatches.value(QStringLiteral("ar1")), QStringLiteral("plex://artist/2"));
}

TEST_F(PlexPlayer, StarRatesTheFirstItemTenAndUnstarClearsIt)
{
    connect();
    // The song is left out, so the album is the first id present. It gets the rating of 10 and the
    // artist, though also given, stays at 0.
    EXPECT_TRUE(awaitTask(api->star(ItemTarget{std::nullopt, ItemId(QStringLiteral("al1")), ItemId(QStringLiteral("ar1"))})));
    EXPECT_EQ(media.library().album(QStringLiteral("al1"))->userRating, 10);
    EXPECT_EQ(media.library().artist(QStringLiteral("ar1"))->userRating, 0);
    EXPECT_TRUE(awaitTask(api->unstar(ItemTarget{std::nullopt, ItemId(QStringLiteral("al1")), std::nullopt})));
    EXPECT_EQ(media.library().album(QStringLiteral("al1"))->userRating, 0);
}

TEST_F(PlexPlayer, StreamAndCoverAddressesCarryNoTokenAndAnswerWithTheHeaders)
{
    connect();
    const Song played = song("s1");
    StreamRequest original;
    original.itemId = ItemId(played.id);
    original.mediaSourceId = played.mediaSourceId;
    const QString direct = api->streamUrl(original);
    // Only the part key before the comma goes into the address; the lyric stream id "ly-s1" is
    // dropped. The base address ends in a slash, so the path is added without its own.
    EXPECT_EQ(direct, media.baseUrl().toString() + QStringLiteral("library/parts/s1/file.flac?X-Plex-Platform=MacOSX"));

    StreamRequest transcoded = original;
    // Asking for a quality moves from the file itself to an address with a bitrate, here 128, and
    // a 16-character session.
    transcoded.quality = AudioQuality::low;
    const QUrl universal(api->streamUrl(transcoded));
    const QUrlQuery query(universal);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("musicBitrate")), QStringLiteral("128"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded), QStringLiteral("/library/metadata/s1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("session")).size(), 16);

    CoverArtRequest cover;
    cover.coverId = played.coverArtId;
    const QString coverUrl = api->coverArtUrl(cover).value();
    EXPECT_EQ(QUrlQuery(QUrl(coverUrl)).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), *played.coverArtId)
        << "the inner address is the bare thumb";
    // Without a cover id there is no address at all.
    EXPECT_FALSE(api->coverArtUrl(CoverArtRequest{}));

    // Read after connect(), so it is the token of the current sign-in.
    const QString token = account.lastToken();
    for (const QString& address : {direct, universal.toString(), coverUrl}) {
        EXPECT_FALSE(address.contains(token));
        HttpRequest fetch = HttpRequest::get(QUrl(address));
        // The addresses must work with these headers added, since they don't contain the token
        // themselves.
        fetch.headers = api->streamHeaders();
        const HttpResponse answer = awaitTask(http.retry->send(fetch));
        EXPECT_EQ(answer.statusCode, 200) << address.toStdString();
    }
}
