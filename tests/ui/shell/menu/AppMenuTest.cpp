/*
 * Drives a menu bar and in-window keys in a small QML frame with simulated keys and clicks, and
 * checks the results at several depths: the action recorded from the hot-key holder's state, the
 * calls that reach the player, the window or the exit steps, and the labels and menus on screen. A
 * key becomes a press in the holder and the fixture's shell acts on it, so events are drained
 * before a result is read. AppMenuModel links the frame to these objects; it is made before the
 * frame loads and destroyed before the base fixture is torn down.
 */
#include "tests/ui/shell/keys/HotkeyShellFixture.h"
#include "ui/shell/ExitController.h"
#include "ui/shell/menu/AppMenuModel.h"
#include "ui/theme/Theme.h"

#include "QmlScreen.h"
#include "RecordingLinkOpener.h"

#include <QGuiApplication>
#include <QQmlPropertyMap>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;
using namespace std::chrono_literals;

namespace {

// InWindowKeys stands beside the bar, not inside it, so hiding the bar in mini mode leaves the
// keys working. The null-safe lookup in `visible` matters at teardown, when the model is destroyed
// while the scene still exists.
const QByteArray kFrame = R"(
    import QtQuick
    import QtQuick.Controls
    import Vantelo
    Item {
        id: frame
        required property AppMenuModel menu
        AppMenuBar { objectName: "bar"; commands: frame.menu; width: frame.width; visible: !(frame.menu?.miniMode ?? false) }
        InWindowKeys { commands: frame.menu }
        TextField { objectName: "field"; y: 200; width: 200 }
        Button { objectName: "button"; y: 260; text: "B"; property int clicks: 0; onClicked: clicks++ }
    })";

// The menu bar and keys of a window over the real hot-key holder, hot-key
// shell and action executor, a scripted player and a recorded exit sequence.
class AppMenuTest : public HotkeyShellFixture {
protected:
    void SetUp() override
    {
        HotkeyShellFixture::SetUp();
        // Records only states that are HotkeyPressed, so switching presses on or off adds nothing
        // to the list.
        QObject::connect(&hotkeys, &BlocBase::stateChanged, [this] {
            if (const auto* pressed = hotkeys.stateAs<HotkeyPressed>())
                pressedActions << pressed->lastAction;
        });
        // Of the four steps the second finishes at once and records nothing, so a full exit leaves
        // three entries in exitSteps.
        exit.setSteps(ExitSteps{[this]() -> QCoro::Task<> {
                                    exitSteps << QStringLiteral("stop player");
                                    co_return;
                                },
                                []() -> QCoro::Task<> { co_return; },
                                [this] { exitSteps << QStringLiteral("save"); },
                                [this] { exitSteps << QStringLiteral("quit"); }});
        menu = std::make_unique<AppMenuModel>(hotkeys, &controller, exit);
        ASSERT_TRUE(screen.loadData(kFrame, {{QStringLiteral("menu"), QVariant::fromValue(menu.get())}}))
            << screen.errors().toStdString();
    }
    // The model was given the fixture's holder and controller, so it has to go before the base
    // class takes its objects down.
    void TearDown() override
    {
        menu.reset();
        HotkeyShellFixture::TearDown();
    }
    // Drains after the press because the action runs from the event queue; a check made straight
    // after pressKey could come too early.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        screen.pressKey(key, modifiers);
        drainEvents();
    }

    QmlScreen screen;
    // Takes its panels from `screen`, so it must be declared after it: members are built in this
    // order and destroyed in reverse.
    ExitController exit{*screen.pageShell().panels()};
    std::unique_ptr<AppMenuModel> menu;
    QList<HotKeyAction> pressedActions;
    QStringList exitSteps;
    test::RecordingLinkOpener links;
    // A reference into `links`, which therefore has to be declared first.
    const QList<QUrl>& opened = links.opened;
};

} // namespace

