/*
 * Drives a HotkeyBloc with events and checks which global keys it registers, which presses come
 * out as HotkeyPressed states and which key lists reach the save callback. The fake registry notes
 * successful calls as text and keeps the key-down callbacks by identifier, so a test presses a
 * global key by calling the stored function. Tests call make() first, because the bloc pointer is
 * empty until then; after that, presses and saved collect what the bloc publishes. Time for the
 * press throttle comes from the fake clock, so nothing waits.
 */
#include "core/shell/HotkeyBloc.h"

#include "FakeClock.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class FakeHotkeys final : public GlobalHotkeys {
public:
    QStringList calls;
    QHash<QString, std::function<void()>> bound;
    QString failOn;

    void registerHotKey(const SystemHotKey& key, std::function<void()> onKeyDown) override
    {
        // The check runs before anything is recorded, so a refused key leaves no line in calls and
        // no callback in bound.
        check(key);
        // The usage is written in base 16 without a prefix, so 0x7004f reads "register next
        // 7004f".
        calls << QStringLiteral("register %1 %2").arg(key.identifier).arg(key.usage, 0, 16);
        bound.insert(key.identifier, std::move(onKeyDown));
    }
    void unregisterHotKey(const SystemHotKey& key) override
    {
        check(key);
        calls << QStringLiteral("unregister ") + key.identifier;
        bound.remove(key.identifier);
    }
    // Leaves no line in calls, so the exact comparisons of calls cannot see it.
    void unregisterAll() override { bound.clear(); }

private:
    void check(const SystemHotKey& key)
    {
        if (key.identifier == failOn)
            throw std::runtime_error("hot-key plug-in failed");
    }
};

class HotkeyBlocTest : public ::testing::Test {
protected:
    HotkeyBloc& make(QList<HotKeyAction> stored)
    {
        bloc = std::make_unique<HotkeyBloc>(hotkeys, std::move(stored), [this](const QList<HotKeyAction>& actions) {
            saved << actions;
        });
        // States other than HotkeyPressed are passed over, so list updates and the disabled switch
        // do not count as presses.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] {
            if (const auto* pressed = bloc->stateAs<HotkeyPressed>())
                presses << *pressed;
        });
        return *bloc;
    }

    // Order matters: the bloc gets hotkeys, and its callbacks write to saved and presses. Declared
    // last, it is destroyed first, while all of these still exist.
    test::ScopedFakeClock clock;
    FakeHotkeys hotkeys;
    QList<QList<HotKeyAction>> saved;
    QList<HotkeyPressed> presses;
    std::unique_ptr<HotkeyBloc> bloc;
};

} // namespace

TEST_F(HotkeyBlocTest, GlobalPressesAreThrottled)
{
    HotkeyBloc& hotkeyBloc = make({HotKeyAction::next});
    hotkeyBloc.add(RegisterSystemHotkeyEvent{});
    for (int i = 0; i < 3; ++i) { // three presses within 500 ms
        hotkeys.bound.value(QStringLiteral("next"))();
        clock->advance(100ms);
    }
    EXPECT_EQ(presses.size(), 1);
    // The presses above fell at 0, 100 and 200 ms and the clock stands at 300, so the next one
    // comes at 900 ms, past the throttle.
    clock->advance(600ms);
    hotkeys.bound.value(QStringLiteral("next"))();
    ASSERT_EQ(presses.size(), 2);
    // Same key, same flag, yet the ids differ, which keeps two presses distinct as states. The
    // printed form below leaves the id out.
    EXPECT_NE(presses[0].pressId, presses[1].pressId);
    EXPECT_EQ(presses[1].lastAction, HotKeyAction::next);
    EXPECT_EQ(presses[1].toString(), QStringLiteral("HotkeyPressed { lastAction: HotKeyAction.next, disabled: false}"));
}

