/*
 * Checks the proxy from the player's side: songs answered from the cache file, songs streamed
 * while they download, and what is left on disk afterwards. A source keeps one download of the
 * whole song, which fills a ".part" file and becomes the cache file once complete; reads far ahead
 * of it get an upstream request of their own. The tests steer this by releasing bytes from feeds
 * and moving the fake clock, so they have to wait for each stage before starting the next.
 */
#include "ProxyFixture.h"

#include "server/proxy/CachedSongNotice.h"
#include "core/bus/AppEventBus.h"
#include "model/events/AppEvents.h"

#include "GeneratedAudio.h"

#include <QFileInfo>

#include <taglib/id3v2tag.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/wavfile.h>

namespace vantelo::test {
namespace {

// Upstream "/stream" that hands out the whole song from `whole` and any range
// from `ranged` (the song from `rangeStart` on), both as the test releases them.
void serveFedRanges(FakeHttpServer& upstream, const std::shared_ptr<FakeBodyFeed>& whole,
                    const std::shared_ptr<FakeBodyFeed>& ranged, qint64 rangeStart)
{
    // Capturing by value keeps both feeds alive as long as the route.
    upstream.route("GET", QStringLiteral("/stream"), [=](const RecordedRequest& request) {
        FakeReply reply;
        reply.headers.emplaceBack("Content-Type", "audio/mpeg");
        reply.headers.emplaceBack("Accept-Ranges", "bytes");
        reply.feed = whole;
        if (!request.header("range").isEmpty()) {
            const qint64 total = whole->body().size();
            reply.status = 206;
            // The last byte is inclusive: a song of 200000 bytes from 150000 on gives "bytes
            // 150000-199999/200000". The range asked for is not looked at, so the test must ask
            // for one that starts at rangeStart.
            reply.headers.emplaceBack("Content-Range", "bytes " + QByteArray::number(rangeStart) + '-'
                                                           + QByteArray::number(total - 1) + '/'
                                                           + QByteArray::number(total));
            reply.feed = ranged;
        }
        return reply;
    });
}

class StreamingProxyTest : public ProxyFixture {
protected:
    // The whole song streaming with its first quarter in, and a far range of
    // it (from byte 150000) asked of the upstream beside it with its first
    // bytes in; the rest of both bodies waits for the test.
    struct WholeAndFarRange {
        std::shared_ptr<FakeBodyFeed> whole;
        std::shared_ptr<FakeBodyFeed> ranged;
        std::unique_ptr<ProxyCall> wholeCall;
        std::unique_ptr<ProxyCall> far;
    };
    // The song must be longer than 150000 bytes and no longer than 200000, because the 50000 bytes
    // released first have to make up a quarter of it. Failures in here don't stop the caller,
    // which therefore checks HasFailure() afterwards.
    WholeAndFarRange startWholeAndFarRange(const QByteArray& song)
    {
        WholeAndFarRange started{std::make_shared<FakeBodyFeed>(song),
                                 std::make_shared<FakeBodyFeed>(song.mid(150000)), nullptr, nullptr};
        serveFedRanges(upstream, started.whole, started.ranged, 150000);
        auto streamed = source();
        const QString address = proxy.registerSource(streamed);
        started.wholeCall = std::make_unique<ProxyCall>(network, address);
        // The far call may start only after this, so that the first upstream request is surely the
        // one for the whole song.
        EXPECT_TRUE(waitUntil([&] { return upstream.requests().size() == 1; }));
        started.whole->release(50000);
        EXPECT_TRUE(waitUntil([&] { return streamed->downloadProgress().value() >= 0.25; }));
        started.far = std::make_unique<ProxyCall>(network, address, "bytes=150000-");
        EXPECT_TRUE(waitUntil([&] {
            // More bytes on each poll, since the far read turns to the upstream only when the
            // download moves on.
            started.whole->release(100);
            return upstream.requests().size() == 2;
        }));
        // Enough for the far answer to get under way, while most of its 50000 bytes are still held
        // back.
        started.ranged->release(1000);
        return started;
    }
};

// The slice given by from and length is the expected body; rows with status 200 expect the whole
// song.
struct CachedCase {
    const char* name;
    QByteArray range;
    int status;
    QByteArray contentRange;
    qsizetype from;
    qsizetype length;
};

TEST_F(StreamingProxyTest, CachedFileAnswersEachRangeFromDisk)
{
    const QByteArray song = countingBytes(1000);
    writeFile(cacheFile, song);
    // The type stored beside the song has to win over the one its .mp3 extension suggests.
    writeFile(cacheFile + QStringLiteral(".mime"), "audio/flac");
    const QString address = proxy.registerSource(source());
    // Both ends of a range count, so 500-599 is 100 bytes, and an end of 5000 is cut back to 999.
    // A suffix range or another unit is treated as no range: status 200 and the whole song.
    const CachedCase cases[] = {
        {"open range", "bytes=0-", 206, "bytes 0-999/1000", 0, 1000},
        {"no range", {}, 200, {}, 0, 1000},
        {"inner range", "bytes=500-599", 206, "bytes 500-599/1000", 500, 100},
        {"suffix range", "bytes=-100", 200, {}, 0, 1000},
        {"other unit", "items=0-", 200, {}, 0, 1000},
        {"end past the file", "bytes=0-5000", 206, "bytes 0-999/1000", 0, 1000},
    };
    for (const CachedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProxyAnswer answer = get(address, c.range);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.contentRange, c.contentRange);
        EXPECT_EQ(answer.contentLength, QByteArray::number(c.length));
        EXPECT_EQ(answer.acceptRanges, "bytes");
        EXPECT_EQ(answer.contentType, "audio/flac");
        EXPECT_EQ(answer.body, song.mid(c.from, c.length));
    }
    // The last byte is 999, so 1000 is the first start that can't be met. The answer then names
    // only the size.
    const ProxyAnswer beyond = get(address, "bytes=1000-");
    EXPECT_EQ(beyond.status, 416);
    EXPECT_EQ(beyond.contentRange, "bytes */1000");
    EXPECT_TRUE(upstream.requests().isEmpty());
}

TEST_F(StreamingProxyTest, OneDownloadServesNearReadsAndAFarReadGoesUpstreamWithItsRange)
{
    const QByteArray song = countingBytes(200000);
    auto feed = std::make_shared<FakeBodyFeed>(song);
    serveUpstream(feed, true);
    auto streamed = source();
    const QString address = proxy.registerSource(streamed);

    ProxyCall whole(network, address);
    // Byte 1000 is close enough to wait for the running download, so this call must not cause an
    // upstream request.
    ProxyCall near(network, address, "bytes=1000-");
    ASSERT_TRUE(waitUntil([&] { return upstream.requests().size() == 1; }));
    feed->release(50000);
    ASSERT_TRUE(waitUntil([&] { return streamed->downloadProgress().value() >= 0.25; }));
    ProxyCall far(network, address, "bytes=150000-");
    // The far read waits for the download's next piece, then asks the upstream for its range.
    ASSERT_TRUE(waitUntil([&] {
        feed->release(100);
        return upstream.requests().size() == 2;
    }));
    // The far answer completes while most of the download is still held back, which shows that it
    // does not depend on it.
    const ProxyAnswer farAnswer = far.answer();
    feed->releaseAll();

    const ProxyAnswer wholeAnswer = whole.answer();
    EXPECT_EQ(wholeAnswer.status, 200);
    EXPECT_EQ(wholeAnswer.contentLength, "200000");
    EXPECT_EQ(wholeAnswer.acceptRanges, "bytes");
    EXPECT_EQ(wholeAnswer.body, song);
    const ProxyAnswer nearAnswer = near.answer();
    EXPECT_EQ(nearAnswer.status, 206);
    EXPECT_EQ(nearAnswer.contentRange, "bytes 1000-199999/200000");
    EXPECT_EQ(nearAnswer.body, song.mid(1000));
    EXPECT_EQ(farAnswer.status, 206);
    EXPECT_EQ(farAnswer.contentRange, "bytes 150000-199999/200000");
    EXPECT_EQ(farAnswer.body, song.mid(150000));

    // Two requests for three calls: the whole song, shared by the first two, and the far range.
    // The player left its range open; the proxy sent it on with the end filled in, 199999 for a
    // song of 200000 bytes.
    ASSERT_EQ(upstream.requests().size(), 2);
    EXPECT_TRUE(upstream.requests()[0].header("range").isEmpty());
    EXPECT_EQ(upstream.requests()[1].header("range"), "bytes=150000-199999");
    ASSERT_TRUE(finishRename());
    EXPECT_EQ(readFile(cacheFile), song);
    // The partial file must be gone after the move, and the upstream's content type is stored for
    // later answers from disk.
    EXPECT_FALSE(QFile::exists(cacheFile + QStringLiteral(".part")));
    EXPECT_EQ(readFile(cacheFile + QStringLiteral(".mime")), "audio/mpeg");
    EXPECT_DOUBLE_EQ(streamed->downloadProgress().value(), 1.0);
}

TEST_F(StreamingProxyTest, OriginWithoutRangesIsServedWholeFromByteZero)
{
    const QByteArray song = countingBytes(30000);
    auto feed = std::make_shared<FakeBodyFeed>(song);
    serveUpstream(feed, false);
    const QString address = proxy.registerSource(source());

    ProxyCall call(network, address, "bytes=500-");
    ASSERT_TRUE(waitUntil([&] { return upstream.requests().size() == 1; }));
    // These 1000 bytes already include the offset asked for, and the answer must still begin at
    // byte 0.
    feed->release(1000);
    drainEvents();
    feed->releaseAll();
    const ProxyAnswer answer = call.answer();
    // Status 200 and the missing Accept-Ranges tell the player that its range was not applied, so
    // it must not take the first byte for byte 500.
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.contentLength, "30000");
    EXPECT_TRUE(answer.acceptRanges.isEmpty());
    EXPECT_EQ(answer.body, song);
    EXPECT_EQ(upstream.requests().size(), 1);
}

