/*
 * Runs the Subsonic client against a fake server and checks its actions: stars, ratings, play
 * reports, the server status, and the addresses of streams and covers. The fake server shows a
 * call from two sides: its library holds the effect, and its recorded requests hold the parameters
 * that were sent. Quirks and overridden methods make it refuse or lack something, which brings out
 * the client's fallbacks. Actions are coroutines and are waited for with awaitTask(), while
 * streamUrl() and coverArtUrl() return an address directly.
 */
#include "SubsonicFixture.h"
#include "server/records/ClientDevice.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace vantelo;
using namespace vantelo::test;

namespace {

class SubsonicActionsTest : public SubsonicClientTest {
protected:
    // Sets only the song id and the two flags. The time and `remember` keep their defaults, and a
    // test that needs others changes the returned copy.
    ScrobbleReport report(const QString& songId, bool paused, bool completed = false)
    {
        ScrobbleReport report;
        report.song.id = songId;
        report.paused = paused;
        report.completed = completed;
        return report;
    }
};

QUrlQuery queryOf(const QString& url) { return QUrlQuery(QUrl(url)); }

} // namespace

TEST_F(SubsonicActionsTest, StarsAndUnstarsSongsAlbumsAndArtists)
{
    logIn();
    EXPECT_TRUE(awaitTask(api->star(ItemTarget{ItemId(QStringLiteral("s1")), ItemId(QStringLiteral("al2")), ItemId(QStringLiteral("ar3"))})));
    EXPECT_TRUE(server.library().song(QStringLiteral("s1"))->starred.has_value());
    EXPECT_TRUE(server.library().album(QStringLiteral("al2"))->starred.has_value());
    EXPECT_TRUE(server.library().artist(QStringLiteral("ar3"))->starred.has_value());
    // One call with three targets makes a single request, with a separate parameter for each kind
    // of item.
    const auto star = server.callsOf(QStringLiteral("star")).first();
    EXPECT_EQ(param(star, "id"), QStringLiteral("s1"));
    EXPECT_EQ(param(star, "albumId"), QStringLiteral("al2"));
    EXPECT_EQ(param(star, "artistId"), QStringLiteral("ar3"));
    EXPECT_EQ(star.query.queryItems().first().first, QStringLiteral("u")); // the authentication comes first

    EXPECT_TRUE(awaitTask(api->unstar(ItemTarget{ItemId(QStringLiteral("s1"))})));
    EXPECT_FALSE(server.library().song(QStringLiteral("s1"))->starred.has_value());
    // Only the song was passed to unstar(), so the album's star from the first call must still be
    // there.
    EXPECT_TRUE(server.library().album(QStringLiteral("al2"))->starred.has_value());
}

// A server that refuses to star an item twice: the item is starred, so the
// operation is done; a refusal for an item that is not starred still fails.
TEST_F(SubsonicActionsTest, StarringAnAlreadyStarredItemCountsAsDone)
{
    // The items are starred directly in the library, so each star() below is a second one that the
    // server refuses.
    server.quirks().starringStarredFails = true;
    server.library().song(QStringLiteral("s2"))->starred = QDateTime::currentDateTimeUtc();
    server.library().album(QStringLiteral("al1"))->starred = QDateTime::currentDateTimeUtc();
    server.library().artist(QStringLiteral("ar1"))->starred = QDateTime::currentDateTimeUtc();
    logIn();
    EXPECT_TRUE(awaitTask(api->star(ItemTarget{ItemId(QStringLiteral("s2"))})));
    // The target's fields are song, album and artist in that order; the empty braces skip the ones
    // before.
    EXPECT_TRUE(awaitTask(api->star(ItemTarget{{}, ItemId(QStringLiteral("al1"))})));
    EXPECT_TRUE(awaitTask(api->star(ItemTarget{{}, {}, ItemId(QStringLiteral("ar1"))})));

    // Now every star request is refused. "s3" is not starred, so the refusal cannot count as done,
    // and error code 50 reaches the caller as insufficientPermissions.
    server.overrideMethod(QStringLiteral("star"), [](const RecordedRequest&) {
        return FakeReply::xml(R"(<subsonic-response status="failed"><error code="50" message="Not allowed"/></subsonic-response>)");
    });
    EXPECT_EQ(failureOf(api->star(ItemTarget{ItemId(QStringLiteral("s3"))})).error()->type(),
              MSExceptionType::insufficientPermissions);
}

