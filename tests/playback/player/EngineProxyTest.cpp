/*
 * Checks which addresses the engine plays through an HTTP proxy and what happens when that proxy
 * refuses connections. A table covers the function that chooses a proxy from an address and a
 * rule. The fixture then plays short generated audio with two fake servers, one acting as the
 * proxy and one as the origin, and the requests each has recorded tell which way a stream went.
 */
#include "playback/mpv/MpvEngine.h"
#include "playback/mpv/MpvHttpProxy.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "GeneratedAudio.h"
#include "fakes/UnreachableAddress.h"

#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

TEST(MpvHttpProxy, OnlyRemoteHttpAddressesGoThroughTheProxy)
{
    const QString rule = QStringLiteral("PROXY 127.0.0.1:7890; DIRECT");
    struct Case {
        const char* url;
        const char* rule;
        const char* proxy;
    };
    const Case cases[] = {
        {"http://music.test/rest/stream?id=1", nullptr, "http://127.0.0.1:7890"},
        {"https://radio.example/live", nullptr, "http://127.0.0.1:7890"},
        {"http://127.0.0.1:4000/stream/abc", nullptr, ""},
        {"http://localhost:4000/stream/abc", nullptr, ""},
        {"http://[::1]:4000/stream/abc", nullptr, ""},
        {"file:///music/a.flac", nullptr, ""},
        {"/music/a.flac", nullptr, ""},
        {"http://music.test/a.mp3", "DIRECT", ""},
        {"http://music.test/a.mp3", "PROXY [::1]:7890; DIRECT", "http://[::1]:7890"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(mpvHttpProxyFor(QString::fromLatin1(c.url), c.rule ? QString::fromLatin1(c.rule) : rule),
                  QString::fromLatin1(c.proxy));
    }
}

class EngineProxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray audio = generatedWav(0.3);
        // Both servers answer any path with the same audio, so a stream plays either way and just
        // the request lists differ.
        proxy.setFallback([audio](const RecordedRequest&) { return FakeReply::bytes(audio, "audio/wav"); });
        server.setFallback([audio](const RecordedRequest&) { return FakeReply::bytes(audio, "audio/wav"); });
        ASSERT_TRUE(engine.isValid());
        QObject::connect(&engine, &MpvEngine::errorLogged, [this](const QString& m) { failed = true; logged << m; });
        // The signal also reports false; adding the bool counts only the streams that ended.
        QObject::connect(&engine, &MpvEngine::completedChanged, [this](bool completed) { ends += completed; });
    }
    // Whether the engine played `url` to its end.
    bool plays(const QString& url)
    {
        failed = false;
        const int before = ends;
        engine.open(url, true);
        // An error alone does not settle it, because a direct retry may still be loading after the
        // proxy failed. Giving up takes an error and an engine that is no longer buffering;
        // success takes an end counted since this open.
        return waitUntil([&] { return ends > before || (failed && !engine.buffering()); }) && ends > before;
    }

    FakeHttpServer proxy;
    FakeHttpServer server;
    // The untimed null output takes audio as fast as it is decoded, so reaching the end does not
    // take the song's real length.
    MpvEngine engine{{{QStringLiteral("ao"), QStringLiteral("null")}, {QStringLiteral("ao-null-untimed"), QStringLiteral("yes")}}};
    bool failed = false;
    int ends = 0;
    QStringList logged;
};

TEST_F(EngineProxy, RemoteStreamsGoThroughTheProxyAndLoopbackOnesDoNot)
{
    const QString rule = QStringLiteral("PROXY 127.0.0.1:%1; DIRECT").arg(proxy.port());
    engine.setProxyRule([rule] { return rule; });

    // The host name never has to resolve here, since the request goes to the proxy, which answers
    // it itself.
    EXPECT_TRUE(plays(QStringLiteral("http://music.test/rest/stream.wav")));
    ASSERT_FALSE(proxy.requests().isEmpty());
    EXPECT_EQ(proxy.requests().first().path, QStringLiteral("/rest/stream.wav"));

    const qsizetype viaProxy = proxy.requests().size();
    EXPECT_TRUE(plays(server.url(QStringLiteral("/local.wav"))));
    EXPECT_EQ(proxy.requests().size(), viaProxy) << "the loopback stream went directly";
    EXPECT_FALSE(server.requests().isEmpty());
}

TEST_F(EngineProxy, AnOpenThatFailsThroughADeadProxyIsTriedOnceDirectly)
{
    RefusingAddress dead;
    const QString rule = QStringLiteral("PROXY 127.0.0.1:%1; DIRECT").arg(dead.url().port());
    int asked = 0;
    engine.setProxyRule([rule, &asked] {
        // Counts how often the engine asks for the rule.
        ++asked;
        return rule;
    });
    // Linux takes 0.0.0.0 to this machine: an address that is not loopback
    // by its name, reachable directly only.
    QString direct = server.url(QStringLiteral("/song.wav"));
    direct.replace(QStringLiteral("127.0.0.1"), QStringLiteral("0.0.0.0"));
    const int before = ends;
    engine.open(direct, true);
    // The failure through the proxy is logged; the retry then plays it.
    EXPECT_TRUE(waitUntil([&] { return ends > before; })) << logged.join(u'|').toStdString();
    // One open asks for the rule once; the retry goes directly without asking again.
    EXPECT_EQ(asked, 1);
    // The attempt through the dead proxy never got here, so the single request is the retry.
    EXPECT_EQ(server.requests().size(), 1);

    EXPECT_FALSE(plays(QStringLiteral("http://music.invalid/song.wav"))) << "neither way reaches it";
    EXPECT_EQ(asked, 2);
}

} // namespace
} // namespace vantelo::test
