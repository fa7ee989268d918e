/*
 * Drives a search field in a small QML page through key presses, clicks and accessibility actions,
 * and checks which searches it fires and when. Time comes from a fake clock that the tests advance
 * by hand, so the 500 ms pause is checked exactly. The page appends the text of each search to a
 * list on its root item and reports focus to the registered HotkeyBloc, where the tests read
 * whether the hot keys are off.
 */
#include "app/startup/StateHolderRegistry.h"
#include "core/platform/GlobalHotkeys.h"
#include "core/shell/HotkeyBloc.h"
#include "ui/widgets/TextFieldFocus.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"

#include <QAccessible>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// The field beside a button, reporting its focus as a page does; each search
// is counted with the text it read.
const QByteArray kFrame = R"(
    import QtQuick
    import QtQuick.Controls
    import Vantelo
    Column {
        property var searches: []
        DebouncedSearchField {
            id: field
            width: 300
            onSearch: parent.searches = parent.searches.concat([text])
            onActiveFocusChanged: TextFieldFocus.report(AppServices.hotkeys, [field])
        }
        Button { objectName: "otherControl"; text: "Other" }
    })";

class DebouncedSearchFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The holder is registered and handed to the services before the page loads, since the
        // page's focus handler passes AppServices.hotkeys on.
        holders.provide<HotkeyBloc>([this](StateHolderRegistry&) {
            return std::make_unique<HotkeyBloc>(noHotkeys, QList<HotKeyAction>{}, [](const QList<HotKeyAction>&) {});
        });
        screen.services().setStateHolders(&holders);
        ASSERT_TRUE(screen.loadData(kFrame)) << screen.errors().toStdString();
        field = screen.item(QStringLiteral("debouncedSearchField"));
        ASSERT_NE(field, nullptr);
    }
    QStringList searches() const { return screen.root()->property("searches").toStringList(); }
    bool hotkeysOff()
    {
        // Focus reports still waiting in the event queue are delivered before the flag is read.
        test::drainEvents();
        return holders.get<HotkeyBloc>().fields().disabled;
    }
    bool clearShown() const
    {
        // Looked up anew on each call; a button that can't be found counts as not shown.
        QQuickItem* clear = screen.item(QStringLiteral("debouncedSearchClear"));
        return clear && clear->isVisible();
    }

    // Members are destroyed in reverse order: the screen goes before the registry it points to,
    // and the clock goes last.
    test::ScopedFakeClock clock;
    NoGlobalHotkeys noHotkeys;
    StateHolderRegistry holders;
    test::QmlScreen screen;
    QQuickItem* field = nullptr;
};

} // namespace

TEST_F(DebouncedSearchFieldTest, ABurstOfKeysSearchesOnceAfterThePause)
{
    field->forceActiveFocus();
    for (const QChar key : QStringLiteral("abc")) {
        screen.type(QString(key));
        // Three steps of 200 ms add up to 600 ms, more than the pause, yet no single gap reaches
        // 500 ms. The last step leaves 300 ms to wait.
        clock->advance(200ms);
    }
    EXPECT_TRUE(searches().isEmpty()) << "the pause restarts with every key";
    EXPECT_FALSE(clearShown());
    clock->advance(300ms);
    EXPECT_EQ(searches(), QStringList{QStringLiteral("abc")});
    EXPECT_TRUE(clearShown());

    // Clearing searches once more, with the empty text, after the pause.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("debouncedSearchClear"))));
    EXPECT_EQ(field->property("text").toString(), QString());
    clock->advance(499ms);
    EXPECT_EQ(searches().size(), 1);
    clock->advance(1ms);
    EXPECT_EQ(searches(), (QStringList{QStringLiteral("abc"), QString()}));
    EXPECT_FALSE(clearShown());
    // A long wait shows that the pause fires once and does not repeat.
    clock->advance(5s);
    EXPECT_EQ(searches().size(), 2);
}

TEST_F(DebouncedSearchFieldTest, EscapeClearsAndTheControlsAreNamed)
{
    field->forceActiveFocus();
    screen.type(QStringLiteral("jazz"));
    clock->advance(500ms);
    screen.pressKey(Qt::Key_Escape);
    clock->advance(500ms);
    EXPECT_EQ(searches(), (QStringList{QStringLiteral("jazz"), QString()}));

    QAccessibleInterface* fieldAccess = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(fieldAccess, nullptr);
    EXPECT_EQ(fieldAccess->text(QAccessible::Name), QStringLiteral("Search"));
    // Escape emptied the field, which hides the clear button; new text and a full pause bring it
    // back before it is looked up.
    screen.type(QStringLiteral("x"));
    clock->advance(500ms);
    QAccessibleInterface* clear =
        QAccessible::queryAccessibleInterface(screen.item(QStringLiteral("debouncedSearchClear")));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->text(QAccessible::Name), QStringLiteral("Clear"));
    ASSERT_NE(clear->actionInterface(), nullptr);
    clear->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(field->property("text").toString(), QString());
}

// The hot keys are off exactly while the field (or something inside it) has the focus.
TEST_F(DebouncedSearchFieldTest, HotKeysAreOffWhileTheFieldHasTheFocus)
{
    EXPECT_FALSE(hotkeysOff());
    field->forceActiveFocus();
    EXPECT_TRUE(hotkeysOff());
    EXPECT_TRUE(holdsKeyboardFocus({screen.root()})) << "the focus inside a plain item counts for it";
    screen.item(QStringLiteral("otherControl"))->forceActiveFocus();
    EXPECT_FALSE(hotkeysOff());
    EXPECT_FALSE(holdsKeyboardFocus({field, nullptr}));
}
