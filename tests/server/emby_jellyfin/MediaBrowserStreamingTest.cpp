/*
 * Plays one generated song from a fake Emby or Jellyfin server in libmpv, by way of the streaming
 * proxy, once without and once with the server's stream headers. The fixture prepares the server,
 * a logged-in api and a player without sound, picture or terminal. The test wraps the song's
 * address in a CachingStreamSource for each attempt, registers it with the proxy and gives the
 * player the address that comes back. Login must come first, because the token the headers carry
 * is its result. The requests recorded by the server then show that no query held the token.
 */
#include "server/emby_jellyfin/MediaBrowserApi.h"
#include "server/http/ServerHttpChain.h"

#include "GeneratedAudio.h"
#include "fakes/FakeMediaBrowserServer.h"
#include "fakes/TestServerRecords.h"
#include "tests/server/proxy/ProxyFixture.h"

#include <mpv/client.h>

namespace vantelo::test {
namespace {

// The media engine (null audio output) playing an Emby or Jellyfin song
// through the streaming proxy, whose upstream request carries the server's
// stream headers: the address itself holds no credentials.
class MediaBrowserStreaming : public ProxyFixture, public ::testing::WithParamInterface<MusicServerType> {
protected:
    void SetUp() override
    {
        ProxyFixture::SetUp();
        FakeSubsonicLibrary library = FakeSubsonicLibrary::generated(1, 1, 1);
        // The player has to decode this song and the test compares the cached file with it byte
        // for byte, so the audio is set before the library is moved into the server.
        library.songs.first().audio = generatedWav(1.0);
        library.songs.first().contentType = QStringLiteral("audio/wav");
        if (GetParam() == MusicServerType::emby)
            server = std::make_unique<FakeEmbyServer>(std::move(library));
        else
            server = std::make_unique<FakeJellyfinServer>(std::move(library));
        server->addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
        ServerCredentials alice;
        alice.username = QStringLiteral("alice");
        alice.password = QStringLiteral("s3cret");
        records = makeTestServer(GetParam(), QUrl(server->hostUrl()), alice);
        if (GetParam() == MusicServerType::emby)
            api = std::make_unique<EmbyApi>(*records.config, http);
        else
            api = std::make_unique<JellyfinApi>(*records.config, http);
        ASSERT_TRUE(awaitTask(api->login()));

        mpv = mpv_create();
        ASSERT_NE(mpv, nullptr);
        // With idle on, the player stays up after a file ends, so one handle can serve both
        // playbacks; the untimed null output doesn't wait for real playing time.
        for (const auto& [name, value] :
             {std::pair{"ao", "null"}, {"ao-null-untimed", "yes"}, {"vo", "null"}, {"video", "no"}, {"idle", "yes"},
              {"terminal", "no"}, {"input-default-bindings", "no"}, {"ytdl", "no"}})
            mpv_set_option_string(mpv, name, value);
        ASSERT_EQ(mpv_initialize(mpv), 0);
    }
    void TearDown() override
    {
        // A failed login ends SetUp before mpv_create, and TearDown still runs then, with a null
        // handle.
        if (mpv)
            mpv_terminate_destroy(mpv);
    }

    // The reason the file ended, or -1 when it did not within the time.
    int playToTheEnd(const QByteArray& address)
    {
        const char* command[] = {"loadfile", address.constData(), nullptr};
        mpv_command(mpv, command);
        int reason = -1;
        waitUntil(
            [&] {
                // A time-out of 0 makes mpv_wait_event return at once, with MPV_EVENT_NONE when
                // the queue is empty, so this check never blocks waitUntil.
                for (mpv_event* event = mpv_wait_event(mpv, 0); event->event_id != MPV_EVENT_NONE;
                     event = mpv_wait_event(mpv, 0)) {
                    if (event->event_id == MPV_EVENT_END_FILE) {
                        // The event's data is valid only until the next mpv_wait_event, so the
                        // reason is copied out here.
                        reason = static_cast<mpv_event_end_file*>(event->data)->reason;
                        return true;
                    }
                }
                return false;
            },
            30000);
        return reason;
    }

    ServerHttpClients http = createServerHttpClients({}, {});
    std::unique_ptr<FakeMediaBrowserServer> server;
    TestServerRecords records;
    std::unique_ptr<MediaBrowserApi> api;
    mpv_handle* mpv = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Kinds, MediaBrowserStreaming, ::testing::Values(MusicServerType::emby, MusicServerType::jellyfin),
                         [](const auto& info) { return serverTypeName(info.param).toStdString(); });

TEST_P(MediaBrowserStreaming, PlaysThroughTheProxyWithTheTokenInTheHeaderOnly)
{
    StreamRequest request;
    request.itemId = ItemId(server->wireId(QStringLiteral("s1")));
    const QUrl address(api->streamUrl(request));
    cacheFile = QDir(cacheDir).filePath(QStringLiteral("song.wav"));

    // Without the headers the server refuses the stream.
    auto bare = CachingStreamSource::create(outsideHttp, QStringLiteral("bare"), address, cacheFile);
    EXPECT_EQ(playToTheEnd(proxy.registerSource(bare).toUtf8()), MPV_END_FILE_REASON_ERROR);

    auto source = CachingStreamSource::create(outsideHttp, QStringLiteral("song"), address, cacheFile, {},
                                              api->streamHeaders());
    EXPECT_EQ(playToTheEnd(proxy.registerSource(source).toUtf8()), MPV_END_FILE_REASON_EOF);
    EXPECT_TRUE(finishRename());
    EXPECT_EQ(readFile(cacheFile), server->library().songs.first().audio);

    const QString token = *records.credentials().token;
    const QString streamPath = QStringLiteral("/Audio/") + request.itemId.text() + QStringLiteral("/stream");
    // Without a recorded stream request the loop below would prove nothing about the stream
    // address.
    ASSERT_FALSE(server->requestsOf("GET", streamPath).isEmpty());
    for (const RecordedRequest& seen : server->requests())
        EXPECT_FALSE(seen.query.toString().contains(token)) << seen.path.toStdString();
}

} // namespace
} // namespace vantelo::test
