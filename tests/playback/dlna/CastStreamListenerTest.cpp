/*
 * Drives CastStreamListener over real loopback sockets, with fetch or a hand-run QTcpSocket in the
 * renderer's place. FixedAddresses supplies a song's address, mediaFor turns it into a URL with a
 * key in its path, and a request for that URL makes the listener read a local file or relay a
 * FakeHttpServer, depending on the address. A test has to open the listener for a renderer's host
 * before it asks for media, and has to set the address before that as well. The parameterised
 * suite at the end puts a table of range cases through the same fixture.
 */
#include "ByteRangeCases.h"
#include "EventLoop.h"
#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "RawHttp.h"
#include "core/settings/NetworkSettings.h"
#include "playback/dlna/CastStreamListener.h"
#include "playback/player/MediaAddressSource.h"
#include "tests/server/core/LoggedLines.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantelo {
namespace {

using namespace std::chrono_literals;

// Ignores the song it is asked about, so a test chooses what is served by assigning address before
// it calls mediaFor.
class FixedAddresses : public MediaAddressSource {
public:
    QString address;
    QCoro::Task<QString> addressFor(QueueSong) override { co_return address; }
    QCoro::Task<> restartProxy() override { co_return; }
};

// The defaults stand for an exchange that never got a complete header block; fetch returns them
// untouched then, which is how tests tell a dropped connection from an HTTP error.
struct Fetched {
    int status = 0; // 0: refused or cut without an answer
    QByteArray body;
    QByteArray contentType;
};

// One raw HTTP exchange from `from`, as a renderer would make it.
Fetched fetch(const QUrl& url, const QByteArray& method = "GET", const QByteArray& range = {},
              const QHostAddress& from = QHostAddress::LocalHost)
{
    QTcpSocket socket;
    // Binding before connecting fixes the source address, which lets a test pose as a peer other
    // than the selected renderer, such as 127.0.0.2. Port 0 leaves the choice of port to the
    // system.
    socket.bind(from, 0);
    socket.connectToHost(QHostAddress(url.host()), quint16(url.port()));
    // Declared after the socket, so both are destroyed before it; the handlers that refer to them
    // must be cut off before this function returns.
    QByteArray received;
    bool over = false;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { over = true; });
    // A refused connection reports an error and never gets as far as disconnected, so the wait
    // needs this signal too.
    QObject::connect(&socket, &QTcpSocket::errorOccurred, [&] { over = true; });
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        // Only the path goes out, so a query in the url would be lost.
        QByteArray request = method + ' ' + url.path().toUtf8() + " HTTP/1.1\r\nHost: x\r\n";
        if (!range.isEmpty())
            request += "Range: " + range + "\r\n";
        socket.write(request + "\r\n");
    });
    // Nothing here looks at Content-Length: the exchange is over when the listener closes the
    // connection or an error comes. The result of the wait is ignored, and whatever has arrived is
    // parsed.
    test::waitUntil([&] { return over; });
    received += socket.readAll();
    socket.disconnect(); // an unanswered exchange ends here, not in the handlers
    Fetched result;
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return result;
    // "HTTP/1.1 " is nine characters long, so "HTTP/1.1 206 ..." yields 206.
    result.status = received.mid(9, 3).toInt();
    // Skips the four bytes of the blank line. The body is taken raw, so a comparison with the
    // content also requires that it was sent without chunk framing.
    result.body = received.mid(end + 4);
    // Splitting at the line feed leaves a carriage return on each line, which trimmed removes;
    // "content-type:" is 13 characters, hence the offset of the value.
    for (const QByteArray& line : received.left(end).split('\n')) {
        if (line.toLower().startsWith("content-type:"))
            result.contentType = line.mid(13).trimmed();
    }
    return result;
}

