/*
 * Exercises the event and state machinery of Bloc through a probe holder whose handlers append
 * what they did to its state. An event given to add() passes the transformer of its own
 * registration, which may run it at once, queue it, drop it or delay it, and the list in the state
 * then shows what ran and in which order. The handlers wait on the fake clock, so a test moves
 * them on by advancing it and needs no real time or event loop. Other tests cover the printed form
 * of events, the suppression of equal states, what is left after close or destruction, and
 * logging.
 */
#include "core/bloc/Bloc.h"
#include "core/logging/Log.h"
#include "core/time/Delay.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// Registered without a transformer argument and handled without waiting, so its entry shows
// whether another registration held it up.
struct Ping {
    int n = 0;
    QString toString() const { return TextForm(QStringLiteral("Ping")).field(u"n", n); }
};
// Its handler waits between two entries, which makes overlapping runs visible: start1, start2
// means both were under way together.
struct Slow {
    int n = 0;
    QString toString() const { return TextForm(QStringLiteral("Slow")).field(u"n", n); }
};
// Leaves one entry for each event that its transformer lets through, so dropped events show as
// gaps in the numbers.
struct Burst {
    int n = 0;
    QString toString() const { return TextForm(QStringLiteral("Burst")).field(u"n", n); }
};
// Has no fields, so it prints as the bare name.
struct Boom {
    QString toString() const { return TextForm(QStringLiteral("Boom")); }
};
using ProbeEvent = std::variant<Ping, Slow, Burst, Boom>;

// The comparison is what lets the holder recognise an equal state and not publish it again.
struct ProbeState {
    QStringList seen;
    bool operator==(const ProbeState&) const = default;
};

// A holder whose handlers record what ran, so the transformers show.
class ProbeBloc : public Bloc<ProbeEvent, ProbeState> {
public:
    // The two transformers apply to Slow and Burst only. Ping and Boom keep the default in every
    // test.
    explicit ProbeBloc(EventTransformer slow, EventTransformer burst, LogLevel level = LogLevel::Trace)
        : Bloc(QStringLiteral("ProbeBloc: "), ProbeState{}, nullptr, level)
    {
        on<Ping>([this](const Ping& e) { record(QStringLiteral("ping%1").arg(e.n)); });
        on<Slow>(
            [this](const Slow& e) -> QCoro::Task<> {
                record(QStringLiteral("start%1").arg(e.n));
                co_await delayFor(100ms);
                record(QStringLiteral("end%1").arg(e.n));
            },
            std::move(slow));
        on<Burst>([this](const Burst& e) { record(QStringLiteral("burst%1").arg(e.n)); }, std::move(burst));
        on<Boom>([this](const Boom&) -> QCoro::Task<> {
            // The wait puts the throw into a resumed handler, so the failure cannot come back
            // through add() and the holder has to deal with it.
            co_await delayFor(10ms);
            throw std::runtime_error("plug-in failed");
        });
    }

    // Works on a copy and emits it. The list grows with each call, so the new state always differs
    // from the last and is never suppressed as equal.
    void record(const QString& what)
    {
        ProbeState next = state();
        next.seen << what;
        emitState(next);
    }
    // Lets a test emit a state of its choice, which it needs in order to send the same one twice.
    void publish(ProbeState s) { emitState(std::move(s)); }
};

} // namespace

TEST(TextForm, PrintsFieldsLikeTheLogs)
{
    EXPECT_EQ(TextForm(QStringLiteral("AppInitial")).str(), QStringLiteral("AppInitial"));
    std::optional<QString> none;
    // A double keeps its decimal part (1000.0) while an int prints bare (3), and an empty optional
    // prints null. 61500 ms is one minute and 1.5 seconds, so it reads 0:01:01.500000.
    EXPECT_EQ(QString(TextForm(QStringLiteral("E"))
                          .field(u"flag", true)
                          .field(u"id", none)
                          .field(u"width", 1000.0)
                          .field(u"ratio", 0.1)
                          .field(u"count", 3)
                          .field(u"ids", QStringList{QStringLiteral("a"), QStringLiteral("b")})
                          .field(u"at", std::chrono::milliseconds(61500))),
              QStringLiteral("E { flag: true, id: null, width: 1000.0, ratio: 0.1, count: 3, ids: [a, b], "
                             "at: 0:01:01.500000 }"));
    EXPECT_EQ(printed(ProbeEvent(Ping{7})), QStringLiteral("Ping { n: 7 }"));
}

TEST(Bloc, ConcurrentHandlersInterleaveSequentialOnesQueue)
{
    test::ScopedFakeClock clock;
    {
        ProbeBloc bloc(concurrentEvents(), concurrentEvents());
        bloc.add(Slow{1});
        bloc.add(Slow{2});
        // Both waits began at 0 ms, so one step of 100 ms ends both, in the order in which they
        // started.
        clock->advance(100ms);
        EXPECT_EQ(bloc.state().seen, (QStringList{"start1", "start2", "end1", "end2"}));
    }
    {
        ProbeBloc bloc(sequentialEvents(), concurrentEvents());
        bloc.add(Slow{1});
        bloc.add(Slow{2});
        bloc.add(Ping{9}); // another registration is not held up
        clock->advance(100ms);
        // The second Slow starts only when the first ends at 100 ms, so its own wait runs until
        // 200 ms and needs this further step.
        clock->advance(100ms);
        EXPECT_EQ(bloc.state().seen, (QStringList{"start1", "ping9", "end1", "start2", "end2"}));
    }
}

