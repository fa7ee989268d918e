/*
 * Tests the look of the settings list and its use by keyboard. The first test sets the shared
 * theme to light or dark, builds a page with or without themes of its own, and compares the
 * colours drawn. The others load a page, send clicks and keys to its rows, and read back press
 * counts, picked values, focus and scroll position. Because the theme is one instance for the
 * whole process, the colour test puts the default back when it ends.
 */
#include "ui/theme/Theme.h"
#include "ui/theme/ThemeState.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The named item must exist, as its property is read without a check. Both tiles hold a title of
// the same name, which is fine here because they share one theme and so one colour.
QColor colorOf(test::QmlScreen& screen, const char* name, const char* property = "color")
{
    return screen.item(QString::fromLatin1(name))->property(property).value<QColor>();
}

// Changes the process-wide theme, so it stays in force until the next `apply`, also for screens
// built later.
void applyBrightness(bool dark)
{
    Theme::instance().apply(ThemeState{}, dark ? ThemeType::darkTheme : ThemeType::lightTheme, std::nullopt);
}

} // namespace

TEST(SettingsListTheme, TheDefaultsFollowTheBrightnessAndAGivenThemeReplacesOnlyItsOwn)
{
    // `dark` is the brightness in force, while `givenLight` and `givenDark` say which themes the
    // page itself sets. An invalid `tileText` means that the title colour is not compared in that
    // case.
    struct Case {
        const char* name;
        bool dark;
        bool givenLight;
        bool givenDark;
        QColor card;
        QColor tileText;
    };
    const QColor own(0xFF, 0x00, 0xFF);
    // The palette holds the colours of the brightness applied last, so light is applied before
    // `surface` is read. The cases below need this value, which is why it is fetched ahead of
    // them.
    const QColor lightSurface = [] {
        applyBrightness(false);
        return Theme::instance().colors()->value(QStringLiteral("surface")).value<QColor>();
    }();
    // The fourth case is the telling one: a page that sets only a light theme must still show the
    // dark defaults in the dark, with nothing of its magenta.
    const Case cases[] = {
        {"light default", false, false, false, lightSurface, QColor()},
        {"dark default: translucent whites", true, false, false, QColor::fromRgba(0x14FFFFFF),
         QColor::fromRgba(0xFFFFFFFF)},
        {"light given", false, true, false, own, own},
        {"light given, dark shown: dark default", true, true, false, QColor::fromRgba(0x14FFFFFF),
         QColor::fromRgba(0xFFFFFFFF)},
        {"dark given", true, false, true, own, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        applyBrightness(c.dark);
        test::QmlScreen screen(QSize(600, 400));
        // The round brackets around the braces make QML read an object; bare braces after a
        // property name would be read as a block of script. The magenta equals `own`, and the list
        // background is transparent here as well, so the alpha check below holds for given and
        // default themes alike.
        const QByteArray ownTheme = R"(({ listBackground: "transparent", sectionBackground: "#ff00ff",
            sectionTitle: "#ff00ff", tileText: "#ff00ff", tileDescription: "#ff00ff", leadingIcon: "#ff00ff",
            divider: "#ff00ff", inactive: "#ff00ff" }))";
        ASSERT_TRUE(screen.loadData("import QtQuick\nimport Vantelo\nSettingsPageLayout {\n title: \"Theme\"\n"
                                    + (c.givenLight ? "lightSettingsTheme: " + ownTheme + "\n" : QByteArray())
                                    + (c.givenDark ? "darkSettingsTheme: " + ownTheme + "\n" : QByteArray())
                                    + R"(SettingsSection {
                                          title: "Look"
                                          SettingsTile { objectName: "first"; title: "Theme" }
                                          SettingsTile { objectName: "second"; title: "Colour" }
                                      }
                                  })"))
            << screen.errors().toStdString();
        EXPECT_EQ(colorOf(screen, "settingsListBackground").alpha(), 0) << "the list stays see-through";
        EXPECT_EQ(colorOf(screen, "settingsSectionCard"), c.card);
        if (c.tileText.isValid())
            EXPECT_EQ(colorOf(screen, "settingsTileTitle"), c.tileText);
        // A line between tiles, none above the first.
        EXPECT_FALSE(screen.item(QStringLiteral("first"))->findChild<QQuickItem*>(QStringLiteral("settingsTileDivider"))
                         ->isVisible());
        EXPECT_TRUE(screen.item(QStringLiteral("second"))->findChild<QQuickItem*>(QStringLiteral("settingsTileDivider"))
                        ->isVisible());
    }
    // Puts the shared theme back, so that the last case, dark, does not leak into later tests.
    Theme::instance().apply(ThemeState{}, ThemeType::defaultTheme, std::nullopt);
}

TEST(SettingsListTheme, ATileIsPressedByMouseAndKeys)
{
    test::QmlScreen screen(QSize(600, 400));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        SettingsPageLayout {
            property int presses: 0
            SettingsSection {
                SettingsTile { objectName: "tile"; title: "Log"; description: "Open the log"; onClicked: presses++ }
            }
        })")) << screen.errors().toStdString();
    QQuickItem* tile = screen.item(QStringLiteral("tile"));
    ASSERT_TRUE(screen.click(tile));
    // Keys go to the item with the focus, so the tile takes it first. The click, Return and Space
    // count once each, which makes three.
    tile->forceActiveFocus();
    screen.pressKey(Qt::Key_Return);
    screen.pressKey(Qt::Key_Space);
    EXPECT_EQ(screen.root()->property("presses").toInt(), 3);
}

