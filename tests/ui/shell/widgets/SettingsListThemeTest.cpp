#include "ui/theme/Theme.h"
#include "ui/theme/ThemeState.h"

#include "QmlScreen.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

QColor colorOf(test::QmlScreen& screen, const char* name, const char* property = "color")
{
    return screen.item(QString::fromLatin1(name))->property(property).value<QColor>();
}

void applyBrightness(bool dark)
{
    Theme::instance().apply(ThemeState{}, dark ? ThemeType::darkTheme : ThemeType::lightTheme, std::nullopt);
}

} // namespace

TEST(SettingsListTheme, TheDefaultsFollowTheBrightnessAndAGivenThemeReplacesOnlyItsOwn)
{
    struct Case {
        const char* name;
        bool dark;
        bool givenLight;
        bool givenDark;
        QColor card;
        QColor tileText;
    };
    const QColor own(0xFF, 0x00, 0xFF);
    const QColor lightSurface = [] {
        applyBrightness(false);
        return Theme::instance().colors()->value(QStringLiteral("surface")).value<QColor>();
    }();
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
    tile->forceActiveFocus();
    screen.pressKey(Qt::Key_Return);
    screen.pressKey(Qt::Key_Space);
    EXPECT_EQ(screen.root()->property("presses").toInt(), 3);
}
