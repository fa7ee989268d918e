/*
 * Drives the receive, data and scan pages of the transfer against a DataTransferServer on loopback
 * addresses. Loading the receive page makes a listener on `addresses` and puts it into `server`,
 * so a test sets the addresses first and reads `server` afterwards. The tests then play the other
 * device: issueCode(), poll() and request() stand for a sender, and acceptPendingTransfer() for
 * the receiver's consent. Outcomes are read from item texts, the toasts and the router, where the
 * payload or the full pairing text travels as a route's extra value.
 */
#include "ui/widgets/QrCodeImageProvider.h"
#include "ui/transfer/QrScanViewModel.h"

#include "OwnListeners.h"
#include "TransferScreenFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlContext>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantelo;
using test::processListensOn;
using test::waitUntil;

namespace {

using TransferScreens = test::TransferScreens;
using test::transferRecord;

TEST_F(TransferScreens, TheReceivePageQrCodeReadsBackAsItsPairingText)
{
    // Set before the load, which makes the listener from this list; the second address is there to
    // be chosen later.
    addresses = {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")};
    ASSERT_TRUE(screen.load(QStringLiteral("ui/transfer/ReceiveDataPage.qml"))) << screen.errors().toStdString();
    ASSERT_TRUE(server->isListening());
    EXPECT_EQ(shownCode(server->pairingText()), server->pairingText());
    EXPECT_EQ(screen.texts(QStringLiteral("deviceName")), QStringList{server->ownInfo().friendlyName});

    // Another address: a new port and a new code on screen.
    QObject* receiver = viewModel("vantelo::ReceiveDataViewModel");
    ASSERT_NE(receiver, nullptr);
    // viewModel() gives a plain QObject, so the method is called by its name. Caller and receiver
    // share a thread, which makes the call direct, and the address can be checked right after it.
    QMetaObject::invokeMethod(receiver, "chooseAddress", Q_ARG(QString, QStringLiteral("127.0.0.2")));
    ASSERT_EQ(server->address(), QStringLiteral("127.0.0.2"));
    // The old picture may stay on screen for some frames and is readable too, so shownCode() waits
    // for the new text rather than for any code.
    EXPECT_EQ(shownCode(server->pairingText()), server->pairingText());
    EXPECT_TRUE(server->pairingText().startsWith(QStringLiteral("http://127.0.0.2:")));
}

TEST_F(TransferScreens, TheAddressButtonOpensAMenuOnlyWithSeveralAddressesInTheirOrder)
{
    const struct {
        const char* name;
        QStringList addresses;
        QStringList menu;
    } cases[] = {
        {"one address", {"127.0.0.1"}, {}},
        {"two addresses", {"127.0.0.3", "127.0.0.1"}, {"127.0.0.3", "127.0.0.1"}},
    };
    for (const auto& c : cases) {
        addresses = c.addresses;
        // A window of its own for each case, so no menu is left over from the last one. The
        // fixture gave the transfer services to `screen` alone, so they are set here as well.
        test::QmlScreen page(QSize(900, 600));
        page.services().setTransferServices(&services);
        ASSERT_TRUE(page.load(QStringLiteral("ui/transfer/ReceiveDataPage.qml"))) << page.errors().toStdString();
        ASSERT_TRUE(page.click(page.item(QStringLiteral("addressButton")))) << c.name;
        test::drainEvents();
        QStringList shown;
        // Entries may exist while the menu is closed, so just the visible ones count as shown.
        for (QQuickItem* entry : page.items(QStringLiteral("addressMenuItem"))) {
            if (entry->isVisible())
                shown << entry->property("text").toString();
        }
        EXPECT_EQ(shown, c.menu) << c.name;
        // With one address the expected menu is empty and there is nothing to choose.
        if (c.menu.size() > 1) {
            ASSERT_TRUE(page.click(page.item(QStringLiteral("addressMenuItem"), c.menu[1])));
            EXPECT_EQ(server->address(), c.menu[1]) << c.name << ": the chosen address is listened on";
        }
    }
}

TEST_F(TransferScreens, TheConsentPanelAsksForTheSenderAndItsButtonsDecide)
{
    for (const bool accept : {true, false}) {
        test::QmlScreen page(QSize(900, 600));
        page.services().setTransferServices(&services);
        ASSERT_TRUE(page.load(QStringLiteral("ui/transfer/ReceiveDataPage.qml"))) << page.errors().toStdString();
        QQuickItem* panel = page.item(QStringLiteral("consentPanel"));
        // Checked before any device has asked, so the panel seen later is the answer to the poll.
        EXPECT_FALSE(panel->isVisible()) << "no request, no panel";

        const QString code = issueCode();
        poll(code, kSyncDataVersion, QStringLiteral("QuietFox"));
        // Waits for the end of the fade, so the click meets a fully shown panel.
        ASSERT_TRUE(waitUntil([&] { return panel->opacity() == 1.0; }));
        EXPECT_EQ(page.texts(QStringLiteral("consentText")), QStringList{"QuietFox wants to share data with you"});
        ASSERT_TRUE(page.click(page.item(accept ? QStringLiteral("acceptButton") : QStringLiteral("rejectButton"))));
        // Accepting puts the code's state to idle and rejecting to reject, so the state alone
        // tells which button was pressed.
        EXPECT_EQ(server->codeState(code), accept ? DataTransferState::idle : DataTransferState::reject);
        EXPECT_TRUE(waitUntil([&] { return !panel->isVisible(); })) << "the panel fades out";
    }
}

TEST_F(TransferScreens, ADeliveredPayloadReplacesTheReceivePageAndLeavingClosesThePort)
{
    // Loads the shell around the router instead of a single page, so that going to a route really
    // builds its page and leaving it destroys the page.
    ASSERT_TRUE(screen.loadData("import Vantelo\nShellContent { router: AppServices.router }")) << screen.errors().toStdString();
    ASSERT_TRUE(screen.router().go(QStringLiteral("/qrcode/services")));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("receiveDataPage")) != nullptr; }));
    const QString code = issueCode();
    poll(code);
    // The consent is given on the server directly; the delivery below is made under the same code
    // and sealed with the server's secret.
    server->acceptPendingTransfer(code);
    const QByteArray payload = R"({"network":{"proxyAddress":"10.3.3.3:80","enableProxy":true},"servers":[]})";
    EXPECT_EQ(request("POST", "/accept/" + code.toUtf8(), {}, envelope(server->secret(), code, payload)).statusCode, 200);
    ASSERT_TRUE(waitUntil([&] { return screen.router().currentName() == QLatin1String("dataTransfer"); }));
    EXPECT_EQ(screen.router().stack().back().extra.toString(), QString::fromUtf8(payload));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("receiveDataPage")) == nullptr; }));
    QQuickItem* dataPage = screen.item(QStringLiteral("dataTransferPage"));
    ASSERT_NE(dataPage, nullptr);
    EXPECT_EQ(dataPage->property("title").toString(), "Receive Data");
    // The payload has a network section, no customApi and an empty server list, which leaves one
    // section row.
    EXPECT_EQ(screen.texts(QStringLiteral("sectionRow")), QStringList{"Network Settings"}) << "from the payload";

    // Opened again, the page listens anew; leaving it closes its port.
    ASSERT_TRUE(screen.router().go(QStringLiteral("/qrcode/services")));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("receiveDataPage")) != nullptr; }));
    // The port is copied while the page lives: the fixture keeps a raw pointer to a listener that
    // it gave away, so `server` is not to be read after the page is gone.
    const quint16 port = server->port();
    ASSERT_NE(port, 0);
    // Shows that the probe sees an open port; without this, the check for a closed one would prove
    // little.
    EXPECT_TRUE(processListensOn(port));
    ASSERT_TRUE(screen.router().go(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("receiveDataPage")) == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return !processListensOn(port); })) << "nothing listens once the page is gone";
}

