/*
 * Checks how DlnaPlayer hands songs to a renderer and reads back what it does. Tests change the
 * renderer's state directly or let fake time pass with tick, then look at the player, the queue
 * and the SOAP calls the renderer received. Player state is mostly awaited with waitUntil, because
 * the renderer's reports arrive through the event loop.
 */
#include "tests/playback/dlna/DlnaHarness.h"

namespace vantelo {
namespace {

using namespace std::chrono_literals;
using test::DlnaPlayerTest;
using test::FakeRenderer;

TEST_F(DlnaPlayerTest, PlayHandsTheSongToTheRendererAndFollowsItsPosition)
{
    // The title holds characters that are special in XML, so it comes back intact only if the
    // metadata is escaped and read correctly.
    startWithRenderer({{QStringLiteral("A & <B>"), 20}, {QStringLiteral("second"), 20}});
    EXPECT_EQ(choices.first().name, QStringLiteral("Living Room"));
    EXPECT_EQ(dlnaPlayer->outputChoices().first().connectingState, ConnectingState::connected);
    EXPECT_EQ(media.openedFor, QHostAddress(QHostAddress::LocalHost));
    playQueue();
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->isPlaying(); }));
    EXPECT_EQ(renderer->transportState(), QStringLiteral("PLAYING"));
    EXPECT_EQ(didlMediaInfo(renderer->currentMetadata()).title, QStringLiteral("A & <B>"));
    EXPECT_EQ(dlnaPlayer->currentMediaId(), queueSongs[0].rowId.text());
    // The harness volume of 0.6 becomes 60 on the renderer's scale.
    EXPECT_EQ(renderer->volume(), 60);
    ASSERT_TRUE(test::waitUntil([&] { return renderer->mediaStatus() != 0; }));
    EXPECT_EQ(renderer->mediaBytes(), media.bytes.value(queueSongs[0].rowId.text()));

    tick(5);
    // The position may trail the five seconds that passed by up to one second.
    EXPECT_GE(dlnaPlayer->position(), 4s);
    EXPECT_LE(dlnaPlayer->position(), 5s);
    EXPECT_EQ(dlnaPlayer->duration(), 200s) << "the length the renderer reports";
    EXPECT_EQ(completions, 0);
}

class DlnaShortSongsTest : public test::DlnaPlayerTest {
protected:
    FakeRenderer::Options rendererOptions() const override
    {
        FakeRenderer::Options options;
        // As long as the stored songs, so the renderer comes to its own end within the test.
        options.defaultLength = 10;
        return options;
    }
};

TEST_F(DlnaShortSongsTest, TheRendererStoppingAtTheEndCompletesTheSongAndPlaysTheNext)
{
    startWithRenderer({{QStringLiteral("first"), 10}, {QStringLiteral("second"), 10}});
    playQueue();
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->isPlaying(); }));
    // Ten seconds play the song out; the other two leave time for the stop to be noticed.
    tick(12);
    ASSERT_TRUE(test::waitUntil([&] { return controller->currentSong()->rowId == queueSongs[1].rowId; }));
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->currentMediaId() == queueSongs[1].rowId.text(); }));
    EXPECT_TRUE(renderer->currentUri().endsWith(queueSongs[1].rowId.text()));
    ASSERT_TRUE(test::waitUntil([&] { return renderer->transportState() == QLatin1String("PLAYING"); }));
}

TEST_F(DlnaPlayerTest, AStopInTheMiddleOfTheSongCompletesNothing)
{
    startWithRenderer({{QStringLiteral("first"), 20}, {QStringLiteral("second"), 20}});
    playQueue();
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->isPlaying(); }));
    // Ten seconds in is far from both the stored length of 20 seconds and the 200 the renderer
    // reports, so the stop cannot pass for the end.
    tick(10);
    renderer->setState(QStringLiteral("STOPPED"));
    ASSERT_TRUE(test::waitUntil([&] { return !dlnaPlayer->isPlaying(); }));
    // Longer than the 3-second state poll, so a completion that came late would still be counted.
    tick(4);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(controller->currentSong()->rowId, queueSongs[0].rowId);
    EXPECT_FALSE(dlnaPlayer->positionPollScheduled());
}

TEST_F(DlnaPlayerTest, AnItemAnotherControlPointPlaysCountsAsStopped)
{
    startWithRenderer({{QStringLiteral("first"), 20}});
    playQueue();
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->isPlaying(); }));
    // An item with an id and address this player never handed over. The renderer is busy with it,
    // but for this player its own song has stopped, and the queue must not move on.
    RsMediaInfo other;
    other.id = QStringLiteral("someone-elses");
    other.uri = QStringLiteral("http://127.0.0.1:9/other");
    other.title = QStringLiteral("Other");
    renderer->playForeign(other.uri, didlLiteOf(other));
    ASSERT_TRUE(test::waitUntil([&] { return !dlnaPlayer->isPlaying(); }));
    EXPECT_EQ(dlnaPlayer->rendererState(), RsPlaybackState::stopped);
    EXPECT_EQ(completions, 0);
}

