/*
 * Checks how stored songs become a play queue, how a play event travels through the service to the
 * controller and the queue bloc, and how volume events reach the active output. Songs are saved in
 * the fixture's database first, then handed straight to buildPlayQueue or sent inside an event.
 * Results are read from the queue, the bloc states, the logged lines and the call lists of the
 * scripted back ends. Blocs handle their events asynchronously, so drainEvents or waitUntil has to
 * run between adding an event and reading its effect.
 */
#include "core/platform/Connectivity.h"
#include "core/settings/SettingsSections.h"
#include "core/text/ToastCenter.h"
#include "playback/queue/PlayQueueBloc.h"
#include "playback/service/PlayQueueBuilder.h"
#include "playback/service/PlayServiceBloc.h"
#include "playback/volume/VolumeBloc.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "tests/server/core/LoggedLines.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;
using namespace std::chrono_literals;

namespace {

class PlayServiceTest : public ScriptedPlaybackFixture {
protected:
    // Stored songs with their lengths in seconds.
    QList<SongEntity> stored(const QList<std::pair<QString, qint64>>& songs)
    {
        QList<SongEntity> entities;
        for (const auto& [id, seconds] : songs) {
            SongEntity s = song(id, id.toUpper());
            s.duration = seconds;
            entities.append(s);
        }
        awaitTask(SongQueries(database).saveSongs(entities));
        return entities;
    }
    // Runs the build to its end with album 7 as the source, which is where the queue id "album=7"
    // comes from. The optional is empty when no playable song is left.
    std::optional<PlayQueue> build(QList<SongEntity> songs, int index, PlayMode mode = PlayMode::all)
    {
        return awaitTask(buildPlayQueue(database, sections.player, std::move(songs), {QStringLiteral("album"), QStringLiteral("7"), {}},
                                        mode, index));
    }
    static QStringList itemIds(const PlayQueue& queue)
    {
        // Keeps queue order and repeats, so one comparison covers both the order and the dropped
        // entries.
        QStringList ids;
        for (const QueueSong& s : queue.songs())
            ids << s.itemId.text();
        return ids;
    }
};

} // namespace

TEST_F(PlayServiceTest, TheBuiltQueueStartsAtTheChosenSongWithOneEntryPerItemAndLocalRows)
{
    QList<SongEntity> songs = stored({{"a", 200}, {"b", 200}, {"c", 200}});
    // The list is now a, b, c, a with b missing, and must shrink to a, c. Index 2 means c in the
    // list passed in, but c stands at 1 once b is gone, so the index has to be worked out again
    // after the drops.
    songs[1].missing = true;
    songs.append(songs.at(0)); // a again, at the end
    ToastCenter& toasts = ToastCenter::instance();
    const std::optional<PlayQueue> queue = build(songs, 2);
    ASSERT_TRUE(queue);
    EXPECT_EQ(itemIds(*queue), (QStringList{"a", "c"}));
    EXPECT_EQ(queue->currentIndex(), 1) << "the chosen song's place after the drops";
    EXPECT_EQ(queue->id, QStringLiteral("album=7"));
    EXPECT_FALSE(toasts.loadingVisible());
    EXPECT_EQ(awaitTask(SongQueries(database).queryLocalSongsByIds({songs[0].rowId, songs[2].rowId})).size(), 2)
        << "every queued song has its local row";

    // Two ways to end with nothing playable: a list whose one song is missing, and an empty list
    // where index 0 points at nothing. Both must give no queue at all rather than an empty one.
    QList<SongEntity> allMissing = stored({{"x", 100}});
    allMissing[0].missing = true;
    EXPECT_FALSE(build(allMissing, 0));
    EXPECT_FALSE(build({}, 0));
    EXPECT_FALSE(toasts.loadingVisible()) << "the overlay closes on every path";
}

