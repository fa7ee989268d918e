/*
 * Publishes player events and bus events by hand and counts the Qt signals that
 * NowPlayingSongNotifier and PlayingNotifier send in answer. A notifier is attached to its sources
 * first and spied on afterwards, so whatever attaching emits is not counted. The event loop has to
 * run between publishing and checking, which drainEvents() or waitUntil() sees to.
 */
#include "core/bus/AppEventBus.h"
#include "playback/events/PlayerEventStream.h"
#include "ui/shell/playing/NowPlayingSongNotifier.h"
#include "ui/shell/playing/PlayingNotifier.h"

#include "EventLoop.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

// Two songs built with the defaults differ in row id and title but agree in star and cover, which
// lets a step change the song alone.
QueueSong song(const QString& rowId, bool starred = false, std::optional<QString> cover = std::nullopt)
{
    QueueSong s;
    s.rowId = RowKey(rowId);
    s.title = QStringLiteral("Song ") + rowId;
    s.starred = starred;
    s.coverImagePath = std::move(cover);
    return s;
}

struct Spies {
    explicit Spies(NowPlayingSongNotifier& n)
        : song(&n, &NowPlayingSongNotifier::changed), starred(&n, &NowPlayingSongNotifier::currentStarredChanged),
          cover(&n, &NowPlayingSongNotifier::currentCoverChanged),
          localFile(&n, &NowPlayingSongNotifier::currentLocalFileChanged),
          lyrics(&n, &NowPlayingSongNotifier::currentLyricPairChanged)
    {
    }
    // Signals seen since the last call, in field order, then forgotten.
    std::vector<qsizetype> take()
    {
        // Read before the loop below empties the spies, since the counts are the sizes of their
        // lists.
        std::vector<qsizetype> counts{song.size(), starred.size(), cover.size(), localFile.size(), lyrics.size()};
        for (QSignalSpy* spy : {&song, &starred, &cover, &localFile, &lyrics})
            spy->clear();
        return counts;
    }
    // The order here is also the order of the counts in take() and in Step::told.
    QSignalSpy song, starred, cover, localFile, lyrics;
};

TEST(NowPlayingSongNotifier, EachValueTellsItsListenersOnlyWhenItChanges)
{
    AppEventBus bus;
    PlayerEventStream events;
    NowPlayingSongNotifier notifier;
    const QueueSong first = song(QStringLiteral("1"), true, QStringLiteral("/covers/1.jpg"));
    notifier.attach(events, &first, bus);
    EXPECT_EQ(notifier.title(), "Song 1");
    EXPECT_TRUE(notifier.currentStarred());
    EXPECT_EQ(notifier.currentCover(), "/covers/1.jpg");
    Spies spies(notifier);

    // Keeps the row id of the first song, so it counts as the same song with more known about it.
    QueueSong loaded = first;
    loaded.lyricPair = LyricPair{QStringLiteral("la"), QStringLiteral("啦")};
    loaded.cachedFilePath = QStringLiteral("/music/1.flac");
    struct Step {
        std::optional<QueueSong> published;
        std::vector<qsizetype> told; // song, starred, cover, local file, lyric pair
    };
    // The steps build on each other: the counts are differences from the row before. Song 2 lacks
    // the star, cover, file and lyrics of the loaded song, so all five signals fire; song 3 lacks
    // them too, so the song signal fires alone.
    const Step steps[] = {
        {first, {0, 0, 0, 0, 0}},                            // the same song again: nothing
        {loaded, {0, 0, 0, 1, 1}},                           // its lyrics and file arrive
        {song(QStringLiteral("2")), {1, 1, 1, 1, 1}},        // another song, every value differs
        {song(QStringLiteral("3")), {1, 0, 0, 0, 0}},        // another song, same values
        {std::nullopt, {1, 0, 0, 0, 0}},                     // nothing plays
        {std::nullopt, {0, 0, 0, 0, 0}},                     // two absent songs count as one
    };
    for (const Step& step : steps) {
        events.publish(PlayerEvent::ofAudioInfo(step.published));
        // Drained per step, so that a late signal is not counted in the next one.
        drainEvents();
        EXPECT_EQ(spies.take(), step.told) << (step.published ? step.published->rowId.text().toStdString() : "none");
    }
    EXPECT_FALSE(notifier.hasSong());
    EXPECT_FALSE(notifier.currentStarred());
    EXPECT_EQ(notifier.currentLyric(), QString());
}

TEST(NowPlayingSongNotifier, KeepsTheOutputDeviceAndTheDeviceListFromTheBus)
{
    AppEventBus bus;
    PlayerEventStream events;
    NowPlayingSongNotifier notifier;
    notifier.attach(events, nullptr, bus);
    QSignalSpy changes(&notifier, &NowPlayingSongNotifier::changed);
    // The second device has no description, so its own name must stand in for it in the list and
    // as the current device.
    const QList<AudioDevice> devices{{QStringLiteral("auto"), QStringLiteral("Autoselect device")},
                                     {QStringLiteral("pulse/usb"), QString()}};
    bus.publishEvent(devices);
    bus.publishEvent(currentAudioDevice(devices, QStringLiteral("pulse/usb")));
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 2; }));
    EXPECT_EQ(notifier.audioDeviceNames(), (QStringList{"Autoselect device", "pulse/usb"}));
    EXPECT_EQ(notifier.audioDeviceName(), "pulse/usb");
    EXPECT_EQ(currentAudioDevice(devices, QStringLiteral("auto")).description, "Autoselect device");
}

TEST(PlayingNotifier, StartsFromTheBackEndAndFollowsOnlyChanges)
{
    PlayerEventStream events;
    PlayingNotifier notifier;
    notifier.attach(events, true);
    EXPECT_TRUE(notifier.playing());
    QSignalSpy changes(&notifier, &PlayingNotifier::changed);
    // Attached as playing, the notifier sees a repeat, a change to false, a repeat and a change
    // back to true: four events, two signals.
    for (bool playing : {true, false, false, true})
        events.publish(PlayerEvent::ofPlaying(playing));
    drainEvents();
    EXPECT_EQ(changes.size(), 2);
    EXPECT_TRUE(notifier.playing());
}

} // namespace
} // namespace vantelo::test
