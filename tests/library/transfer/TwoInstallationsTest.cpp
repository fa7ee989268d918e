/*
 * Runs whole transfers over the loopback address, with a separate program as the sender. A
 * receiving page owns the listening server, its pairing text is handed to the program as an
 * argument, and the test waits for the consent panel and for the program's exit. One test accepts,
 * saves part of what arrived and checks where each piece ended up; the other pairs with a wrong
 * secret and expects no trace of the attempt.
 */
#include "TransferFixture.h"

#include "core/secrets/SecretFields.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/NetworkSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/AppBloc.h"
#include "library/transfer/DataTransferPageModel.h"
#include "library/transfer/ReceiveDataPageModel.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/ServerSecrets.h"

#include "FakeServerApi.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace vantelo;
using test::awaitTask;

namespace {

// This process receives with a profile of its own; the peer program sends
// from another one.
class TwoInstallations : public test::ReceivingProfileFixture {
protected:
    // A failed ASSERT leaves a test early, with the peer still running. kill() does not wait, so
    // waitForFinished() holds on until the process is gone, before the QProcess member is
    // destroyed.
    ~TwoInstallations() override
    {
        if (peer.state() != QProcess::NotRunning) {
            peer.kill();
            peer.waitForFinished();
        }
    }

    void startPeer(const QString& text)
    {
        peer.setProgram(QStringLiteral(VANTELO_PEERS_DIR "/transfer_peer"));
        peer.setArguments({text});
        peer.start();
        ASSERT_TRUE(peer.waitForStarted());
    }

    // Also true before the peer was started, so it says something only after startPeer().
    bool peerFinished() const { return peer.state() == QProcess::NotRunning; }

    QProcess peer;
};

} // namespace

TEST_F(TwoInstallations, TheTickedServerAndNetworkArriveWithThePasswordInTheSecretStore)
{
    // Declared ahead of the page because the server's callback writes to it: locals are destroyed
    // in reverse order, so the string outlives the callback.
    QString received;
    ReceiveDataPageModel page(std::make_unique<DataTransferServer>(
        QStringList{QStringLiteral("127.0.0.1")}, [&](const QString& text) { received = text; }));
    startPeer(page.pairingText());
    ASSERT_TRUE(test::waitUntil([&] { return page.consentVisible(); }, 60000));
    page.accept(*page.shownCode());
    // Both conditions are needed. The text can arrive while the peer is still waiting for its
    // answer, and the exit code means something only once the process has ended.
    ASSERT_TRUE(test::waitUntil([&] { return !received.isEmpty() && peerFinished(); }, 60000));
    EXPECT_EQ(peer.exitCode(), 0) << "the peer was told \"Sent Success\"";

    const auto data = DataTransferPageModel::forReceiving(registry, sections, *secrets, appBloc, received);
    ASSERT_EQ(data->serverRows().size(), 2);
    EXPECT_EQ(data->sectionRows().size(), 2);
    // One server and one section are left out on purpose, so that saving everything that was
    // received would fail the checks below.
    data->setServerChecked(QStringLiteral("p2"), false);
    data->setSectionChecked(TransferSection::network, true);
    const WithOutcome<bool> saved = awaitTask(data->press(busy()));
    EXPECT_TRUE(saved.outcome.isNone());
    EXPECT_EQ(busyOpened, 1);
    EXPECT_EQ(busyOpen, 0);

    const ClientDevicePtr device = this->device();
    ASSERT_TRUE(device->server(QStringLiteral("p1")));
    EXPECT_FALSE(device->server(QStringLiteral("p2")));
    EXPECT_EQ(sections.network.read().proxyAddress, "10.2.2.2:3128");
    EXPECT_FALSE(sections.customApi.read().lyricUrl);
    const QString settingsFile = storedText("music_server");
    EXPECT_TRUE(settingsFile.contains(QStringLiteral("Peer p1")));
    // The search text has no number at its end, so it would find the password of either server,
    // including the one that was not saved.
    EXPECT_FALSE(settingsFile.contains(QStringLiteral("peer-PASSWORD")));
    const Json kept = awaitTask(storedSecrets(*secrets, serverSecretKey(QStringLiteral("p1"))));
    EXPECT_NE(kept.dump().find("peer-PASSWORD-1"), std::string::npos);

    // The log must not give away the password, the pairing secret or the payload. Only the first
    // nine characters of the secret are searched for, so a line that prints it shortened to nine
    // or more is caught as well.
    const QString secret = secretText(page.server().secret());
    for (const QString& line : logMessages()) {
        EXPECT_FALSE(line.contains(QStringLiteral("peer-PASSWORD"))) << line.toStdString();
        EXPECT_FALSE(line.contains(secret.left(9))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("10.2.2.2"))) << "no payload: " << line.toStdString();
    }
}

TEST_F(TwoInstallations, AWrongSecretDeliversNothing)
{
    QString received;
    ReceiveDataPageModel page(std::make_unique<DataTransferServer>(
        QStringList{QStringLiteral("127.0.0.1")}, [&](const QString& text) { received = text; }));
    QList<Outcome> told;
    QObject::connect(&page, &ReceiveDataPageModel::announced, [&](const Outcome& outcome) { told << outcome; });
    // The port is the right one and only the secret differs, so the peer does reach the server and
    // fails on the secret, not on the connection.
    const QString text = pairingText(QHostAddress::LocalHost, page.server().port(), QByteArray(32, 'w'));
    startPeer(text);
    ASSERT_TRUE(test::waitUntil([&] { return peerFinished(); }, 60000));
    EXPECT_EQ(peer.exitCode(), 1);
    // Delivers what is still queued. Without it the checks for "nothing arrived" could pass merely
    // because an event had not been handled yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty());
    EXPECT_FALSE(page.consentVisible());
    EXPECT_TRUE(told.isEmpty()) << "no \"A new device has joined\" for an unproven peer";
}
