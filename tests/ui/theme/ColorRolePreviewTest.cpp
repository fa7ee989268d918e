/*
 * Checks the list of colour roles offered for preview, both as data from the theme and as tiles on
 * the test page. The theme is one shared instance, so the test applies the light theme first and
 * puts the default one back at its end for whatever runs after it.
 */
#include "ui/theme/Theme.h"

#include "QmlScreen.h"

#include <QColor>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

TEST(ColorRolePreview, ThirtyRolesInOrderWithReadableNames)
{
    Theme::instance().apply(ThemeState{}, ThemeType::lightTheme, std::nullopt);
    const QVariantList swatches = Theme::instance().colorRoleSwatches();
    ASSERT_EQ(swatches.size(), 30);
    // Each swatch is a map holding the role's name and the colour its name is written in.
    const auto field = [&](int i, const char* key) { return swatches.at(i).toMap().value(QString::fromLatin1(key)); };
    EXPECT_EQ(field(0, "name").toString(), "primary");
    EXPECT_EQ(field(4, "name").toString(), "secondary");
    EXPECT_EQ(field(18, "name").toString(), "background");
    EXPECT_EQ(field(29, "name").toString(), "surfaceTint");
    // Only four roles are pinned, two light and two dark in the light theme; the others pass
    // through unchecked.
    for (int i = 0; i < swatches.size(); ++i) {
        const QString name = field(i, "name").toString();
        // Light surfaces carry black names, dark ones white.
        if (name == QLatin1String("background") || name == QLatin1String("onPrimary"))
            EXPECT_EQ(field(i, "textColor").value<QColor>(), QColor(Qt::black)) << name.toStdString();
        if (name == QLatin1String("shadow") || name == QLatin1String("onBackground"))
            EXPECT_EQ(field(i, "textColor").value<QColor>(), QColor(Qt::white)) << name.toStdString();
    }

    QmlScreen screen(QSize(600, 400));
    ASSERT_TRUE(screen.load(QStringLiteral("ui/shell/UiTestPage.qml"))) << screen.errors().toStdString();
    QQuickItem* tile = screen.item(QStringLiteral("colorRoleTile"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->height(), 100);
    // The first tile must carry the first role, so the page keeps the order of the list.
    EXPECT_EQ(screen.texts(QStringLiteral("colorRoleName")).value(0), "primary");
    Theme::instance().apply(ThemeState{}, ThemeType::defaultTheme, std::nullopt);
}

} // namespace
} // namespace vantelo::test
