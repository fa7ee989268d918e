/*
 * Checks what playback needs from the Emby and Jellyfin clients: stream addresses, play reports
 * and lyrics. The order of calls matters, because asking for a stream address opens the play
 * session that later reports belong to, and a report for a song without one sends nothing.
 * Addresses are checked by taking their query apart, reports by reading what the fake server
 * collected. Time comes from the fake clock, so a session ages only when a case advances it.
 */
#include "tests/server/emby_jellyfin/MediaBrowserFixture.h"

using namespace vantelo;
using namespace vantelo::test;
using namespace std::chrono_literals;

namespace {

class MediaBrowserPlayer : public MediaBrowserClientTest {
protected:
    void SetUp() override
    {
        // Plain text without times. s2 gets lyrics here and s3 does not, which the lyrics cases
        // rely on.
        server->library().song(QStringLiteral("s2"))->lyrics = QStringLiteral("first\nsecond");
        logIn();
    }
    // Has a side effect beyond the returned address: it starts or continues the play session of
    // the song, so some cases call it and ignore the result.
    QString streamOf(const QString& songId, AudioQuality quality = AudioQuality::standard,
                     AudioFormat format = AudioFormat::mp3)
    {
        StreamRequest request;
        request.itemId = ItemId(wire(songId));
        request.quality = quality;
        request.format = format;
        return api->streamUrl(request);
    }
    static QUrlQuery queryOf(const QString& url) { return QUrlQuery(QUrl(url)); }
    // Returns nothing, as the outcome of a report shows only in what the fake server received.
    void report(const QString& songId, std::chrono::milliseconds position, bool paused = false, bool completed = false)
    {
        ScrobbleReport scrobble;
        scrobble.song.id = wire(songId);
        scrobble.position = position;
        scrobble.paused = paused;
        scrobble.completed = completed;
        awaitTask(api->scrobble(scrobble));
    }
    QStringList reportPaths() const
    {
        QStringList paths;
        for (const FakeSessionReport& one : server->sessionReports())
            paths << one.path;
        return paths;
    }
};

INSTANTIATE_TEST_SUITE_P(Kinds, MediaBrowserPlayer, ::testing::Values(MusicServerType::emby, MusicServerType::jellyfin),
                         kindName);

} // namespace

TEST_P(MediaBrowserPlayer, StreamAddressesCarryTheQualityButNoCredentials)
{
    struct Case {
        AudioQuality quality;
        const char* maxBitRate;
        bool isStatic;
    };
    const Case cases[] = {
        {AudioQuality::standard, "192000", false},
        {AudioQuality::high, "320000", false},
        {AudioQuality::low, "128000", false},
        {AudioQuality::origin, "200000000", true},
    };
    for (const Case& c : cases) {
        const QString url = streamOf(QStringLiteral("s1"), c.quality);
        SCOPED_TRACE(url.toStdString());
        const QUrlQuery query = queryOf(url);
        EXPECT_TRUE(url.startsWith(server->hostUrl() + QStringLiteral("Audio/") + wire(QStringLiteral("s1"))
                                   + QStringLiteral("/stream?")));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("MaxStreamingBitrate")), QLatin1String(c.maxBitRate));
        EXPECT_EQ(query.hasQueryItem(QStringLiteral("static")), c.isStatic);
        // queryItemValue() gives an empty string for a key that is not there, which is what the
        // static case expects.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("AudioBitRate")), c.isStatic ? QString() : QLatin1String(c.maxBitRate));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("Container")), QStringLiteral("mp3"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("TranscodingProtocol")), QStringLiteral("hls"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("DeviceId")), QStringLiteral("dev-4f2a"));
        EXPECT_FALSE(query.hasQueryItem(QStringLiteral("api_key")));
        // Looks for the token itself, so it would be found under another parameter name too.
        EXPECT_FALSE(url.contains(*records.credentials().token));
    }
    // The header makes the address work.
    EXPECT_TRUE(api->streamHeaders().valueOr("authorization").contains(records.credentials().token->toUtf8()));
}

TEST_P(MediaBrowserPlayer, ASongKeepsItsPlaySessionForFiveMinutes)
{
    const QString first = queryOf(streamOf(QStringLiteral("s1"))).queryItemValue(QStringLiteral("PlaySessionId"));
    // The session id is the time of the first request down to the millisecond: 5 March 2024,
    // 07:08:09.010 would give 20240305070809010. The fake clock has not moved since, so now()
    // still matches.
    EXPECT_EQ(first, clock->now().toString(QStringLiteral("yyyyMMddHHmmsszzz")));
    clock->advance(4min);
    EXPECT_EQ(queryOf(streamOf(QStringLiteral("s1"))).queryItemValue(QStringLiteral("PlaySessionId")), first);
    // Ten minutes after the first address and six after the second, so the session is over
    // whichever of the two the five minutes are counted from.
    clock->advance(6min);
    EXPECT_NE(queryOf(streamOf(QStringLiteral("s1"))).queryItemValue(QStringLiteral("PlaySessionId")), first);
}

