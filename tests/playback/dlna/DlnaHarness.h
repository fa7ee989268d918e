/*
 * Runs the real PlayerController, LocalPlayer and DlnaPlayer against a FakeRenderer on loopback,
 * with ServedMedia as the place the renderer fetches songs from. SetUp creates only the renderer.
 * A test then calls startWithRenderer to build the players, search and switch to it, or
 * startPlayers to stop short of the search. After that playQueue starts the songs, and tick moves
 * the fake clock that drives polling.
 */
#pragma once

#include "EventLoop.h"
#include "FakeClock.h"
#include "RunningTask.h"
#include "core/settings/SettingsSections.h"
#include "fakes/FakeRenderer.h"
#include "fakes/RendererSearch.h"
#include "playback/dlna/CastMediaSource.h"
#include "playback/dlna/DlnaPlayer.h"
#include "server/dlna/RsRender.h"
#include "ScriptedPlayerBackend.h"
#include "tests/playback/player/PlaybackHarness.h"

#include <QSet>
#include <gtest/gtest.h>

namespace vantelo::test {

using namespace std::chrono_literals;

// Serves each song's bytes from a loopback server under a per-song path.
class ServedMedia : public CastMediaSource {
public:
    // The answer is looked up when the request comes, so a test can change missing or contentType
    // after a URL was handed out. A row that mediaFor never saw gives an empty body, not the 404.
    ServedMedia() { server.setFallback([this](const RecordedRequest& request) {
        // The row id is the last part of the path: "/id/r1" gives "r1".
        const QString rowId = request.path.section(u'/', -1);
        if (missing.contains(rowId))
            return FakeReply::text("gone", "text/plain", 404);
        return FakeReply::bytes(bytes.value(rowId), contentType);
    }); }
    bool open(const QHostAddress& renderer) override
    {
        openedFor = renderer;
        ++opens;
        return true;
    }
    void close() override { ++closes; }
    QCoro::Task<CastMedia> mediaFor(QueueSong song) override
    {
        const QString& rowId = song.rowId.text();
        // The row id at the end makes the bytes differ between songs even when their ids are
        // equally long and the filler is the same.
        bytes.insert(rowId, QByteArray(4096, char(rowId.size())) + rowId.toUtf8());
        co_return CastMedia{server.url(QStringLiteral("/id/") + rowId), std::nullopt};
    }
    FakeHttpServer server;
    QHash<QString, QByteArray> bytes;
    QSet<QString> missing;           // row ids answered 404
    QByteArray contentType = "audio/wav";
    QHostAddress openedFor;
    int opens = 0;
    int closes = 0;
};

class DlnaPlayerTest : public PlaybackFixture {
protected:
    using PlaybackFixture::PlaybackFixture;

    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // Called from SetUp and not from a constructor, so that a subclass's rendererOptions takes
        // effect. The renderer has to exist before startPlayers, which reads its port.
        renderer = std::make_unique<FakeRenderer>(rendererOptions());
    }
    virtual FakeRenderer::Options rendererOptions() const { return {}; }
    void TearDown() override
    {
        // Goes before the base fixture is torn down, because it was built on the session that the
        // base provides.
        dlnaPlayer.reset();
        PlaybackFixture::TearDown();
    }

    // A failed ASSERT in here ends only this helper, and the test carries on after the call.
    void startWithRenderer(const QList<std::pair<QString, double>>& songs)
    {
        startPlayers(songs);
        choices = search();
        ASSERT_EQ(choices.size(), 1);
        awaitTask(controller->switchPlayerBackend(choices.first()));
        // Waits for the event subscription, so that a state change made by the test right
        // afterwards is reported to the player.
        ASSERT_TRUE(waitUntil([&] { return !renderer->subscriptionIds().isEmpty(); }));
    }

    // Both back ends registered and started, the songs stored; nothing searched.
    void startPlayers(const QList<std::pair<QString, double>>& songs)
    {
        // engineOptions and castMedia are read during this call, so a test that wants others has
        // to set them first.
        engine = std::make_unique<MpvEngine>(engineOptions);
        controller = std::make_unique<PlayerController>(playerEvents, database, appBus, connectivity, sharedUiState,
                                                        sections);
        sleepTimer = std::make_unique<SleepTimer>(*controller, appBus);
        controller->setSleepTimer(sleepTimer.get());
        local = std::make_unique<LocalPlayer>(*engine, session, addresses, appBus, sections,
                                              LocalPlayer::Options{false, false});
        DlnaSearchOptions options;
        // With multicast off and a single loopback target, the search cannot pick up real devices
        // on the network.
        options.multicast = false;
        options.unicastTargets.append({QHostAddress::LocalHost, renderer->ssdpPort()});
        DlnaPlayer::Hooks hooks;
        // Reads the member at each call, so a test can change the volume while the player is
        // running.
        hooks.volume = [this] { return volume; };
        rsDlna = std::make_shared<RsDlna>(options);
        dlnaPlayer = std::make_unique<DlnaPlayer>(rsDlna, *castMedia, session, hooks);
        dlnaPlayer->events().listen(dlnaPlayer.get(), [this](const PlayerEvent& event) {
            if (event.type == PlayerEventType::trackCompleted)
                ++completions;
        });
        controller->registerBackend(local.get());
        controller->registerBackend(dlnaPlayer.get());
        awaitTask(controller->initPlayers());
        queueSongs = storeSongs(songs);
    }

    QList<OutputDevice> search() { return runSearch(dlnaPlayer->searchDevices()); }

    // Runs a search on the fake clock until `task` is done.
    template<typename T>
    T runSearch(QCoro::Task<T>&& task)
    {
        RunningTask<T> running(std::move(task));
        EXPECT_TRUE(finishSearch([&] { return running.done(); }));
        // A search that failed gives an empty result without a test failure here; callers notice
        // by checking the size.
        return running.done() && !running.failed() ? running.result() : T{};
    }
    bool finishSearch(const std::function<bool()>& done)
    {
        return finishRendererSearch(clock.clock, *rsDlna, [&] { return renderer->descriptionRequests() > 0; }, done);
    }

    void playQueue(int index = 0)
    {
        awaitTask(controller->playQueue(PlayQueue(queueSongs, index, {}, QStringLiteral("q"), PlayMode::all)));
    }

    // Seconds of fake time, a second at a time: the polls and reports each
    // second starts end before the next.
    void tick(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock->advance(1s);
            EXPECT_TRUE(waitUntil([&] { return dlnaPlayer->backgroundWork() == 0; }));
        }
    }

    // Declared before the members below, so the fake clock outlives the renderer and the player.
    ScopedFakeClock clock;
    std::unique_ptr<FakeRenderer> renderer;
    ServedMedia media;
    // Where the renderer fetches songs: `media` unless a test serves them otherwise.
    CastMediaSource* castMedia = &media;
    // Untimed, mpv's null output does not keep to real time, which suits tests that only watch the
    // renderer.
    std::vector<std::pair<QString, QString>> engineOptions{{"ao", "null"}, {"ao-null-untimed", "yes"}};
    std::shared_ptr<RsDlna> rsDlna;
    std::unique_ptr<DlnaPlayer> dlnaPlayer;
    QList<QueueSong> queueSongs;
    QList<OutputDevice> choices;
    double volume = 0.6;
    // Counts completions reported by dlnaPlayer only; the local player's are not included.
    int completions = 0;
};

} // namespace vantelo::test
