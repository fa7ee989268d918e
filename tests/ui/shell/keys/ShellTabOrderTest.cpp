#include "core/shell/SharedUiState.h"
#include "ui/router/AppRouter.h"
#include "ui/login/LoginOverlayModel.h"
#include "ui/root/PageShell.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

bool inside(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (; item; item = item->parentItem())
        if (item == ancestor)
            return true;
    return false;
}

// Waits for the scene to settle: the panel's slide runs on the animation timer.
void settle(test::QmlScreen& screen, const std::function<bool()>& done)
{
    EXPECT_TRUE(test::waitUntil([&] {
        screen.grab();
        return done();
    }));
}

// Tab walks the window's controls: it reaches the song list of the page and
// never enters the now-playing page once that is closed.
TEST(ShellTabOrder, TabReachesTheListAndSkipsTheClosedNowPlayingPage)
{
    test::QmlScreen screen;
    screen.pageShell().loginOverlay()->close();
    ASSERT_TRUE(screen.loadData(R"(
        import Vantelo
        ShellContent { router: AppServices.router })"))
        << screen.errors().toStdString();
    ASSERT_TRUE(screen.router().go(QStringLiteral("/songs?type=all_music")));
    settle(screen, [&] { return screen.item(QStringLiteral("songsList")) != nullptr; });

    screen.sharedUiState().setNowPlayingPanelShown(true);
    QQuickItem* loader = screen.item(QStringLiteral("nowPlayingPanelLoader"));
    ASSERT_NE(loader, nullptr);
    settle(screen, [&] { return loader->property("item").value<QQuickItem*>() != nullptr; });
    auto* page = loader->property("item").value<QQuickItem*>();
    ASSERT_NE(page, nullptr);
    // Closed while it may still be sliding out.
    screen.sharedUiState().setNowPlayingPanelShown(false);
    screen.grab();

    QQuickItem* list = screen.item(QStringLiteral("songsList"));
    ASSERT_NE(list, nullptr);
    bool reachedList = false;
    QStringList intoClosedPage;
    for (int press = 0; press < 60; ++press) {
        screen.pressKey(Qt::Key_Tab);
        QQuickItem* focused = screen.window().activeFocusItem();
        reachedList = reachedList || inside(focused, list);
        if (inside(focused, page))
            intoClosedPage << focused->objectName();
    }
    EXPECT_TRUE(reachedList);
    EXPECT_TRUE(intoClosedPage.isEmpty()) << intoClosedPage.join(',').toStdString();
}

} // namespace
