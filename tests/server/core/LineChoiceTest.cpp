/*
 * Checks how a server's address is picked, by running choosePreferredLine against scripted answers
 * and replaceServerHosts against a known list. Each choice test builds a server record with a few
 * addresses, starts the choose coroutine, moves the fake clock to the moment an answer is due and
 * then reads the result. Besides the returned address, the tests look at the client's index and
 * chosen flag, the notices sent and the log. Several tests run more than one choice on the same
 * server, so the flag and index left by one choice are the starting point of the next.
 */
#include "server/core/addresses/LineChoice.h"

#include "FakeClock.h"
#include "LoggedLines.h"
#include "ScriptedLineCheck.h"
#include "ServerWithLines.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;
using test::LineAnswer;
using test::ScriptedLineCheck;
using test::ServerWithLines;

namespace {

// Results and records are compared with these strings character by character, trailing slash
// included.
const QString kMain = QStringLiteral("http://192.168.1.2:4533/");
const QString kBackup = QStringLiteral("https://music.example.org/");
const QString kThird = QStringLiteral("http://10.0.0.2:4533/");

// A missing url alone is ambiguous: it stands both for a choice still running and for one that
// ended without a line. The done flag tells the two apart.
struct Choice {
    bool done = false;
    std::optional<QString> url;
};

// The coroutine writes through the pointer after it resumes, so the client and the Choice must
// outlive the task.
QCoro::Task<> choose(MusicServerApi& client, AccessLineCheck check, Choice* choice)
{
    // Stored before done is set, so a test that sees done can rely on url being final.
    choice->url = co_await choosePreferredLine(client, std::move(check));
    choice->done = true;
}

} // namespace

TEST(ChoosePreferredLine, NothingToChooseOrASingleAddressIsNeverTested)
{
    test::ScopedFakeClock clock;
    ScriptedLineCheck script;
    {
        ServerWithLines server({test::typedHost(kMain)});
        Choice choice;
        auto task = choose(server.api(), script.check(), &choice);
        ASSERT_TRUE(choice.done);
        EXPECT_EQ(choice.url, kMain);
        EXPECT_EQ(server.config->hosts.at(0).url, kMain) << "the record keeps its address";
        // A lone address is returned as the result, but the client is not marked as having chosen
        // a line and nobody is notified.
        EXPECT_FALSE(server.api().lineChosen());
        EXPECT_TRUE(server.notices.isEmpty());
    }
    {
        ServerWithLines server({});
        Choice choice;
        auto task = choose(server.api(), script.check(), &choice);
        ASSERT_TRUE(choice.done);
        EXPECT_EQ(choice.url, std::nullopt);
    }
    {
        // No current credentials: no choice either.
        ServerWithLines server({test::typedHost(kMain), test::typedHost(kBackup)}, MusicServerType::navidrome, false);
        Choice choice;
        auto task = choose(server.api(), script.check(), &choice);
        ASSERT_TRUE(choice.done);
        EXPECT_EQ(choice.url, std::nullopt);
    }
    // One script serves all three blocks, so this single check proves that none of them tested an
    // address.
    EXPECT_TRUE(script.checked().isEmpty());
}

TEST(ChoosePreferredLine, CellularPreferredBackupIsTakenWithoutARequest)
{
    test::ScopedFakeClock clock;
    test::LoggedLines log;
    ServerWithLines server({test::typedHost(kMain), test::typedHost(kBackup), test::typedHost(kThird)});
    server.config->hosts[0].cellularPreferred = true; // the main line is ignored by this step
    server.config->hosts[2].cellularPreferred = true;
    server.device->cellular = true;
    ScriptedLineCheck script;
    Choice choice;
    auto task = choose(server.api(), script.check(), &choice);
    ASSERT_TRUE(choice.done);
    EXPECT_EQ(choice.url, kThird);
    EXPECT_EQ(server.api().currentHostIndex, 2);
    EXPECT_TRUE(server.api().lineChosen());
    // In these tests the notice holds false for a first choice or a kept line, and true when a
    // line already chosen gives way to another.
    EXPECT_EQ(server.notices, QList<bool>{false});
    EXPECT_TRUE(script.checked().isEmpty());
    EXPECT_TRUE(log.text().contains(QStringLiteral("蜂窝网络下直接使用偏好线路：") + kThird));

    // Off cellular the flag means nothing: the lines are raced.
    server.device->cellular = false;
    // The cellular choice left the flag set. With it still on, the line in use, kThird, would be
    // tested first instead of all lines being raced.
    server.api().setLineChosen(false);
    script.set(kMain, {100ms, true});
    Choice raced;
    auto again = choose(server.api(), script.check(), &raced);
    clock->advance(100ms);
    ASSERT_TRUE(raced.done);
    EXPECT_EQ(raced.url, kMain);
}

