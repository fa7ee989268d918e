#include "EventLoop.h"
#include "QmlScreen.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

const QByteArray kFrame = R"(
    import QtQuick
    import Vantelo
    NavigationSidebar {
        model: null
        nowPlayingPanel: Component { Item { objectName: "panelContent" } }
    })";

} // namespace

// The now-playing panel is made when first asked for and kept when it
// closes; nothing in that chain warns (a binding loop on the loader did).
TEST(NavigationSidebar, TheNowPlayingPanelIsMadeOnceAskedForWithoutAWarning)
{
    test::QmlScreen screen;
    QStringList warnings;
    QObject::connect(&screen.engine(), &QQmlEngine::warnings, [&warnings](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors)
            warnings << error.toString();
    });
    ASSERT_TRUE(screen.loadData(kFrame)) << screen.errors().toStdString();
    EXPECT_EQ(screen.item(QStringLiteral("panelContent")), nullptr) << "not made before it is asked for";

    screen.sharedUiState().setNowPlayingPanelShown(true);
    test::drainEvents();
    EXPECT_NE(screen.item(QStringLiteral("panelContent")), nullptr);
    screen.sharedUiState().setNowPlayingPanelShown(false);
    test::drainEvents();
    EXPECT_NE(screen.item(QStringLiteral("panelContent")), nullptr) << "kept: it slides itself away";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// A panel already asked for when the frame is built is made at once.
TEST(NavigationSidebar, APanelAskedForBeforehandIsMadeWithTheFrame)
{
    test::QmlScreen screen;
    screen.sharedUiState().setNowPlayingPanelShown(true);
    ASSERT_TRUE(screen.loadData(kFrame)) << screen.errors().toStdString();
    EXPECT_NE(screen.item(QStringLiteral("panelContent")), nullptr);
}

// The sidebar's list and its scroll bar read by name.
TEST(NavigationSidebar, TheListAndItsScrollBarAreNamed)
{
    test::QmlScreen screen;
    ASSERT_TRUE(screen.loadData(kFrame)) << screen.errors().toStdString();
    QQuickItem* list = screen.item(QStringLiteral("sidebarList"));
    ASSERT_NE(list, nullptr);
    QQuickItem* bar = nullptr;
    for (QQuickItem* child : list->childItems())
        if (child->inherits("QQuickScrollBar"))
            bar = child;
    ASSERT_NE(bar, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ScrollBar);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Music Library · Scroll bar"));
}