// A choice row is worked by the keys alone: a key on the focused row opens
// its options, the arrows move through them from the current one, Return
// takes one and Escape none; the row opens again with a key afterwards.
TEST(SettingsListTheme, AChoiceRowIsWorkedByKeys)
{
    test::QmlScreen screen(QSize(600, 400));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        SettingsPageLayout {
            property var picks: []
            SettingsSection {
                SettingsChoiceTile {
                    id: tile
                    objectName: "tile"
                    title: "Theme Type"
                    value: 0
                    items: [{ value: 0, label: "Default" }, { value: 1, label: "Light" }, { value: 2, label: "Dark" }]
                    onChosen: (picked) => { picks = picks.concat([picked]); tile.value = picked }
                }
            }
        })")) << screen.errors().toStdString();
    QQuickItem* tile = screen.item(QStringLiteral("tile"));
    QQuickItem* button = tile->findChild<QQuickItem*>(QStringLiteral("popupChoiceButton"));
    ASSERT_NE(button, nullptr);
    // The pop-up is reached through the button's property, and its own state tells when it is open
    // or gone.
    QObject* popup = button->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    // Keyboard focus takes effect only in an active window.
    screen.window().requestActivate();
    tile->forceActiveFocus(Qt::TabFocusReason);
    struct Case {
        const char* name;
        Qt::Key opener;
        QList<Qt::Key> keys;
        int value;
        int picks;
    };
    // All cases work the same tile, so order matters and `picks` is a running total. From 0, Down
    // and Return take 1; from 1 they take 2; Escape then leaves both value and count at 2; two Ups
    // from 2 reach 0 for the third pick.
    const Case cases[] = {{"Space, Down, Return", Qt::Key_Space, {Qt::Key_Down, Qt::Key_Return}, 1, 1},
                          {"Return, Down, Return", Qt::Key_Return, {Qt::Key_Down, Qt::Key_Return}, 2, 2},
                          {"Space, Down, Escape", Qt::Key_Space, {Qt::Key_Down, Qt::Key_Escape}, 2, 2},
                          {"Space, Up, Up, Enter", Qt::Key_Space, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Enter}, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.pressKey(c.opener);
        // `opened` turns true only once the pop-up is fully open, so the arrows are not sent too
        // early.
        ASSERT_TRUE(test::waitUntil([&] { return popup->property("opened").toBool(); })) << "the options open";
        for (Qt::Key key : c.keys)
            screen.pressKey(key);
        // `visible` stays true until the closing has ended; waiting for it lets the next case open
        // the options afresh.
        ASSERT_TRUE(test::waitUntil([&] { return !popup->property("visible").toBool(); })) << "the options close";
        EXPECT_EQ(tile->property("value").toInt(), c.value);
        EXPECT_EQ(screen.root()->property("picks").toList().size(), c.picks);
    }
}

// A row reached by Tab below the fold scrolls into view above the floating
// control bar; a row in view leaves the list where it is.
TEST(SettingsListTheme, ARowReachedByTabScrollsIntoViewClearOfTheControlBar)
{
    test::QmlScreen screen(QSize(400, 300));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        SettingsPageLayout {
            readonly property real inset: ListEnd.bottomBarInset
            SettingsSection {
                Repeater {
                    model: 12
                    SettingsTile { objectName: "row" + index; title: "Row " + index }
                }
            }
        })")) << screen.errors().toStdString();
    QQuickItem* list = screen.item(QStringLiteral("settingsList"));
    auto* flick = qvariant_cast<QQuickItem*>(list->property("contentItem"));
    ASSERT_NE(flick, nullptr);
    const double inset = screen.root()->property("inset").toDouble();
    // With an inset of 0 the check against the bottom edge would prove nothing about the bar.
    ASSERT_GT(inset, 0);
    screen.window().requestActivate();
    screen.item(QStringLiteral("row0"))->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(flick->property("contentY").toDouble(), 0) << "the first row shows: the list stays";
    // One Tab must move exactly one row on, so each row is reached in turn and checked right after
    // it takes the focus.
    for (int row = 1; row < 12; ++row) {
        screen.pressKey(Qt::Key_Tab);
        QQuickItem* tile = screen.item(QStringLiteral("row%1").arg(row));
        ASSERT_TRUE(tile->hasActiveFocus()) << row;
        // The box is taken relative to the list, not to its scrolled content, so the scroll
        // position is already counted in. Its bottom must stay above the strip of `inset` pixels,
        // with half a pixel for rounding.
        const QRectF box = tile->mapRectToItem(list, QRectF(0, 0, tile->width(), tile->height()));
        EXPECT_GE(box.top(), 0) << row;
        EXPECT_LE(box.bottom(), list->height() - inset + 0.5) << row;
    }
    // Had all twelve rows fitted, the checks above would pass without any scrolling; this shows
    // that the list did move.
    EXPECT_GT(flick->property("contentY").toDouble(), 0);
}
