/*
 * Checks three small platform services: splitting a model identifier into family and number,
 * choosing one connection kind out of several, and naming the application's states. The connection
 * test uses both ways a kind is passed on, the value returned at once and the event on the bus,
 * which arrives through the event loop.
 */
#include "core/bus/AppEventBus.h"
#include "core/platform/AppLifecycle.h"
#include "core/platform/Connectivity.h"
#include "core/platform/DeviceIdentity.h"

#include "EventLoop.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(DeviceIdentity, FamilyAndModelNumberFromTheModelIdentifier)
{
    // The split falls at the first digit, and the comma stays in the number.
    const MachineIdentity mac = deviceIdentityFrom(QStringLiteral("Mac14,2"), QStringLiteral("studio"));
    EXPECT_EQ(mac.deviceFamily, QStringLiteral("Mac"));
    EXPECT_EQ(mac.modelNumber, QStringLiteral("14,2"));
    EXPECT_EQ(mac.computerName, QStringLiteral("studio"));
    const MachineIdentity book = deviceIdentityFrom(QStringLiteral("MacBookPro18,3"), QStringLiteral("小明的电脑"));
    EXPECT_EQ(book.deviceFamily, QStringLiteral("MacBookPro"));
    EXPECT_EQ(book.modelNumber, QStringLiteral("18,3"));
    // Chinese characters are replaced by the first letters of their pinyin: xiao ming de dian nao
    // gives "xmddn".
    EXPECT_EQ(book.computerName, QStringLiteral("xmddn"));
}

TEST(Connectivity, OneKindByPreferenceIsStoredAndPublished)
{
    AppEventBus bus;
    ConnectivityState connectivity(bus);
    EXPECT_EQ(connectivity.current(), ConnectivityResult::none);
    QObject owner;
    QList<ConnectivityResult> seen;
    bus.eventsOfType<ConnectivityResult>().listen(&owner, [&](ConnectivityResult kind) { seen << kind; });
    // Preference decides, not the place in the list: ethernet stands last here and still wins over
    // vpn and wifi.
    EXPECT_EQ(connectivity.publish({ConnectivityResult::vpn, ConnectivityResult::wifi, ConnectivityResult::ethernet}),
              ConnectivityResult::ethernet);
    EXPECT_EQ(connectivity.publish({ConnectivityResult::mobile, ConnectivityResult::other}),
              ConnectivityResult::mobile);
    EXPECT_EQ(connectivity.current(), ConnectivityResult::mobile);
    EXPECT_EQ(connectivity.publish({ConnectivityResult::none}), ConnectivityResult::none);
    EXPECT_EQ(connectivity.current(), ConnectivityResult::none);
    // Without this the listener might not have run yet, and `seen` would lack events.
    test::drainEvents();
    EXPECT_EQ(seen, (QList<ConnectivityResult>{ConnectivityResult::ethernet, ConnectivityResult::mobile,
                                               ConnectivityResult::none}));
}

TEST(AppLifecycle, StateTexts)
{
    EXPECT_EQ(lifecycleStateText(Qt::ApplicationActive), QStringLiteral("AppLifecycleState.resumed"));
    EXPECT_EQ(lifecycleStateText(Qt::ApplicationSuspended), QStringLiteral("AppLifecycleState.paused"));
}
