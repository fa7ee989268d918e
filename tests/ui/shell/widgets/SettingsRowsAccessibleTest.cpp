/*
 * Tests what a screen reader gets from settings rows: role, name, description, state and actions.
 * Every test runs twice, once with accessibility left inactive and once with it switched on after
 * the rows are built. The rows are bound to properties on the section, which acts as their owner.
 * An action goes in through a row's accessible interface, the owner may store a new value, and the
 * tests read that value back from the owner and the row.
 */
#include "EventLoop.h"
#include "QmlScreen.h"

#include <QAccessible>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace vantelo;

namespace {

// One row of each kind, as a page builds them: the switch and the choice
// show what their owner stores and report changes to it.
const QByteArray kSettingsRows = R"(
    import QtQuick
    import Vantelo
    SettingsSection {
        id: rows
        width: 600
        property bool gapless: true
        property int quality: 2
        property int opened: 0
        SettingsSwitchTile {
            objectName: "switchRow"; title: "Gapless Playback"; description: "No pause between songs"
            checked: rows.gapless
            onToggledTo: (value) => rows.gapless = value
        }
        SettingsSwitchTile { objectName: "fixedSwitchRow"; title: "Fixed"; checked: true }
        SettingsCheckTile { objectName: "checkRow"; title: "Lossless"; checked: true }
        SettingsNavigationTile {
            objectName: "navigationRow"; title: "Storage"; description: "Cache and downloads"
            onClicked: rows.opened++
        }
        SettingsChoiceTile {
            objectName: "choiceRow"; title: "Quality"
            value: rows.quality
            items: [ { value: 1, label: "Standard" }, { value: 2, label: "High" } ]
            onChosen: (value) => rows.quality = value
        }
        SettingsInputTile { objectName: "inputRow"; title: "Address" }
    })";

// Whether a screen reader comes to the program after the rows are built: Qt
// Quick's controls then write their own role over the rows' (offscreen, where
// no platform bridge reports a reader, that is when they write it).
struct ReaderCase {
    const char* name;
    bool screenReaderArrives;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `ReaderCase`. Failures then show the case's name instead of its raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class SettingsRowsAccessibleTest : public ::testing::TestWithParam<ReaderCase> {
protected:
    // The order is the point of the second case: the rows are built first and the reader arrives
    // afterwards. Switching accessibility on before the load would test another situation.
    void SetUp() override
    {
        ASSERT_TRUE(screen.loadData(kSettingsRows)) << screen.errors().toStdString();
        if (GetParam().screenReaderArrives)
            QAccessible::setActive(true);
    }
    // The active flag belongs to the whole process, so it is cleared after each test, whichever
    // case ran.
    void TearDown() override { QAccessible::setActive(false); }

    // Finds any item by object name, also one inside a row such as the input field, and gives null
    // when there is none. Qt keeps ownership of the interface, so callers must not delete it.
    QAccessibleInterface* row(const char* name) const
    {
        QQuickItem* item = screen.item(QString::fromLatin1(name));
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }
    // The roles of everything a screen reader finds inside `iface`.
    static QList<QAccessible::Role> innerRoles(QAccessibleInterface* iface)
    {
        // Collected depth first: a child's role, then all that lies below it. The role of `iface`
        // itself is left out, so that finding the row's own role in the list means a second
        // control inside it.
        QList<QAccessible::Role> roles;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            roles << child->role() << innerRoles(child);
        }
        return roles;
    }
    QVariant rowsProperty(const char* name) const { return screen.root()->property(name); }

    test::QmlScreen screen{QSize(640, 480)};
};

} // namespace