TEST_F(PlayServiceTest, ShuffleAndLongAudio)
{
    QList<SongEntity> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(song(QString::number(i), QStringLiteral("T")));
    awaitTask(SongQueries(database).saveSongs(twenty));
    // Index 5 refers to the unshuffled list. Wherever the shuffle puts that song, it must be the
    // current one, and all twenty songs must still be there.
    const std::optional<PlayQueue> shuffled = build(twenty, 5, PlayMode::shuffle);
    ASSERT_TRUE(shuffled);
    EXPECT_EQ(shuffled->songs().size(), 20);
    EXPECT_EQ(shuffled->currentSong()->itemId.text(), QStringLiteral("5"));

    PlayerSettings settings;
    settings.excludeLongAudio = true;
    // Counted in minutes, so 7 is 420 s. The song "edge" is exactly that long and is kept: the
    // limit itself is not yet long audio, and "book" at 3600 s is the one dropped.
    settings.longAudioMinDuration = 7;
    sections.player.set(settings);
    const QList<SongEntity> mixed = stored({{"short", 240}, {"book", 3600}, {"edge", 420}});
    EXPECT_EQ(itemIds(*build(mixed, 0)), (QStringList{"short", "edge"}));
    EXPECT_EQ(itemIds(*build(mixed, 1)), (QStringList{"short", "book", "edge"})) << "long audio chosen: all kept";
}

TEST_F(PlayServiceTest, PlayEventsStartTheQueueAndQueueEventsMirrorTheMode)
{
    init();
    int busyOpened = 0;
    int busyOpen = 0;
    // Counts how often the busy state is opened and how many openings are still held. The returned
    // handle owns no object, but a shared_ptr made from nullptr with a deleter still runs that
    // deleter when its last copy goes, which brings busyOpen down again.
    const BusyScope busy = [&] {
        ++busyOpened;
        ++busyOpen;
        return std::shared_ptr<void>(nullptr, [&busyOpen](void*) { --busyOpen; });
    };
    // The third argument is the question asked before playing over mobile data. It answers no
    // every time, so a play on a mobile connection must end before a queue is built.
    PlayServiceBloc service(controller, database, []() -> QCoro::Task<bool> { co_return false; }, busy);
    PlayQueueBloc queueBloc(controller);
    LoggedLines log;
    const QList<SongEntity> songs = stored({{"a", 100}, {"b", 100}});

    connectivity.publish({ConnectivityResult::mobile});
    service.add(PlayServicePlayEvent{songs, {}, PlayMode::all, 1});
    drainEvents();
    EXPECT_FALSE(controller.queue()) << "the mobile prompt was declined";
    EXPECT_EQ(busyOpened, 0) << "nothing was built";
    // Takes the mobile connection away again, so the next play goes through although the prompt
    // would still answer no.
    connectivity.publish({});

    service.add(PlayServicePlayEvent{songs, {}, PlayMode::one, 1});
    waitUntil([&] { return controller.queue() != nullptr; });
    EXPECT_EQ(busyOpened, 1);
    EXPECT_EQ(busyOpen, 0) << "busy while the queue is built only";
    EXPECT_EQ(controller.currentSong()->itemId.text(), QStringLiteral("b"));
    // The controller's queue, the service state and the queue bloc may settle at different
    // moments, so each gets its own wait.
    waitUntil([&] { return std::holds_alternative<PlayServiceQueueChanged>(service.state()); });
    EXPECT_EQ(service.state(), PlayServiceState(PlayServiceQueueChanged{false, PlayMode::one}));
    waitUntil([&] { return queueBloc.queue().size() == 2; });
    EXPECT_TRUE(log.text().contains(QStringLiteral("PlayServiceBloc: PlayServicePlayEvent { playMode: PlayMode.one, index: 1 }")));
    EXPECT_TRUE(log.text().contains(QStringLiteral("PlayQueueBloc: UpdatePlayQueueEvent(queue: 2)")));

    // The queue is cleared on the controller without any bloc event, which shows that the queue
    // bloc follows the controller.
    controller.clearPlayQueue();
    waitUntil([&] { return queueBloc.queue().isEmpty(); });
    EXPECT_TRUE(std::holds_alternative<PlayQueueUpdated>(queueBloc.state()));
    EXPECT_EQ(PlayServiceInitial{}.toString(), QStringLiteral("PlayServiceInitial { playing: false, playMode: PlayMode.all }"));
}