// Each test gets its own folder with a 100000-byte song.flac and a listener that is not open yet,
// so a test picks the moment and the renderer itself.
class CastStreamListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pattern repeats only every 251 bytes, so a slice taken from a slightly wrong offset
        // does not match: byte 10 is 70, byte 11 is 77, and byte 36 wraps round to 1.
        content.resize(100000);
        for (int i = 0; i < content.size(); ++i)
            content[i] = char(i * 7 % 251);
        QFile file(dir.filePath(QStringLiteral("song.flac")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        addresses.address = QUrl::fromLocalFile(file.fileName()).toString();
    }
    // Needs an open listener, since mediaFor throws otherwise. The song carries nothing but a row
    // id, so what is served depends on addresses alone.
    QUrl mediaUrl()
    {
        QueueSong song;
        song.rowId = RowKey(QStringLiteral("r1"));
        return QUrl(test::awaitTask(listener.mediaFor(song)).uri);
    }

    QTemporaryDir dir;
    QByteArray content;
    // The addresses and the settings are handed to the listener's constructor, so they have to be
    // declared before it.
    FixedAddresses addresses;
    SectionHolder<NetworkSettings> network; // never loaded: the listener's defaults
    CastStreamListener listener{addresses, network};
};

TEST_F(CastStreamListenerTest, NothingIsServedBeforeARendererIsSelected)
{
    QueueSong song;
    // The error travels through the task and is rethrown by awaitTask. Asking too early must not
    // start the listener either, which the next check covers.
    EXPECT_THROW(test::awaitTask(listener.mediaFor(song)), std::runtime_error);
    EXPECT_FALSE(listener.isListening());
}

TEST_F(CastStreamListenerTest, TheSelectedRendererGetsTheFileWholeOrByRange)
{
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost));
    const QUrl url = mediaUrl();
    // The path is a fixed prefix and 32 lowercase hex digits, so it shows neither the file name
    // nor the row id.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^/id/[0-9a-f]{32}$")).match(url.path()).hasMatch());
    const Fetched whole = fetch(url);
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, content);
    // Both ends of a range are included, so 10-19 is ten bytes. An open range runs to the end,
    // here the last ten of 100000. A start beyond the end gets 416 and no body.
    const std::tuple<QByteArray, int, QByteArray> cases[] = {
        {"bytes=10-19", 206, content.mid(10, 10)},
        {"bytes=99990-", 206, content.mid(99990)},
        {"bytes=200000-", 416, {}},
    };
    for (const auto& [range, status, body] : cases) {
        const Fetched part = fetch(url, "GET", range);
        EXPECT_EQ(part.status, status) << range.constData();
        EXPECT_EQ(part.body, body) << range.constData();
    }
    // HEAD answers with the status of a GET but must not send the file.
    const Fetched head = fetch(url, "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
}

TEST_F(CastStreamListenerTest, OtherPeersUnknownKeysAndOtherMethodsAreRefused)
{
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost));
    const QUrl url = mediaUrl();
    // A peer other than the selected renderer gets no HTTP answer at all, while the renderer
    // itself is told what was wrong: 404 for a key that was not handed out, 405 for a method that
    // is not served.
    EXPECT_EQ(fetch(url, "GET", {}, QHostAddress(QStringLiteral("127.0.0.2"))).status, 0);
    QUrl unknown = url;
    unknown.setPath(QStringLiteral("/id/00000000000000000000000000000000"));
    EXPECT_EQ(fetch(unknown).status, 404);
    EXPECT_EQ(fetch(url, "POST").status, 405);
    // The refusals before this must not have used up or withdrawn the key.
    EXPECT_EQ(fetch(url).status, 200);
}

TEST_F(CastStreamListenerTest, LeavingTheRendererClosesTheListenerAndForgetsItsKeys)
{
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost));
    const QUrl url = mediaUrl();
    listener.close();
    // The connection finds nobody listening, so there is no status rather than a 404.
    EXPECT_EQ(fetch(url).status, 0);
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost));
    // The reopened listener may sit on another port, so the host and port come from a fresh URL
    // and only the old path is put back. The song has the same row id both times, and still the
    // earlier key must not open it.
    QUrl samePath = mediaUrl();
    samePath.setPath(url.path());
    EXPECT_EQ(fetch(samePath).status, 404);
}