TEST_F(SubsonicActionsTest, RatingsWithThePrefixedIdWhereTheServerWantsIt)
{
    logIn();
    EXPECT_TRUE(awaitTask(api->setRating(ItemTarget{ItemId(QStringLiteral("s4"))}, 4)));
    EXPECT_EQ(server.library().song(QStringLiteral("s4"))->userRating, 4);
    EXPECT_TRUE(awaitTask(api->setRating(ItemTarget{{}, ItemId(QStringLiteral("al2"))}, 3)));
    EXPECT_EQ(server.library().album(QStringLiteral("al2"))->userRating, 3);

    server.quirks().ratingNeedsPrefixedIds = true;
    // Drops the two ratings made above, so that the ids collected below come only from calls made
    // under the quirk.
    server.clearRequests();
    EXPECT_TRUE(awaitTask(api->setRating(ItemTarget{{}, ItemId(QStringLiteral("al3"))}, 5)));
    EXPECT_EQ(server.library().album(QStringLiteral("al3"))->userRating, 5);
    EXPECT_TRUE(awaitTask(api->setRating(ItemTarget{{}, {}, ItemId(QStringLiteral("ar2"))}, 2)));
    EXPECT_EQ(server.library().artist(QStringLiteral("ar2"))->userRating, 2);
    QStringList ids;
    for (const RecordedRequest& request : server.callsOf(QStringLiteral("setRating")))
        ids << param(request, "id");
    // The bare id is tried first and the prefixed one only after the server did not find it: "al3"
    // then "al-al3", "ar2" then "ar-ar2". Servers that accept bare ids therefore get one request.
    EXPECT_EQ(ids, QStringList({"al3", "al-al3", "ar2", "ar-ar2"}));

    // A song that is not found is not retried under another id.
    server.clearRequests();
    EXPECT_EQ(failureOf(api->setRating(ItemTarget{ItemId(QStringLiteral("gone"))}, 1)).error()->type(),
              MSExceptionType::notFound);
    EXPECT_EQ(server.callsOf(QStringLiteral("setRating")).size(), 1);
}

// A play report goes out for a new song, on resuming, and for a finished
// play; repeats of the same state send nothing.
TEST_F(SubsonicActionsTest, ScrobbleRules)
{
    logIn();
    struct Step {
        const char* name;
        ScrobbleReport report;
        std::optional<QString> submission; // none: nothing is sent
    };
    // Used for the "finished" step and again at the end, where the exact time sent is checked.
    ScrobbleReport timed = report(QStringLiteral("s1"), false, true);
    timed.time = QDateTime::fromMSecsSinceEpoch(1700000000123);
    ScrobbleReport notRemembered = report(QStringLiteral("s3"), false);
    // The client does not keep this report as its last state, so an identical one counts as new
    // and is sent again.
    notRemembered.remember = false;
    // The steps share one client and each depends on the state left by those before, so their
    // order matters. For "s1", a new song is sent even when paused, the repeat is not, resuming is
    // sent, and pausing again is not. A finished play is sent each time, with submission "True".
    const QList<Step> steps = {
        {"new song, paused", report(QStringLiteral("s1"), true), QStringLiteral("False")},
        {"same song, still paused", report(QStringLiteral("s1"), true), std::nullopt},
        {"resumed", report(QStringLiteral("s1"), false), QStringLiteral("False")},
        {"same song, still playing", report(QStringLiteral("s1"), false), std::nullopt},
        {"paused again", report(QStringLiteral("s1"), true), std::nullopt},
        {"finished", timed, QStringLiteral("True")},
        {"finished again", report(QStringLiteral("s1"), false, true), QStringLiteral("True")},
        {"next song", report(QStringLiteral("s2"), false), QStringLiteral("False")},
        {"not remembered", notRemembered, QStringLiteral("False")},
        {"so reported again", notRemembered, QStringLiteral("False")},
    };
    for (const Step& step : steps) {
        server.clearRequests();
        awaitTask(api->scrobble(step.report));
        const auto sent = server.callsOf(QStringLiteral("scrobble"));
        if (!step.submission) {
            EXPECT_TRUE(sent.isEmpty()) << step.name;
            continue;
        }
        ASSERT_EQ(sent.size(), 1) << step.name;
        EXPECT_EQ(param(sent.first(), "id"), step.report.song.id) << step.name;
        EXPECT_EQ(param(sent.first(), "submission"), *step.submission) << step.name;
    }
    // Only the two finished reports raise the play count; those sent with "False" just mark the
    // song as playing, and "s1" is listed once however often it was reported.
    EXPECT_EQ(server.library().song(QStringLiteral("s1"))->playCount, 2);
    EXPECT_EQ(server.nowPlaying(), QStringList({"s1", "s2", "s3"}));
    EXPECT_EQ(server.library().song(QStringLiteral("s1"))->played.has_value(), true);

    // The time of the play goes after the authentication.
    server.clearRequests();
    awaitTask(api->scrobble(timed));
    const auto withTime = server.callsOf(QStringLiteral("scrobble")).first();
    const auto items = withTime.query.queryItems();
    // The time is sent in milliseconds. The full order is id, submission, authentication, then
    // time, so the optional part does not move the others.
    EXPECT_EQ(items.last(), (std::pair<QString, QString>(QStringLiteral("time"), QStringLiteral("1700000000123"))));
    EXPECT_EQ(items[0].first, QStringLiteral("id"));
    EXPECT_EQ(items[1].first, QStringLiteral("submission"));
    EXPECT_EQ(items[2].first, QStringLiteral("u"));
}