TEST_F(AppMenuTest, EachKeyPressesItsAction)
{
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::optional<HotKeyAction> action; // none: the key presses nothing
    };
    // The last three rows show that modifiers must match: Ctrl+Left is previous and Alt+Left is
    // popPage, but Left alone presses nothing, and Space acts alone or with Alt but not with Ctrl.
    const QList<Row> rows{
        {Qt::Key_Space, Qt::NoModifier, HotKeyAction::playOrPause},
        {Qt::Key_Left, Qt::ControlModifier, HotKeyAction::previous},
        {Qt::Key_Right, Qt::ControlModifier, HotKeyAction::next},
        {Qt::Key_Up, Qt::ControlModifier, HotKeyAction::volumeUp},
        {Qt::Key_Down, Qt::ControlModifier, HotKeyAction::volumeDown},
        {Qt::Key_L, Qt::ControlModifier, HotKeyAction::likeOrDislike},
        {Qt::Key_W, Qt::ControlModifier, HotKeyAction::closeWindow},
        {Qt::Key_Left, Qt::AltModifier, HotKeyAction::popPage},
        {Qt::Key_Space, Qt::AltModifier, HotKeyAction::pushPlayingPage},
        {Qt::Key_Search, Qt::NoModifier, HotKeyAction::pushSearchPage},
        {Qt::Key_Search, Qt::AltModifier, HotKeyAction::pushSearchPage},
        {Qt::Key_M, Qt::ControlModifier, HotKeyAction::miniMode},
        {Qt::Key_Left, Qt::NoModifier, std::nullopt},
        {Qt::Key_F5, Qt::NoModifier, std::nullopt},
        {Qt::Key_Space, Qt::ControlModifier, std::nullopt},
    };
    for (const Row& row : rows) {
        // All rows share one window, so the list is emptied for each. Comparing with a list of
        // exactly one action also catches a key that fires twice.
        pressedActions.clear();
        key(row.key, row.modifiers);
        const QString name = QKeySequence(QKeyCombination(row.modifiers, row.key)).toString();
        if (row.action)
            EXPECT_EQ(pressedActions, QList<HotKeyAction>{*row.action}) << name.toStdString();
        else
            EXPECT_TRUE(pressedActions.isEmpty()) << name.toStdString();
    }
}

TEST_F(AppMenuTest, KeysAndItemsReachThePlayer)
{
    key(Qt::Key_Space);
    EXPECT_EQ(local.calls, QStringList{"playOrPause"});
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(controller.currentSong()->itemId.text(), QStringLiteral("b"));

    // The menu has to be opened from its title before its item can be clicked. Previous then
    // undoes the Ctrl+Right above, taking the song from b back to a.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("menuBarItem_playControlMenu"))));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("playControlItem_previous"))));
    drainEvents();
    EXPECT_EQ(controller.currentSong()->itemId.text(), QStringLiteral("a")) << "the menu item, clicked";

    // The model has to follow the window mode before the event is added; its miniMode then reaches
    // the frame's `visible` binding and hides the bar.
    menu->followWindowMode(windowMode);
    windowMode.add(EnterMiniWindowEvent{});
    drainEvents();
    EXPECT_FALSE(screen.item(QStringLiteral("bar"))->isVisible());
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(controller.currentSong()->itemId.text(), QStringLiteral("b")) << "the mini window hides the bar, not its keys";
}

TEST_F(AppMenuTest, HeldAndTypedKeysDoNotAct)
{
    // Holding Alt+Left goes back one page, not one page per repeat (Qt's test
    // helper offers the key to the shortcuts with the repeat flag).
    for (bool repeat : {false, true, true}) {
        // Three sends, the first a fresh press and the other two repeats, must leave a single
        // popPage in the list.
        qt_sendShortcutOverrideEvent(&screen.window(), 0, Qt::Key_Left, Qt::AltModifier, {}, repeat);
        drainEvents();
    }
    EXPECT_EQ(pressedActions, QList<HotKeyAction>{HotKeyAction::popPage});

    // A space typed into a field is text, not Play/Pause.
    QQuickItem* field = screen.item(QStringLiteral("field"));
    field->forceActiveFocus();
    key(Qt::Key_Space);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral(" "));
    EXPECT_TRUE(local.calls.isEmpty());

    // Space on a focused button presses the button, as keyboard users expect;
    // with the focus back on the window it is Play/Pause again.
    QQuickItem* button = screen.item(QStringLiteral("button"));
    button->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_EQ(button->property("clicks").toInt(), 1);
    // The list still holds the popPage from the repeat check above, so this looks for playOrPause
    // alone and does not expect an empty list.
    EXPECT_FALSE(pressedActions.contains(HotKeyAction::playOrPause));
    screen.root()->forceActiveFocus();
    key(Qt::Key_Space);
    EXPECT_TRUE(pressedActions.contains(HotKeyAction::playOrPause));
}

