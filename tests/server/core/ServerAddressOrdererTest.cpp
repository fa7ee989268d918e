/*
 * Exercises the list behind a server's address page: rows read from the configuration record, and
 * the adding, editing, moving and removing of addresses. The tests build a `ServerWithLines`, open
 * a `ServerAddressOrderer` over its device, configuration id and bus, and then compare the page's
 * rows with the record's own addresses. The fixture's `saves` counts the device's
 * configuration-changed callbacks, and a spy on `changed` counts what the page is told. Adding,
 * editing and removing reach the record at once, while a move touches only the rows until it is
 * finished.
 */
#include "server/core/addresses/ServerAddressOrderer.h"

#include "model/events/AppEvents.h"
#include "server/registry/ServerRegistry.h"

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

const QString kRowA = QStringLiteral("http://192.168.1.2:4533/");
const QString kRowB = QStringLiteral("https://music.example.org/");
const QString kRowC = QStringLiteral("http://10.0.0.2:4533/");
const QString kFixed = QStringLiteral("http://192.168.1.20:5000/");

// Reads the address each row holds now, not its `key`: after an edit the key is still the old
// address, so the two can differ.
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
    ServerWithLines server({typedHost(kRowA), suppliedHost(kFixed)});
    ServerAddressOrderer orderer(server.device.get(), server.config->id(), server.bus);
    ASSERT_EQ(orderer.entries().size(), 2);
    // A row's key starts out as the address of the host it was built from.
    EXPECT_EQ(orderer.entries().at(1).key, kFixed);
    EXPECT_FALSE(orderer.entries().at(1).host.canModify);

    // An id the device doesn't hold gives an empty list, and each edit answers false instead of
    // failing.
    ServerAddressOrderer unknown(server.device.get(), QStringLiteral("no-such-id"), server.bus);
    EXPECT_TRUE(unknown.entries().isEmpty());
    EXPECT_FALSE(unknown.addServerAddress(kRowB));
    EXPECT_FALSE(unknown.replaceHostUrl(kRowA, kRowB));
    EXPECT_FALSE(unknown.removeServerHost(kRowA));
    ServerAddressOrderer noDevice(nullptr, server.config->id(), server.bus);
    EXPECT_TRUE(noDevice.entries().isEmpty());

    // A page opens its orderer over the registry's device record.
    ServerRegistry registry;
    // The registry has no device record yet, but an orderer still comes back and can be asked for
    // its rows.
    EXPECT_TRUE(startServerAddressOrderer(server.config->id(), registry, server.bus)->entries().isEmpty());
    registry.attachClientDevice(server.device);
    EXPECT_EQ(startServerAddressOrderer(server.config->id(), registry, server.bus)->entries().size(), 2);
}

TEST(ServerAddressOrderer, AddAndEditAddresses)
{
    ServerWithLines server({typedHost(kRowA), suppliedHost(kFixed)});
    ServerAddressOrderer orderer(server.device.get(), server.config->id(), server.bus);
    QSignalSpy changed(&orderer, &ServerAddressOrderer::changed);

    EXPECT_TRUE(orderer.addServerAddress(kRowB));
    EXPECT_EQ(server.urls(), (QStringList{kRowA, kFixed, kRowB}));
    EXPECT_EQ(rowUrls(orderer), (QStringList{kRowA, kFixed, kRowB}));
    // An address added through the page may be edited later, unlike the supplied one at index 1.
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
    // Only the first host's `url` becomes `kRowC`. The preference flag set just above would be
    // lost if the edit put a new host in its place.
    EXPECT_TRUE(orderer.replaceHostUrl(kRowA, kRowC));
    EXPECT_EQ(server.urls(), (QStringList{kRowC, kFixed, kRowB}));
    EXPECT_TRUE(server.config->hosts.at(0).cellularPreferred);
    EXPECT_EQ(orderer.entries().at(0).key, kRowA);
    EXPECT_EQ(server.saves, 2);
    EXPECT_EQ(changed.count(), 2);
    // Editing to an address another row has is accepted: both carry it.
    EXPECT_TRUE(orderer.replaceHostUrl(kRowC, kRowB));
    // The first argument is matched with the address now in the record, not with the row's key:
    // row 0 is still keyed `kRowA` but was found as `kRowC`.
    EXPECT_EQ(server.urls(), (QStringList{kRowB, kFixed, kRowB}));
    EXPECT_FALSE(orderer.replaceHostUrl(QStringLiteral("http://gone/"), kRowA));
    // Three saves: the added address and two accepted edits. The edit of an address nobody has
    // left no save.
    EXPECT_EQ(server.saves, 3);

    // Without a client the record is not edited.
    ServerWithLines clientless({typedHost(kRowA), typedHost(kRowB)}, MusicServerType::navidrome, true, false);
    ServerAddressOrderer page(clientless.device.get(), clientless.config->id(), clientless.bus);
    EXPECT_FALSE(page.replaceHostUrl(kRowA, kRowC));
    EXPECT_EQ(clientless.urls(), (QStringList{kRowA, kRowB}));
}