TEST_F(CastStreamListenerTest, ACachedCoverIsServedUnderAKeyOfItsOwnAndNoOtherCoverLeaves)
{
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(300, 'p');
    QFile coverFile(dir.filePath(QStringLiteral("cover.png")));
    ASSERT_TRUE(coverFile.open(QIODevice::WriteOnly));
    coverFile.write(png);
    coverFile.close();
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost));
    QueueSong song;
    song.rowId = RowKey(QStringLiteral("r1"));
    // The cover is given as a plain file path, unlike the song's address, which is a file URL.
    song.coverImagePath = coverFile.fileName();
    const CastMedia media = test::awaitTask(listener.mediaFor(song));
    // Checked with ASSERT because the next line dereferences the optional.
    ASSERT_TRUE(media.cover);
    const QUrl cover(*media.cover);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^/id/[0-9a-f]{32}$")).match(cover.path()).hasMatch());
    // Song and cover need separate keys, or a request could not say which of the two it wants.
    EXPECT_NE(cover.path(), QUrl(media.uri).path());
    EXPECT_FALSE(media.cover->contains(QStringLiteral("cover.png")));
    EXPECT_EQ(fetch(cover).body, png);
    // The cover is held to the same rule as the song: only the selected renderer is answered.
    EXPECT_EQ(fetch(cover, "GET", {}, QHostAddress(QStringLiteral("127.0.0.2"))).status, 0);

    // A path with no file behind it and a web address both leave the cover empty. The query of a
    // web address can carry a credential, so it must not be passed on to the renderer.
    for (const QString& other : {dir.filePath(QStringLiteral("missing.png")), QStringLiteral("https://server/cover?t=secret")}) {
        song.coverImagePath = other;
        EXPECT_FALSE(test::awaitTask(listener.mediaFor(song)).cover) << other.toStdString();
    }
    listener.close();
    EXPECT_EQ(fetch(cover).status, 0);
}

TEST_F(CastStreamListenerTest, AServerStreamIsRelayedWithoutItsAddressReachingTheRenderer)
{
    test::FakeHttpServer server;
    server.route("GET", QStringLiteral("/rest/stream"), test::FakeReply::bytes(content, "audio/flac"));
    // The query stands for the login a media server expects in its stream addresses; the checks
    // below make sure it stays on this side of the relay.
    addresses.address = server.url(QStringLiteral("/rest/stream?u=me&t=s3cr3t-token"));
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost));
    const QUrl url = mediaUrl();
    EXPECT_FALSE(url.toString().contains(QStringLiteral("s3cr3t")));
    // The renderer has to connect to the listener's port, not straight to the server's.
    EXPECT_EQ(url.port() == server.port(), false);
    const Fetched whole = fetch(url);
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, content);
    const Fetched part = fetch(url, "GET", "bytes=5-9");
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.body, content.mid(5, 5));
    // The range is asked of the server itself, so the relay does not have to fetch the whole song
    // to answer five bytes.
    EXPECT_EQ(server.requests().last().header("range"), QByteArray("bytes=5-9"));
}

TEST_F(CastStreamListenerTest, ARenderersRangeReachesTheServerOnlyAsTheListenerReadIt)
{
    test::FakeHttpServer server;
    server.route("GET", QStringLiteral("/rest/stream"), test::FakeReply::bytes(content, "audio/flac"));
    addresses.address = server.url(QStringLiteral("/rest/stream"));
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost));
    const QUrl url = mediaUrl();
    // Each pair is what the renderer sends and what the server must see. Only the first range of a
    // list is kept and trailing parameters are dropped. An end of 9223372036854775807, the largest
    // signed 64-bit value, or one too big to parse becomes an open range; adding one to the former
    // for a length would overflow. Suffix ranges, reversed ranges and other units go out with no
    // range at all.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"bytes=5-9", "bytes=5-9"},
        {"bytes=5-9, 20-30", "bytes=5-9"},
        {"bytes=7-;x=\"y\"", "bytes=7-"},
        {"bytes=0-9223372036854775807", "bytes=0-"},
        {"bytes=0-99999999999999999999", "bytes=0-"},
        {"bytes=-5", ""},
        {"bytes=9-3", ""},
        {"items=0-", ""},
    };
    for (const auto& [sent, relayed] : cases) {
        SCOPED_TRACE(sent.constData());
        // Emptied for each case, so the count of one below shows that a single fetch costs the
        // server a single request.
        server.clearRequests();
        // Even a range the listener does not pass on has to get some HTTP answer.
        ASSERT_GT(fetch(url, "GET", sent).status, 0);
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests().first().header("range"), relayed);
    }
}