// The earliest answer does not win, the earliest success does: kThird fails at 100 ms, kBackup
// succeeds at 300 ms, and kMain would succeed only at 2 s.
TEST(ChoosePreferredLine, RaceWinnerBecomesTheLineInUse)
{
    test::ScopedFakeClock clock;
    test::LoggedLines log;
    ServerWithLines server({test::typedHost(kMain), test::typedHost(kBackup), test::typedHost(kThird)});
    ScriptedLineCheck script({{kMain, {2s, true}}, {kBackup, {300ms, true}}, {kThird, {100ms, false}}});
    Choice choice;
    auto task = choose(server.api(), script.check(), &choice);
    // Read before the clock moves, so the three checks start together, in list order.
    EXPECT_EQ(script.checked(), (QStringList{kMain, kBackup, kThird}));
    clock->advance(300ms);
    ASSERT_TRUE(choice.done);
    EXPECT_EQ(choice.url, kBackup);
    EXPECT_EQ(server.api().currentHostIndex, 1);
    EXPECT_TRUE(server.api().lineChosen());
    EXPECT_EQ(server.notices, QList<bool>{false});
    // Lets kMain's 2 s answer arrive while the server and script still exist. The line number in
    // the log counts from zero, so kBackup is 1.
    clock->advance(10s);
    EXPECT_TRUE(log.text().contains(QStringLiteral("线路测试成功，切换至线路 1")));
    EXPECT_TRUE(log.text().contains(QStringLiteral("host ") + kThird + QStringLiteral(" test error: connection refused")));
}

// kMain would answer sooner, at 10 ms against 50 ms, yet it is not even asked, because a line that
// is already chosen and still answers is kept.
TEST(ChoosePreferredLine, LineInUseIsTestedFirstWhenAlreadyChosen)
{
    test::ScopedFakeClock clock;
    test::LoggedLines log;
    ServerWithLines server({test::typedHost(kMain), test::typedHost(kBackup)});
    server.api().setLineChosen(true);
    server.api().currentHostIndex = 1;
    ScriptedLineCheck script({{kBackup, {50ms, true}}, {kMain, {10ms, true}}});
    Choice choice;
    auto task = choose(server.api(), script.check(), &choice);
    clock->advance(50ms);
    ASSERT_TRUE(choice.done);
    EXPECT_EQ(choice.url, kBackup);
    EXPECT_EQ(script.checked(), QStringList{kBackup});
    EXPECT_EQ(server.notices, QList<bool>{false});
    // The main line of this message is the line in use, here kBackup at index 1, not the first of
    // the list.
    EXPECT_TRUE(log.text().contains(QStringLiteral("主线路连接成功，直接使用主线路")));

    // When it no longer answers (without a hold), every line is raced.
    script.set(kBackup, {0ms, false});
    Choice next;
    auto again = choose(server.api(), script.check(), &next);
    clock->advance(10ms);
    ASSERT_TRUE(next.done);
    EXPECT_EQ(next.url, kMain);
    EXPECT_EQ(server.api().currentHostIndex, 0);
    // The list keeps growing over both choices: false for keeping kBackup, then true for the move
    // from kBackup to kMain.
    EXPECT_EQ(server.notices, (QList<bool>{false, true}));
    clock->advance(10s);
}

TEST(ChoosePreferredLine, AllLinesFailingClearsLineChosen)
{
    test::ScopedFakeClock clock;
    test::LoggedLines log;
    ServerWithLines server({test::typedHost(kMain), test::typedHost(kBackup)});
    server.api().setLineChosen(true);
    // kBackup would answer at 6 s, after the 5 s limit, so its success comes too late to count.
    ScriptedLineCheck script({{kMain, {0ms, false}}, {kBackup, {6s, true}}});
    Choice choice;
    auto task = choose(server.api(), script.check(), &choice);
    // The line in use failed its re-test at once; the race then holds its failures 5 s.
    clock->advance(4999ms);
    EXPECT_FALSE(choice.done);
    clock->advance(1ms);
    ASSERT_TRUE(choice.done);
    EXPECT_EQ(choice.url, std::nullopt);
    EXPECT_FALSE(server.api().lineChosen());
    EXPECT_TRUE(server.notices.isEmpty());
    clock->advance(10s);
    EXPECT_TRUE(log.text().contains(QStringLiteral("No available host: [") + kMain + QStringLiteral(", ") + kBackup + "]"));
}

