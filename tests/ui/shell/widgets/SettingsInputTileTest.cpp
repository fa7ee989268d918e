/*
 * Tests how confirm keys move the focus from a settings row into its input, and how a focused
 * input switches the hotkeys off. The fixture gives the screen a registry with a hotkey bloc,
 * loads two input rows and a switch row, and focuses the first. The tests then send key presses
 * and releases separately, or move the focus, and read the outcome from the field's focus and the
 * bloc's `disabled` flag.
 */
#include "app/startup/StateHolderRegistry.h"
#include "core/platform/GlobalHotkeys.h"
#include "core/shell/HotkeyBloc.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Two input rows and a switch row in a settings section; the first row holds
// the focus at the start.
const QByteArray kInputRows = R"(
    import QtQuick
    import Vantelo
    SettingsSection {
        id: rows
        width: 600
        property var edits: []
        SettingsInputTile {
            objectName: "addressRow"
            title: "Address"
            focus: true
            onEdited: (text) => rows.edits = rows.edits.concat([text])
        }
        SettingsInputTile { objectName: "keyRow"; title: "Key" }
        SettingsSwitchTile { objectName: "switchRow"; title: "Switch" }
    })";

class SettingsInputTileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        holders.provide<HotkeyBloc>([this](StateHolderRegistry&) {
            return std::make_unique<HotkeyBloc>(noHotkeys, QList<HotKeyAction>{}, [](const QList<HotKeyAction>&) {});
        });
        // The registry goes to the screen before the QML loads, so the bloc is within reach when
        // the rows are built.
        screen.services().setStateHolders(&holders);
        ASSERT_TRUE(screen.loadData(kInputRows)) << screen.errors().toStdString();
        row = screen.item(QStringLiteral("addressRow"));
        ASSERT_NE(row, nullptr);
        field = row->findChild<QQuickItem*>(QStringLiteral("addressRowInput"));
        ASSERT_NE(field, nullptr);
        row->forceActiveFocus();
        test::drainEvents();
    }
    bool hotkeysOff()
    {
        // Focus changes may have left work queued, so the events run before the flag is read.
        test::drainEvents();
        return holders.get<HotkeyBloc>().fields().disabled;
    }
    void press(Qt::Key key) { QTest::keyPress(&screen.window(), key); }
    void release(Qt::Key key) { QTest::keyRelease(&screen.window(), key); }

    // Members are destroyed in reverse order, so the declaration order matters: the screen goes
    // first, then the registry it points to, and last the hotkeys object the bloc was built with.
    NoGlobalHotkeys noHotkeys;
    StateHolderRegistry holders;
    test::QmlScreen screen;
    QQuickItem* row = nullptr;
    QQuickItem* field = nullptr;
};

} // namespace

TEST_F(SettingsInputTileTest, ConfirmKeysEnterTheInputOnTheirRelease)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Select}) {
        SCOPED_TRACE(key);
        // The round before left the focus in the field, so each key has to start from the row
        // again.
        row->forceActiveFocus();
        test::drainEvents();
        ASSERT_TRUE(row->hasActiveFocus());
        press(key);
        EXPECT_FALSE(field->hasActiveFocus()) << "not on the key going down";
        release(key);
        EXPECT_TRUE(field->hasActiveFocus());
    }
}

TEST_F(SettingsInputTileTest, AReleaseWithoutAPressOnTheRowDoesNotEnter)
{
    // The key went down elsewhere (and moved the focus here): its release does nothing.
    release(Qt::Key_Select);
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_TRUE(row->hasActiveFocus());
    // Leaving the row between press and release forgets the press.
    press(Qt::Key_Return);
    screen.item(QStringLiteral("keyRow"))->forceActiveFocus();
    row->forceActiveFocus();
    release(Qt::Key_Return);
    EXPECT_FALSE(field->hasActiveFocus());
}

TEST_F(SettingsInputTileTest, HotKeysAreOffWhileAnyInputHoldsTheFocus)
{
    EXPECT_FALSE(hotkeysOff());
    ASSERT_TRUE(screen.click(field));
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(hotkeysOff());
    screen.type(QStringLiteral("ab"));
    // Each typed character reports the whole text so far, hence "a" and then "ab".
    EXPECT_EQ(screen.root()->property("edits").toStringList(), (QStringList{"a", "ab"}));
    // From one input to the other: still off.
    QQuickItem* other = screen.item(QStringLiteral("keyRow"))->findChild<QQuickItem*>(QStringLiteral("keyRowInput"));
    other->forceActiveFocus();
    EXPECT_TRUE(hotkeysOff());
    // The switch row has no input, so focus there must turn the hotkeys on again.
    screen.item(QStringLiteral("switchRow"))->forceActiveFocus();
    EXPECT_FALSE(hotkeysOff());
}