TEST_F(ScriptedPlaybackFixture, VolumeStepsMuteAndSwitch)
{
    // One step is 0.1 and the result stays within 0.0 and 1.0: 0.95 up would be 1.05 and stops at
    // 1.0, 0.05 down stops at 0.0. The ends are compared exactly, while 0.6 allows for
    // floating-point rounding.
    EXPECT_EQ(volumeStep(0.95, true), 1.0);
    EXPECT_EQ(volumeStep(0.05, false), 0.0);
    EXPECT_EQ(volumeStep(0.1, false), 0.0);
    EXPECT_DOUBLE_EQ(volumeStep(0.5, true), 0.6);

    init();
    VolumeBloc volume(controller, playerEvents, sections);
    LoggedLines log;
    // The first field is an absolute volume, the second the direction of a single step. Without a
    // volume, false means one step down, here from 1.0 to 0.9, and the result must show in the
    // bloc, the settings and the back end alike.
    volume.add(ChangePlayerVolumeEvent{std::nullopt, false});
    drainEvents();
    EXPECT_DOUBLE_EQ(volume.fields().localVolume, 0.9);
    EXPECT_DOUBLE_EQ(sections.player.get().localVolume, 0.9);
    EXPECT_EQ(local.calls, QStringList{"volume 0.9"});
    EXPECT_TRUE(log.text().contains(QStringLiteral("VolumeBloc: ChangePlayerVolumeEvent {volume: null, increase: false}")));

    local.calls.clear();
    // Both events are added before the drain, so 0.4 is handled while the output is already muted.
    // It is remembered without a call to the back end and goes out after the unmute below.
    volume.add(MutePlayerVolumeEvent{true});
    volume.add(ChangePlayerVolumeEvent{0.4, std::nullopt});
    drainEvents();
    EXPECT_EQ(local.calls, (QStringList{"fadeOut fade", "mute"})) << "a muted output takes the new volume silently";
    EXPECT_TRUE(volume.fields().muted);
    local.calls.clear();
    volume.add(MutePlayerVolumeEvent{false});
    drainEvents();
    EXPECT_EQ(local.calls, (QStringList{"unmute", "volume 0.4"}));

    volume.add(MutePlayerVolumeEvent{true});
    drainEvents();
    // Cleared after the mute was handled, so that the list holds just the calls caused by the
    // switch.
    local.calls.clear();
    awaitTask(controller.switchPlayerBackend(OutputDevice{PlayerType::dlna, ConnectingState::disconnected, "r", "R"}));
    drainEvents();
    EXPECT_FALSE(volume.fields().muted);
    EXPECT_FALSE(volume.fields().isLocalPlayer);
    EXPECT_TRUE(local.calls.contains(QStringLiteral("unmute")));
    EXPECT_TRUE(dlna.calls.contains(QStringLiteral("unmute"))) << "a switch unmutes both back ends";
    EXPECT_TRUE(dlna.calls.contains(QStringLiteral("volume 0.5")));

    // The renderer has its own volume: one step up from the 0.5 it was given at the switch makes
    // 0.6.
    volume.add(ChangePlayerVolumeEvent{std::nullopt, true});
    drainEvents();
    EXPECT_DOUBLE_EQ(volume.fields().dlnaVolume, 0.6);
    EXPECT_DOUBLE_EQ(volume.fields().localVolume, 0.4) << "a renderer's step leaves the local volume alone";
    EXPECT_EQ(printed(volume.state()),
              QStringLiteral("VolumeUpdated {isLocalPlayer: false, muted: false, localVolume: 0.4, dlnaVolume: 0.6}"));
}
