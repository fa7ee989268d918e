#include "ProxyFixture.h"

#include "GeneratedAudio.h"

#include <mpv/client.h>

namespace vantelo::test {
namespace {

// The media engine itself (null audio output) playing through the proxy.
class ProxyPlaybackTest : public ProxyFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        ProxyFixture::SetUp();
        mpv = mpv_create();
        ASSERT_NE(mpv, nullptr);
        for (const auto& [name, value] :
             {std::pair{"ao", "null"}, {"ao-null-untimed", "yes"}, {"vo", "null"}, {"video", "no"}, {"idle", "yes"},
              {"terminal", "no"}, {"input-default-bindings", "no"}, {"ytdl", "no"}})
            mpv_set_option_string(mpv, name, value);
        ASSERT_EQ(mpv_initialize(mpv), 0);
    }
    void TearDown() override
    {
        if (mpv)
            mpv_terminate_destroy(mpv);
    }

    // Runs both loops until mpv sends `wanted`; `onIdle` may move the test on.
    std::optional<mpv_event> waitForEvent(mpv_event_id wanted, const std::function<void()>& onIdle = {})
    {
        std::optional<mpv_event> found;
        waitUntil(
            [&] {
                for (mpv_event* event = mpv_wait_event(mpv, 0); event->event_id != MPV_EVENT_NONE;
                     event = mpv_wait_event(mpv, 0)) {
                    if (event->event_id == wanted) {
                        found = *event;
                        if (wanted == MPV_EVENT_END_FILE)
                            endReason = static_cast<mpv_event_end_file*>(event->data)->reason;
                        return true;
                    }
                }
                if (onIdle)
                    onIdle();
                return false;
            },
            30000);
        return found;
    }

    mpv_handle* mpv = nullptr;
    int endReason = -1;
};

TEST_P(ProxyPlaybackTest, PlaysSeeksPastTheDownloadedPartAndPlaysToTheEnd)
{
    const bool acceptRanges = GetParam();
    const QByteArray wav = generatedWav(4.0);
    auto feed = std::make_shared<FakeBodyFeed>(wav);
    serveUpstream(feed, acceptRanges, "audio/wav");
    cacheFile = QDir(cacheDir).filePath(QStringLiteral("subsonic_s1_song.wav"));
    const QByteArray address = proxy.registerSource(source()).toUtf8();
    feed->release(wav.size() / 5);

    const auto rangedAsked = [&] {
        for (const RecordedRequest& request : upstream.requests()) {
            if (!request.header("range").isEmpty())
                return true;
        }
        return false;
    };
    // The download goes on slowly, as over a network, and stalls before the
    // point the seek goes to, so the end must come from a ranged request.
    const auto trickle = [&] {
        if (!acceptRanges || feed->released() < wav.size() * 3 / 4)
            feed->release(acceptRanges ? 2000 : 5000);
    };
    const char* load[] = {"loadfile", address.constData(), nullptr};
    ASSERT_EQ(mpv_command(mpv, load), 0);
    ASSERT_TRUE(waitForEvent(MPV_EVENT_FILE_LOADED, trickle));
    const char* seek[] = {"seek", "3.2", "absolute", nullptr};
    mpv_command(mpv, seek);

    ASSERT_TRUE(waitForEvent(MPV_EVENT_END_FILE, trickle));
    EXPECT_EQ(endReason, MPV_END_FILE_REASON_EOF);
    if (acceptRanges) {
        EXPECT_TRUE(rangedAsked());
        EXPECT_LT(feed->released(), wav.size()); // the end came from the ranged request
    }

    feed->releaseAll();
    ASSERT_TRUE(finishRename());
    EXPECT_EQ(readFile(cacheFile), wav);
}

INSTANTIATE_TEST_SUITE_P(Origins, ProxyPlaybackTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithRanges" : "WithoutRanges"; });

} // namespace
} // namespace vantelo::test