TEST(Bloc, HandlersWaitingWhenTheirHolderDiesAreDroppedNotResumed)
{
    // Under the sanitizers a resumed handler would be a use after free.
    test::ScopedFakeClock clock;
    for (const EventTransformer& flow : {concurrentEvents(), sequentialEvents()}) {
        auto bloc = std::make_unique<ProbeBloc>(flow, concurrentEvents());
        bloc->add(Slow{1});
        bloc->add(Slow{2});
        bloc->add(Boom{});
        // At this point Boom waits for its 10 ms and the first Slow for its 100 ms. The second
        // Slow waits too, or is still queued in the sequential case. The next advance passes all
        // of those times.
        bloc.reset();
        clock->advance(1s);
    }
    // A closed holder's waiting handler ends at its wait as well.
    ProbeBloc bloc(concurrentEvents(), concurrentEvents());
    QStringList seen;
    // Copies the list at every publication, so an end1 published after close() would show up in
    // seen.
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] { seen = bloc.state().seen; });
    bloc.add(Slow{1});
    bloc.close();
    clock->advance(1s);
    EXPECT_EQ(seen, QStringList{"start1"});
    // Covers the destroyed holders of the loop as well: none of them may leave a timer behind on
    // the clock.
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST(Bloc, ThrottleLetsTheFirstThroughPerWindow)
{
    test::ScopedFakeClock clock;
    ProbeBloc bloc(concurrentEvents(), throttleEvents());
    bloc.add(Burst{1});
    clock->advance(100ms);
    bloc.add(Burst{2});
    clock->advance(100ms);
    bloc.add(Burst{3});
    clock->advance(399ms); // 599 ms after the first, 100 ms past its window
    // This one passes and opens a new window, so the next event, sent at the same instant, is
    // dropped.
    bloc.add(Burst{4});
    bloc.add(Burst{5});
    EXPECT_EQ(bloc.state().seen, (QStringList{"burst1", "burst4"}));
}

TEST(Bloc, DebounceRunsTheLastOneAfterQuiet)
{
    test::ScopedFakeClock clock;
    ProbeBloc bloc(concurrentEvents(), debounceEvents());
    for (int i = 1; i <= 20; ++i) { // two seconds of events, 100 ms apart
        bloc.add(Burst{i});
        clock->advance(100ms);
    }
    // The last event came at 1900 ms and the clock now stands at 2000 ms. After 399 ms more it has
    // been quiet for 499 ms, and the final 1 ms completes the 500 ms that let burst20 run.
    EXPECT_TRUE(bloc.state().seen.isEmpty());
    clock->advance(399ms);
    EXPECT_TRUE(bloc.state().seen.isEmpty());
    clock->advance(1ms);
    EXPECT_EQ(bloc.state().seen, QStringList{"burst20"});
}

TEST(Bloc, EqualStatesArePublishedOnceAndClosedHoldersStayQuiet)
{
    test::ScopedFakeClock clock;
    ProbeBloc bloc(concurrentEvents(), debounceEvents());
    int published = 0;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] { ++published; });
    bloc.publish(ProbeState{}); // the first emit counts even when equal to the initial state
    bloc.publish(ProbeState{});
    bloc.publish(ProbeState{{"x"}});
    // Three emits give two publications: the first always counts, the second equals it and is
    // dropped, and the third differs.
    EXPECT_EQ(published, 2);

    bloc.add(Burst{1});
    // The burst is still in its debounce delay here, so closing has to discard it. The Ping added
    // after closing must be ignored too, while the last state stays readable.
    bloc.close();
    clock->advance(1s);
    bloc.add(Ping{1});
    EXPECT_EQ(bloc.state().seen, QStringList{"x"});
    EXPECT_EQ(published, 2);
}

TEST(Bloc, EventsAreLoggedAndAFailingHandlerLeavesTheHolderWorking)
{
    test::TempAppDirs dirs;
    test::ScopedFakeClock clock;
    // Comes after the folders and the clock are set up, since the log file is looked up below by
    // the fake clock's date.
    initLogger(true);
    {
        ProbeBloc bloc(concurrentEvents(), concurrentEvents(), LogLevel::Debug);
        bloc.add(Boom{});
        // Ends the wait inside the Boom handler, so the exception is thrown and logged here,
        // before Ping is added.
        clock->advance(10ms);
        bloc.add(Ping{2});
        EXPECT_EQ(bloc.state().seen, QStringList{"ping2"});
    }
    flushLog();
    QFile file(QDir(logFolderPath()).filePath(logFileName(clock->now().date())));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    shutdownLogger();
    EXPECT_TRUE(log.contains(QStringLiteral("ProbeBloc: Boom")));
    EXPECT_TRUE(log.contains(QStringLiteral("ProbeBloc: plug-in failed")));
    EXPECT_TRUE(log.contains(QStringLiteral("ProbeBloc: Ping { n: 2 }")));
}