TEST_F(AppMenuTest, CloseWindowWorksWhilePressesAreOff)
{
    // Needs no drain of its own: the toggle is added ahead of the press, and key() drains once
    // both are in.
    hotkeys.add(ToggleHotkeyStatusEvent{true});
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(controller.currentSong()->itemId.text(), QStringLiteral("a")) << "switched off while the user types";
    key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(window.calls.contains(QStringLiteral("hide")));
}

TEST_F(AppMenuTest, QuitRunsTheExitSequence)
{
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(exitSteps, (QStringList{"stop player", "save"}));
    // The quit step waits on the clock: it is absent from the list above until the fake time moves
    // on by 1300 ms.
    clock->advance(1300ms);
    drainEvents();
    EXPECT_EQ(exitSteps, (QStringList{"stop player", "save", "quit"}));
}

TEST_F(AppMenuTest, PlayModeMarkFollowsTheMode)
{
    // Returns the modes whose label starts with a tick and a space. As a list it also shows when
    // no mode, or more than one, is marked.
    auto marked = [this] {
        QList<int> modes;
        for (const QVariant& item : menu->playModeItems())
            if (item.toMap().value(QStringLiteral("text")).toString().startsWith(QStringLiteral("\u2713 ")))
                modes << item.toMap().value(QStringLiteral("mode")).toInt();
        return modes;
    };
    EXPECT_EQ(marked(), QList<int>{int(PlayMode::all)});
    // Goes to the controller directly, so the mark can only move if the model notices changes it
    // did not make. choosePlayMode below tests the other direction, from the menu to the queue.
    awaitTask(controller.switchPlayMode(PlayMode::shuffle, false));
    drainEvents();
    EXPECT_EQ(marked(), QList<int>{int(PlayMode::shuffle)}) << "switched elsewhere (the queue panel)";
    menu->choosePlayMode(int(PlayMode::one));
    drainEvents();
    EXPECT_EQ(controller.queue()->playMode, PlayMode::one);
    EXPECT_EQ(marked(), QList<int>{int(PlayMode::one)});
    // Every item but the chosen one must start with U+3000, an ideographic space, where the tick
    // would stand, so that the labels line up.
    for (const QVariant& item : menu->playModeItems())
        EXPECT_TRUE(item.toMap().value(QStringLiteral("text")).toString().startsWith(QStringLiteral("\u3000 "))
                    || item.toMap().value(QStringLiteral("mode")).toInt() == int(PlayMode::one))
            << "unmarked labels keep the mark's width";
}

TEST_F(AppMenuTest, HelpItemsOpenHttpsPages)
{
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("menuBarItem_helpMenu"))));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("faqItem"))));
    ASSERT_EQ(opened.size(), 1);
    // Checks the scheme and the end of the path only, so the host can change without touching this
    // test.
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_TRUE(opened[0].path().endsWith(QStringLiteral("docs/problems")));
}

namespace {

// Whether the menu a title of the bar opens is on screen.
bool menuShown(QmlScreen& screen, const char* menuName)
{
    const QString title = QStringLiteral("menuBarItem_") + QString::fromLatin1(menuName);
    QQuickItem* item = screen.item(title);
    // A title that is not found, or has no menu, counts as not shown. Waiting for a menu to close
    // therefore does not prove that its title exists.
    auto* menu = item ? item->property("menu").value<QObject*>() : nullptr;
    return menu && menu->property("visible").toBool();
}

// A click as a person makes it: the pointer moves onto the item first.
void pointAndClick(QmlScreen& screen, const QString& objectName)
{
    QQuickItem* item = screen.item(objectName);
    // A fatal assertion leaves only this helper; the calling test goes on and fails at its next
    // wait.
    ASSERT_NE(item, nullptr) << objectName.toStdString();
    // The mouse functions take window coordinates, so the item's centre is mapped out of its own
    // coordinates first.
    const QPoint middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(&screen.window(), middle);
    QTest::mouseClick(&screen.window(), Qt::LeftButton, {}, middle);
    drainEvents();
}

} // namespace

