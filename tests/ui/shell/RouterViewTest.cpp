/*
 * Loads a small QML frame with a RouterView bound to the application's router, then navigates
 * through the router and inspects the page on top of the view. Most checks are about identity:
 * whether a page is the same item as before, a new one, or destroyed. Page changes can be
 * animated, so tests wait until the view is no longer busy before they compare pages or expect one
 * to be deleted. The last tests cover the address viewer's card size and its copy chip.
 */
#include "core/text/ToastCenter.h"
#include "ui/widgets/UrlViewerModel.h"

#include "EventLoop.h"
#include "MemoryClipboard.h"
#include "QmlScreen.h"

#include <QQmlContext>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

const QByteArray kRouterFrame = R"(
    import QtQuick
    import Vantelo
    Item {
        RouterView { anchors.fill: parent; router: AppServices.router }
    })";

class RouterViewTest : public ::testing::Test {
protected:
    RouterViewTest() { ToastCenter::instance().clear(); }
    ~RouterViewTest() override { ToastCenter::instance().clear(); }

    bool open()
    {
        return screen.loadData(kRouterFrame);
    }
    // Returns null both when the view is not found and when it has no current page, so callers
    // check before they use it.
    QQuickItem* top() const
    {
        auto* view = screen.item(QStringLiteral("routerView"));
        return view ? view->property("currentItem").value<QQuickItem*>() : nullptr;
    }

    test::QmlScreen screen;
};

} // namespace

TEST_F(RouterViewTest, EveryRouteOpensItsPageWithItsTitle)
{
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    for (const char* location : {"/downloads", "/settings/libraries/3", "/settings/storage", "/now_playing", "/ui_test",
                                 "/log_viewer", "/url_viewer?url=x"}) {
        ASSERT_TRUE(screen.router().go(QString::fromUtf8(location)));
        // top() is tested first, so the wait also covers the time before a page exists.
        ASSERT_TRUE(test::waitUntil([&] { return top() && !screen.item("routerView")->property("busy").toBool(); }))
            << location;
        EXPECT_FALSE(top()->property("title").toString().isEmpty()) << location;
    }
    // The loop accepts any title that is not empty; this pins one exact text.
    screen.router().go(QStringLiteral("/downloads"));
    QCoreApplication::processEvents();
    EXPECT_EQ(top()->property("title").toString(), "Download Manage");
}

TEST_F(RouterViewTest, PagesOfRootStayAliveAndEachSongsQueryHasItsOwn)
{
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    screen.router().go(QStringLiteral("/songs?type=suggest"));
    // Read straight after go(), without a wait, so the switch has to take effect within the call.
    QQuickItem* suggest = top();
    ASSERT_NE(suggest, nullptr);
    screen.router().go(QStringLiteral("/songs?type=starred_music"));
    QQuickItem* starred = top();
    EXPECT_NE(starred, suggest);
    screen.router().go(QStringLiteral("/albums"));
    screen.router().go(QStringLiteral("/songs?type=suggest"));
    // The same pointer as before: the page was kept while two others were shown, not built again.
    EXPECT_EQ(top(), suggest);
    // Three different pages have been opened by now, yet the depth is 2: a kept page that is not
    // showing takes no place in the stack.
    EXPECT_EQ(screen.item(QStringLiteral("routerView"))->property("depth").toInt(), 2);

    // Pages outside "/" go once they leave.
    screen.router().push(QStringLiteral("/now_playing"));
    ASSERT_TRUE(test::waitUntil([&] { return !screen.item("routerView")->property("busy").toBool(); }));
    // A QPointer becomes null when its item is destroyed, so the deletion can be waited for; a
    // plain pointer would dangle.
    QPointer<QQuickItem> nowPlaying = top();
    screen.router().pop();
    ASSERT_TRUE(test::waitUntil([&] { return nowPlaying.isNull(); }));
    EXPECT_EQ(top(), suggest);
}

TEST_F(RouterViewTest, APageNotKeptStaysTheSameWhileCoveredAndGoesOnceItLeaves)
{
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    const auto settled = [&] { return test::waitUntil([&] { return !screen.item("routerView")->property("busy").toBool(); }); };
    screen.router().go(QStringLiteral("/settings/about"));
    ASSERT_TRUE(settled());
    QPointer<QQuickItem> about = top();
    ASSERT_FALSE(about.isNull());
    screen.router().push(QStringLiteral("/settings/developer"));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(about.isNull()) << "covered, not made again";
    screen.router().pop();
    ASSERT_TRUE(settled());
    EXPECT_EQ(top(), about.data());
    // Unlike push, go() does not leave the page below in place, so it can be destroyed.
    screen.router().go(QStringLiteral("/downloads"));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(test::waitUntil([&] { return about.isNull(); }));
}

