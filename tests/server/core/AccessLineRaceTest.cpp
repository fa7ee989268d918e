#include "server/core/addresses/AccessLineRace.h"

#include "FakeClock.h"
#include "LoggedLines.h"
#include "ScriptedLineCheck.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

using test::LineAnswer;

AccessLineCheck scripted(QHash<QString, LineAnswer> answers) { return test::ScriptedLineCheck(std::move(answers)).check(); }

struct RaceWatch {
    bool done = false;
    std::optional<int> winner;
};

QCoro::Task<> watchRace(QList<AccessLine> lines, AccessLineCheck check, RaceWatch* watch)
{
    watch->winner = co_await raceAccessLines(std::move(lines), std::move(check));
    watch->done = true;
}

QList<AccessLine> linesOf(std::initializer_list<AccessLine> lines) { return QList<AccessLine>(lines); }

const QString kRaceA = QStringLiteral("http://192.168.1.2:4533/");
const QString kRaceB = QStringLiteral("https://music.example.org/");
const QString kRaceC = QStringLiteral("http://10.0.0.2:4533/");
const QString kPlainWan = QStringLiteral("http://203.0.113.7:5000/");

} // namespace

TEST(AccessLineRace, FastestSuccessWinsWhateverItsPosition)
{
    test::ScopedFakeClock clock;
    RaceWatch watch;
    auto race = watchRace(linesOf({{kRaceA}, {kRaceB}, {kRaceC}}),
                          scripted({{kRaceA, {100ms, false}}, {kRaceB, {300ms, true}}, {kRaceC, {200ms, true}}}), &watch);
    clock->advance(199ms);
    EXPECT_FALSE(watch.done);
    clock->advance(1ms);
    ASSERT_TRUE(watch.done);
    EXPECT_EQ(watch.winner, 2);
    // The tests still running finish and change nothing.
    clock->advance(10s);
    EXPECT_EQ(watch.winner, 2);
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST(AccessLineRace, FailuresAreHeldForFiveSeconds)
{
    test::ScopedFakeClock clock;
    {
        // Every line failing gives no line, once the hold is over.
        RaceWatch watch;
        auto race = watchRace(linesOf({{kRaceA}, {kRaceB}}), scripted({{kRaceA, {0ms, false}}, {kRaceB, {1s, false}}}), &watch);
        clock->advance(4999ms);
        EXPECT_FALSE(watch.done);
        clock->advance(1ms);
        ASSERT_TRUE(watch.done);
        EXPECT_EQ(watch.winner, std::nullopt);
        clock->advance(10s);
    }
    {
        // A success later than the hold loses to an earlier failure.
        RaceWatch watch;
        auto race = watchRace(linesOf({{kRaceA}, {kRaceB}}), scripted({{kRaceA, {0ms, false}}, {kRaceB, {6s, true}}}), &watch);
        clock->advance(5s);
        ASSERT_TRUE(watch.done);
        EXPECT_EQ(watch.winner, std::nullopt);
        clock->advance(10s);
        EXPECT_EQ(watch.winner, std::nullopt);
    }
    {
        // A failure that itself takes longer than the hold is not cut short:
        // a line answering before it still wins.
        RaceWatch watch;
        auto race = watchRace(linesOf({{kRaceA}, {kRaceB}}), scripted({{kRaceA, {7s, false}}, {kRaceB, {6s, true}}}), &watch);
        clock->advance(6s);
        ASSERT_TRUE(watch.done);
        EXPECT_EQ(watch.winner, 1);
        clock->advance(10s);
    }
}

TEST(AccessLineRace, ADecisionEndsTheHeldFailuresAtOnce)
{
    test::ScopedFakeClock clock;
    test::LoggedLines log;
    RaceWatch watch;
    // A refuses at once and holds its failure; B answers within the hold.
    auto race = watchRace(linesOf({{kRaceA}, {kRaceB}, {kRaceC}}),
                          scripted({{kRaceA, {0ms, false}}, {kRaceB, {1s, true}}, {kRaceC, {2s, false}}}), &watch);
    clock->advance(1s);
    ASSERT_TRUE(watch.done);
    EXPECT_EQ(watch.winner, 1);
    EXPECT_EQ(clock->pendingCount(), 1) << "only C's own answer is still due, nothing of A's hold";
    clock->advance(1s);
    EXPECT_EQ(clock->pendingCount(), 0) << "C's failure, after the decision, is not held";
    EXPECT_EQ(watch.winner, 1);
    EXPECT_TRUE(log.text().contains(QStringLiteral("host ") + kRaceC + QStringLiteral(" test error: connection refused")));
}

TEST(AccessLineRace, PlainRemoteLineOnlyWhenNoOtherAnswers)
{
    test::ScopedFakeClock clock;
    {
        // The plain line answers first, but a secure one answering later within the hold wins.
        RaceWatch watch;
        auto race = watchRace(linesOf({{kPlainWan, true}, {kRaceB}}),
                              scripted({{kPlainWan, {50ms, true}}, {kRaceB, {3s, true}}}), &watch);
        clock->advance(2999ms);
        EXPECT_FALSE(watch.done);
        clock->advance(1ms);
        ASSERT_TRUE(watch.done);
        EXPECT_EQ(watch.winner, 1);
        clock->advance(10s);
    }
    {
        // No other line answers: the plain line is used once the others' failure is in.
        RaceWatch watch;
        auto race = watchRace(linesOf({{kRaceB}, {kPlainWan, true}}),
                              scripted({{kPlainWan, {50ms, true}}, {kRaceB, {0ms, false}}}), &watch);
        clock->advance(4999ms);
        EXPECT_FALSE(watch.done);
        clock->advance(1ms);
        ASSERT_TRUE(watch.done);
        EXPECT_EQ(watch.winner, 1);
        clock->advance(10s);
    }
    {
        // With nothing else to wait for, a plain line wins at once.
        RaceWatch watch;
        auto race = watchRace(linesOf({{kPlainWan, true}, {QStringLiteral("http://198.51.100.4:40123/"), true}}),
                              scripted({{kPlainWan, {80ms, true}}, {QStringLiteral("http://198.51.100.4:40123/"), {0ms, false}}}),
                              &watch);
        clock->advance(80ms);
        ASSERT_TRUE(watch.done);
        EXPECT_EQ(watch.winner, 0);
        clock->advance(10s);
    }
}

TEST(AccessLineRace, SingleTestWithoutHoldAndItsLogLine)
{
    test::ScopedFakeClock clock;
    test::LoggedLines log;
    LineTestResult result{-1, true};
    bool done = false;
    // (A braced list inside a coroutine body trips GCC 12, so the script is built outside.)
    const AccessLineCheck check = scripted({{kRaceA, {200ms, false}}});
    auto body = [&]() -> QCoro::Task<> {
        result = co_await testAccessAddress(check, kRaceA, 3, std::nullopt);
        done = true;
    };
    auto task = body();
    clock->advance(200ms);
    ASSERT_TRUE(done);
    EXPECT_EQ(result.index, 3);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(log.text().contains(QStringLiteral("host ") + kRaceA + QStringLiteral(" test error: connection refused")));

    RaceWatch empty;
    auto race = watchRace({}, scripted({}), &empty);
    EXPECT_TRUE(empty.done);
    EXPECT_EQ(empty.winner, std::nullopt);
}