TEST_F(StreamingProxyTest, FailedDownloadAnswers500AndTheNextRequestStartsAgain)
{
    const QByteArray song = countingBytes(5000);
    bool failing = true;
    // The flag is captured by reference, so flipping it later changes the answer without a new
    // route.
    upstream.route("GET", QStringLiteral("/stream"), [&](const RecordedRequest&) {
        return failing ? FakeReply::statusOnly(500) : FakeReply::bytes(song, "audio/ogg");
    });
    const QString address = proxy.registerSource(source());

    EXPECT_EQ(get(address).status, 500);
    EXPECT_FALSE(QFile::exists(cacheFile + QStringLiteral(".part")));
    failing = false;
    // Same address and same source as before: a failed download must not leave the source
    // unusable.
    const ProxyAnswer answer = get(address);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, song);
    ASSERT_TRUE(finishRename());
    EXPECT_EQ(readFile(cacheFile), song);
}

TEST_F(StreamingProxyTest, BrokenBodiesLeaveNoCacheFile)
{
    struct Case {
        const char* name;
        std::function<FakeReply()> reply;
    };
    const QByteArray song = countingBytes(4000);
    const Case cases[] = {
        {"body cut short",
         [&] {
             // The feed holds 2500 bytes of an announced 4000, so the cut comes 1500 bytes early.
             auto feed = std::make_shared<FakeBodyFeed>(song.left(2500), 4000);
             feed->releaseAll();
             feed->cut();
             FakeReply reply;
             reply.headers.emplaceBack("Content-Type", "audio/mpeg");
             reply.feed = feed;
             return reply;
         }},
        {"error document with status 200",
         [] { return FakeReply::xml(R"(<subsonic-response status="failed"><error code="70"/></subsonic-response>)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass replaces the route, so the new source meets only its own kind of broken body.
        upstream.route("GET", QStringLiteral("/stream"), [&](const RecordedRequest&) { return c.reply(); });
        auto streamed = source();
        const ProxyAnswer answer = get(proxy.registerSource(streamed));
        EXPECT_NE(answer.body, song);
        // The player's answer can end before the source has dealt with the failure, so the files
        // are looked at only after the download has stopped.
        ASSERT_TRUE(waitUntil([&] { return !streamed->isDownloading(); }));
        // A second of fake time in 20 steps. A finished download is moved into place with some
        // delay, so without this a missing file could just mean that the check came too early.
        for (int i = 0; i < 20; ++i)
            clock->advance(std::chrono::milliseconds(50));
        drainEvents();
        EXPECT_FALSE(QFile::exists(cacheFile));
        EXPECT_FALSE(QFile::exists(cacheFile + QStringLiteral(".part")));
    }
}

TEST_F(StreamingProxyTest, AfterAFailureTheNextStartListensOnANewPortAndOldAddressesAreRefused)
{
    writeFile(cacheFile, countingBytes(100));
    const QString oldAddress = proxy.registerSource(source());
    ASSERT_EQ(get(oldAddress).status, 200);
    const quint16 oldPort = proxy.port();

    // Reports the failure by a direct call, so no real listener has to break.
    proxy.onProxyError(QStringLiteral("listener gone"));
    EXPECT_FALSE(proxy.isRunning());
    awaitTask(proxy.ensureRunning());
    EXPECT_TRUE(proxy.isRunning());
    // The new port is what makes old addresses fail at the connection instead of reaching the new
    // listener.
    EXPECT_NE(proxy.port(), oldPort);
    // A source has to be registered again after the restart to get an address with the new port.
    const QString newAddress = proxy.registerSource(source());
    EXPECT_EQ(get(newAddress).status, 200);
    EXPECT_EQ(get(oldAddress).error, QNetworkReply::ConnectionRefusedError);
}

TEST_F(StreamingProxyTest, OnlyGetOnRegisteredAddressesIsServed)
{
    writeFile(cacheFile, countingBytes(100));
    const QString address = proxy.registerSource(source());
    EXPECT_EQ(get(address, {}, "POST").status, 405);
    EXPECT_EQ(get(address, {}, "HEAD").status, 405);
    // An added query makes it a different address: the path alone is not enough to match.
    EXPECT_EQ(get(address + QStringLiteral("?x=1")).status, 404);
    QUrl unknown(address);
    unknown.setPath(QStringLiteral("/id/unknown"));
    EXPECT_EQ(get(unknown.toString()).status, 404);
}

TEST_F(StreamingProxyTest, IdleRoutesGoOnceEnoughNewerOnesExist)
{
    writeFile(cacheFile, countingBytes(100));
    QStringList addresses;
    for (int i = 0; i < 40; ++i)
        addresses << proxy.registerSource(source());
    // Nothing is requested while the 40 sources are registered, so the older routes are idle and
    // may go. The count settles at the limit, with the oldest address dropped and the newest still
    // served.
    EXPECT_EQ(proxy.routeCount(), LocalStreamProxy::kNewerRoutesBeforeDrop);
    EXPECT_EQ(get(addresses.first()).status, 404);
    EXPECT_EQ(get(addresses.last()).status, 200);
}

TEST_F(StreamingProxyTest, CachedSongAnnouncesItsTagLyricsThenItsCompletionASecondLater)
{
    cacheFile = QDir(cacheDir).filePath(QStringLiteral("subsonic_s1_song.wav"));
    writeFile(cacheFile, generatedWav(0.2, 8000, 1));
    {
        // The block closes the file before the proxy opens it. The tag takes ownership of the
        // frame, so nothing here deletes it.
        TagLib::RIFF::WAV::File wav(QFile::encodeName(cacheFile).constData());
        auto* lyrics = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF8);
        lyrics->setText(TagLib::String("[00:01.00]第一行", TagLib::String::UTF8));
        wav.ID3v2Tag()->addFrame(lyrics);
        ASSERT_TRUE(wav.save());
    }
    QStringList seen;
    QObject listener;
    AppEventBus bus;
    // The strings and the listener are declared before the bus and so outlive it, which the
    // captured reference needs.
    bus.eventsOfType<SongLyricsFoundEvent>().listen(&listener, [&](const SongLyricsFoundEvent& event) {
        seen << QStringLiteral("lyrics %1 %2 %3").arg(event.rowKey.text(), event.lyrics).arg(event.overwrite);
    });
    bus.eventsOfType<SongStreamCompletedEvent>().listen(
        &listener, [&](const SongStreamCompletedEvent& event) { seen << QStringLiteral("completed ") + event.rowKey.text(); });

    const QString address = proxy.registerSource(
        source(QStringLiteral("/stream"), [&bus](CachingStreamSource& cached) { announceCachedSong(cached, bus); }));
    ASSERT_EQ(get(address).status, 200);
    // Stops 1 ms short of the second, so that an early announcement would show; the next step
    // reaches exactly 1000 ms.
    clock->advance(std::chrono::milliseconds(999));
    drainEvents();
    EXPECT_TRUE(seen.isEmpty());
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    // The order counts: lyrics first, then completion. The 0 is the event's overwrite flag, which
    // is false.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("lyrics subsonic_s1_song [00:01.00]第一行 0"),
                                 QStringLiteral("completed subsonic_s1_song")}));
}