TEST_F(TransferScreens, TheDataPageShowsARowPerCarriedSection)
{
    // A section has a row if its key is in the payload. A server is listed by its own name, as
    // "Den", or by its type if it has none, as "Emby".
    const struct {
        const char* name;
        QByteArray payload;
        QStringList sections;
        QStringList servers;
    } cases[] = {
        {"both sections and two servers",
         R"({"customApi":{"lyricUrl":"https://l.example.org/x"},"network":{"proxyAddress":"10.3.3.3:80","enableProxy":true},"servers":[)" +
             QByteArray::fromStdString(serverConfigToJson(*transferRecord("a", MusicServerType::plex, QStringLiteral("Den"))).dump()) + "," +
             QByteArray::fromStdString(serverConfigToJson(*transferRecord("b", MusicServerType::emby)).dump()) + "]}",
         {"Custom API", "Network Settings"},
         {"Den", "Emby"}},
        {"network only", R"({"network":{"proxyAddress":"10.3.3.3:80","enableProxy":true}})", {"Network Settings"}, {}},
        {"nothing", "{}", {}, {}},
    };
    for (const auto& c : cases) {
        test::QmlScreen page(QSize(900, 600));
        page.services().setTransferServices(&services);
        // No "isSender" in the query makes this the receiving side, so the button reads "Save",
        // even for an empty payload; the payload itself comes in as `extra`.
        const QVariantMap route{{"queryParameters", QVariantMap{}}, {"extra", QString::fromUtf8(c.payload)}};
        ASSERT_TRUE(page.load(QStringLiteral("ui/transfer/DataTransferPage.qml"), {{"route", route}}))
            << page.errors().toStdString();
        EXPECT_EQ(page.texts(QStringLiteral("sectionRow")), c.sections) << c.name;
        EXPECT_EQ(page.texts(QStringLiteral("serverRow")), c.servers) << c.name;
        EXPECT_EQ(page.item(QStringLiteral("libraryListHeading"))->isVisible(), !c.servers.isEmpty()) << c.name;
        EXPECT_EQ(page.texts(QStringLiteral("transferButton")), QStringList{"Save"}) << c.name;
    }
}