// The plain outside address answers at 20 ms and the secure one at 400 ms, but the secure one
// wins: the plain one is held back while a better line may still succeed.
TEST(ChoosePreferredLine, PlainSuppliedLineOutsideTheNetworkIsTheLastResort)
{
    test::ScopedFakeClock clock;
    const QString lan = QStringLiteral("http://192.168.1.20:5000/");
    const QString wanSecure = QStringLiteral("https://203.0.113.7:5001/");
    const QString wanPlain = QStringLiteral("http://203.0.113.7:5000/");
    ServerWithLines server({test::suppliedHost(lan), test::suppliedHost(wanSecure), test::suppliedHost(wanPlain)},
                           MusicServerType::audioStation);
    ScriptedLineCheck script({{lan, {0ms, false}}, {wanSecure, {400ms, true}}, {wanPlain, {20ms, true}}});
    Choice choice;
    auto task = choose(server.api(), script.check(), &choice);
    clock->advance(400ms);
    ASSERT_TRUE(choice.done);
    EXPECT_EQ(choice.url, wanSecure);
    EXPECT_FALSE(plainRemoteLineInUse(*server.config));
    clock->advance(10s);

    // The secure address does not answer: the plain one is used, marked on the record.
    script.set(wanSecure, {0ms, false});
    // Clears the flag left by the first choice, so that this one races the lines instead of
    // testing wanSecure alone first.
    server.api().setLineChosen(false);
    Choice fallback;
    auto again = choose(server.api(), script.check(), &fallback);
    clock->advance(5s);
    ASSERT_TRUE(fallback.done);
    EXPECT_EQ(fallback.url, wanPlain);
    EXPECT_TRUE(plainRemoteLineInUse(*server.config));
    clock->advance(10s);

    // A plain line in use is not simply kept: the next choice races again and
    // goes back to the secure address once it answers.
    script.set(wanSecure, {30ms, true});
    // The script remembers checks from all earlier choices, so only the difference counts. Three
    // new checks mean a full race; a re-test of the line in use would have added one.
    const qsizetype sentBefore = script.checked().size();
    Choice back;
    auto third = choose(server.api(), script.check(), &back);
    EXPECT_EQ(script.checked().size() - sentBefore, 3);
    clock->advance(30ms);
    ASSERT_TRUE(back.done);
    EXPECT_EQ(back.url, wanSecure);
    EXPECT_FALSE(plainRemoteLineInUse(*server.config));
    clock->advance(10s);

    // Addresses the user typed are used as typed.
    EXPECT_FALSE(isFallbackLine(test::typedHost(wanPlain)));
    EXPECT_FALSE(isFallbackLine(test::suppliedHost(lan)));
    EXPECT_TRUE(isFallbackLine(test::suppliedHost(wanPlain)));
}

// The index follows the address, not the position: kBackup moves from place 1 to place 2, and so
// does currentHostIndex.
TEST(ReplaceServerHosts, KeepsTheAddressInUse)
{
    ServerWithLines server({test::typedHost(kMain), test::typedHost(kBackup), test::typedHost(kThird)});
    server.api().currentHostIndex = 1;
    EXPECT_TRUE(replaceServerHosts(server.api(), {test::typedHost(kThird), test::typedHost(kMain),
                                                  test::typedHost(kBackup)}));
    EXPECT_EQ(server.urls(), (QStringList{kThird, kMain, kBackup}));
    EXPECT_EQ(server.api().currentHostIndex, 2);
    EXPECT_EQ(server.api().baseUrl(), kBackup);
    EXPECT_EQ(server.saves, 1);
    EXPECT_TRUE(server.notices.isEmpty());

    // This list lacks kBackup, the address in use, so the replacement is refused as a whole: the
    // old list stays and nothing is saved.
    EXPECT_FALSE(replaceServerHosts(server.api(), {test::typedHost(kMain), test::typedHost(kThird)}));
    EXPECT_EQ(server.urls(), (QStringList{kThird, kMain, kBackup}));
    EXPECT_EQ(server.saves, 1);
}
