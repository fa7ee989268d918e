/*
 * Checks that the DLNA player copes with renderers that behave differently from one another. A
 * test sets switches on the fake renderer, starts the players, drives the controller or the
 * player, and compares what the renderer received (SOAP calls, media requests) with what the
 * player reports. withRenderer comes before the start helpers because it replaces the renderer
 * object. tick moves playback and polling on in steps, while waitUntil covers work that finishes
 * in its own time.
 */
#include "core/text/ToastCenter.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/PlaybackMessages.h"
#include "tests/playback/dlna/DlnaHarness.h"

#include <QSignalSpy>

namespace vantelo {
namespace {

using namespace std::chrono_literals;
using test::FakeRenderer;

// The renderer behaviours met in the field, one switch each.
class RendererQuirksTest : public test::DlnaPlayerTest {
protected:
    // The toast center is one instance for the whole process, so toasts of an earlier test would
    // otherwise show up in toasts(). It is emptied after the base set-up, which also drops
    // anything raised there.
    void SetUp() override
    {
        test::DlnaPlayerTest::SetUp();
        ToastCenter::instance().clear();
    }
    // Returns the member that withRenderer edits, so a renderer built through this hook and one
    // built there follow the same switches.
    FakeRenderer::Options rendererOptions() const override { return options; }
    // Rebuilds the renderer with `change` applied to its options.
    void withRenderer(const std::function<void(FakeRenderer::Options&)>& change)
    {
        // Switches add up within a test. gtest builds a new fixture for each test, so they do not
        // reach the next one.
        change(options);
        // The old renderer is destroyed here, and pointers or references to it are invalid from
        // now on.
        renderer = std::make_unique<FakeRenderer>(options);
    }
    // Starts the song at the index, waits until the player reports playing and lets one more tick
    // pass. A failed ASSERT leaves only this helper, not the test that called it, so a test goes
    // on after it.
    void playAndSettle(int index = 0)
    {
        playQueue(index);
        ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->isPlaying(); }));
        tick(1);
    }
    // SetAVTransportURI is the call that gives a renderer its stream, so the count tells how often
    // a song was handed over.
    int uriHandovers() const { return int(renderer->soapCalls(QStringLiteral("SetAVTransportURI")).size()); }
    QStringList toasts() const
    {
        QStringList shown;
        for (int i = 0; i < ToastCenter::instance().count(); ++i)
            shown << ToastCenter::instance().messageAt(i);
        return shown;
    }

    FakeRenderer::Options options;
};

TEST_F(RendererQuirksTest, EachSongChangeHandsTheRendererOneUriAndOnePlay)
{
    startWithRenderer({{QStringLiteral("s0"), 60}, {QStringLiteral("s1"), 60}, {QStringLiteral("s2"), 60},
                       {QStringLiteral("s3"), 60}});
    playAndSettle();
    ASSERT_EQ(uriHandovers(), 1);
    // The cases build on each other: each starts from the song that the one before left playing,
    // and the last jumps to s3.
    const std::pair<const char*, std::function<QCoro::Task<>()>> changes[] = {
        {"next", [&] { return controller->skipNext(); }},
        {"previous", [&] { return controller->skipPrevious(); }},
        {"chosen in the queue", [&] { return controller->playSongInQueue(queueSongs[3].rowId); }},
    };
    // Each announcement of a song moves the renderer: one per change.
    QStringList announced;
    audioInfoEvents(playerEvents).listen(dlnaPlayer.get(), [&](const std::optional<QueueSong>& song) {
        announced << (song ? song->rowId.text() : QString());
    });
    // The first handover was made by playAndSettle, so the counts expected in the loop are 2, 3
    // and 4.
    int expected = 1;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const int plays = int(renderer->soapCalls(QStringLiteral("Play")).size());
        announced.clear();
        test::awaitTask(change());
        // Playing alone is not enough, as it can still be true from the old song. The wait also
        // needs the new media id and an end to the background work.
        ASSERT_TRUE(test::waitUntil([&] {
            return dlnaPlayer->currentMediaId() == controller->currentSong()->rowId.text() && dlnaPlayer->isPlaying()
                   && dlnaPlayer->backgroundWork() == 0;
        }));
        // Two more ticks give a late second handover or Play the chance to appear before the calls
        // are counted.
        tick(2);
        EXPECT_EQ(uriHandovers(), ++expected);
        EXPECT_EQ(renderer->soapCalls(QStringLiteral("Play")).size(), plays + 1);
        EXPECT_TRUE(renderer->currentUri().endsWith(controller->currentSong()->rowId.text()));
        EXPECT_EQ(announced, QStringList{controller->currentSong()->rowId.text()});
    }
    EXPECT_TRUE(toasts().isEmpty()) << toasts().join(u'|').toStdString();
}