TEST_F(TransferScreens, TheSendButtonNeedsATickedServer)
{
    addServerToClientDevice(*registry.clientDevice(), transferRecord("1", MusicServerType::navidrome, QStringLiteral("Home")));
    addServerToClientDevice(*registry.clientDevice(), transferRecord("2", MusicServerType::jellyfin));
    const QVariantMap route{
        {"queryParameters", QVariantMap{{"targetUrl", "http://127.0.0.1:9"}, {"targetName", "Den"}, {"isSender", "true"}}},
        {"extra", QStringLiteral("http://127.0.0.1:9/#AAAA")}};
    ASSERT_TRUE(screen.load(QStringLiteral("ui/transfer/DataTransferPage.qml"), {{"route", route}}))
        << screen.errors().toStdString();
    EXPECT_EQ(screen.texts(QStringLiteral("pageTitle")), QStringList{"Send Data"});
    EXPECT_EQ(screen.texts(QStringLiteral("sectionRow")), (QStringList{"Custom API", "Network Settings"}));
    EXPECT_EQ(screen.texts(QStringLiteral("serverRow")), (QStringList{"Home", "Jellyfin"}));
    QQuickItem* button = screen.item(QStringLiteral("transferButton"));
    EXPECT_EQ(button->property("text").toString(), "Send to Den");

    // Each click toggles a row and the ticks carry over, so the order matters. The two sections
    // alone leave the button off. Jellyfin turns it on, Home makes two, Jellyfin's second click
    // leaves Home, and Home's second click leaves no server, so it is off again.
    const struct {
        const char* click;
        const char* text;
        bool enabled;
    } steps[] = {
        {"sectionRow", "Custom API", false},
        {"sectionRow", "Network Settings", false},
        {"serverRow", "Jellyfin", true},
        {"serverRow", "Home", true},
        {"serverRow", "Jellyfin", true},
        {"serverRow", "Home", false},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(screen.click(screen.item(QString::fromLatin1(step.click), QString::fromLatin1(step.text))));
        EXPECT_EQ(button->isEnabled(), step.enabled) << step.text;
    }
}

