/*
 * Tests the badge colour rule, the tooltip wrapper and the pop-up choice row. The colour and index
 * helpers are called directly as plain functions, while the drawn parts are loaded as small QML
 * scenes into a test window, where items are found by object name and driven with mouse events.
 * Results are read back from item properties, signal spies and, for the badge, a pixel of a
 * grabbed picture. Each scene is built inside its own test, so no scene carries over to the next.
 */
#include "ui/shell/widgets/PopupChoices.h"
#include "ui/shell/widgets/SettingsBadgeColours.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Searches all levels below `parent`, which must not be null, and gives null when nothing matches.
// Inner object names repeat in each badge and each list entry, so the search starts from the one
// that is meant.
QQuickItem* childNamed(QQuickItem* parent, const char* name)
{
    return parent->findChild<QQuickItem*>(QString::fromLatin1(name));
}

} // namespace

TEST(SettingsIconBadge, AnyIconColourMakesTheBadgeGreyAndTheTopIsATenthLighter)
{
    const QColor red(0xFFF44336);
    const QColor blue(0xFF2196F3);
    struct Case {
        const char* name;
        std::optional<QColor> colour;
        std::optional<QColor> iconColour;
        QColor base;
        QColor icon;
    };
    // With both colours given the red is dropped: an icon colour forces the grey 0xFFBDBDBD base,
    // and a badge colour becomes the base only on its own.
    const Case cases[] = {
        {"nothing given", std::nullopt, std::nullopt, QColor(0xFF9E9E9E), QColor(Qt::white)},
        {"a badge colour", red, std::nullopt, red, QColor(Qt::white)},
        {"an icon colour", std::nullopt, blue, QColor(0xFFBDBDBD), blue},
        {"both", red, blue, QColor(0xFFBDBDBD), blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BadgeColours colours = settingsBadgeColours(c.colour, c.iconColour);
        EXPECT_EQ(colours.base.rgba(), c.base.rgba());
        EXPECT_EQ(colours.icon.rgba(), c.icon.rgba());
        // Lightness runs from 0 to 1: 0x9E is 158 of 255, about 0.62, so its lighter shade should
        // be near 0.72. The hue must not shift; greys compare equal too, because their HSL hue is
        // -1 on both sides.
        EXPECT_NEAR(colours.light.lightnessF(), c.base.lightnessF() + 0.1, 0.01);
        EXPECT_EQ(colours.light.hslHue(), c.base.hslHue());
    }
    // 0xF5 is 245 of 255, about 0.96; a tenth more would pass 1, so the sum has to be capped.
    EXPECT_EQ(settingsBadgeColours(QColor(0xFFF5F5F5), std::nullopt).light.lightnessF(), 1.0f)
        << "the lighter shade stops at white";
}

TEST(SettingsIconBadge, DrawsTheRuleItsColoursGive)
{
    test::QmlScreen screen(QSize(200, 100));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        Row {
            SettingsIconBadge { objectName: "plain"; iconName: "settings" }
            SettingsIconBadge { objectName: "tinted"; iconName: "settings"; colour: "#f44336"; iconColour: "#2196f3" }
        })")) << screen.errors().toStdString();
    QQuickItem* plainIcon = childNamed(screen.item(QStringLiteral("plain")), "settingsIconBadgeIcon");
    QQuickItem* tintedIcon = childNamed(screen.item(QStringLiteral("tinted")), "settingsIconBadgeIcon");
    ASSERT_TRUE(plainIcon && tintedIcon);
    EXPECT_EQ(plainIcon->property("color").value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(tintedIcon->property("color").value<QColor>(), QColor(0xFF2196F3));
    const QImage picture = screen.grab();
    QQuickItem* tinted = screen.item(QStringLiteral("tinted"));
    // Below the icon, at the bottom of the fill: grey 400 despite the red badge colour.
    const QPoint bottom = tinted->mapToScene(QPointF(tinted->width() / 2, tinted->height() - 1.5)).toPoint();
    // The scene point serves directly as a pixel position, which holds at a device pixel ratio of
    // 1.
    const QColor drawn(picture.pixel(bottom));
    // 0xBD is 189, so 177 to 201 passes. The red badge colour has channels 244, 67 and 54, which
    // all fall outside that range.
    for (const int channel : {drawn.red(), drawn.green(), drawn.blue()})
        EXPECT_NEAR(channel, 0xBD, 12) << drawn.name().toStdString();
}

TEST(TooltipIcon, HoverShowsTheMessageAndClicksStillReachTheButton)
{
    test::QmlScreen screen(QSize(300, 200));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        Item {
            signal pressed()
            TooltipIcon {
                objectName: "tip"; x: 100; y: 80; message: "Mini Window"
                AppIconButton { objectName: "button"; iconName: "picture_in_picture_alt"
                    Accessible.name: "Mini Window"; onClicked: parent.parent.parent.pressed() }
            }
        })")) << screen.errors().toStdString();
    QQuickItem* tip = screen.item(QStringLiteral("tip"));
    QQuickItem* button = screen.item(QStringLiteral("button"));
    ASSERT_TRUE(tip && button);
    EXPECT_GT(tip->width(), 0) << "the wrapper takes the size of its control";
    EXPECT_FALSE(tip->property("showing").toBool());
    // The button's handler climbs three parents to reach the root's signal, so a nesting level
    // added to or taken from the wrapper makes the count below fail.
    QSignalSpy pressed(screen.root(), SIGNAL(pressed()));

    // The message need not show at once, so it is polled. The click then comes with the message
    // up, and a count of one proves that it reached the button.
    QTest::mouseMove(&screen.window(), button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    EXPECT_TRUE(test::waitUntil([&] { return tip->property("showing").toBool(); }));
    ASSERT_TRUE(screen.click(button));
    EXPECT_EQ(pressed.size(), 1);
    // This point lies outside the wrapper, which starts at (100, 80).
    QTest::mouseMove(&screen.window(), QPoint(5, 5));
    EXPECT_TRUE(test::waitUntil([&] { return !tip->property("showing").toBool(); }));
}

TEST(PopupChoiceRow, ShowsTheCurrentChoiceAndReportsThePickedValue)
{
    // The result is a position in the list, not a value: 3 is held by the second entry, so 1. A
    // value that no entry holds gives -1.
    EXPECT_EQ(choiceIndexOf({QVariantMap{{"value", 1}}, QVariantMap{{"value", 3}}}, 3), 1);
    EXPECT_EQ(choiceIndexOf({QVariantMap{{"value", 1}}}, 2), -1);

    test::QmlScreen screen(QSize(400, 300));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        import Vantelo
        PopupChoiceRow {
            objectName: "row"; width: 360; name: "Format"; value: 3
            items: [ { value: 1, label: "MP3" }, { value: 3, label: "OPUS", leading: "music_note" }, { value: 2, label: "AAC" } ]
            Label { text: "Transcode Format" }
        })")) << screen.errors().toStdString();
    QQuickItem* button = screen.item(QStringLiteral("popupChoiceButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->property("displayText").toString(), QStringLiteral("OPUS"));
    QSignalSpy chosen(screen.root(), SIGNAL(chosen(QVariant)));

    ASSERT_TRUE(screen.click(button));
    ASSERT_TRUE(test::waitUntil([&] { return screen.items(QStringLiteral("popupChoiceEntry")).size() == 3; }));
    const QList<QQuickItem*> entries = screen.items(QStringLiteral("popupChoiceEntry"));
    for (QQuickItem* entry : entries)
        EXPECT_EQ(entry->height(), 24);
    // An entry without a leading picture starts with its label; one with it keeps 4 pixels after it.
    QQuickItem* plainLabel = childNamed(entries[0], "popupChoiceLabel");
    // Entry 1 is OPUS, the one item with `leading` set. Entry 0 has a leading item as well, but a
    // hidden one that must not push its label to the right.
    QQuickItem* leading = childNamed(entries[1], "popupChoiceLeading");
    QQuickItem* leadLabel = childNamed(entries[1], "popupChoiceLabel");
    ASSERT_TRUE(plainLabel && leading && leadLabel);
    EXPECT_FALSE(childNamed(entries[0], "popupChoiceLeading")->isVisible());
    EXPECT_EQ(plainLabel->x(), 0);
    EXPECT_TRUE(leading->isVisible());
    EXPECT_EQ(leadLabel->x(), leading->width() + 4);

    // Entry 2 is AAC with value 2. Nothing in the scene handles `chosen`, so `value` stays 3 and
    // the button goes on showing OPUS.
    ASSERT_TRUE(screen.click(entries[2]));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().toInt(), 2);
    EXPECT_EQ(button->property("displayText").toString(), QStringLiteral("OPUS"))
        << "the row shows what its owner holds, not the pick";

    screen.root()->setProperty("value", 9);
    EXPECT_EQ(button->property("displayText").toString(), QString()) << "a value no entry holds shows nothing";
}
