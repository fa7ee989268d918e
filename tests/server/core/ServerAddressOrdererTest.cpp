#include "server/core/addresses/ServerAddressOrderer.h"

#include "ui/shell/bus/AppEvents.h"

#include "EventLoop.h"
#include "LoggedLines.h"
#include "ServerWithLines.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantelo;
using test::ServerWithLines;
using test::suppliedHost;
using test::typedHost;

namespace {

const QString kA = QStringLiteral("http://192.168.1.2:4533/");
const QString kB = QStringLiteral("https://music.example.org/");
const QString kC = QStringLiteral("http://10.0.0.2:4533/");
const QString kFixed = QStringLiteral("http://192.168.1.20:5000/");

QStringList rowUrls(const ServerAddressOrderer& orderer)
{
    QStringList out;
    for (const AddressEntry& entry : orderer.entries())
        out << entry.host.url;
    return out;
}

} // namespace

TEST(ServerAddressOrderer, RowsFollowTheRecord)
{
    ServerWithLines server({typedHost(kA), suppliedHost(kFixed)});
    ServerAddressOrderer orderer(server.device.get(), server.config->id());
    ASSERT_EQ(orderer.entries().size(), 2);
    EXPECT_EQ(orderer.entries().at(1).key, kFixed);
    EXPECT_FALSE(orderer.entries().at(1).host.canModify);

    ServerAddressOrderer unknown(server.device.get(), QStringLiteral("no-such-id"));
    EXPECT_TRUE(unknown.entries().isEmpty());
    EXPECT_FALSE(unknown.addServerAddress(kB));
    EXPECT_FALSE(unknown.replaceHostUrl(kA, kB));
    EXPECT_FALSE(unknown.removeServerHost(kA));
    ServerAddressOrderer noDevice(nullptr, server.config->id());
    EXPECT_TRUE(noDevice.entries().isEmpty());
}

TEST(ServerAddressOrderer, AddAndEditAddresses)
{
    ServerWithLines server({typedHost(kA), suppliedHost(kFixed)});
    ServerAddressOrderer orderer(server.device.get(), server.config->id());
    QSignalSpy changed(&orderer, &ServerAddressOrderer::changed);

    EXPECT_TRUE(orderer.addServerAddress(kB));
    EXPECT_EQ(server.urls(), (QStringList{kA, kFixed, kB}));
    EXPECT_EQ(rowUrls(orderer), (QStringList{kA, kFixed, kB}));
    EXPECT_TRUE(server.config->hosts.at(2).canModify);
    EXPECT_EQ(server.saves, 1);
    EXPECT_EQ(changed.count(), 1);
    // An address already in the list adds nothing, saves nothing, tells nobody.
    EXPECT_FALSE(orderer.addServerAddress(kFixed));
    EXPECT_EQ(server.saves, 1);
    EXPECT_EQ(changed.count(), 1);

    // Editing changes the record's address in place; the row keeps its key
    // and the host its flags.
    server.config->hosts[0].cellularPreferred = true;
    EXPECT_TRUE(orderer.replaceHostUrl(kA, kC));
    EXPECT_EQ(server.urls(), (QStringList{kC, kFixed, kB}));
    EXPECT_TRUE(server.config->hosts.at(0).cellularPreferred);
    EXPECT_EQ(orderer.entries().at(0).key, kA);
    EXPECT_EQ(server.saves, 2);
    EXPECT_EQ(changed.count(), 2);
    // Editing to an address another row has is accepted: both carry it.
    EXPECT_TRUE(orderer.replaceHostUrl(kC, kB));
    EXPECT_EQ(server.urls(), (QStringList{kB, kFixed, kB}));
    EXPECT_FALSE(orderer.replaceHostUrl(QStringLiteral("http://gone/"), kA));
    EXPECT_EQ(server.saves, 3);

    // Without a client the record is not edited.
    ServerWithLines clientless({typedHost(kA), typedHost(kB)}, MusicServerType::navidrome, true, false);
    ServerAddressOrderer page(clientless.device.get(), clientless.config->id());
    EXPECT_FALSE(page.replaceHostUrl(kA, kC));
    EXPECT_EQ(clientless.urls(), (QStringList{kA, kB}));
}