TEST_F(StreamingProxyTest, ASongAndAFarRangeGoOnAcrossAReplacementOfTheOutsideClient)
{
    // The bodies stay silent across the replacement: no idle time-out here.
    outsideHttp.initNativeHttpClient({}, {.idleTimeout = Clock::Duration::zero()});
    const QByteArray song = countingBytes(200000);
    auto [whole, ranged, wholeCall, far] = startWholeAndFarRange(song);
    // The helper can only record failures, and going on with a half-started pair would leave the
    // checks below without meaning.
    ASSERT_FALSE(HasFailure());
    drainEvents();
    // The streams now hold the only references to the client they came from.
    const HttpClient* opened = outsideHttp.nativeHttpClient().get();
    clock->advance(NativeHttpClientHolder::kRefreshInterval);
    // Only the addresses are compared. The running streams keep the old client alive, so the new
    // one cannot get the same address.
    EXPECT_NE(outsideHttp.nativeHttpClient().get(), opened);

    ranged->releaseAll();
    whole->releaseAll();
    EXPECT_EQ(far->answer().body, song.mid(150000));
    EXPECT_EQ(wholeCall->answer().body, song);
    ASSERT_TRUE(finishRename());
    EXPECT_EQ(readFile(cacheFile), song);
}

TEST_F(StreamingProxyTest, AStalledDownloadCutsThePlayersConnectionAfterTheIdleTimeOutAndCachesNothing)
{
    const QByteArray song = countingBytes(400000);
    auto feed = std::make_shared<FakeBodyFeed>(song);
    serveUpstream(feed, true);
    auto streamed = source();
    const QString address = proxy.registerSource(streamed);
    const QString part = cacheFile + QStringLiteral(".part");

    ProxyCall call(network, address);
    ASSERT_TRUE(waitUntil([&] { return upstream.requests().size() == 1; }));
    feed->release(114688);
    // Waits until the last released byte is on disk. The idle time counts from the last data, so
    // moving the clock earlier would blur the limit tested next.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(part).size() == 114688; }));
    const Clock::Duration idle = HttpClientOptions{}.idleTimeout;
    // One millisecond before the limit the call must still be open; the next one has to end it.
    clock->advance(idle - std::chrono::milliseconds(1));
    drainEvents();
    EXPECT_FALSE(call.isFinished());
    EXPECT_TRUE(streamed->isDownloading());

    clock->advance(std::chrono::milliseconds(1));
    const ProxyAnswer answer = call.answer();
    // The status went out before the stall and can't be changed any more, so only the broken
    // connection tells the player that the song is incomplete.
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.error, QNetworkReply::NoError) << "the player must see the song broke off";
    EXPECT_LT(answer.body.size(), song.size());
    EXPECT_TRUE(song.startsWith(answer.body));
    EXPECT_FALSE(streamed->isDownloading());
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_FALSE(QFile::exists(cacheFile));

    // The player's retry starts the download anew and caches the song.
    ProxyCall retry(network, address);
    ASSERT_TRUE(waitUntil([&] { return upstream.requests().size() == 2; }));
    // Releases the feed for the second request, which must deliver the song from byte 0 and not
    // from where the first one stopped.
    feed->releaseAll();
    EXPECT_EQ(retry.answer().body, song);
    ASSERT_TRUE(finishRename());
    EXPECT_EQ(readFile(cacheFile), song);
}