// Escape closes a menu while the pointer still rests on its title; the next
// title clicked opens its own menu, and a title clicked again closes it.
TEST_F(AppMenuTest, TitlesOpenTheirMenusAfterEscape)
{
    // Controls follow the pointer as on a desktop (the offscreen platform
    // turns hover effects off).
    const bool hoverBefore = QGuiApplication::styleHints()->useHoverEffects();
    // Style hints belong to the whole process, so the guard below puts the old value back even
    // when an assertion ends the test early.
    QGuiApplication::styleHints()->setUseHoverEffects(true);
    const auto restore = qScopeGuard([hoverBefore] { QGuiApplication::styleHints()->setUseHoverEffects(hoverBefore); });
    // SetUp loaded the frame under the old hint. Controls read the hover setting when they are
    // created, so the frame is loaded again to make new ones.
    ASSERT_TRUE(screen.loadData(kFrame, {{QStringLiteral("menu"), QVariant::fromValue(menu.get())}}))
        << screen.errors().toStdString();
    pointAndClick(screen, QStringLiteral("menuBarItem_appMenu"));
    ASSERT_TRUE(waitUntil([&] { return menuShown(screen, "appMenu"); }));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !menuShown(screen, "appMenu"); }));

    pointAndClick(screen, QStringLiteral("menuBarItem_playControlMenu"));
    EXPECT_TRUE(waitUntil([&] { return menuShown(screen, "playControlMenu"); }));
    EXPECT_TRUE(waitUntil([&] { return !menuShown(screen, "appMenu"); }));

    pointAndClick(screen, QStringLiteral("menuBarItem_helpMenu"));
    EXPECT_TRUE(waitUntil([&] { return menuShown(screen, "helpMenu"); })) << "from one open menu straight to another";
    EXPECT_TRUE(waitUntil([&] { return !menuShown(screen, "playControlMenu"); }));

    pointAndClick(screen, QStringLiteral("menuBarItem_helpMenu"));
    EXPECT_TRUE(waitUntil([&] { return !menuShown(screen, "helpMenu"); })) << "its title again closes it";

    pointAndClick(screen, QStringLiteral("menuBarItem_windowMenu"));
    ASSERT_TRUE(waitUntil([&] { return menuShown(screen, "windowMenu"); }));
    pointAndClick(screen, QStringLiteral("button"));
    EXPECT_TRUE(waitUntil([&] { return !menuShown(screen, "windowMenu"); })) << "a click on the page closes it";
}

// Each menu lies on an opaque panel of the theme's menu colour, drawn
// without a layer effect (which the software renderer drops), so the
// page never shows through.
TEST_F(AppMenuTest, MenusLieOnAnOpaqueThemedPanel)
{
    for (const char* name : {"appMenu", "playControlMenu", "windowMenu", "helpMenu"}) {
        SCOPED_TRACE(name);
        QQuickItem* title = screen.item(QStringLiteral("menuBarItem_") + QString::fromLatin1(name));
        ASSERT_NE(title, nullptr);
        // The title item carries its menu as a property, and the menu its background, so the panel
        // can be examined without opening anything.
        auto* menu = title->property("menu").value<QObject*>();
        ASSERT_NE(menu, nullptr);
        auto* panel = menu->property("background").value<QQuickItem*>();
        ASSERT_NE(panel, nullptr);
        const QColor colour = panel->property("color").value<QColor>();
        // Read from the theme at run time, so a new palette does not break the test; the alpha
        // check below still demands a fully opaque colour.
        EXPECT_EQ(colour, Theme::instance().colors()->value(QStringLiteral("surfaceContainerHigh")).value<QColor>());
        EXPECT_EQ(colour.alpha(), 255);
    }
}