TEST_F(SubsonicActionsTest, ServerStatusWithOrWithoutScanReports)
{
    // Counts the device's change notices: the first status stores the server's info in its record
    // and gives one notice.
    int changes = 0;
    records.device->onChanged = [&] { ++changes; };
    server.envelope().type = QStringLiteral("fake");
    server.envelope().serverVersion = QStringLiteral("0.9.1");
    server.library().scanning = true;

    const MusicServerInfo info = awaitTask(api->getServerStatus());
    ASSERT_TRUE(info.scanStatus.has_value());
    EXPECT_TRUE(info.scanStatus->scanning);
    EXPECT_EQ(info.scanStatus->count, 24);
    EXPECT_EQ(info.type, QStringLiteral("fake"));
    EXPECT_EQ(info.serverVersion, QStringLiteral("0.9.1"));
    EXPECT_EQ(records.config->info, info);
    EXPECT_EQ(changes, 1);
    // One status takes two requests, so losing the scan report still leaves the ping to supply
    // type and version.
    EXPECT_EQ(server.methodsCalled(), QStringList({"getScanStatus", "ping"}));

    // Older servers: the protocol version stands in for the server's.
    server.envelope().serverVersion.reset();
    server.envelope().musicTagVersion = QStringLiteral("2.1");
    EXPECT_EQ(awaitTask(api->getServerStatus()).serverVersion, QStringLiteral("2.1"));
    // With the server's version and this one both gone, the protocol version "1.16.1" is all that
    // is left to show.
    server.envelope().musicTagVersion.reset();
    EXPECT_EQ(awaitTask(api->getServerStatus()).serverVersion, QStringLiteral("1.16.1"));

    // Servers report an unknown method in different ways, and error 0 is one of them. Either way
    // the status succeeds, with `scanning` false and no count, and the type still comes from the
    // ping.
    for (const bool asError0 : {false, true}) {
        server.quirks().missingMethods = {QStringLiteral("getScanStatus")};
        server.quirks().missingMethodAsError0 = asError0;
        const MusicServerInfo without = awaitTask(api->getServerStatus());
        ASSERT_TRUE(without.scanStatus.has_value());
        EXPECT_FALSE(without.scanStatus->scanning);
        EXPECT_FALSE(without.scanStatus->count.has_value());
        EXPECT_EQ(without.type, QStringLiteral("fake"));
    }
}

