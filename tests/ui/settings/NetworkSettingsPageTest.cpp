#include "core/settings/NetworkSettings.h"
#include "core/text/ToastCenter.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"
#include "ui/settings/NetworkSettingsModel.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "FakeServerApi.h"
#include "SettingsPagesFixture.h"
#include "fakes/UnreachableAddress.h"

#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

class NetworkSettingsPageTest : public SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        installFakeServerApis(registry.apiFactories());
        proxy.setFallback([](const RecordedRequest&) { return FakeReply::text("via proxy"); });
        server.setFallback([](const RecordedRequest&) { return FakeReply::text("direct"); });
        loadPages();
    }
    void TearDown() override
    {
        registry.detachClientDevice();
        SettingsPagesFixture::TearDown();
    }

    // Makes a Navidrome server at `address` the one in use.
    void useServerAt(const QString& address)
    {
        NewServerConfigOptions options;
        options.username = QStringLiteral("u");
        const QList<HostInfo> hosts{HostInfo{address, true, false, std::nullopt}};
        ServerConfigPtr config = newServerConfig({}, hosts, MusicServerType::navidrome, options);
        registry.attachClientDevice(newClientDevice(testDeviceIdentity(), {config}, config->id()));
    }
    NetworkSettingsModel* openPage()
    {
        EXPECT_TRUE(screen.router().go(QStringLiteral("/settings/network")));
        EXPECT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("networkSettingsPage")) != nullptr; }));
        return screen.item(QStringLiteral("networkSettingsPage"))->findChild<NetworkSettingsModel*>();
    }
    QQuickItem* field() const { return screen.item(QStringLiteral("networkProxyAddressField")); }
    void type(const QString& text) { field()->setProperty("text", text); }
    void tapCheck() { QMetaObject::invokeMethod(screen.item(QStringLiteral("networkCheckRow")), "clicked"); }
    void useProxy(bool enabled, const QString& address)
    {
        settings.network.get().enableProxy = enabled;
        settings.network.get().proxyAddress = address;
        saveSection(settings.network);
    }
    QString proxyAt(quint16 port) const { return QStringLiteral("127.0.0.1:%1").arg(port); }

    FakeHttpServer proxy;
    FakeHttpServer server;
};

TEST_F(NetworkSettingsPageTest, ACheckThroughALiveProxyStoresTheTypedAddressOnce)
{
    useServerAt(QStringLiteral("http://music.test/"));
    useProxy(true, QStringLiteral("127.0.0.1:1"));
    NetworkSettingsModel* model = openPage();
    ASSERT_TRUE(model);
    EXPECT_EQ(screen.item(QStringLiteral("networkCheckRow"))->property("description").toString(),
              QStringLiteral("http://music.test/"));
    type(proxyAt(proxy.port()));
    tapCheck();
    EXPECT_TRUE(model->checking());
    EXPECT_FALSE(screen.item(QStringLiteral("networkCheckRow"))->isEnabled());
    tapCheck();
    ASSERT_TRUE(waitUntil([&] { return !model->checking(); }));

    ASSERT_EQ(proxy.requests().size(), 1) << "two taps, one request";
    EXPECT_EQ(lastToast(), QStringLiteral("Connection Successful"));
    const NetworkSettings written = stored<NetworkSettings>();
    EXPECT_EQ(written.proxyAddress, proxyAt(proxy.port()));
    EXPECT_TRUE(written.enableProxy);
    EXPECT_TRUE(screen.item(QStringLiteral("networkCheckRow"))->isEnabled());
}

TEST_F(NetworkSettingsPageTest, ADeadProxyFailsTheCheckAndKeepsTheStoredAddress)
{
    RefusingAddress dead;
    useServerAt(server.url(QStringLiteral("/")));
    useProxy(true, QStringLiteral("127.0.0.1:7890"));
    NetworkSettingsModel* model = openPage();
    type(proxyAt(quint16(dead.url().port())));
    tapCheck();
    ASSERT_TRUE(waitUntil([&] { return !model->checking(); }));

    EXPECT_TRUE(server.requests().isEmpty()) << "the proxy alone is asked, never the direct fallback";
    ASSERT_GE(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().kindAt(ToastCenter::instance().count() - 1), ToastKind::error);
    EXPECT_TRUE(lastToast().contains(QStringLiteral("ConnectionRefused"))) << lastToast().toStdString();
    EXPECT_EQ(stored<NetworkSettings>().proxyAddress, QStringLiteral("127.0.0.1:7890"));
    EXPECT_EQ(field()->property("text").toString(), proxyAt(quint16(dead.url().port()))) << "the typed text stays";
}

TEST_F(NetworkSettingsPageTest, WithTheProxyOffOrWithoutAPortTheCheckGoesDirectly)
{
    useServerAt(server.url(QStringLiteral("/")));
    NetworkSettingsModel* model = openPage();
    struct Case {
        bool enabled;
        const char* typed;
    };
    for (const Case c : {Case{false, "127.0.0.1:1"}, Case{true, "127.0.0.1"}}) {
        SCOPED_TRACE(c.typed);
        useProxy(c.enabled, QString());
        const qsizetype before = server.requests().size();
        type(QString::fromLatin1(c.typed));
        tapCheck();
        ASSERT_TRUE(waitUntil([&] { return !model->checking(); }));
        EXPECT_EQ(server.requests().size(), before + 1);
        EXPECT_TRUE(proxy.requests().isEmpty());
        EXPECT_EQ(lastToast(), QStringLiteral("Connection Successful"));
        EXPECT_EQ(stored<NetworkSettings>().proxyAddress, QString::fromLatin1(c.typed));
    }
}

TEST_F(NetworkSettingsPageTest, WithoutAServerTheCheckRowReadsUnknownAndDoesNothing)
{
    NetworkSettingsModel* model = openPage();
    QQuickItem* row = screen.item(QStringLiteral("networkCheckRow"));
    EXPECT_EQ(row->property("description").toString(), QStringLiteral("Unknown"));
    EXPECT_FALSE(row->isEnabled());
    model->checkConnection(QStringLiteral("127.0.0.1:7890"));
    EXPECT_FALSE(model->checking());
    EXPECT_EQ(ToastCenter::instance().count(), 0);
}

TEST_F(NetworkSettingsPageTest, TheReturnKeyStoresQuietlyAndSaveStoresWithAToast)
{
    openPage();
    ASSERT_TRUE(field());
    type(QStringLiteral("10.0.0.2:3128"));
    EXPECT_FALSE(stored<NetworkSettings>().proxyAddress.has_value()) << "typing alone stores nothing";
    QMetaObject::invokeMethod(field(), "accepted");
    EXPECT_EQ(stored<NetworkSettings>().proxyAddress, QStringLiteral("10.0.0.2:3128"));
    EXPECT_EQ(ToastCenter::instance().count(), 0);

    type(QStringLiteral("10.0.0.3:3128"));
    QMetaObject::invokeMethod(screen.item(QStringLiteral("networkSaveButton")), "clicked");
    EXPECT_EQ(stored<NetworkSettings>().proxyAddress, QStringLiteral("10.0.0.3:3128"));
    EXPECT_EQ(lastToast(), QStringLiteral("Save Success"));

    QMetaObject::invokeMethod(screen.item(QStringLiteral("networkEnableProxyRow")), "clicked");
    EXPECT_TRUE(stored<NetworkSettings>().enableProxy);
}

} // namespace
} // namespace vantelo::test
