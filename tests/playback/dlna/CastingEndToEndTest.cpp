#include "playback/dlna/CastStreamListener.h"
#include "core/settings/NetworkSettings.h"
#include "core/text/ToastCenter.h"
#include "playback/player/PlaybackMessages.h"
#include "tests/playback/dlna/DlnaHarness.h"
#include "tests/server/core/LoggedLines.h"

#include <QFile>

namespace vantelo {
namespace {

using namespace std::chrono_literals;
using test::FakeRenderer;

double secondsOf(PlaybackDuration duration)
{
    return std::chrono::duration<double>(duration).count();
}

QByteArray contentOf(const QueueSong& song)
{
    QFile file(*song.cachedFilePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// This computer plays through libmpv's null output in real time, the
// renderer on the fake clock; the songs reach the renderer through the real
// stream listener.
class CastingEndToEndTest : public test::DlnaPlayerTest {
protected:
    static constexpr int kSongSeconds = 30;

    void SetUp() override
    {
        DlnaPlayerTest::SetUp();
        // Timed: untimed, the null output runs through the whole song at once
        // and the local player moves on before the switch.
        engineOptions = {{"ao", "null"}, {"ao-null-untimed", "no"}};
        castMedia = &listener;
    }
    FakeRenderer::Options rendererOptions() const override
    {
        FakeRenderer::Options options;
        options.defaultLength = kSongSeconds;
        return options;
    }

    // Runs a task that waits on the fake clock (the local player's seek checks).
    void runWithClock(QCoro::Task<>&& task)
    {
        test::RunningTask<bool> running([](QCoro::Task<> work) -> QCoro::Task<bool> {
            co_await std::move(work);
            co_return true;
        }(std::move(task)));
        ASSERT_TRUE(test::waitUntil([&] {
            clock->advance(100ms);
            return running.done();
        }));
        if (running.failed())
            std::rethrow_exception(running.error());
    }

    CastStreamListener listener{addresses, sections.network};
};

TEST_F(CastingEndToEndTest, PlaybackMovesToTheRendererAtItsPositionFollowsTheQueueAndComesBack)
{
    test::LoggedLines log;
    startPlayers({{QStringLiteral("cast-one"), kSongSeconds}, {QStringLiteral("cast-two"), kSongSeconds}});
    playQueue();
    ASSERT_TRUE(test::waitUntil([&] { return engine->playing() && engine->position() > 0s; }));
    runWithClock(local->seek(12s));
    ASSERT_TRUE(test::waitUntil([&] { return local->position() >= 12s; }));
    ASSERT_TRUE(local->isPlaying());

    // To the renderer: the same song, from where this computer was.
    choices = search();
    ASSERT_EQ(choices.size(), 1);
    test::awaitTask(controller->switchPlayerBackend(choices.first()));
    EXPECT_EQ(controller->currentPlayerType(), PlayerType::dlna);
    EXPECT_FALSE(engine->playing());
    EXPECT_EQ(controller->currentSong()->rowId, queueSongs[0].rowId);
    EXPECT_EQ(renderer->transportState(), QStringLiteral("PLAYING"));
    const QUrl handed(renderer->currentUri());
    EXPECT_EQ(handed.host(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(handed.path().startsWith(QStringLiteral("/id/")));
    EXPECT_FALSE(renderer->currentUri().contains(QStringLiteral("cast-one"))) << "no file or server address leaves";
    ASSERT_TRUE(test::waitUntil([&] { return renderer->mediaStatus() != 0; }));
    EXPECT_EQ(renderer->mediaStatus(), 200);
    EXPECT_EQ(renderer->mediaBytes(), contentOf(queueSongs[0]));
    EXPECT_GE(renderer->positionSeconds(), 12u);
    EXPECT_LE(renderer->positionSeconds(), 14u);

    tick(4);
    EXPECT_GE(secondsOf(dlnaPlayer->position()), 15.0);
    EXPECT_LE(secondsOf(dlnaPlayer->position()), 18.0);

    // The renderer stops at the song's end: the queue moves on and the next
    // song goes to the renderer.
    ASSERT_TRUE(test::waitUntil([&] {
        tick(1);
        return controller->currentSong()->rowId == queueSongs[1].rowId;
    }));
    ASSERT_TRUE(test::waitUntil([&] {
        return renderer->transportState() == QLatin1String("PLAYING") && renderer->mediaStatus() == 200
               && renderer->mediaBytes() == contentOf(queueSongs[1]);
    }));
    EXPECT_EQ(renderer->mediaRequests(), 2);
    const QString secondKey = QUrl(renderer->currentUri()).path().mid(4);
    EXPECT_EQ(completions, 1);
    tick(8);
    const double castAt = secondsOf(dlnaPlayer->position());
    EXPECT_GE(castAt, 6.0);
    EXPECT_LE(castAt, 9.0);

    // Back to this computer: the second song, from the renderer's position.
    runWithClock(controller->switchPlayerBackend(localOutputDevices().first()));
    EXPECT_EQ(controller->currentPlayerType(), PlayerType::local);
    EXPECT_EQ(renderer->transportState(), QStringLiteral("PAUSED_PLAYBACK"));
    EXPECT_FALSE(listener.isListening());
    ASSERT_TRUE(test::waitUntil([&] { return engine->playing() && local->position() >= PlaybackDuration(6s); }))
        << engine->playing() << ' ' << secondsOf(local->position());
    EXPECT_LT(secondsOf(local->position()), castAt + 3.0) << "resumed where the renderer was, not from the start";
    EXPECT_EQ(controller->currentSong()->rowId, queueSongs[1].rowId);
    ASSERT_TRUE(test::waitUntil([&] { return renderer->subscriptionIds().isEmpty(); }));

    // The keys that open the stream listener stay out of the log.
    const QString logged = log.text();
    EXPECT_EQ(logged.count(QStringLiteral("stream Url ")), 2);
    for (const QString& key : {handed.path().mid(4), secondKey}) {
        ASSERT_FALSE(key.isEmpty());
        EXPECT_FALSE(logged.contains(key));
    }
}

// A renderer that checks each stream's type with a HEAD before it takes the
// address, and shows a stream it could not open as playing.
class CastingToACarefulRendererTest : public CastingEndToEndTest {
protected:
    FakeRenderer::Options rendererOptions() const override
    {
        FakeRenderer::Options options = CastingEndToEndTest::rendererOptions();
        options.headBeforeAccept = true;
        options.playingWhenStreamFails = true;
        return options;
    }
};

TEST_F(CastingToACarefulRendererTest, ACachedSongPlaysAndASongTheServerLostFailsAtOnce)
{
    test::FakeHttpServer server;
    server.route("*", QStringLiteral("/rest/stream"), test::FakeReply::text("not found", "text/plain", 404));
    startWithRenderer({{QStringLiteral("cached"), kSongSeconds}, {QStringLiteral("lost"), kSongSeconds},
                       {QStringLiteral("after"), kSongSeconds}});
    const QString lost = queueSongs[1].rowId.text();
    addresses.address = [&](const QueueSong& song) {
        return song.rowId.text() == lost ? server.url(QStringLiteral("/rest/stream?id=") + lost)
                                  : QUrl::fromLocalFile(song.cachedFilePath.value_or(QString())).toString();
    };
    ToastCenter::instance().clear();
    int failures = 0;
    QObject::connect(dlnaPlayer.get(), &PlayerBackend::failed, [&] { ++failures; });

    playQueue();
    ASSERT_TRUE(test::waitUntil([&] { return renderer->mediaStatus() != 0; }));
    EXPECT_EQ(renderer->mediaStatus(), 200);
    EXPECT_EQ(renderer->mediaBytes(), contentOf(queueSongs[0]));
    EXPECT_EQ(renderer->transportState(), QStringLiteral("PLAYING"));
    EXPECT_TRUE(didlMediaInfo(renderer->currentMetadata()).title == queueSongs[0].title);
    EXPECT_FALSE(renderer->currentMetadata().contains(QStringLiteral("audio/*")));

    // The lost song: its HEAD is answered at once, the renderer refuses it,
    // and the user is told; the renderer still answers.
    test::awaitTask(controller->skipNext());
    ASSERT_TRUE(test::waitUntil([&] { return ToastCenter::instance().count() == 1; }));
    EXPECT_EQ(ToastCenter::instance().messageAt(0), msg::playbackFailed.text());
    EXPECT_EQ(renderer->headsHeld(), 0);
    tick(4);
    EXPECT_FALSE(dlnaPlayer->isPlaying());

    test::awaitTask(controller->skipNext());
    test::awaitTask(dlnaPlayer->play());
    ASSERT_TRUE(test::waitUntil([&] { return renderer->mediaBytes() == contentOf(queueSongs[2]); }));
    EXPECT_EQ(renderer->transportState(), QStringLiteral("PLAYING"));
    EXPECT_EQ(failures, 1) << "one song failed, once";
}

// A renderer that shows a stream it could not open as playing, at 0:00:00,
// and checks nothing beforehand.
class CastingToARendererThatHidesAFailedStreamTest : public CastingEndToEndTest {
protected:
    FakeRenderer::Options rendererOptions() const override
    {
        FakeRenderer::Options options = CastingEndToEndTest::rendererOptions();
        options.playingWhenStreamFails = true;
        return options;
    }
};

TEST_F(CastingToARendererThatHidesAFailedStreamTest, ASongTheServerLostFailsAsSoonAsTheRelaySeesIt)
{
    test::FakeHttpServer server;
    server.route("*", QStringLiteral("/rest/stream"), test::FakeReply::text("not found", "text/plain", 404));
    startWithRenderer({{QStringLiteral("lost"), kSongSeconds}, {QStringLiteral("after"), kSongSeconds}});
    addresses.address = [&](const QueueSong& song) { return server.url(QStringLiteral("/rest/stream?id=") + song.rowId.text()); };
    ToastCenter::instance().clear();
    int failures = 0;
    QObject::connect(dlnaPlayer.get(), &PlayerBackend::failed, [&] { ++failures; });

    playQueue();
    ASSERT_TRUE(test::waitUntil([&] { return renderer->mediaStatus() == 404; }));
    // No time passes for the renderer: its frozen position is not what tells.
    ASSERT_TRUE(test::waitUntil([&] { return failures == 1; }));
    EXPECT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().messageAt(0), msg::playbackFailed.text());
    tick(4); // reports read before the Stop may still land; the next poll settles it
    EXPECT_EQ(renderer->transportState(), QStringLiteral("STOPPED"));
    EXPECT_FALSE(dlnaPlayer->isPlaying());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(failures, 1);
}

} // namespace
} // namespace vantelo
