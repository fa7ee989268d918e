/*
 * Drives RsDlna and the RsRender objects it finds against fake renderers on the loopback
 * interface, from search through playback and volume to event subscriptions. A test creates its
 * FakeRenderers first, then builds dlna with their SSDP ports, and reaches a RsRender through
 * search or found. Calls on it are coroutines that run waits for; after that the test compares the
 * result with what the fake recorded, such as SOAP calls, the current URI or notification
 * statuses. The fixture's fake clock carries searches and playback time forward.
 */
#include "EventLoop.h"
#include "FakeClock.h"
#include "RunningTask.h"
#include "fakes/FakeRenderer.h"
#include "fakes/RendererSearch.h"
#include "tests/server/dlna/MediaItems.h"
#include "server/dlna/RsDlna.h"
#include "server/dlna/RsRender.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vantelo {
namespace {

using test::mediaItem;

using namespace std::chrono_literals;
using test::FakeRenderer;

class ControlPointTest : public ::testing::Test {
protected:
    // Turns multicast off and asks just the given renderers directly, so real devices on the
    // network cannot turn up in a result. An empty list leaves nobody to ask.
    DlnaSearchOptions optionsFor(std::initializer_list<FakeRenderer*> renderers)
    {
        DlnaSearchOptions options;
        options.multicast = false;
        for (FakeRenderer* renderer : renderers)
            options.unicastTargets.append({QHostAddress::LocalHost, renderer->ssdpPort()});
        return options;
    }

    // Runs a search on the fake clock; `hanging` renderers never describe themselves.
    RendererMap search(RsDlna& dlna, const std::function<bool()>& answered, int hanging = 0)
    {
        test::RunningTask<RendererMap> running(dlna.dlnaSearch(3));
        EXPECT_TRUE(test::finishRendererSearch(clock.clock, dlna, answered, [&] { return running.done(); }, hanging));
        // An exception from the search surfaces in the calling test. An unfinished search has
        // already failed the expectation above and has no result to read, so an empty map takes
        // its place.
        if (running.failed())
            std::rethrow_exception(running.error());
        return running.done() ? running.result() : RendererMap();
    }

    // Searches until the renderer's description has been requested, then looks it up by UDN. A
    // renderer missing from the map gives a null pointer, so callers assert on the result before
    // using it.
    std::shared_ptr<RsRender> found(FakeRenderer& renderer)
    {
        RendererMap map = search(*dlna, [&] { return renderer.descriptionRequests() > 0; });
        return map.value(renderer.options().udn);
    }

    template<typename T>
    T run(QCoro::Task<T>&& task)
    {
        return test::awaitTask(std::move(task));
    }
    void run(QCoro::Task<>&& task) { test::awaitTask(std::move(task)); }