TEST_F(TransferScreens, SendingOpensTheOverlayOnlyForTheCodeAndShowsTheOutcome)
{
    addServerToClientDevice(*registry.clientDevice(), transferRecord("1", MusicServerType::navidrome, QStringLiteral("Home")));
    const QVariantMap route{
        {"queryParameters", QVariantMap{{"targetUrl", shownTarget.baseText()}, {"targetName", "Den"}, {"isSender", "true"}}},
        {"extra", server->pairingText()}};
    ASSERT_TRUE(screen.load(QStringLiteral("ui/transfer/DataTransferPage.qml"), {{"route", route}}))
        << screen.errors().toStdString();
    int overlayOpened = 0;
    const QObject watching; // ends the watch with the test
    // ToastCenter outlives the test and the lambda refers to a local counter, hence the context
    // object. Changes that leave the overlay hidden are not counted.
    QObject::connect(&ToastCenter::instance(), &ToastCenter::loadingChanged, &watching, [&] {
        if (ToastCenter::instance().loadingVisible())
            ++overlayOpened;
    });
    // The server has to be ticked first, or the button stays disabled.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("serverRow"), QStringLiteral("Home"))));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("transferButton"))));
    // A pending code means that the sender's request has reached the server, which now waits for
    // consent.
    ASSERT_TRUE(waitUntil([&] { return server->pendingCode().has_value(); }));
    EXPECT_EQ(overlayOpened, 1) << "while the code was asked for";
    EXPECT_FALSE(ToastCenter::instance().loadingVisible()) << "the waiting button shows instead";
    EXPECT_EQ(screen.texts(QStringLiteral("transferButton")), QStringList{"Waiting for Den to receive..."});
    server->acceptPendingTransfer(*server->pendingCode());
    driveSender([&] { return !toasts().isEmpty(); });
    EXPECT_EQ(toasts(), QStringList{"Sent Success"});
    EXPECT_EQ(delivered.size(), 1);
    // Still one: neither the wait for consent nor the delivery opened the overlay again.
    EXPECT_EQ(overlayOpened, 1);
}

TEST_F(TransferScreens, TheReceivePageTellsOfAJoiningDeviceAndOfAPayloadThatDoesNotOpen)
{
    ASSERT_TRUE(screen.load(QStringLiteral("ui/transfer/ReceiveDataPage.qml"))) << screen.errors().toStdString();
    request("GET", "/");
    EXPECT_EQ(toasts(), QStringList{"A new device has joined"});
    // Cleared so that the list checked at the end holds the second toast alone.
    ToastCenter::instance().clear();
    const QString code = issueCode();
    poll(code);
    server->acceptPendingTransfer(code);
    // The code is valid and accepted, but the envelope is sealed with 32 bytes of 's' instead of
    // the server's secret. Just the key is wrong, so the 400 and the toast are due to it.
    EXPECT_EQ(request("POST", "/accept/" + code.toUtf8(), {}, envelope(QByteArray(32, 's'), code, "{}")).statusCode, 400);
    EXPECT_EQ(toasts(), QStringList{"Failed"});
}

// Adds the scan page and pictures of codes to the transfer fixture. The pictures come from the
// provider that draws the app's own codes, so the scanner is tested on what a receive page shows.
class QrScanScreen : public TransferScreens {
protected:
    QrScanViewModel* load()
    {
        EXPECT_TRUE(screen.load(QStringLiteral("ui/transfer/QrScanPage.qml"))) << screen.errors().toStdString();
        return qobject_cast<QrScanViewModel*>(viewModel("vantelo::QrScanViewModel"));
    }

    // `text` as a QR code with a quiet zone, as a photo of a screen would show it.
    static QImage qrPicture(const QString& text)
    {
        const QImage code = screenCode(text);
        // 40 white pixels on each side: a code 240 wide gives a picture of 320.
        QImage picture(code.width() + 80, code.height() + 80, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // The temporary painter ends with the statement, so the picture is complete when it is
        // returned.
        QPainter(&picture).drawImage(40, 40, code);
        return picture;
    }

    // The code as the pages draw it.
    static QImage screenCode(const QString& text)
    {
        const QString id = qrImageSource(text).mid(QStringLiteral("image://qr/").size());
        return QrCodeImageProvider().requestImage(id, nullptr, QSize(240, 240));
    }
};

TEST_F(QrScanScreen, APictureTypedOrPastedCodeBecomesTheScanResult)
{
    QrScanViewModel* scanner = load();
    ASSERT_NE(scanner, nullptr);
    EXPECT_EQ(screen.texts(QStringLiteral("scanStatus")), QStringList{"Scanning QR Code..."});
    EXPECT_FALSE(screen.item(QStringLiteral("openButton"))->isEnabled());

    // The space in the text shows that a code is taken over as it stands.
    const QString text = QStringLiteral("http://192.168.1.20:40123/#ABCD EFGH");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    ASSERT_TRUE(qrPicture(text).save(file));
    scanner->readImageFile(QUrl::fromLocalFile(file));
    EXPECT_EQ(screen.texts(QStringLiteral("scanStatus")), QStringList{"Scan Result: " + text});
    EXPECT_TRUE(screen.item(QStringLiteral("openButton"))->isEnabled());

    // A picture without a code brings up the error, which the paste below has to clear.
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    scanner->readImage(blank);
    EXPECT_TRUE(screen.item(QStringLiteral("scanError"))->isVisible());
    EXPECT_EQ(screen.texts(QStringLiteral("scanErrorText")), QStringList{"Generic Error"});

    QGuiApplication::clipboard()->setText(QStringLiteral("http://10.0.0.2:1/#X"));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("pasteButton"))));
    EXPECT_FALSE(screen.item(QStringLiteral("scanError"))->isVisible());
    EXPECT_EQ(scanner->code(), "http://10.0.0.2:1/#X");
    // Setting an image replaces the clipboard's text, so the same button now has to read a
    // picture.
    QGuiApplication::clipboard()->setImage(qrPicture(text));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("pasteButton"))));
    EXPECT_EQ(scanner->code(), text);
}

TEST_F(QrScanScreen, OpenGoesToTheDataPageWithTheSecretOutOfTheLocation)
{
    QrScanViewModel* scanner = load();
    ASSERT_NE(scanner, nullptr);
    ASSERT_TRUE(screen.router().push(QStringLiteral("/qrcode/scanners")));

    // Another host stands in front and the real pairing text is just its query. The scanner has to
    // refuse the whole rather than pick out the part that would work.
    scanner->setTypedText(QStringLiteral("http://evil.example/?") + server->pairingText());
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("openButton"))));
    // The button is enabled again when the attempt is over, so the toast can be read.
    ASSERT_TRUE(waitUntil([&] { return scanner->openEnabled(); }));
    EXPECT_EQ(toasts(), QStringList{"Unable to perform this operation"});
    EXPECT_EQ(screen.router().currentName(), "qrcodeScanners") << "the scanner stays";

    // The click gives the field the focus that the typed text and the Return key need.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("scanTextField"))));
    screen.type(server->pairingText());
    screen.pressKey(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return screen.router().currentName() == QLatin1String("dataTransfer"); }));
    const RouteEntry& entry = screen.router().stack().back();
    EXPECT_EQ(entry.match.queryParameters.value("targetUrl"), shownTarget.baseText());
    EXPECT_EQ(entry.match.queryParameters.value("targetName"), server->ownInfo().friendlyName);
    EXPECT_EQ(entry.match.queryParameters.value("isSender"), "true");
    // In the pairing text the secret follows the '#'. The location carries the base address, name
    // and role, and the full text travels in `extra` alone.
    EXPECT_FALSE(entry.match.location.contains(QLatin1Char('#'))) << entry.match.location.toStdString();
    EXPECT_EQ(entry.extra.toString(), server->pairingText());
    // The start page and the data page: the scanner pushed above was the second entry, and
    // stacking would make three.
    EXPECT_EQ(screen.router().stack().size(), 2u) << "replaced, not stacked";
}

} // namespace