TEST_F(CastStreamListenerTest, AFileGoesOutAsItsOwnTypeInTheAnswerAndInTheMetadata)
{
    // The length is given because the header holds zero bytes, and a QByteArray built from a plain
    // C string would stop at the first of them.
    const QByteArray mp3 = QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00", 10) + QByteArray(2000, '\0');
    const std::tuple<QString, QByteArray, QString, QByteArray> cases[] = {
        {QStringLiteral("song.flac"), "fLaC" + QByteArray(2000, 'f'), QStringLiteral("flac"), "audio/flac"},
        {QStringLiteral("song.mp3"), mp3, QStringLiteral("mp3"), "audio/mpeg"},
        // A cached file kept under a name without a suffix: the record's suffix tells.
        {QStringLiteral("cached-1234"), QByteArray(2000, 'x'), QStringLiteral("mp3"), "audio/mpeg"},
    };
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost));
    for (const auto& [name, bytes, extension, type] : cases) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        addresses.address = QUrl::fromLocalFile(file.fileName()).toString();
        QueueSong song;
        // Each file gets a row id of its own, so no case can be answered from the song before it.
        song.rowId = RowKey(name);
        song.extension = extension;
        const CastMedia media = test::awaitTask(listener.mediaFor(song));
        EXPECT_EQ(media.contentType, QString::fromLatin1(type));
        // A renderer may check the type with HEAD before it plays, so both methods must give the
        // type that the metadata announced.
        for (const QByteArray method : {"HEAD", "GET"}) {
            const Fetched answer = fetch(QUrl(media.uri), method);
            EXPECT_EQ(answer.status, 200) << method.constData();
            EXPECT_EQ(answer.contentType, type) << method.constData();
        }
    }
}

TEST_F(CastStreamListenerTest, ARelayedStreamIsAnnouncedByItsSuffixAndAnswersAsTheServerDid)
{
    test::FakeHttpServer server;
    // Registered for any method, because the requests below come as both HEAD and GET.
    server.route("*", QStringLiteral("/rest/stream"), test::FakeReply::bytes(content, "audio/flac"));
    server.route("*", QStringLiteral("/rest/gone"), test::FakeReply::text("no such song", "text/plain", 404));
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost));
    addresses.address = server.url(QStringLiteral("/rest/stream"));
    QueueSong song;
    song.rowId = RowKey(QStringLiteral("r1"));
    song.extension = QStringLiteral("flac");
    const CastMedia streamed = test::awaitTask(listener.mediaFor(song));
    EXPECT_EQ(streamed.contentType, QStringLiteral("audio/flac"));
    const Fetched head = fetch(QUrl(streamed.uri), "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.contentType, QByteArray("audio/flac"));
    EXPECT_TRUE(head.body.isEmpty());

    // A song the server no longer has: both methods get an answer at once
    // and the connection is closed (a renderer holding unanswered requests
    // may stop answering its controller).
    addresses.address = server.url(QStringLiteral("/rest/gone"));
    // The song is the same row as before; only the address has changed, and the new URL must lead
    // to the new address.
    const QUrl gone(test::awaitTask(listener.mediaFor(song)).uri);
    EXPECT_EQ(fetch(gone, "HEAD").status, 404);
    EXPECT_EQ(fetch(gone, "GET").status, 404);
    // A range must not turn the server's 404 into a range answer.
    EXPECT_EQ(fetch(gone, "GET", "bytes=100-").status, 404);
}

TEST_F(CastStreamListenerTest, AServerThatFallsSilentMidSongCostsTheRendererItsConnection)
{
    test::ScopedFakeClock clock;
    test::FakeHttpServer server;
    auto feed = std::make_shared<test::FakeBodyFeed>(content);
    test::FakeReply fed;
    fed.headers.emplaceBack("Content-Type", "audio/flac");
    fed.feed = feed;
    server.route("GET", QStringLiteral("/rest/stream"), fed);
    // Released before anyone asks, so the renderer gets the headers and 1000 of the 100000 bytes,
    // and then nothing.
    feed->release(1000);
    addresses.address = server.url(QStringLiteral("/rest/stream"));
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost));
    const QUrl url = mediaUrl();

    QByteArray received;
    bool closed = false;
    QTcpSocket renderer; // after what its handlers write to, which it outlives otherwise
    QObject::connect(&renderer, &QTcpSocket::readyRead, [&] { received += renderer.readAll(); });
    QObject::connect(&renderer, &QTcpSocket::disconnected, [&] { closed = true; });
    QObject::connect(&renderer, &QTcpSocket::connected,
                     [&] { renderer.write("GET " + url.path().toUtf8() + " HTTP/1.1\r\nHost: x\r\n\r\n"); });
    renderer.connectToHost(QHostAddress(url.host()), quint16(url.port()));
    // Only meaningful once the blank line has arrived: before that indexOf gives -1 and the slice
    // would start at byte 3. The wait below therefore checks for the blank line first.
    const auto body = [&] { return received.mid(received.indexOf("\r\n\r\n") + 4); };
    ASSERT_TRUE(test::waitUntil([&] { return received.contains("\r\n\r\n") && body().size() == 1000; }));
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200"));

    // The server says nothing more: after its idle time the renderer's
    // connection is closed rather than held open.
    clock->advance(31s);
    // The 200 went out long ago, so closing the connection is the only way left to tell the
    // renderer that the song is cut short.
    ASSERT_TRUE(test::waitUntil([&] { return closed; }));
    EXPECT_EQ(body(), content.left(1000));
}

