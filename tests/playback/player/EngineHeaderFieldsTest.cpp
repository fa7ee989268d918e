#include "playback/mpv/MpvEngine.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "GeneratedAudio.h"

#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

// A stream that only the full MediaBrowser header opens, as Emby and
// Jellyfin serve songs to a player whose address carries no token.
class EngineHeaderFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.route("GET", QStringLiteral("/stream"), [this](const RecordedRequest& request) {
            if (request.header("authorization") != kAuthorization)
                return FakeReply::statusOnly(401);
            return FakeReply::bytes(audio, "audio/wav");
        });
    }
    // Whether the engine played the stream to its end.
    bool plays(MpvEngine& engine, const QList<QByteArray>& headerFields = {})
    {
        engine.open(server.url(QStringLiteral("/stream")), true, std::nullopt, headerFields);
        return waitUntil([&] { return engine.completed() || failed; }) && engine.completed();
    }

    static constexpr const char* kAuthorization =
        R"(MediaBrowser Client="Vantelo", Device="Ann's Mac", DeviceId="dev-4f2a", Version="1.2.3", Token="abc")";
    const QByteArray audio = generatedWav(0.5);
    FakeHttpServer server;
    bool failed = false;
};

TEST_F(EngineHeaderFields, HeaderValuesWithCommasReachTheServerWhole)
{
    MpvEngine engine({{QStringLiteral("ao"), QStringLiteral("null")}, {QStringLiteral("ao-null-untimed"), QStringLiteral("yes")}});
    ASSERT_TRUE(engine.isValid());
    QObject::connect(&engine, &MpvEngine::errorLogged, [this](const QString&) { failed = true; });
    EXPECT_FALSE(plays(engine)) << "no header, no stream";

    failed = false;
    EXPECT_TRUE(plays(engine, {QByteArray("authorization: ") + kAuthorization}));
    EXPECT_EQ(server.requests().last().header("authorization"), QByteArray(kAuthorization));
}

} // namespace
} // namespace vantelo::test
