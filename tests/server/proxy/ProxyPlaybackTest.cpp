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
              {"terminal", "no"}, {"input-default-bindings", "no"}, {"ytdl", "no"},
              // Paused with a short read-ahead, the engine holds no read open
              // at the edge of the download when the test seeks.
              {"pause", "yes"}, {"cache", "no"}, {"demuxer-readahead-secs", "0.5"}, {"demuxer-max-bytes", "131072"}})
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
    // Half the song is there. With ranges the download stalls until the seek
    // has gone upstream with a range past it; without ranges it goes on, as
    // over a network.
    feed->release(wav.size() / 2);
    const auto rangedAsked = [&] {
        for (const RecordedRequest& request : upstream.requests()) {
            if (!request.header("range").isEmpty())
                return true;
        }
        return false;
    };
    const auto trickle = [&] {
        if (!acceptRanges)
            feed->release(5000);
        else if (rangedAsked())
            feed->releaseAll();
    };
    const auto requestsSeen = [&] {
        QStringList seen;
        for (const RecordedRequest& request : upstream.requests())
            seen << QString::fromLatin1(request.header("range"));
        return seen.join(u',').toStdString();
    };
    const char* load[] = {"loadfile", address.constData(), nullptr};
    ASSERT_EQ(mpv_command(mpv, load), 0);
    ASSERT_TRUE(waitForEvent(MPV_EVENT_FILE_LOADED));
    const char* seek[] = {"seek", "3.2", "absolute", nullptr};
    ASSERT_EQ(mpv_command(mpv, seek), 0);
    mpv_set_property_string(mpv, "pause", "no");

    ASSERT_TRUE(waitForEvent(MPV_EVENT_END_FILE, trickle)) << "upstream ranges: " << requestsSeen();
    EXPECT_EQ(endReason, MPV_END_FILE_REASON_EOF);
    if (acceptRanges) {
        ASSERT_EQ(upstream.requests().size(), 2) << requestsSeen();
        const QByteArray range = upstream.requests()[1].header("range");
        EXPECT_GT(range.mid(6, range.indexOf('-') - 6).toLongLong(), wav.size() / 2) << range.constData();
    }

    feed->releaseAll();
    ASSERT_TRUE(finishRename());
    EXPECT_EQ(readFile(cacheFile), wav);
}

INSTANTIATE_TEST_SUITE_P(Origins, ProxyPlaybackTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithRanges" : "WithoutRanges"; });

} // namespace
} // namespace vantelo::test