TEST(ServerAddressOrderer, ReorderKeepsTheAddressInUse)
{
    test::LoggedLines log;
    ServerWithLines server({typedHost(kA), typedHost(kB), suppliedHost(kFixed)});
    server.api().currentHostIndex = 1;
    server.config->hosts[1].cellularPreferred = true;
    ServerAddressOrderer orderer(server.device.get(), server.config->id());
    QSignalSpy changed(&orderer, &ServerAddressOrderer::changed);

    EXPECT_TRUE(orderer.reorderAddress(kFixed, kA));
    EXPECT_EQ(rowUrls(orderer), (QStringList{kFixed, kA, kB}));
    EXPECT_EQ(server.urls(), (QStringList{kA, kB, kFixed})); // the record changes when the move ends
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(orderer.reorderAddress(QStringLiteral("nope"), kA));

    orderer.finishAddressReorder(kFixed);
    EXPECT_EQ(server.urls(), (QStringList{kFixed, kA, kB}));
    EXPECT_EQ(server.api().currentHostIndex, 2);
    EXPECT_EQ(server.api().baseUrl(), kB);
    EXPECT_TRUE(server.config->hosts.at(2).cellularPreferred);
    EXPECT_EQ(server.saves, 1);
    const QString lines = log.text();
    EXPECT_TRUE(lines.contains(QStringLiteral("Reordering ") + kFixed + QStringLiteral(" -> ") + kA));
    EXPECT_TRUE(lines.contains(QStringLiteral("Reordering finished for ") + kFixed + QStringLiteral("}")));
}

TEST(ServerAddressOrderer, RemovalRefusals)
{
    struct Case {
        const char* name;
        QList<HostInfo> hosts;
        int inUse;
        bool withClient;
        QString remove;
    };
    const Case refused[] = {
        {"address in use", {typedHost(kA), typedHost(kB)}, 1, true, kB},
        {"last address", {typedHost(kA)}, 0, true, kA},
        {"supplied by the server", {typedHost(kA), suppliedHost(kFixed)}, 0, true, kFixed},
        {"not in the list", {typedHost(kA), typedHost(kB)}, 0, true, kC},
        {"no client", {typedHost(kA), typedHost(kB)}, 0, false, kB},
    };
    for (const Case& c : refused) {
        ServerWithLines server(c.hosts, MusicServerType::navidrome, true, c.withClient);
        if (c.withClient)
            server.api().currentHostIndex = c.inUse;
        ServerAddressOrderer orderer(server.device.get(), server.config->id());
        QSignalSpy changed(&orderer, &ServerAddressOrderer::changed);
        const QStringList before = server.urls();
        EXPECT_FALSE(orderer.removeServerHost(c.remove)) << c.name;
        EXPECT_EQ(server.urls(), before) << c.name;
        EXPECT_EQ(orderer.entries().size(), before.size()) << c.name;
        EXPECT_EQ(server.saves, 0) << c.name;
        EXPECT_EQ(changed.count(), 0) << c.name;
    }
}

TEST(ServerAddressOrderer, RemovingABackupBeforeTheAddressInUse)
{
    ServerWithLines server({typedHost(kA), typedHost(kB), typedHost(kC)});
    server.api().currentHostIndex = 2;
    ServerAddressOrderer orderer(server.device.get(), server.config->id());
    QSignalSpy changed(&orderer, &ServerAddressOrderer::changed);
    EXPECT_TRUE(orderer.removeServerHost(kB));
    EXPECT_EQ(server.urls(), (QStringList{kA, kC}));
    EXPECT_EQ(rowUrls(orderer), (QStringList{kA, kC}));
    EXPECT_EQ(server.api().currentHostIndex, 1);
    EXPECT_EQ(server.api().baseUrl(), kC);
    EXPECT_EQ(server.saves, 1);
    EXPECT_EQ(changed.count(), 1);
    // Now the last backup left: afterwards the address in use stands alone.
    EXPECT_TRUE(orderer.removeServerHost(kA));
    EXPECT_EQ(server.api().currentHostIndex, 0);
    EXPECT_EQ(server.api().baseUrl(), kC);
    EXPECT_FALSE(orderer.removeServerHost(kC));
}

TEST(ServerAddressOrderer, AddressSwitchesRedrawThePageUntilItCloses)
{
    ServerWithLines server({typedHost(kA), typedHost(kB)});
    auto* orderer = new ServerAddressOrderer(server.device.get(), server.config->id());
    int redraws = 0;
    QObject::connect(orderer, &ServerAddressOrderer::changed, [&] { ++redraws; });
    publishEvent(ServerHostChangedEvent{false});
    ASSERT_TRUE(test::waitUntil([&] { return redraws == 1; }));
    delete orderer;
    publishEvent(ServerHostChangedEvent{true});
    test::drainEvents();
    EXPECT_EQ(redraws, 1);
}