// The case name becomes the last part of the test name, as in `/NoScreenReader`, so it may hold
// only letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Readers, SettingsRowsAccessibleTest,
                         ::testing::Values(ReaderCase{"NoScreenReader", false},
                                           ReaderCase{"ScreenReaderArrives", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SettingsRowsAccessibleTest, EachRowReadsAsOneControlOfItsKindWithItsTitleAndState)
{
    struct Expected {
        const char* row;
        QAccessible::Role role;
        const char* name;
        const char* description;
        bool checkable;
        bool checked;
    };
    // The rows differ on purpose: the check row reads as a radio button, and the navigation row
    // cannot be checked at all. The choice row sets no description, so "High" comes from the entry
    // whose value is 2.
    const Expected rows[] = {
        {"switchRow", QAccessible::CheckBox, "Gapless Playback", "No pause between songs", true, true},
        {"checkRow", QAccessible::RadioButton, "Lossless", "", true, true},
        {"navigationRow", QAccessible::Button, "Storage", "Cache and downloads", false, false},
        // The choice in force is read with the row.
        {"choiceRow", QAccessible::ComboBox, "Quality", "High", false, false},
    };
    for (const Expected& expected : rows) {
        SCOPED_TRACE(expected.row);
        QAccessibleInterface* iface = row(expected.row);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), expected.role);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(expected.name));
        EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(expected.description));
        EXPECT_EQ(iface->state().checkable, expected.checkable);
        EXPECT_EQ(bool(iface->state().checked), expected.checked);
        EXPECT_FALSE(iface->state().disabled);
        // One control: the switch or pop-up button drawn inside is not a second one.
        const QList<QAccessible::Role> inner = innerRoles(iface);
        // The row's own role must not appear again below it. The two fixed roles after it catch a
        // mismatch, such as a check box drawn inside the check row, which itself reads as a radio
        // button.
        EXPECT_FALSE(inner.contains(expected.role)) << "a " << expected.role << " inside the row";
        EXPECT_FALSE(inner.contains(QAccessible::CheckBox));
        EXPECT_FALSE(inner.contains(QAccessible::ComboBox));
    }

    // A row holding a control of its own stays a list item with that control inside.
    QAccessibleInterface* input = row("inputRow");
    ASSERT_TRUE(input);
    EXPECT_EQ(input->role(), QAccessible::ListItem);
    EXPECT_EQ(input->text(QAccessible::Name), QStringLiteral("Address"));
    QAccessibleInterface* field = row("inputRowInput");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    // `indexOfChild` gives -1 for anything that is not a direct child. Together with the parent
    // check this makes sure that a reader can go from row to field and back.
    EXPECT_GE(input->indexOfChild(field), 0);
    EXPECT_EQ(field->parent(), input);
}

TEST_P(SettingsRowsAccessibleTest, SwitchRowActionsAskItsOwnerAndReadWhatTheOwnerKeeps)
{
    QAccessibleInterface* gapless = row("switchRow");
    ASSERT_TRUE(gapless && gapless->actionInterface());
    EXPECT_TRUE(gapless->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));

    // Follows `gapless`, which starts as true. The three actions turn it to false, true and false
    // again, so press has to flip the value just as toggle does.
    bool expected = true;
    for (const QString& action : {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction(),
                                  QAccessibleActionInterface::toggleAction()}) {
        SCOPED_TRACE(action.toStdString());
        gapless->actionInterface()->doAction(action);
        test::drainEvents();
        expected = !expected;
        // The value is checked in three places because it travels: the row asks, the owner stores
        // it, and the binding brings it back to the row and its accessible state.
        EXPECT_EQ(rowsProperty("gapless").toBool(), expected) << "the owner stored the new value";
        EXPECT_EQ(bool(gapless->state().checked), expected);
        EXPECT_EQ(screen.item(QStringLiteral("switchRow"))->property("checked").toBool(), expected);
    }

    // An owner that keeps its value: the row goes on reading it.
    QAccessibleInterface* fixed = row("fixedSwitchRow");
    ASSERT_TRUE(fixed && fixed->actionInterface());
    // This row has a constant `checked` and no handler for the request, so the action has nothing
    // to change.
    fixed->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    test::drainEvents();
    EXPECT_TRUE(fixed->state().checked);
    EXPECT_TRUE(screen.item(QStringLiteral("fixedSwitchRow"))->property("checked").toBool());
    // The drawn switch has a `checked` of its own, which could drift from the row's value after
    // the action, so it is looked at separately.
    QQuickItem* knob = screen.item(QStringLiteral("fixedSwitchRow"))->findChild<QQuickItem*>(QStringLiteral("settingsSwitch"));
    ASSERT_TRUE(knob);
    EXPECT_TRUE(knob->property("checked").toBool()) << "the drawn switch shows the owner's value too";
}

TEST_P(SettingsRowsAccessibleTest, PressingTheNavigationAndChoiceRowsDoesWhatAClickDoes)
{
    QAccessibleInterface* navigation = row("navigationRow");
    ASSERT_TRUE(navigation && navigation->actionInterface());
    // The row's `onClicked` handler counts up `opened`, so a value of 1 shows that the press ran
    // it exactly once.
    navigation->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    test::drainEvents();
    EXPECT_EQ(rowsProperty("opened").toInt(), 1);

    QAccessibleInterface* choice = row("choiceRow");
    ASSERT_TRUE(choice && choice->actionInterface());
    EXPECT_TRUE(choice->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    choice->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press only opens the options. One entry per item has to be there before one can be
    // clicked, hence the wait for two.
    ASSERT_TRUE(test::waitUntil([&] { return screen.items(QStringLiteral("popupChoiceEntry")).size() == 2; }));
    // Both entries share an object name, so the label tells them apart.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("popupChoiceEntry"), QStringLiteral("Standard"))));
    test::drainEvents();
    // "Standard" carries the value 1, so the owner's `quality` goes from 2 to 1. The description
    // is then read through the interface fetched before the pick, which must give the new label.
    EXPECT_EQ(rowsProperty("quality").toInt(), 1);
    EXPECT_EQ(choice->text(QAccessible::Description), QStringLiteral("Standard")) << "the new choice is read";
}