TEST(ServerAddressOrderer, ReorderKeepsTheAddressInUse)
{
    test::LoggedLines log;
    ServerWithLines server({typedHost(kRowA), typedHost(kRowB), suppliedHost(kFixed)});
    // `kRowB` is the address in use. The same host also gets the cellular flag, so the test can
    // follow the whole host through the move and not just its address.
    server.api().currentHostIndex = 1;
    server.config->hosts[1].cellularPreferred = true;
    ServerAddressOrderer orderer(server.device.get(), server.config->id(), server.bus);
    QSignalSpy changed(&orderer, &ServerAddressOrderer::changed);

    // The moved row takes the target's place and the others shift down: A, B, fixed becomes fixed,
    // A, B.
    EXPECT_TRUE(orderer.reorderAddress(kFixed, kRowA));
    EXPECT_EQ(rowUrls(orderer), (QStringList{kFixed, kRowA, kRowB}));
    EXPECT_EQ(server.urls(), (QStringList{kRowA, kRowB, kFixed})); // the record changes when the move ends
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(orderer.reorderAddress(QStringLiteral("nope"), kRowA));

    orderer.finishAddressReorder(kFixed);
    EXPECT_EQ(server.urls(), (QStringList{kFixed, kRowA, kRowB}));
    // `currentHostIndex` is a position in the record's list, so it has to follow its address.
    // `kRowB` went from 1 to 2; an index left at 1 would now select `kRowA`.
    EXPECT_EQ(server.api().currentHostIndex, 2);
    EXPECT_EQ(server.api().baseUrl(), kRowB);
    EXPECT_TRUE(server.config->hosts.at(2).cellularPreferred);
    // The whole move costs one save, made when it is finished.
    EXPECT_EQ(server.saves, 1);
    const QString lines = log.text();
    EXPECT_TRUE(lines.contains(QStringLiteral("Reordering ") + kFixed + QStringLiteral(" -> ") + kRowA));
    EXPECT_TRUE(lines.contains(QStringLiteral("Reordering finished for ") + kFixed + QStringLiteral("}")));
}

TEST(ServerAddressOrderer, RemovalRefusals)
{
    struct Case {
        const char* name;
        QList<HostInfo> hosts;
        // Position in `hosts` of the address in use; not read when `withClient` is false.
        int inUse;
        bool withClient;
        QString remove;
    };
    const Case refused[] = {
        {"address in use", {typedHost(kRowA), typedHost(kRowB)}, 1, true, kRowB},
        {"last address", {typedHost(kRowA)}, 0, true, kRowA},
        {"supplied by the server", {typedHost(kRowA), suppliedHost(kFixed)}, 0, true, kFixed},
        {"not in the list", {typedHost(kRowA), typedHost(kRowB)}, 0, true, kRowC},
        {"no client", {typedHost(kRowA), typedHost(kRowB)}, 0, false, kRowB},
    };
    for (const Case& c : refused) {
        ServerWithLines server(c.hosts, MusicServerType::navidrome, true, c.withClient);
        // `api()` dereferences the client pointer, so the index can be set only when the fixture
        // made a client.
        if (c.withClient)
            server.api().currentHostIndex = c.inUse;
        ServerAddressOrderer orderer(server.device.get(), server.config->id(), server.bus);
        QSignalSpy changed(&orderer, &ServerAddressOrderer::changed);
        const QStringList before = server.urls();
        EXPECT_FALSE(orderer.removeServerHost(c.remove)) << c.name;
        EXPECT_EQ(server.urls(), before) << c.name;
        EXPECT_EQ(orderer.entries().size(), before.size()) << c.name;
        // A refusal must leave no trace: same addresses, same rows, no save and no signal.
        EXPECT_EQ(server.saves, 0) << c.name;
        EXPECT_EQ(changed.count(), 0) << c.name;
    }
}

TEST(ServerAddressOrderer, RemovingABackupBeforeTheAddressInUse)
{
    ServerWithLines server({typedHost(kRowA), typedHost(kRowB), typedHost(kRowC)});
    // `kRowC` is in use, behind the address about to be removed.
    server.api().currentHostIndex = 2;
    ServerAddressOrderer orderer(server.device.get(), server.config->id(), server.bus);
    QSignalSpy changed(&orderer, &ServerAddressOrderer::changed);
    EXPECT_TRUE(orderer.removeServerHost(kRowB));
    EXPECT_EQ(server.urls(), (QStringList{kRowA, kRowC}));
    EXPECT_EQ(rowUrls(orderer), (QStringList{kRowA, kRowC}));
    // Removing `kRowB` at index 1 moves `kRowC` from 2 to 1. Without the matching step down, the
    // index would point past the end of a list of two.
    EXPECT_EQ(server.api().currentHostIndex, 1);
    EXPECT_EQ(server.api().baseUrl(), kRowC);
    EXPECT_EQ(server.saves, 1);
    EXPECT_EQ(changed.count(), 1);
    // Now the last backup left: afterwards the address in use stands alone.
    EXPECT_TRUE(orderer.removeServerHost(kRowA));
    EXPECT_EQ(server.api().currentHostIndex, 0);
    EXPECT_EQ(server.api().baseUrl(), kRowC);
    // The one address left is also the one in use, so it stays.
    EXPECT_FALSE(orderer.removeServerHost(kRowC));
}

TEST(ServerAddressOrderer, AddressSwitchesRedrawThePageUntilItCloses)
{
    ServerWithLines server({typedHost(kRowA), typedHost(kRowB)});
    // Held by a plain pointer because the test deletes it halfway, as closing the page would.
    auto* orderer = new ServerAddressOrderer(server.device.get(), server.config->id(), server.bus);
    int redraws = 0;
    QObject::connect(orderer, &ServerAddressOrderer::changed, [&] { ++redraws; });
    server.bus.publishEvent(ServerHostChangedEvent{false});
    ASSERT_TRUE(test::waitUntil([&] { return redraws == 1; }));
    delete orderer;
    server.bus.publishEvent(ServerHostChangedEvent{true});
    // Gives a late delivery the chance to run before the count is read; otherwise a redraw still
    // waiting in the event loop would go unnoticed.
    test::drainEvents();
    EXPECT_EQ(redraws, 1);
}
