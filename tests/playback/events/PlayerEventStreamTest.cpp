/*
 * Tests the printed forms of player events and the filtered views over the event stream. One
 * stream carries events of different kinds, and each view passes on its own kind. Listeners are
 * called from the event loop after publish has returned, so a test drains the events before it
 * looks at the results.
 */
#include "playback/events/PlayerEventStream.h"

#include "EventLoop.h"

#include <gtest/gtest.h>

namespace vantelo {
namespace {

TEST(PlayerEventTest, PrintedForms)
{
    EXPECT_EQ(toString(PlayerEventType::trackCompleted), QStringLiteral("PlayerEventType.trackCompleted"));
    EXPECT_EQ(toString(PlayerType::dlna), QStringLiteral("PlayerType.dlna"));
    EXPECT_EQ(toString(PlayMode::shuffle), QStringLiteral("PlayMode.shuffle"));
    // 95000 ms are 1 min 35 s, 100 s are 1 min 40 s, and 3725 s are 3600 + 120 + 5, so 1:02:05.
    // Hours are printed without a leading zero.
    const DurationStateEvent position{std::chrono::milliseconds(95000), std::chrono::seconds(100),
                                      std::chrono::seconds(3725)};
    EXPECT_EQ(position.toString(), QStringLiteral("DurationStateEvent{progress: 0:01:35.000000, buffered: "
                                                  "0:01:40.000000, total: 1:02:05.000000}"));
}

TEST(PlayerEventTest, ViewsFilterTheirKindAfterThePublishingCallReturns)
{
    PlayerEventStream stream;
    QObject context;
    QList<bool> playing;
    QList<QList<QueueSong>> queues;
    QList<std::optional<QueueSong>> songs;
    playingEvents(stream).listen(&context, [&](bool p) { playing << p; });
    queueEventsOf(stream).listen(&context, [&](const QList<QueueSong>& q) { queues << q; });
    audioInfoEventsOf(stream).listen(&context, [&](const std::optional<QueueSong>& s) { songs << s; });

    stream.publish(PlayerEvent::ofPlaying(true));
    stream.publish(PlayerEvent::ofQueue(std::nullopt));
    stream.publish(PlayerEvent::ofAudioInfo(std::nullopt));
    // No view listens for speed here, so this event must leave all three lists alone.
    stream.publish(PlayerEvent::ofSpeed(1.5));
    EXPECT_TRUE(playing.isEmpty()) << "delivery is asynchronous";
    test::drainEvents();
    EXPECT_EQ(playing, QList<bool>{true});
    ASSERT_EQ(queues.size(), 1);
    EXPECT_TRUE(queues.first().isEmpty()) << "a queue event without a list reads as an empty list";
    ASSERT_EQ(songs.size(), 1);
    EXPECT_FALSE(songs.first()) << "an absent song is passed on";
}

TEST(PlayerEventTest, ALateListenerSeesOnlyLaterEvents)
{
    PlayerEventStream stream;
    QObject context;
    QList<double> speeds;
    // No event loop turn lies between this event and the listener added next, so asynchronous
    // delivery must not let it through.
    stream.publish(PlayerEvent::ofSpeed(1.0));
    speedEvents(stream).listen(&context, [&](double s) { speeds << s; });
    stream.publish(PlayerEvent::ofSpeed(2.0));
    test::drainEvents();
    EXPECT_EQ(speeds, QList<double>{2.0});
}

} // namespace
} // namespace vantelo
