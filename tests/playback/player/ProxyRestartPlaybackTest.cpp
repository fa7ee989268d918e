/*
 * Plays a generated song through a real local proxy in front of a loopback HTTP server, then takes
 * the proxy's listener away and checks that playback recovers. The player asks ProxiedAddresses
 * for a song's address, which registers a caching source with the proxy and records the address
 * handed out. The test stops the proxy and seeks, so that the next request is refused. The
 * recovery then runs in two parts: the proxy restarts on another port, and after a delay on the
 * fake clock the song is opened again through a new address.
 */
#include "PlaybackHarness.h"

#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "GeneratedAudio.h"
#include "TempAppDirs.h"
#include "core/settings/SettingsSections.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/proxy/CachingStreamSource.h"
#include "server/proxy/LocalStreamProxy.h"
#include "tests/server/core/LoggedLines.h"

#include <QTcpSocket>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

// Songs streamed through the real proxy from a loopback upstream, a new
// route for each open, as the application's own address source does.
class ProxiedAddresses : public MediaAddressSource {
public:
    // The proxy and the HTTP client are held by reference, so both have to outlive this object.
    ProxiedAddresses(LocalStreamProxy& proxy, NativeHttpClientHolder& http, QUrl upstream, QString cacheDir)
        : m_proxy(proxy), m_http(http), m_upstream(std::move(upstream)), m_cacheDir(std::move(cacheDir))
    {
    }
    // Addresses in the order they were handed out. The size tells how often the song was opened,
    // and the port in an entry tells which listener it was meant for.
    QList<QString> given;
    QCoro::Task<QString> addressFor(QueueSong song) override
    {
        // The proxy has to be listening before a source is registered, because the address
        // returned carries the listener's port.
        co_await m_proxy.ensureRunning();
        const QString cacheFile = QDir(m_cacheDir).filePath(QStringLiteral("subsonic_s1_%1.wav").arg(song.itemId.text()));
        std::shared_ptr<CachingStreamSource> source =
            CachingStreamSource::create(m_http, song.rowId.text(), m_upstream, cacheFile);
        const QString address = m_proxy.registerSource(std::move(source));
        given << address;
        co_return address;
    }
    QCoro::Task<> restartProxy() override { co_await m_proxy.restartAfterPlaybackError(); }

private:
    LocalStreamProxy& m_proxy;
    NativeHttpClientHolder& m_http;
    QUrl m_upstream;
    QString m_cacheDir;
};

bool portRefuses(quint16 port)
{
    // UnknownSocketError is what a new socket reports before anything has gone wrong, so the wait
    // ends on a connection or on the first real error. A port that still accepts yields false.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState || socket.error() != QAbstractSocket::UnknownSocketError; });
    return socket.error() == QAbstractSocket::ConnectionRefusedError;
}

// The player streaming through the proxy ("saveWhenStreaming") while the
// proxy's listener goes away mid-song.
class ProxyRestartPlaybackTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        usePlaybackTestSettings(sections, true);
    }
};

TEST_F(ProxyRestartPlaybackTest, ARefusedConnectionWhilePlayingRestartsTheProxyAndReopensTheSongWhereItWas)
{
    // With time standing still, the delayed reopen can't happen until the test moves the clock.
    ScopedFakeClock clock;
    const QByteArray wav = generatedWav(8.0);
    FakeHttpServer upstream;
    FakeReply reply = FakeReply::bytes(wav, "audio/wav");
    reply.acceptRanges = true;
    upstream.route("GET", QStringLiteral("/stream"), reply);
    NativeHttpClientHolder outsideHttp;
    LocalStreamProxy proxy;
    ProxiedAddresses proxied(proxy, outsideHttp, QUrl(upstream.url(QStringLiteral("/stream"))),
                             QDir(dirs.cacheHome()).filePath(QStringLiteral("songs")));
    addressSource = &proxied;
    LoggedLines log;
    // Timed output and little read-ahead: a seek far into the song needs a
    // new request to the proxy.
    start({{"ao", "null"}, {"cache", "no"}, {"demuxer-readahead-secs", "0.5"}, {"demuxer-max-bytes", "131072"}});
    const QList<QueueSong> songs = storeSongs({{"streamed", 8}});
    awaitTask(controller->playQueue(PlayQueue(songs, 0, {}, QStringLiteral("q"), PlayMode::one)));
    ASSERT_TRUE(waitUntil([&] { return engine->playing() && engine->position() > 0ms; }));
    ASSERT_EQ(proxied.given.size(), 1);
    const quint16 firstPort = QUrl(proxied.given[0]).port();

    // The listener goes away; the song's next request is refused.
    awaitTask(proxy.stop());
    // The read-ahead is half a second, so the data at 5 s of the 8 s song isn't buffered and has
    // to be requested from the stopped proxy.
    engine->seek(5s);
    ASSERT_TRUE(waitUntil([&] { return log.text().contains(QStringLiteral("代理服务异常，重启代理服务")); }));
    EXPECT_NE(proxy.port(), firstPort);
    EXPECT_TRUE(portRefuses(firstPort));
    EXPECT_EQ(proxied.given.size(), 1) << "the reopen waits its time on the clock";

    clock->advance(LocalPlayer::kFirstReopenDelay);
    ASSERT_TRUE(waitUntil([&] { return proxied.given.size() == 2; }));
    EXPECT_EQ(QUrl(proxied.given[1]).port(), proxy.port()) << proxied.given[1].toStdString();
    // A song restarted from the beginning would report a position near zero first, so a position
    // beyond 5 s shows that the seek target was kept.
    ASSERT_TRUE(waitUntil([&] { return engine->playing() && engine->position() > 5s; }))
        << "the song goes on from the point reached, through the new address";
    EXPECT_EQ(log.text().count(QStringLiteral("代理服务异常，重启代理服务")), 1) << log.text().toStdString();
}

} // namespace
} // namespace vantelo::test
