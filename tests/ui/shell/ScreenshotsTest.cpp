#include "core/text/Localization.h"
#include "ui/router/AppRouteTable.h"
#include "ui/router/RouteMatch.h"
#include "ui/theme/Theme.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QDir>
#include <QQmlContext>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

const QByteArray kWindowFrame = R"(
    import Vantelo
    ShellContent { router: appRouter })";

// A location of each route, with fixture arguments where it takes some.
QString fixtureLocation(const RouteDefinition& route)
{
    RouteParameters path{{"id", "1"}, {"host", "h1"}, {"keyword", "Jay"}};
    RouteParameters query;
    if (route.name == QLatin1String("urlViewer"))
        query.insert(QStringLiteral("url"), QStringLiteral("https://example.org/vantelo/releases/latest"));
    if (route.name == QLatin1String("songs"))
        query.insert(QStringLiteral("type"), QStringLiteral("suggest"));
    return locationOf(route, path, query).value_or(QStringLiteral("/"));
}

QString fileNameOf(const QString& location)
{
    QString name = location.section(u'?', 0, 0).mid(1);
    name.replace(u'/', u'_');
    return name.isEmpty() ? QStringLiteral("root") : name;
}

} // namespace

// Not a check: scripts/screenshots.sh runs it to draw every route in English
// and Simplified Chinese, light and dark, into VANTELO_SCREENSHOTS_DIR.
TEST(Screenshots, EveryRoute)
{
    const QString folder = qEnvironmentVariable("VANTELO_SCREENSHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    QDir().mkpath(folder);
    struct Language {
        const char* tag;
        AppLanguage language;
    };
    for (const Language& language : {Language{"en", AppLanguage::en}, Language{"zh-Hans", AppLanguage::zhCn}}) {
        Localization::instance().setLanguageSource([&] { return language.language; });
        Localization::instance().refresh();
        for (const bool dark : {false, true}) {
            Theme::instance().apply(ThemeState{}, dark ? ThemeType::darkTheme : ThemeType::lightTheme, std::nullopt);
            for (const RouteDefinition& route : appRouteTable()) {
                test::QmlScreen screen(QSize(1000, 640));
                screen.engine().rootContext()->setContextProperty(QStringLiteral("appRouter"), &screen.router());
                ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
                const QString location = fixtureLocation(route);
                ASSERT_TRUE(screen.router().go(location)) << location.toStdString();
                QQuickItem* view = screen.item(QStringLiteral("routerView"));
                test::waitUntil([&] { return !view->property("busy").toBool(); });
                // Images from providers load asynchronously.
                test::waitUntil([] { return false; }, 150);
                const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                         .arg(folder, fileNameOf(location), QString::fromLatin1(language.tag),
                                              dark ? QStringLiteral("dark") : QStringLiteral("light"));
                EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
            }
        }
    }
    Localization::instance().setLanguageSource([] { return AppLanguage::system; });
    Localization::instance().refresh();
    Theme::instance().apply(ThemeState{}, ThemeType::defaultTheme, std::nullopt);
}