// The stream address carries the transcoding format and the bit rate of the
// quality, and the server streams the song from it, with byte ranges.
TEST_F(SubsonicActionsTest, StreamAddressPerQualityAndFormat)
{
    struct Case {
        AudioFormat format;
        AudioQuality quality;
        const char* formatParam;
        const char* bitRate;
    };
    // Original quality gives "raw" with "0" even when the format is MP3. An original format also
    // gives "raw" but keeps the quality's limit, here 128. An unknown quality uses 192, the same
    // as standard.
    const QList<Case> cases = {
        {AudioFormat::mp3, AudioQuality::origin, "raw", "0"},
        {AudioFormat::mp3, AudioQuality::high, "mp3", "320"},
        {AudioFormat::aac, AudioQuality::higher, "aac", "256"},
        {AudioFormat::opus, AudioQuality::standard, "opus", "192"},
        {AudioFormat::mp3, AudioQuality::low, "mp3", "128"},
        {AudioFormat::mp3, AudioQuality::unknown, "mp3", "192"},
        {AudioFormat::origin, AudioQuality::low, "raw", "128"},
    };
    for (const Case& c : cases) {
        const QString url = api->streamUrl(StreamRequest{ItemId(QStringLiteral("s7")), c.format, std::nullopt, c.quality});
        EXPECT_TRUE(url.startsWith(server.hostUrl() + QStringLiteral("rest/stream?id=s7&"))) << url.toStdString();
        const QUrlQuery query = queryOf(url);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("format")), QString::fromLatin1(c.formatParam));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("maxBitRate")), QString::fromLatin1(c.bitRate));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("estimateContentLength")), QStringLiteral("true"));
        // The authentication is part of the address itself, so the plain request below works
        // without any further header.
        EXPECT_TRUE(query.hasQueryItem(QStringLiteral("t")));
    }
    // The test has not logged in either, so no request at all may have reached the server yet.
    EXPECT_EQ(server.requestCount(), 0); // building addresses sends nothing

    const QString url = api->streamUrl(StreamRequest{ItemId(QStringLiteral("s7")), AudioFormat::mp3, {}, AudioQuality::high});
    QNetworkAccessManager manager;
    QNetworkRequest ranged{QUrl(url)};
    // Both ends of a byte range are included, so 4-99 is 99 - 4 + 1 = 96 bytes, which is the slice
    // compared at the end.
    ranged.setRawHeader("Range", "bytes=4-99");
    // Kept in a named variable because the coroutine reaches its captures through the lambda
    // object, which must exist until the task is done.
    auto fetch = [&]() -> QCoro::Task<std::tuple<int, QByteArray, QByteArray>> {
        QNetworkReply* reply = co_await manager.get(ranged);
        // Status, type and body are copied out before the reply is handed over for deletion.
        auto result = std::make_tuple(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                                      reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                                      reply->readAll());
        reply->deleteLater();
        co_return result;
    };
    const auto [status, contentType, body] = awaitTask(fetch());
    EXPECT_EQ(status, 206);
    EXPECT_EQ(contentType, "audio/mpeg");
    EXPECT_EQ(body, server.library().song(QStringLiteral("s7"))->audio.mid(4, 96));
}

TEST_F(SubsonicActionsTest, CoverAddressesUseTheServersCoverIdElsePrefixAlbumAndArtistIds)
{
    struct Case {
        const char* itemId;
        CoverType type;
        const char* expected;
        const char* coverId = nullptr;
    };
    // Artist and album ids get "ar-" or "al-" only when they lack it, so "al-1" does not become
    // "al-al-1". Song and playlist ids go out as they are. A cover id from the server, the fourth
    // value, takes the place of all this.
    const QList<Case> cases = {
        {"1", CoverType::artist, "ar-1"},   {"ar-1", CoverType::artist, "ar-1"}, {"1", CoverType::album, "al-1"},
        {"al-1", CoverType::album, "al-1"}, {"s1", CoverType::song, "s1"},       {"p1", CoverType::playlist, "p1"},
        // The id the server sent is used as it came, even when it is the bare item id.
        {"1", CoverType::album, "1", "1"},  {"1", CoverType::album, "cov-9", "cov-9"},
        {"7", CoverType::artist, "7", "7"}, {"1", CoverType::album, "al-1", ""},
    };
    for (const Case& c : cases) {
        CoverArtRequest request;
        request.itemId = ItemId(QString::fromLatin1(c.itemId));
        request.type = c.type;
        // Without a fourth value the request has no cover id at all, and the address is built from
        // the item id and its type.
        if (c.coverId)
            request.coverId = QString::fromLatin1(c.coverId);
        const auto url = api->coverArtUrl(request);
        ASSERT_TRUE(url.has_value());
        EXPECT_TRUE(url->startsWith(server.hostUrl() + QStringLiteral("rest/getCoverArt?id=")));
        EXPECT_EQ(queryOf(*url).queryItemValue(QStringLiteral("id")), QString::fromLatin1(c.expected)) << c.itemId;
        // Like the stream address, a cover address carries the user's authentication in its query.
        EXPECT_EQ(queryOf(*url).queryItemValue(QStringLiteral("u")), QStringLiteral("alice"));
    }
}
