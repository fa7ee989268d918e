/*
 * Joins the sidebar model to a SidebarFeed over a server registry and an AppBloc, and checks that
 * a restart with a server gives the model that server's entries. The same click on index 2 is made
 * before and after: first it ends in the notifier that asks for the picker, then in a page on the
 * router.
 */
#include "core/shell/AppBloc.h"
#include "core/bus/AppEventBus.h"
#include "library/home/HomeDataBloc.h"
#include "library/status/LibraryBloc.h"
#include "server/registry/ServerKinds.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"
#include "ui/router/AppRouter.h"
#include "ui/shell/CurrentRouteNotifier.h"
#include "ui/widgets/LibraryNotifier.h"
#include "ui/shell/sidebar/SidebarFeed.h"
#include "ui/shell/sidebar/SidebarModel.h"

#include "EventLoop.h"
#include "fakes/TestServerRecords.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

QStringList labels(const SidebarModel& model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << model.data(model.index(row), SidebarModel::LabelRole).toString();
    return list;
}

} // namespace

// Before a login the sidebar's entries open the service picker; once a
// server is current (the restart after "Enter Home Page") they open pages,
// with the entries of that server's kind.
TEST(SidebarFeed, EntriesFollowTheServerThatBecomesCurrent)
{
    ServerRegistry servers;
    installServerApis(servers.apiFactories());
    AppBloc app;
    AppEventBus bus;
    AppRouter router{bus};
    CurrentRouteNotifier currentRoute{bus};
    LibraryNotifier noLibrary;
    // Starts as false, so that a later true can come from the click alone.
    noLibrary.setNoLibrary(false);
    SidebarModel sidebar(router, currentRoute, noLibrary);
    const SectionHolder<PlayerSettings> player;
    // The app bloc is the one source given; the other three stay null. Declared after all it
    // refers to, the feed is destroyed before them.
    SidebarFeed feed(sidebar, servers, player, SidebarSources{nullptr, nullptr, nullptr, &app});

    sidebar.activate(2);
    EXPECT_TRUE(noLibrary.noLibrary()) << "no server yet: the picker";
    EXPECT_FALSE(labels(sidebar).contains(QStringLiteral("Album Artist")));

    noLibrary.setNoLibrary(false);
    test::TestServerRecords records = test::makeTestServer(MusicServerType::navidrome, QUrl(QStringLiteral("http://127.0.0.1:9")),
                                                           test::aliceCredentials());
    test::attachTestServer(servers, records);
    // The restart is handled in the event loop, so the labels are read once the bloc has reached
    // AppRestarted.
    app.add(RestartAppEvent{true, true, {}});
    ASSERT_TRUE(test::waitUntil([&] { return std::holds_alternative<AppRestarted>(app.state()); }));
    EXPECT_TRUE(labels(sidebar).contains(QStringLiteral("Album Artist"))) << "the entries of a Navidrome server";
    sidebar.activate(2);
    EXPECT_FALSE(noLibrary.noLibrary());
    EXPECT_EQ(router.currentName(), QStringLiteral("songs"));
    EXPECT_EQ(router.stack().back().match.queryParameters.value(QStringLiteral("type")), QStringLiteral("all_music"));
    // Done while records still exists: declared after servers, it is destroyed before it.
    servers.detachClientDevice();
}