TEST_F(StreamingProxyTest, AStalledUpstreamRangeCutsOnlyItsOwnAnswerAfterTheIdleTimeOut)
{
    const QByteArray song = countingBytes(200000);
    auto [whole, ranged, wholeCall, far] = startWholeAndFarRange(song);
    ASSERT_FALSE(HasFailure());
    // The download has to finish before the clock moves, or it would run into the same idle
    // time-out as the range.
    whole->releaseAll();
    EXPECT_EQ(wholeCall->answer().body, song);

    const Clock::Duration idle = HttpClientOptions{}.idleTimeout;
    clock->advance(idle - std::chrono::milliseconds(1));
    drainEvents();
    EXPECT_FALSE(far->isFinished());
    clock->advance(std::chrono::milliseconds(1));
    const ProxyAnswer farAnswer = far->answer();
    EXPECT_EQ(farAnswer.status, 206);
    EXPECT_NE(farAnswer.error, QNetworkReply::NoError);
    // At most 50000 bytes were due and only 1000 were released, so the body is a true start of the
    // range and never all of it.
    EXPECT_LT(farAnswer.body.size(), song.size() - 150000);
    EXPECT_TRUE(song.mid(150000).startsWith(farAnswer.body));
    // The download finished on its own: the cut range leaves the song cached.
    ASSERT_TRUE(finishRename());
    EXPECT_EQ(readFile(cacheFile), song);
}

} // namespace
} // namespace vantelo::test