TEST_F(HotkeyBlocTest, DisabledBlocksMenuPressesUnlessForced)
{
    HotkeyBloc& hotkeyBloc = make({});
    hotkeyBloc.add(ToggleHotkeyStatusEvent{true});
    EXPECT_TRUE(hotkeyBloc.fields().disabled);
    hotkeyBloc.add(PressHotkeyEvent{HotKeyAction::playOrPause, false});
    EXPECT_TRUE(presses.isEmpty());
    hotkeyBloc.add(PressHotkeyEvent{HotKeyAction::closeWindow, true});
    hotkeyBloc.add(PressSystemHotkeyEvent{HotKeyAction::volumeUp}); // global keys still work
    ASSERT_EQ(presses.size(), 2);
    EXPECT_EQ(presses[0].lastAction, HotKeyAction::closeWindow);
    EXPECT_EQ(presses[1].lastAction, HotKeyAction::volumeUp);
    // Forcing gets past the disabled switch but not past an action of none, so the count stays at
    // two.
    hotkeyBloc.add(PressHotkeyEvent{HotKeyAction::none, true});
    EXPECT_EQ(presses.size(), 2);
}

TEST_F(HotkeyBlocTest, UpdatingTheGlobalList)
{
    HotkeyBloc& hotkeyBloc = make({HotKeyAction::next});
    hotkeyBloc.add(UpdateSystemHotkeyEvent{HotKeyAction::popPage, DataAction::add});
    EXPECT_TRUE(saved.isEmpty()) << "popPage has no global hot key";
    EXPECT_TRUE(hotkeys.calls.isEmpty());

    // Adding a key already in the list appends it again without complaint, but removing it below
    // takes out both entries at once.
    hotkeyBloc.add(UpdateSystemHotkeyEvent{HotKeyAction::next, DataAction::add});
    EXPECT_EQ(hotkeyBloc.fields().systemHotkeyActions, (QList<HotKeyAction>{HotKeyAction::next, HotKeyAction::next}));
    EXPECT_EQ(hotkeys.calls, QStringList{"register next 7004f"});
    hotkeyBloc.add(UpdateSystemHotkeyEvent{HotKeyAction::next, DataAction::remove});
    EXPECT_TRUE(hotkeyBloc.fields().systemHotkeyActions.isEmpty());
    EXPECT_TRUE(saved.last().isEmpty());
    EXPECT_EQ(printed(hotkeyBloc.state()),
              QStringLiteral("HotkeyConfigUpdated { lastAction: HotKeyAction.none, disabled: false}"));
    EXPECT_EQ(UpdateSystemHotkeyEvent({HotKeyAction::next, DataAction::remove}).toString(),
              QStringLiteral("UpdateSystemHotkeyEvent { hotKeyAction: HotKeyAction.next, dataAction: DataAction.remove }"));

    // A plug-in failure: the settings are saved, no new state.
    hotkeys.failOn = QStringLiteral("miniMode");
    // The saved list holds miniMode while the bloc's own list stays empty, so saving has to come
    // before the registration that throws.
    hotkeyBloc.add(UpdateSystemHotkeyEvent{HotKeyAction::miniMode, DataAction::add});
    EXPECT_EQ(saved.last(), QList<HotKeyAction>{HotKeyAction::miniMode});
    EXPECT_TRUE(hotkeyBloc.fields().systemHotkeyActions.isEmpty());
}

TEST_F(HotkeyBlocTest, RegisteringTheStoredList)
{
    HotkeyBloc& hotkeyBloc =
        make({HotKeyAction::playOrPause, HotKeyAction::pushSearchPage, HotKeyAction::likeOrDislike, HotKeyAction::closeWindow});
    // Keys are registered in stored order, and pushSearchPage is passed over because it has no
    // global key.
    hotkeyBloc.add(RegisterSystemHotkeyEvent{});
    EXPECT_EQ(hotkeys.calls,
              (QStringList{"register playOrPause 7002c", "register likeOrDislike 7000f", "register closeWindow 7001a"}));
}

TEST_F(HotkeyBlocTest, AKeyTheSystemRefusesLeavesTheOthersBound)
{
    HotkeyBloc& hotkeyBloc = make({HotKeyAction::previous, HotKeyAction::playOrPause, HotKeyAction::next});
    hotkeys.failOn = QStringLiteral("previous");
    hotkeyBloc.add(RegisterSystemHotkeyEvent{});
    EXPECT_EQ(hotkeys.calls, (QStringList{"register playOrPause 7002c", "register next 7004f"}));
    hotkeys.bound.value(QStringLiteral("next"))();
    ASSERT_EQ(presses.size(), 1);
    EXPECT_EQ(presses[0].lastAction, HotKeyAction::next);
}