TEST_P(MediaBrowserPlayer, PlayReportsFollowTheSession)
{
    report(QStringLiteral("s5"), 0s);
    EXPECT_TRUE(server->sessionReports().isEmpty()) << "no stream address, no session";

    // Opens the session. The origin quality is what makes the play method DirectPlay below.
    streamOf(QStringLiteral("s1"), AudioQuality::origin);
    report(QStringLiteral("s1"), 0s);
    // The reports at 5 s and 11 s lead to a single Progress between them, so six calls give five
    // requests.
    report(QStringLiteral("s1"), 5s);
    report(QStringLiteral("s1"), 11s);
    // Pausing is sent at once, only a second after the report before it.
    report(QStringLiteral("s1"), 12s, true);
    // The first completed report sends Stopped; the next one, at 31 s, goes out as Progress again.
    report(QStringLiteral("s1"), 30s, false, true);
    report(QStringLiteral("s1"), 31s, false, true);
    EXPECT_EQ(reportPaths(), (QStringList{"/Sessions/Playing", "/Sessions/Playing/Progress", "/Sessions/Playing/Progress",
                                          "/Sessions/Playing/Stopped", "/Sessions/Playing/Progress"}));
    // Field names are looked up in lower case.
    const auto& reports = server->sessionReports();
    EXPECT_EQ(reports[0].fields.value(QStringLiteral("playmethod")), "DirectPlay");
    EXPECT_EQ(reports[0].fields.value(QStringLiteral("itemid")), wire(QStringLiteral("s1")).toStdString());
    EXPECT_EQ(reports[2].fields.value(QStringLiteral("ispaused")), true);
    // The stop report is the first body with the last position and not paused.
    EXPECT_EQ(reports[3].fields.value(QStringLiteral("positionticks")), 12 * 10'000'000LL);
    EXPECT_EQ(reports[3].fields.value(QStringLiteral("ispaused")), false);
    EXPECT_EQ(reports[3].fields.value(QStringLiteral("playsessionid")),
              reports[0].fields.value(QStringLiteral("playsessionid")));
    // A second is 10,000,000 ticks, so 31 s are 310,000,000. The stop report above holds 12 s
    // rather than the 30 s passed with it.
    EXPECT_EQ(reports[4].fields.value(QStringLiteral("positionticks")), 31 * 10'000'000LL);
}

TEST_P(MediaBrowserPlayer, LyricsComeFromTheKindsOwnRoute)
{
    const std::optional<Song> song = awaitTask(api->getSong(wire(QStringLiteral("s2"))));
    ASSERT_TRUE(song.has_value());
    const QList<LyricsInfo> lyrics = awaitTask(api->getLyrics(*song));
    ASSERT_EQ(lyrics.size(), 1);
    // The two untimed lines come back with times one second apart.
    EXPECT_EQ(lyrics.first().lyric, QStringLiteral("[00:00.000] first\n[00:01.000] second"));
    EXPECT_EQ(lyrics.first().plugin, isEmby() ? QStringLiteral("Emby API") : QStringLiteral("Jellyfin API"));
    // Requests for Stream.js must have no query; other paths pass with whatever they carry.
    for (const RecordedRequest& request : server->requests())
        EXPECT_TRUE(request.query.isEmpty() || !request.path.endsWith(QStringLiteral("Stream.js")));

    // A song without lyrics: none, and on Emby not even a request.
    server->clearRequests();
    const std::optional<Song> plain = awaitTask(api->getSong(wire(QStringLiteral("s3"))));
    // getSong() sends a request of its own, which must not count below.
    server->clearRequests();
    EXPECT_TRUE(awaitTask(api->getLyrics(*plain)).isEmpty());
    EXPECT_EQ(server->requests().size(), isEmby() ? 0 : 1);
}

TEST_P(MediaBrowserPlayer, JellyfinAsksForLyricsFrom1090On)
{
    if (isEmby())
        GTEST_SKIP() << "Emby reads lyrics from subtitle streams";
    const std::optional<Song> song = awaitTask(api->getSong(wire(QStringLiteral("s2"))));
    // 10.10.1 sorts before 10.9.0 as text, so this pair fails unless the parts are compared as
    // numbers. The first pair is spelled out because the element type is deduced from it.
    for (const auto& [version, asked] : {std::pair{"10.8.13", false}, {"10.9.0", true}, {"10.10.1", true}}) {
        SCOPED_TRACE(version);
        MusicServerInfo info;
        info.serverVersion = QString::fromLatin1(version);
        // Changes the config the client already holds, so the version has to be read when lyrics
        // are asked for, not when the client is made.
        records.config->info = info;
        server->clearRequests();
        // An older server gives no lyrics and is not sent the request either.
        EXPECT_EQ(awaitTask(api->getLyrics(*song)).size(), asked ? 1 : 0);
        EXPECT_EQ(calls("GET", QStringLiteral("/Audio/") + wire(QStringLiteral("s2")) + QStringLiteral("/Lyrics")).size(),
                  asked ? 1 : 0);
    }
}