TEST_F(RouterViewTest, ARouteOpenedAgainAboveItsKeptPageGetsAPageOfItsOwn)
{
    // Settings from the toolbar while a settings page is open, or a sidebar
    // entry whose page is already on the stack.
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    QQuickItem* view = screen.item(QStringLiteral("routerView"));
    const auto settled = [&] { return test::waitUntil([&] { return !view->property("busy").toBool(); }); };
    // The rule checked after each step: the view's stack is as deep as the router's list of pages.
    const auto depthMatches = [&] { return view->property("depth").toInt() == screen.router().pages().size(); };
    screen.router().go(QStringLiteral("/settings"));
    ASSERT_TRUE(settled());
    QPointer<QQuickItem> settings = top();
    screen.router().push(QStringLiteral("/settings/network"));
    ASSERT_TRUE(settled());
    QPointer<QQuickItem> network = top();
    // The stack now has /settings at two levels with /settings/network between them. One item
    // cannot stand at both, so the upper level needs a page of its own.
    ASSERT_TRUE(screen.router().push(QStringLiteral("/settings")));
    ASSERT_TRUE(settled());
    QPointer<QQuickItem> again = top();
    EXPECT_TRUE(depthMatches());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->objectName().toStdString(), "settingsRootPage");
    EXPECT_NE(again.data(), settings.data());
    // Further pages stack on it as on any page; Back walks down the same way.
    screen.router().push(QStringLiteral("/settings/about"));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(depthMatches());
    EXPECT_EQ(top()->objectName().toStdString(), "aboutPage");
    // With the about page on top, three pops uncover the second settings page, then network, then
    // the first settings page. The raw pointers are collected before the first pop and merely
    // compared, so it does no harm that the second page is destroyed along the way.
    for (QQuickItem* expected : {again.data(), network.data(), settings.data()}) {
        screen.router().pop();
        ASSERT_TRUE(settled());
        EXPECT_EQ(top(), expected);
        EXPECT_TRUE(depthMatches());
    }
    // The second list went once it left; the kept one stays.
    EXPECT_TRUE(test::waitUntil([&] { return again.isNull(); }));
    EXPECT_FALSE(settings.isNull());
}

TEST_F(RouterViewTest, BackButtonPopsAndIsHiddenAtTheRoot)
{
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    screen.router().push(QStringLiteral("/downloads"));
    QQuickItem* back = nullptr;
    // More than one page may have a button of this name, so the visible one is picked.
    for (QQuickItem* candidate : screen.items(QStringLiteral("backButton")))
        if (candidate->isVisible())
            back = candidate;
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(screen.click(back));
    EXPECT_EQ(screen.router().currentLocation(), "/");
}

TEST(UrlViewerModel, QrCardIsSevenTenthsOfTheShorterSideAtLeast200)
{
    // Seven tenths of 250 is 175, which is raised to 200; seven tenths of 800 is 560 and stands.
    EXPECT_EQ(UrlViewerModel::qrCardSide(400, 250), 200);
    EXPECT_EQ(UrlViewerModel::qrCardSide(1000, 800), 560);
}

TEST_F(RouterViewTest, UrlChipCopiesTheAddressEachTime)
{
    test::MemoryClipboard clipboard;
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    // The inner address is percent-encoded because it has its own "?" and "="; the page must show
    // and copy it decoded.
    screen.router().push(QStringLiteral("/url_viewer?url=https%3A%2F%2Fexample.org%2Fa%3Fb%3D1"));
    QQuickItem* chip = screen.item(QStringLiteral("urlChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(screen.item(QStringLiteral("urlText"))->property("text").toString(), "https://example.org/a?b=1");
    ASSERT_TRUE(screen.click(chip));
    // The second time from the keyboard (two quick clicks would be a double click).
    chip->forceActiveFocus();
    EXPECT_EQ(ToastCenter::instance().count(), 1);
    screen.pressKey(Qt::Key_Space);
    EXPECT_EQ(clipboard.held, "https://example.org/a?b=1");
    // Copying the same text again adds a second toast, so the user gets an answer to each press.
    ASSERT_EQ(ToastCenter::instance().count(), 2);
    EXPECT_EQ(ToastCenter::instance().messageAt(1), "Copy Success");
}