TEST_F(RendererQuirksTest, ASongAskedForAgainWhileItIsHandedOverIsHandedOverOnce)
{
    startWithRenderer({{QStringLiteral("first"), 60}, {QStringLiteral("second"), 60}});
    playAndSettle();
    const int plays = int(renderer->soapCalls(QStringLiteral("Play")).size());
    // The announcement starts a play and the controller asks for one as
    // well, both before the renderer has answered.
    const QueueSong next = queueSongs[1];
    // Nothing is awaited between these calls, so two announcements and one play for the same song
    // overlap. One handover and one Play have to come out of them.
    dlnaPlayer->setEntry(next);
    dlnaPlayer->entryAnnounced(next);
    QCoro::Task<> asked = dlnaPlayer->play();
    dlnaPlayer->entryAnnounced(next);
    test::awaitTask(std::move(asked));
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->backgroundWork() == 0 && dlnaPlayer->isPlaying(); }));
    tick(2);
    EXPECT_EQ(uriHandovers(), 2);
    EXPECT_EQ(renderer->soapCalls(QStringLiteral("Play")).size(), plays + 1);
    // One request for each song: a repeated handover could make the renderer fetch the second one
    // again.
    EXPECT_EQ(renderer->mediaRequests(), 2);
    EXPECT_TRUE(renderer->currentUri().endsWith(next.rowId.text()));
    EXPECT_TRUE(toasts().isEmpty()) << toasts().join(u'|').toStdString();
}

TEST_F(RendererQuirksTest, ASongChosenWhilePausedIsFetchedOnARendererThatWouldResumeTheOldOne)
{
    withRenderer([](FakeRenderer::Options& o) { o.pausedUriIgnored = true; });
    startWithRenderer({{QStringLiteral("first"), 60}, {QStringLiteral("second"), 60}});
    playAndSettle();
    tick(5);
    test::awaitTask(dlnaPlayer->playOrPause());
    ASSERT_EQ(renderer->transportState(), QStringLiteral("PAUSED_PLAYBACK"));
    test::awaitTask(controller->skipNext());
    // PLAYING alone would not tell the songs apart, since a renderer that resumed the old stream
    // reports it too. The second media request and its bytes show that the new song was fetched.
    ASSERT_TRUE(test::waitUntil([&] { return renderer->mediaRequests() == 2 && renderer->mediaStatus() == 200; }));
    EXPECT_EQ(renderer->mediaBytes(), media.bytes.value(queueSongs[1].rowId.text()));
    EXPECT_EQ(renderer->transportState(), QStringLiteral("PLAYING"));
    // The old song had six ticks, one while settling and five after. A position carried over from
    // it would be past the 4 s limit after these three.
    tick(3);
    EXPECT_LE(dlnaPlayer->position(), 4s) << "the new song from its start";
}

TEST_F(RendererQuirksTest, AfterAStreamThatFailedTheNextSongIsStillTakenAndStopStopsTheRenderer)
{
    withRenderer([](FakeRenderer::Options& o) { o.pausedUriIgnored = true; });
    startWithRenderer({{QStringLiteral("first"), 60}, {QStringLiteral("second"), 60}});
    // Set before the song is played, so that its stream answers 404 when the renderer asks for it.
    media.missing.insert(queueSongs[0].rowId.text());
    playAndSettle();
    ASSERT_TRUE(test::waitUntil([&] { return renderer->mediaStatus() == 404; }));
    test::awaitTask(controller->skipNext());
    ASSERT_TRUE(test::waitUntil([&] { return renderer->mediaStatus() == 200; }));
    EXPECT_EQ(renderer->mediaBytes(), media.bytes.value(queueSongs[1].rowId.text()));

    test::awaitTask(dlnaPlayer->stop());
    EXPECT_EQ(renderer->transportState(), QStringLiteral("STOPPED"));
    tick(3); // reports read before the Stop may still land; the next poll settles it
    EXPECT_FALSE(dlnaPlayer->isPlaying());
}

TEST_F(RendererQuirksTest, AStreamTheRendererCannotOpenIsReportedFailedNotPlaying)
{
    withRenderer([](FakeRenderer::Options& o) { o.playingWhenStreamFails = true; });
    startWithRenderer({{QStringLiteral("first"), 60}, {QStringLiteral("second"), 60}});
    media.missing.insert(queueSongs[0].rowId.text());
    int failures = 0;
    QObject::connect(dlnaPlayer.get(), &PlayerBackend::failed, [&] { ++failures; });
    playAndSettle();
    ASSERT_TRUE(test::waitUntil([&] { return renderer->mediaStatus() == 404; }));
    // The player gets kStuckPolls ticks to conclude that the song is not really playing, and two
    // more as slack for the report to arrive.
    tick(DlnaPlayer::kStuckPolls + 2);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(renderer->transportState(), QStringLiteral("STOPPED"));
    tick(4); // reports read before the Stop may still land; the next poll settles it
    EXPECT_FALSE(dlnaPlayer->isPlaying());
    EXPECT_EQ(completions, 0) << "a failed song is no finished one";
    // The failed song stays the current one; a failure does not move the queue on to the second
    // song.
    EXPECT_EQ(controller->currentSong()->rowId, queueSongs[0].rowId);
    // Counted again after the extra ticks: the failure is reported once and not repeated by later
    // polls.
    EXPECT_EQ(failures, 1);
}

TEST_F(RendererQuirksTest, ARefusedHandoverLeavesTheBackEndShowingWhatTheRendererDoes)
{
    withRenderer([](FakeRenderer::Options& o) { o.headBeforeAccept = true; });
    startWithRenderer({{QStringLiteral("first"), 60}, {QStringLiteral("second"), 60}});
    playAndSettle();
    tick(3);
    // The first song was handed over with the usual content type. Changing it only now makes the
    // second handover the refused one, which the single toast reports.
    media.contentType = "audio/*";
    test::awaitTask(controller->skipNext());
    ASSERT_TRUE(test::waitUntil([&] { return toasts().size() == 1 && dlnaPlayer->backgroundWork() == 0; }));
    EXPECT_EQ(toasts().first(), msg::playbackFailed.text());
    // Taken once the background work is over, so the calls added during the next ticks come from
    // regular polling.
    const auto polls = renderer->soapCalls(QStringLiteral("GetTransportInfo")).size();
    tick(4);
    EXPECT_GT(renderer->soapCalls(QStringLiteral("GetTransportInfo")).size(), polls) << "polling goes on";
    EXPECT_EQ(renderer->transportState(), QStringLiteral("STOPPED"));
    EXPECT_FALSE(dlnaPlayer->isPlaying());

    // Once the stream is acceptable the same song plays.
    media.contentType = "audio/wav";
    // The refused song stayed the current one, so playOrPause hands over the second song and not
    // the first.
    test::awaitTask(dlnaPlayer->playOrPause());
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->isPlaying(); }));
    EXPECT_TRUE(renderer->currentUri().endsWith(queueSongs[1].rowId.text()));
}

TEST_F(RendererQuirksTest, ALengthOfZeroAtTheStartIsNoEndOfTheSong)
{
    // The length is unknown for the first 1.5 s, so the ticks below cover polls both without and
    // with a length.
    withRenderer([](FakeRenderer::Options& o) { o.lengthUnknownFor = 1500ms; });
    startWithRenderer({{QStringLiteral("first"), 60}});
    QList<bool> playing;
    dlnaPlayer->events().listen(dlnaPlayer.get(), [&](const PlayerEvent& event) {
        if (event.type == PlayerEventType::playing && event.playing)
            playing << *event.playing;
    });
    playQueue();
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->isPlaying(); }));
    tick(4);
    // Stopped reports before the first start are allowed, so the check begins at the first true:
    // false, true, true passes, while true, false, true fails.
    const qsizetype firstOn = playing.indexOf(true);
    ASSERT_GE(firstOn, 0);
    EXPECT_FALSE(playing.mid(firstOn).contains(false)) << "no stopped report between the starts";
    EXPECT_EQ(dlnaPlayer->duration(), 200s);
    EXPECT_EQ(completions, 0);
}

TEST_F(RendererQuirksTest, AFreshRendererIsSentNoPauseAndThisComputerOpensNothingWhileItPlays)
{
    startWithRenderer({{QStringLiteral("first"), 60}, {QStringLiteral("second"), 60}});
    playAndSettle();
    test::awaitTask(controller->skipNext());
    tick(3);
    EXPECT_TRUE(renderer->soapCalls(QStringLiteral("Pause")).isEmpty());
    EXPECT_EQ(addresses.opens, 0) << "the local engine stays idle";
    EXPECT_TRUE(engine->mediaUrl().isEmpty());
}

TEST_F(RendererQuirksTest, ARendererThatDiesIsLeftForThisComputerAtItsPositionPaused)
{
    startWithRenderer({{QStringLiteral("first"), 60}, {QStringLiteral("second"), 60}});
    playAndSettle();
    tick(8);
    // Kept before the renderer dies, as the mark the local player has to reach. Nine ticks have
    // passed by now, so it is at least 7 s, and a local player that started from zero would miss
    // it even with the 1 s of tolerance below.
    const PlaybackDuration reached = dlnaPlayer->position();
    ASSERT_GE(reached, 7s);
    renderer->die();
    // The wait ticks by itself because a dead renderer is noticed through its polls, and those
    // need time to move on.
    ASSERT_TRUE(test::waitUntil([&] {
        tick(1);
        return controller->currentPlayerType() == PlayerType::local;
    }));
    EXPECT_EQ(toasts(), QStringList{msg::rendererLost.text()});
    EXPECT_FALSE(dlnaPlayer->selectedRendererId());
    EXPECT_TRUE(dlnaPlayer->outputChoices().isEmpty());
    EXPECT_EQ(controller->currentSong()->rowId, queueSongs[0].rowId);
    ASSERT_TRUE(test::waitUntil([&] { return local->position() >= reached - 1s; }))
        << std::chrono::duration<double>(local->position()).count();
    EXPECT_FALSE(local->isPlaying());
    EXPECT_FALSE(engine->playing());
}

TEST_F(RendererQuirksTest, ARendererWhoseAnnouncementRanOutLeavesThePickerUnlessItIsSelected)
{
    withRenderer([](FakeRenderer::Options& o) { o.maxAge = 60; });
    startPlayers({{QStringLiteral("first"), 20}});
    ASSERT_EQ(search().size(), 1);
    // 59 s lies within the announced 60 s; 2 s more make 61 s and the renderer drops out. Nothing
    // is awaited in between, so the expiry shows at the next call of outputChoices.
    clock->advance(59s);
    EXPECT_EQ(dlnaPlayer->outputChoices().size(), 1);
    clock->advance(2s);
    EXPECT_TRUE(dlnaPlayer->outputChoices().isEmpty());

    // A new search brings it back.
    const int described = renderer->descriptionRequests();
    test::RunningTask<QList<OutputDevice>> again(dlnaPlayer->searchDevices());
    // The first search already fetched a description, so the count is compared with the value
    // saved before this search and not with zero.
    ASSERT_TRUE(test::finishRendererSearch(
        clock.clock, *rsDlna, [&] { return renderer->descriptionRequests() > described; }, [&] { return again.done(); }));
    ASSERT_EQ(again.result().size(), 1);
    test::awaitTask(controller->switchPlayerBackend(dlnaPlayer->outputChoices().first()));
    // The same 61 s that removed the renderer before; being selected now keeps it in the list.
    clock->advance(61s);
    EXPECT_EQ(dlnaPlayer->outputChoices().size(), 1);
}

TEST_F(RendererQuirksTest, ARendererThatSaysItLeavesLeavesThePickerUnlessItIsSelected)
{
    startPlayers({{QStringLiteral("first"), 20}});
    ASSERT_EQ(search().size(), 1);
    // The byebye is sent straight to this port, so a port of zero would leave the notice nowhere
    // to go.
    ASSERT_NE(rsDlna->noticePort(), 0);
    renderer->sayByebye(rsDlna->noticePort());
    ASSERT_TRUE(test::waitUntil([&] { return dlnaPlayer->outputChoices().isEmpty(); }));

    // Back on the network: a new search finds it; selected, it stays when it
    // says it leaves (its polls tell whether it is gone).
    const int described = renderer->descriptionRequests();
    test::RunningTask<QList<OutputDevice>> again(dlnaPlayer->searchDevices());
    ASSERT_TRUE(test::finishRendererSearch(
        clock.clock, *rsDlna, [&] { return renderer->descriptionRequests() > described; }, [&] { return again.done(); }));
    ASSERT_EQ(again.result().size(), 1);
    test::awaitTask(controller->switchPlayerBackend(dlnaPlayer->outputChoices().first()));
    // The list is not meant to change this time, so waiting on it would prove nothing. The signal
    // shows that the notice arrived, and the spy is set up before the byebye so that it cannot
    // miss it.
    QSignalSpy left(rsDlna.get(), &RsDlna::rendererLeft);
    renderer->sayByebye(rsDlna->noticePort());
    ASSERT_TRUE(left.wait(5000));
    EXPECT_EQ(left.first().first().toString(), renderer->options().udn);
    EXPECT_EQ(dlnaPlayer->outputChoices().size(), 1);
}

// Sets its switch in the hook and not through withRenderer, so the renderer that the harness
// builds from these options has it from the start.
class RendererSearchHostTest : public test::DlnaPlayerTest {
protected:
    FakeRenderer::Options rendererOptions() const override
    {
        FakeRenderer::Options options;
        options.searchNeedsGroupHost = true;
        return options;
    }
};

TEST_F(RendererSearchHostTest, ASearchSentToOneRendererNamesTheGroupAsItsHost)
{
    startPlayers({{QStringLiteral("first"), 20}});
    // The single result is the proof: a renderer that insists on the group as host would leave a
    // search naming another host unanswered, and the list would be empty.
    EXPECT_EQ(search().size(), 1);
}

} // namespace
} // namespace vantelo