    // Declared before dlna and so destroyed after it: the fake clock stays in place while dlna is
    // torn down.
    test::ScopedFakeClock clock;
    std::unique_ptr<RsDlna> dlna;
};

TEST_F(ControlPointTest, SearchFindsRenderersByUdnAndSkipsForeignAndHangingOnes)
{
    FakeRenderer good;
    FakeRenderer::Options foreignOptions;
    foreignOptions.udn = QStringLiteral("uuid:foreign");
    foreignOptions.locationHost = QStringLiteral("127.0.0.2");
    FakeRenderer foreign(foreignOptions);
    FakeRenderer::Options hangingOptions;
    hangingOptions.udn = QStringLiteral("uuid:hanging");
    hangingOptions.hangDescription = true;
    FakeRenderer hanging(hangingOptions);
    dlna = std::make_unique<RsDlna>(optionsFor({&good, &foreign, &hanging}));

    // The foreign renderer is left out of the condition, because its description is never
    // requested and waiting for that would not end. The 1 announces the one hanging renderer.
    const RendererMap map = search(
        *dlna, [&] { return good.descriptionRequests() > 0 && hanging.descriptionRequests() > 0; }, 1);
    ASSERT_EQ(map.keys(), QStringList{QStringLiteral("uuid:fake-renderer-1")});
    EXPECT_EQ(foreign.descriptionRequests(), 0);
    const auto render = map.first();
    EXPECT_EQ(render->renderName(), QStringLiteral("Living Room"));
    EXPECT_NE(render->renderInfo().indexOf(QStringLiteral("uuid:fake-renderer-1")), -1);
}

TEST_F(ControlPointTest, SearchWithNobodyAnsweringIsAnEmptyMap)
{
    dlna = std::make_unique<RsDlna>(optionsFor({}));
    EXPECT_TRUE(search(*dlna, [] { return true; }).isEmpty());
}

TEST_F(ControlPointTest, ResearchKeepsAHeldRendererAndFreesAVanishedOne)
{
    FakeRenderer kept;
    FakeRenderer::Options otherOptions;
    otherOptions.udn = QStringLiteral("uuid:other");
    FakeRenderer vanishing(otherOptions);
    dlna = std::make_unique<RsDlna>(optionsFor({&kept, &vanishing}));
    RendererMap first = search(*dlna, [&] { return kept.descriptionRequests() > 0 && vanishing.descriptionRequests() > 0; });
    ASSERT_EQ(first.size(), 2);
    // One renderer is held strongly, as a selected one would be, the other weakly, so that the
    // pointer can tell later whether anything still owns it.
    const std::shared_ptr<RsRender> selected = first.value(kept.options().udn);
    const std::weak_ptr<RsRender> gone = first.value(QStringLiteral("uuid:other"));

    vanishing.setAnswering(false);
    RendererMap second = search(*dlna, [&] { return kept.descriptionRequests() > 1; });
    ASSERT_EQ(second.keys(), QStringList{kept.options().udn});
    // The same object is required, not just the same UDN: the subscription id and signal
    // connections belong to the object and would be lost with a new one.
    EXPECT_EQ(second.first().get(), selected.get());
    first = std::move(second); // the back end replaces its map
    // The replaced map held the last strong reference, so expiry shows that RsDlna keeps none of
    // its own.
    EXPECT_TRUE(gone.expired());
}

TEST_F(ControlPointTest, MediaIsHandedOverEscapedAndItsIdComesBackWithOrWithoutEcho)
{
    for (const bool echo : {true, false}) {
        FakeRenderer::Options options;
        // With echo off the renderer does not give the metadata back, yet the same id is expected
        // below, so it has to come from what was handed over earlier.
        options.echoMetadata = echo;
        FakeRenderer renderer(options);
        dlna = std::make_unique<RsDlna>(optionsFor({&renderer}));
        const auto render = found(renderer);
        ASSERT_TRUE(render);

        RsMediaInfo media;
        media.id = QStringLiteral("song-42");
        media.uri = QStringLiteral("http://127.0.0.1:9/id/key?x=1&y=2");
        media.title = QStringLiteral("A & <B>");
        media.artist = QStringLiteral("Art");
        run(render->renderSetMedia(media));
        EXPECT_EQ(renderer.currentUri(), media.uri);
        EXPECT_EQ(didlMediaInfo(renderer.currentMetadata()).title, QStringLiteral("A & <B>"));

        const auto current = run(render->renderCurrentMedia());
        ASSERT_TRUE(current) << echo;
        EXPECT_EQ(current->id, QStringLiteral("song-42")) << echo;
        EXPECT_EQ(current->uri, media.uri);
        EXPECT_EQ(run(render->renderTransportState()), RsPlaybackState::stopped);
    }
}

TEST_F(ControlPointTest, TransportCallsDriveTheRendererAndFaultsCarryTheirCode)
{
    FakeRenderer renderer;
    dlna = std::make_unique<RsDlna>(optionsFor({&renderer}));
    const auto render = found(renderer);
    ASSERT_TRUE(render);
    EXPECT_EQ(run(render->renderCurrentMedia()), std::nullopt);
    try {
        // The renderer's own code has to reach the caller: 701 is UPnP's refusal of a transition
        // that is not available in the current state.
        run(render->renderPause());
        FAIL() << "pausing an empty renderer must fail";
    } catch (const UpnpFault& fault) {
        EXPECT_EQ(fault.code(), 701);
    }
    const RsMediaInfo media = mediaItem(QStringLiteral("s1"), QStringLiteral("http://127.0.0.1:9/m"), QStringLiteral("t"));
    renderer.setDuration(media.uri, 200);
    run(render->renderSetMedia(media));
    // With nothing loaded it refused the Stop sent first (701): the item is taken all the same.
    EXPECT_EQ(renderer.soapCalls(QStringLiteral("Stop")).size(), 1);
    EXPECT_EQ(renderer.currentUri(), media.uri);
    run(render->renderPlay());
    EXPECT_EQ(renderer.transportState(), QStringLiteral("PLAYING"));
    // Seven seconds of fake time make the position exactly 7 of the 200 seconds set above, without
    // a real wait.
    clock->advance(7s);
    EXPECT_EQ(run(render->renderPositionInfo()), (RsPositionInfo{200, 7}));
    // 3725 = 1 * 3600 + 2 * 60 + 5, written as 1:02:05. The target is sent as asked, although the
    // item lasts 200 seconds.
    run(render->renderSeek(3725));
    EXPECT_EQ(renderer.soapCalls(QStringLiteral("Seek")).last().body.contains("<Target>1:02:05</Target>"), true);
    run(render->renderPause());
    EXPECT_EQ(run(render->renderTransportState()), RsPlaybackState::paused);
}

TEST_F(ControlPointTest, ANewItemOnALockedRendererStopsItAndTriesOnce)
{
    FakeRenderer::Options options;
    options.lockedWhilePlaying = true;
    FakeRenderer renderer(options);
    dlna = std::make_unique<RsDlna>(optionsFor({&renderer}));
    const auto render = found(renderer);
    ASSERT_TRUE(render);
    run(render->renderSetMedia(mediaItem(QStringLiteral("a"), QStringLiteral("http://127.0.0.1:9/a"), QStringLiteral("A"))));
    run(render->renderPlay());
    run(render->renderSetMedia(mediaItem(QStringLiteral("b"), QStringLiteral("http://127.0.0.1:9/b"), QStringLiteral("B"))));
    EXPECT_EQ(renderer.currentUri(), QStringLiteral("http://127.0.0.1:9/b"));
    // Not known to be stopped before either item: stopped first, so no refusal.
    EXPECT_EQ(renderer.soapCalls(QStringLiteral("Stop")).size(), 2);
    // Two calls for two items: a refused call and a second try would make three.
    EXPECT_EQ(renderer.soapCalls(QStringLiteral("SetAVTransportURI")).size(), 2);
    // Known stopped (it said so): no Stop before the next item.
    EXPECT_EQ(run(render->renderTransportState()), RsPlaybackState::stopped);
    // The state query above is what makes the renderer known as stopped. Without it a Stop would
    // go out first, as for the second item, and the count below would be 3.
    run(render->renderSetMedia(mediaItem(QStringLiteral("c"), QStringLiteral("http://127.0.0.1:9/c"), QStringLiteral("C"))));
    EXPECT_EQ(renderer.soapCalls(QStringLiteral("Stop")).size(), 2);
    EXPECT_EQ(renderer.currentUri(), QStringLiteral("http://127.0.0.1:9/c"));
}

TEST_F(ControlPointTest, VolumeIsClampedAndANoOpWithoutRenderingControl)
{
    FakeRenderer renderer;
    FakeRenderer::Options bareOptions;
    bareOptions.udn = QStringLiteral("uuid:bare");
    bareOptions.renderingControl = false;
    FakeRenderer bare(bareOptions);
    dlna = std::make_unique<RsDlna>(optionsFor({&renderer, &bare}));
    const RendererMap map = search(*dlna, [&] { return renderer.descriptionRequests() > 0 && bare.descriptionRequests() > 0; });
    ASSERT_EQ(map.size(), 2);
    // Volumes are fractions of 1 and arrive as whole percent: 0.37 becomes 37, while 3.5 is held
    // at 100 and -1 at 0.
    const std::pair<float, int> cases[] = {{0.37f, 37}, {1.0f, 100}, {3.5f, 100}, {-1.0f, 0}, {0.0f, 0}};
    for (const auto& [volume, level] : cases) {
        run(map.value(renderer.options().udn)->renderSetVolume(volume));
        EXPECT_EQ(renderer.volume(), level) << volume;
    }
    // Without the service the call still completes; an exception from it would fail the test.
    run(map.value(QStringLiteral("uuid:bare"))->renderSetVolume(0.5f));
    EXPECT_TRUE(bare.soapCalls(QStringLiteral("SetVolume")).isEmpty());
}

TEST_F(ControlPointTest, EventsArriveForTheKnownSubscriptionOnlyAndALapsedOneIsMadeAfresh)
{
    FakeRenderer renderer;
    dlna = std::make_unique<RsDlna>(optionsFor({&renderer}));
    const auto render = found(renderer);
    ASSERT_TRUE(render);
    QList<RsRenderEvent> events;
    // Connected before subscribing, so that the first event, which follows the subscription
    // unasked, is not missed.
    QObject::connect(render.get(), &RsRender::renderEvent, [&](const RsRenderEvent& event) { events << event; });
    run(render->renderSubscribe());
    const test::RecordedRequest subscribe = renderer.http().requestsTo(QStringLiteral("/AVTransport/event")).first();
    EXPECT_EQ(subscribe.header("nt"), QByteArray("upnp:event"));
    EXPECT_TRUE(subscribe.header("callback").startsWith("<http://127.0.0.1:"));
    ASSERT_TRUE(test::waitUntil([&] { return events.size() == 1; }));
    EXPECT_EQ(events.first().state, RsPlaybackState::stopped);

    run(render->renderSetMedia(mediaItem(QStringLiteral("s9"), QStringLiteral("http://127.0.0.1:9/s9"), QStringLiteral("t"))));
    run(render->renderPlay());
    ASSERT_TRUE(test::waitUntil([&] { return !events.isEmpty() && events.last().state == RsPlaybackState::playing; }));
    EXPECT_EQ(events.last().mediaId, QStringLiteral("s9"));

    const int before = events.size();
    renderer.sendEventWithSid(QStringLiteral("uuid:someone-else"));
    renderer.sendEvent(QHostAddress(QStringLiteral("127.0.0.2")));
    // Five notifications are expected: three genuine ones, for the subscription, the new item and
    // the start of playback, then the two sent just above.
    ASSERT_TRUE(test::waitUntil([&] { return renderer.notifyStatuses().size() >= 5; }));
    // Skips the three genuine ones. The other two may be answered in either order, hence the sort.
    // 412 is UPnP's answer to an unknown subscription id, which leaves 0, no HTTP status, for the
    // notification from 127.0.0.2.
    QList<int> refused = renderer.notifyStatuses().mid(3);
    std::sort(refused.begin(), refused.end());
    EXPECT_EQ(refused, (QList<int>{0, 412}));
    // Lets pending signals run first, so that an event accepted by mistake would show in the
    // count.
    test::drainEvents();
    EXPECT_EQ(events.size(), before);

    const QString firstSid = render->subscriptionId();
    run(render->renderRenewSubscription());
    EXPECT_EQ(render->subscriptionId(), firstSid);
    // In UPnP a renewal names the subscription by its SID and leaves out the callback, which
    // belongs to a new subscription only.
    const test::RecordedRequest renewal = renderer.http().requestsTo(QStringLiteral("/AVTransport/event")).last();
    EXPECT_TRUE(renewal.header("callback").isEmpty());
    EXPECT_EQ(renewal.header("sid"), firstSid.toUtf8());

    renderer.lapseSubscriptions();
    // The renderer has forgotten the id, so this renewal ends in a new subscription. Its list must
    // hold the new id alone, with nothing left under the old one.
    run(render->renderRenewSubscription());
    EXPECT_NE(render->subscriptionId(), firstSid);
    EXPECT_EQ(renderer.subscriptionIds(), QStringList{render->subscriptionId()});

    run(render->renderUnsubscribe());
    EXPECT_TRUE(renderer.subscriptionIds().isEmpty());
}

} // namespace
} // namespace vantelo
