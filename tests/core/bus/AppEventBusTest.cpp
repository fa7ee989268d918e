/*
 * Checks that the event bus queues what is published and delivers it later from the event loop, in
 * publishing order, to the subscribers of that event's class. Each test subscribes with a context
 * object, publishes, and then runs the loop before looking at what arrived. A subscription ends
 * when it is cancelled or when its context object is destroyed. The remaining tests cover events
 * published from inside a handler and two buses side by side.
 */
#include "core/bus/AppEventBus.h"
#include "model/events/AppEvents.h"

#include "EventLoop.h"

#include <QEventLoop>
#include <gtest/gtest.h>

using namespace vantelo;

TEST(AppEventBus, DeliversLaterInPublishOrderByClass)
{
    AppEventBus bus;
    QObject owner;
    QStringList seen;
    bus.eventsOfType<SongStreamCompletedEvent>().listen(&owner, [&](const SongStreamCompletedEvent& e) {
        seen << QStringLiteral("a:") + e.rowKey.text();
    });
    bus.eventsOfType<SongStreamCompletedEvent>().listen(&owner, [&](const SongStreamCompletedEvent& e) {
        seen << QStringLiteral("b:") + e.rowKey.text();
    });
    bus.eventsOfType<ServerHostChangedEvent>().listen(&owner, [&](const ServerHostChangedEvent& e) {
        seen << QStringLiteral("host:") + (e.isFirst ? "first" : "other");
    });
    QStringList all;
    // Hears each published event whatever its class, including ThemeChangedEvent, which has no
    // listener of its own here.
    bus.listenAll(&owner, [&](const BusEvent& e) { all << (e.is<ThemeChangedEvent>() ? "theme" : "other"); });

    bus.publishEvent(SongStreamCompletedEvent{RowKey(QStringLiteral("1"))});
    bus.publishEvent(ThemeChangedEvent{});
    bus.publishEvent(ServerHostChangedEvent{true});
    bus.publishEvent(SongStreamCompletedEvent{RowKey(QStringLiteral("2"))});
    EXPECT_TRUE(seen.isEmpty()) << "publishing never calls a subscriber";
    test::drainEvents();
    // Order goes by event first and by subscription second: both listeners get song 1 before the
    // host event, and a comes before b each time.
    EXPECT_EQ(seen, (QStringList{"a:1", "b:1", "host:first", "a:2", "b:2"}));
    EXPECT_EQ(all, (QStringList{"other", "theme", "other", "other"}));
}

TEST(AppEventBus, NoHistoryAndSubscriptionsEnd)
{
    AppEventBus bus;
    bus.publishEvent(SleepTimerChangedEvent{}); // nobody listens: dropped
    int count = 0;
    auto late = std::make_unique<QObject>();
    bus.eventsOfType<SleepTimerChangedEvent>().listen(late.get(), [&](const auto&) { ++count; });
    // The event was published before the subscription but the loop runs only now, so the
    // subscribers that count are those present at publishing.
    test::drainEvents();
    EXPECT_EQ(count, 0);

    QObject keeper;
    int kept = 0;
    BusSubscription cancelled =
        bus.eventsOfType<SleepTimerChangedEvent>().listen(&keeper, [&](const auto&) { kept += 100; });
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isActive());
    bus.publishEvent(SleepTimerChangedEvent{});
    test::drainEvents();
    EXPECT_EQ(count, 1);
    late.reset(); // the context is gone
    bus.publishEvent(SleepTimerChangedEvent{});
    test::drainEvents();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(kept, 0);
}

TEST(AppEventBus, EventsPublishedByHandlersComeAfterTheCurrentOnesWithoutReentry)
{
    AppEventBus bus;
    QObject owner;
    QStringList seen;
    bool inside = false;
    bus.eventsOfType<AppLifecycleChangedEvent>().listen(&owner, [&](const AppLifecycleChangedEvent& e) {
        // Set while a handler runs. If the nested loop below delivered an event, the handler would
        // be entered a second time and find it still true.
        EXPECT_FALSE(inside) << "delivery re-entered";
        inside = true;
        seen << e.state;
        if (e.state == QStringLiteral("first")) {
            bus.publishEvent(AppLifecycleChangedEvent{QStringLiteral("from-handler")});
            // A nested loop inside a handler must not deliver the new event now.
            QEventLoop nested;
            // The quit is queued because calling it before exec() would have no effect. The nested
            // loop picks it up and ends after handling what was already posted.
            QMetaObject::invokeMethod(&nested, &QEventLoop::quit, Qt::QueuedConnection);
            nested.exec();
        }
        inside = false;
    });
    bus.publishEvent(AppLifecycleChangedEvent{QStringLiteral("first")});
    bus.publishEvent(AppLifecycleChangedEvent{QStringLiteral("second")});
    // The nested loop can use up a scheduled delivery, so the test waits for the third entry
    // instead of draining once.
    ASSERT_TRUE(test::waitUntil([&] { return seen.size() == 3; }));
    // "second" was already queued when the handler published, so "from-handler" comes after it.
    EXPECT_EQ(seen, (QStringList{"first", "second", "from-handler"}));

    // Delivery still works after a nested loop swallowed a scheduled round.
    bus.publishEvent(AppLifecycleChangedEvent{QStringLiteral("again")});
    test::drainEvents();
    EXPECT_EQ(seen.last(), QStringLiteral("again"));
}

TEST(AppEventBus, EachBusDeliversOnlyToItsOwnSubscribers)
{
    AppEventBus first;
    AppEventBus second;
    QObject owner;
    int onFirst = 0;
    int onSecond = 0;
    first.eventsOfType<MusicServerConfigSavedEvent>().listen(&owner, [&](const auto&) { ++onFirst; });
    second.eventsOfType<MusicServerConfigSavedEvent>().listen(&owner, [&](const auto&) { ++onSecond; });
    first.publishEvent(MusicServerConfigSavedEvent{});
    test::drainEvents();
    EXPECT_EQ(onFirst, 1);
    EXPECT_EQ(onSecond, 0);
    second.publishEvent(MusicServerConfigSavedEvent{});
    // Published twice, so that the two counters end at different values and a mix-up of the buses
    // cannot go unnoticed.
    second.publishEvent(MusicServerConfigSavedEvent{});
    test::drainEvents();
    EXPECT_EQ(onFirst, 1);
    EXPECT_EQ(onSecond, 2);
}