TEST_F(CastStreamListenerTest, AServerAnswerArrivingAfterTheListenerIsGoneIsDropped)
{
    test::LoggedLines log;
    test::FakeHttpServer server;
    // Holds the server's answer back until the test releases it, which leaves the relay waiting
    // for as long as needed.
    auto later = std::make_shared<test::FakeLaterReply>();
    server.route("GET", QStringLiteral("/rest/slow"), [later](const test::RecordedRequest&) {
        test::FakeReply reply;
        reply.later = later;
        return reply;
    });
    addresses.address = server.url(QStringLiteral("/rest/slow"));
    // A listener of the test's own, because the fixture's cannot be destroyed while the test is
    // still running.
    auto own = std::make_unique<CastStreamListener>(addresses, network);
    int reported = 0;
    own->onStreamFailed([&](const QString&) { ++reported; });
    ASSERT_TRUE(own->open(QHostAddress::LocalHost));
    QueueSong song;
    song.rowId = RowKey(QStringLiteral("r1"));
    const QUrl url(test::awaitTask(own->mediaFor(song)).uri);
    QTcpSocket renderer;
    QObject::connect(&renderer, &QTcpSocket::connected,
                     [&] { renderer.write("GET " + url.path().toUtf8() + " HTTP/1.1\r\nHost: x\r\n\r\n"); });
    renderer.connectToHost(QHostAddress(url.host()), quint16(url.port()));
    // The listener may go only once the server has the request; otherwise no answer would be on
    // its way.
    ASSERT_TRUE(test::waitUntil([&] { return server.requests().size() == 1; }));

    // The order matters: the listener goes first, and then the failure arrives for a relay whose
    // owner no longer exists.
    own.reset();
    later->answer(test::FakeReply::text("gone", "text/plain", 404));
    // The log line proves that the late 404 was really handled. Without it, a count of zero could
    // just mean that nothing had happened yet.
    ASSERT_TRUE(test::waitUntil([&] { return log.text().contains(QStringLiteral("[dlna] stream failed")); }));
    test::drainEvents();
    EXPECT_EQ(reported, 0);
}

// Takes over the file fixture and adds one range case per test.
class CastStreamRangeLimitsTest : public CastStreamListenerTest,
                                  public ::testing::WithParamInterface<test::ByteRangeCase> {};

TEST_P(CastStreamRangeLimitsTest, AFileAnswersTheRangeAsHttpSays)
{
    ASSERT_TRUE(listener.open(QHostAddress::LocalHost));
    const QUrl url = mediaUrl();
    const test::ByteRangeCase& c = GetParam();
    // Uses test::exchange rather than fetch because Content-Range is checked too, and fetch does
    // not keep that header.
    const auto client = test::exchange(quint16(url.port()), "GET " + url.path().toUtf8()
                                                                + " HTTP/1.1\r\nHost: x\r\nRange: " + c.range + "\r\n\r\n",
                                       QHostAddress(url.host()));
    EXPECT_EQ(client->status(), c.status);
    // The case works out the expected header and body from the real content, so the table does not
    // depend on the file's length.
    EXPECT_EQ(client->header("content-range"), c.contentRange(content.size()));
    EXPECT_EQ(client->body(), c.body(content));
}

// The case name becomes part of the test's name, so it has to be unique and made of characters
// googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Limits, CastStreamRangeLimitsTest, ::testing::ValuesIn(test::byteRangeLimitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantelo
