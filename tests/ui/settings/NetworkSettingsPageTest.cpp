/*
 * Tests the network settings page against HTTP servers run by the test itself, one acting as the
 * proxy and one as the music server. Their replies and request lists are separate, so a test can
 * tell which way a connection check went. A check needs a server in use, so useServerAt() comes
 * before openPage(); the test then types an address, taps the check row and waits until the model
 * is no longer checking. The later tests move the focus with keys and watch the field, its colours
 * and the playback hotkeys.
 */
#include "app/startup/StateHolderRegistry.h"
#include "core/platform/GlobalHotkeys.h"
#include "core/settings/NetworkSettings.h"
#include "core/shell/HotkeyBloc.h"
#include "core/text/ToastCenter.h"
#include "server/http/HttpClient.h"
#include "server/http/ProxyRule.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"
#include "ui/settings/NetworkSettingsModel.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "FakeServerApi.h"
#include "SettingsPagesFixture.h"
#include "fakes/RequestOutcome.h"
#include "fakes/UnreachableAddress.h"

#include <QColor>
#include <QQuickWindow>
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
        // The bloc gets a hotkey back end without global keys, an empty action list and a save
        // callback that does nothing, so the tests see its disabled flag and no other effect.
        holders.provide<HotkeyBloc>([this](StateHolderRegistry&) {
            return std::make_unique<HotkeyBloc>(noHotkeys, QList<HotKeyAction>{}, [](const QList<HotKeyAction>&) {});
        });
        // The holders have to be known to the services before loadPages(), as the pages look them
        // up from there.
        screen.services().setStateHolders(&holders);
        loadPages();
    }
    void TearDown() override
    {
        // holders is a member of this class and is destroyed before the base class's screen. The
        // services must drop their pointer first, or it would dangle while the screen is taken
        // down.
        screen.services().setStateHolders(nullptr);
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
    // Returns a value, so it can only use EXPECT; the ASSERT macros need a void function. The
    // model is a child of the page item and is gone once the page closes.
    NetworkSettingsModel* openPage()
    {
        EXPECT_TRUE(screen.router().go(QStringLiteral("/settings/network")));
        EXPECT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("networkSettingsPage")) != nullptr; }));
        return screen.item(QStringLiteral("networkSettingsPage"))->findChild<NetworkSettingsModel*>();
    }
    // Looked up afresh at each use, because the field exists only while the page is open.
    QQuickItem* field() const { return screen.item(QStringLiteral("networkProxyAddressField")); }
    // Writes the property without key events, so the field needs no focus and nothing is accepted
    // or stored by it.
    void type(const QString& text) { field()->setProperty("text", text); }
    // Emits the row's signal directly. Unlike a mouse click, this gets through even while the row
    // is disabled, so a second tap reaches the code behind it.
    void tapCheck() { QMetaObject::invokeMethod(screen.item(QStringLiteral("networkCheckRow")), "clicked"); }
    // Saves the section as well, so that later reads of the stored settings start from these
    // values.
    void useProxy(bool enabled, const QString& address)
    {
        settings.network.get().enableProxy = enabled;
        settings.network.get().proxyAddress = address;
        saveSection(settings.network);
    }
    QString proxyAt(quint16 port) const { return QStringLiteral("127.0.0.1:%1").arg(port); }
    QQuickItem* focused() { return screen.window().activeFocusItem(); }
    bool hotkeysOff()
    {
        // A focus change reaches the bloc through the event loop, so the flag is read only after
        // the events have been handled.
        drainEvents();
        return holders.get<HotkeyBloc>().fields().disabled;
    }

    FakeHttpServer proxy;
    FakeHttpServer server;
    NoGlobalHotkeys noHotkeys;
    StateHolderRegistry holders;
};

TEST_F(NetworkSettingsPageTest, ACheckThroughALiveProxyStoresTheTypedAddressOnce)
{
    useServerAt(QStringLiteral("http://music.test/"));
    // The stored address differs from the typed one, so a request at the fake proxy proves that
    // the check used what is in the field.
    useProxy(true, QStringLiteral("127.0.0.1:1"));
    NetworkSettingsModel* model = openPage();
    ASSERT_TRUE(model);
    EXPECT_EQ(screen.item(QStringLiteral("networkCheckRow"))->property("description").toString(),
              QStringLiteral("http://music.test/"));
    type(proxyAt(proxy.port()));
    tapCheck();
    // The flag is already up when the tap returns, before any reply can arrive. That is what holds
    // back the second tap below.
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
    // The music server itself is reachable here. If the check fell back to a direct connection it
    // would succeed, and the request would show up in the server's list.
    useServerAt(server.url(QStringLiteral("/")));
    useProxy(true, QStringLiteral("127.0.0.1:7890"));
    NetworkSettingsModel* model = openPage();
    type(proxyAt(quint16(dead.url().port())));
    tapCheck();
    ASSERT_TRUE(waitUntil([&] { return !model->checking(); }));

    EXPECT_TRUE(server.requests().isEmpty()) << "the proxy alone is asked, never the direct fallback";
    // Stops the test if there is no toast, as the index of the last one would then be -1.
    ASSERT_GE(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().kindAt(ToastCenter::instance().count() - 1), ToastKind::error);
    EXPECT_TRUE(lastToast().contains(QStringLiteral("ConnectionRefused"))) << lastToast().toStdString();
    EXPECT_EQ(stored<NetworkSettings>().proxyAddress, QStringLiteral("127.0.0.1:7890"));
    EXPECT_EQ(field()->property("text").toString(), proxyAt(quint16(dead.url().port()))) << "the typed text stays";
}

// Two ways to have no usable proxy: switched off with a complete address, and switched on with an
// address that lacks its port. Both reach the server directly, and the typed text is stored even
// so.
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
        // Clears the stored address, so the one found at the end of the round was written by that
        // round's check.
        useProxy(c.enabled, QString());
        // The server keeps its requests over both rounds, so each round counts from where it
        // started.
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
    // Goes past the disabled row to the model, which must refuse by itself: no check begins and no
    // toast appears.
    model->checkConnection(QStringLiteral("127.0.0.1:7890"));
    EXPECT_FALSE(model->checking());
    EXPECT_EQ(ToastCenter::instance().count(), 0);
}

// Return and the save button store the same text, but only the button confirms it with a toast. An
// address that was never stored reads as an empty optional, not as empty text.
TEST_F(NetworkSettingsPageTest, TheReturnKeyStoresQuietlyAndSaveStoresWithAToast)
{
    openPage();
    ASSERT_TRUE(field());
    type(QStringLiteral("10.0.0.2:3128"));
    EXPECT_FALSE(stored<NetworkSettings>().proxyAddress.has_value()) << "typing alone stores nothing";
    // Emits the signal a text field gives on Return, without needing the focus.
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


TEST_F(NetworkSettingsPageTest, AProxyOnTheIpv6LoopbackCarriesTheCheckAndLaterServerRequests)
{
    FakeHttpServer ipv6Proxy{QHostAddress(QHostAddress::LocalHostIPv6)};
    // Where the loopback address cannot be bound the test is skipped, since it could say nothing
    // about the page.
    if (!ipv6Proxy.listening())
        GTEST_SKIP() << "this machine has no IPv6 loopback";
    ipv6Proxy.setFallback([](const RecordedRequest&) { return FakeReply::text("via [::1]"); });
    // The server's host never resolves: only the proxy can answer.
    useServerAt(QStringLiteral("http://music.test/"));
    useProxy(true, QStringLiteral("127.0.0.1:7890"));
    NetworkSettingsModel* model = openPage();
    // The brackets keep the colons of the address apart from the one before the port.
    const QString typed = QStringLiteral("[::1]:%1").arg(ipv6Proxy.port());
    type(typed);
    tapCheck();
    ASSERT_TRUE(waitUntil([&] { return !model->checking(); }));

    EXPECT_EQ(lastToast(), QStringLiteral("Connection Successful"));
    ASSERT_EQ(ipv6Proxy.requests().size(), 1);
    // The proxy is told the host of the music server, not its own address.
    EXPECT_EQ(ipv6Proxy.requests().first().header("host"), QByteArray("music.test"));
    EXPECT_EQ(stored<NetworkSettings>().proxyAddress, typed);

    // What the check stored is the rule every server request follows.
    auto client = HttpClient::create({.proxyRule = [this] { return currentProxyRule(settings.network); }});
    // The client asks for the rule through a callback over the same settings object the page
    // writes to, so it follows the typed address without being given it.
    const RequestOutcome outcome = runRequest(client->get(QUrl(QStringLiteral("http://music.test/rest/ping"))));
    ASSERT_TRUE(outcome.response) << outcome.error->message().toStdString();
    EXPECT_EQ(outcome.response->body, QByteArray("via [::1]"));
    // One request came from the check and one from this client.
    EXPECT_EQ(ipv6Proxy.requests().size(), 2);
}

// On the address row a confirm key moves the focus into the text field. On the switch row the same
// kind of key leaves the focus where it is. The hotkeys must be off exactly while the field has
// the focus.
TEST_F(NetworkSettingsPageTest, TheConfirmKeyEntersTheFieldOnlyFromTheAddressRow)
{
    struct Case {
        const char* focusedRow;
        Qt::Key key;
        bool entersField;
    };
    const Case cases[] = {
        {"networkProxyAddressRow", Qt::Key_Select, true},
        {"networkProxyAddressRow", Qt::Key_Return, true},
        {"networkProxyAddressRow", Qt::Key_Space, true}, // a press, as a click
        {"networkEnableProxyRow", Qt::Key_Select, false},
        {"networkEnableProxyRow", Qt::Key_Enter, false},
    };
    openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.focusedRow << " key " << c.key);
        QQuickItem* row = screen.item(QString::fromLatin1(c.focusedRow));
        row->forceActiveFocus(Qt::TabFocusReason);
        drainEvents();
        // The previous round may have ended inside the field, so this also checks that leaving it
        // turns the hotkeys back on.
        EXPECT_FALSE(hotkeysOff());
        screen.pressKey(c.key);
        drainEvents();
        EXPECT_EQ(field()->hasActiveFocus(), c.entersField);
        EXPECT_EQ(hotkeysOff(), c.entersField) << "a space typed in the field never reaches playback";
        if (!c.entersField)
            EXPECT_EQ(focused(), row);
    }
}

// The row counts as focused both when it holds the focus itself and when the field inside it does,
// so chip and colours must not change on the way from one to the other.
TEST_F(NetworkSettingsPageTest, TheFieldReadsInBlackOnAChipWhileItsRowHoldsTheFocus)
{
    useServerAt(QStringLiteral("http://music.test/"));
    openPage();
    QQuickItem* page = screen.item(QStringLiteral("networkSettingsPage"));
    QQuickItem* chip = screen.item(QStringLiteral("networkProxyAddressChip"));
    const auto colour = [&](const char* property) { return field()->property(property).value<QColor>(); };
    struct Case {
        const char* focusedItem;
        bool black;
    };
    const Case cases[] = {
        {"networkEnableProxyRow", false},
        {"networkProxyAddressRow", true},
        {"networkProxyAddressField", true},
        {"networkCheckRow", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focusedItem);
        screen.item(QString::fromLatin1(c.focusedItem))->forceActiveFocus(Qt::TabFocusReason);
        drainEvents();
        EXPECT_EQ(page->property("addressRowFocused").toBool(), c.black);
        EXPECT_EQ(chip->isVisible(), c.black);
        // Compares two booleans, so the rounds expecting false fail if the black stays on after
        // the focus has left.
        EXPECT_EQ(colour("color") == QColor(Qt::black), c.black);
        // The placeholder is black at 54 percent opacity, which keeps it paler than typed text on
        // the same chip.
        EXPECT_EQ(colour("placeholderTextColor") == QColor::fromRgbF(0, 0, 0, 0.54f), c.black)
            << colour("placeholderTextColor").name(QColor::HexArgb).toStdString();
    }
}

TEST_F(NetworkSettingsPageTest, TheRemoteStartsOnTheFirstRowAndSavesFromTheTitleBar)
{
    // TV mode is switched on before the page opens, so the page is laid out for the remote from
    // the start.
    screen.tvMode().setActive(true);
    openPage();
    QQuickItem* page = screen.item(QStringLiteral("networkSettingsPage"));
    QQuickItem* tvSave = screen.item(QStringLiteral("networkSaveTvButton"));
    ASSERT_TRUE(tvSave);
    EXPECT_TRUE(tvSave->isVisible());
    QQuickItem* desktopSave = screen.item(QStringLiteral("networkSaveButton"));
    // In this mode the desktop button may be absent or merely hidden; either will do.
    EXPECT_TRUE(!desktopSave || !desktopSave->isVisible());

    // The page taking the focus with no row holding it hands it to the first row.
    page->forceActiveFocus(Qt::OtherFocusReason);
    drainEvents();
    QQuickItem* first = screen.item(QStringLiteral("networkEnableProxyRow"));
    EXPECT_EQ(focused(), first);
    EXPECT_TRUE(first->property("visualFocus").toBool()) << "the remote's user sees where the focus is";
    screen.pressKey(Qt::Key_Down);
    EXPECT_EQ(focused(), screen.item(QStringLiteral("networkProxyAddressRow")));
    screen.pressKey(Qt::Key_Select);
    ASSERT_TRUE(field()->hasActiveFocus());
    // Types through the screen and not through the fixture's property write, which is why the
    // field's focus is asserted first.
    screen.type(QStringLiteral("10.1.1.1:8080"));
    // Escape leaves the field for its row, which the page keeps.
    screen.pressKey(Qt::Key_Escape);
    EXPECT_EQ(focused(), screen.item(QStringLiteral("networkProxyAddressRow")));

    QMetaObject::invokeMethod(tvSave, "clicked");
    // Escape moved the focus but did not discard the text, so saving from the title bar stores
    // what was typed.
    EXPECT_EQ(stored<NetworkSettings>().proxyAddress, QStringLiteral("10.1.1.1:8080"));
    EXPECT_EQ(lastToast(), QStringLiteral("Save Success"));
}

} // namespace
} // namespace vantelo::test