TEST_F(DlnaPlayerTest, AFailedPositionPollStopsPollingUntilTheNextPlayingReport)
{
    startWithRenderer({{QStringLiteral("first"), 60}});
    playQueue();
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->isPlaying(); }));
    tick(4);
    renderer->setFailPositionInfo(true);
    // Time moves inside the wait, because the failure shows only when the next poll falls due.
    ASSERT_TRUE(test::waitUntil([&] {
        tick(1);
        return !dlnaPlayer->positionPollScheduled();
    }));
    // Kept to show afterwards that the position really moves again, not just that a poll is
    // scheduled.
    const PlaybackDuration frozen = dlnaPlayer->position();
    renderer->setFailPositionInfo(false);
    // The 3-second state poll still sees the renderer playing and polls again.
    tick(4);
    EXPECT_TRUE(dlnaPlayer->positionPollScheduled());
    EXPECT_GT(dlnaPlayer->position(), frozen);
}

TEST_F(DlnaPlayerTest, PausingAndPlayingResumesTheHeldItemWithoutHandingItOverAgain)
{
    startWithRenderer({{QStringLiteral("first"), 60}});
    playQueue();
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->isPlaying(); }));
    test::awaitTask(dlnaPlayer->pause());
    EXPECT_EQ(renderer->transportState(), QStringLiteral("PAUSED_PLAYBACK"));
    test::awaitTask(dlnaPlayer->play());
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->isPlaying(); }));
    // Still the single call from the first play: a paused renderer holds the item and only needs
    // to be told to play.
    EXPECT_EQ(renderer->soapCalls(QStringLiteral("SetAVTransportURI")).size(), 1);
    tick(5); // past the first seconds, where a stop would count as the song's end
    renderer->setState(QStringLiteral("STOPPED"));
    ASSERT_TRUE(test::waitUntil([&] { return !dlnaPlayer->isPlaying(); }));
    test::awaitTask(dlnaPlayer->play());
    EXPECT_EQ(renderer->soapCalls(QStringLiteral("SetAVTransportURI")).size(), 2) << "a stopped renderer gets it again";
}

TEST_F(DlnaPlayerTest, MutedPlaySendsVolumeZero)
{
    startWithRenderer({{QStringLiteral("first"), 20}});
    // Muted before anything plays, so the first volume the renderer gets is already zero. Unmuting
    // brings back the 0.6 of the volume hook.
    test::awaitTask(dlnaPlayer->setMuted(true));
    playQueue();
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->isPlaying(); }));
    EXPECT_EQ(renderer->volume(), 0);
    test::awaitTask(dlnaPlayer->setMuted(false));
    EXPECT_EQ(renderer->volume(), 60);
}

TEST_F(DlnaPlayerTest, LeavingTheRendererPausesUnsubscribesAndClosesTheWayToTheMedia)
{
    startWithRenderer({{QStringLiteral("first"), 20}});
    playQueue();
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->isPlaying(); }));
    test::awaitTask(controller->switchPlayerBackend(localOutputDevices().first()));
    EXPECT_EQ(renderer->transportState(), QStringLiteral("PAUSED_PLAYBACK"));
    // Awaited because the unsubscribing may finish after the switch has returned.
    ASSERT_TRUE(test::waitUntil([&] { return renderer->subscriptionIds().isEmpty(); }));
    EXPECT_EQ(media.closes, 1);
    EXPECT_FALSE(dlnaPlayer->selectedRendererId());
    // The renderer stays in the list of choices and is merely no longer connected.
    EXPECT_EQ(dlnaPlayer->outputChoices().first().connectingState, ConnectingState::disconnected);
}

TEST_F(DlnaPlayerTest, AVanishedChoiceSelectsNothingAndASecondSearchWaitsForNone)
{
    startWithRenderer({{QStringLiteral("first"), 20}});
    // No renderer has this id. Activating it still returns true, but it drops the earlier
    // selection and leaves none, so the play that follows sends nothing.
    OutputDevice gone{PlayerType::dlna, ConnectingState::disconnected, QStringLiteral("uuid:gone"), QStringLiteral("Gone")};
    EXPECT_TRUE(test::awaitTask(dlnaPlayer->activate(gone)));
    EXPECT_FALSE(dlnaPlayer->selectedRendererId());
    test::awaitTask(dlnaPlayer->play());
    EXPECT_TRUE(renderer->soapCalls(QStringLiteral("Play")).isEmpty());

    test::RunningTask<QList<OutputDevice>> first(dlnaPlayer->searchDevices());
    EXPECT_TRUE(dlnaPlayer->searching());
    // Started while the first search is still waiting on the fake clock. It finishes at once with
    // the one renderer already known instead of searching again.
    test::RunningTask<QList<OutputDevice>> second(dlnaPlayer->searchDevices());
    ASSERT_TRUE(second.done());
    EXPECT_EQ(second.result().size(), 1);
    // Only now does time pass, which lets the first search run out and end.
    clock->advance(4s);
    ASSERT_TRUE(test::waitUntil([&] { return first.done(); }));
    EXPECT_FALSE(dlnaPlayer->searching());
}

} // namespace
} // namespace vantelo
