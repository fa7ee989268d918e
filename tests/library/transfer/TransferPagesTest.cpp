/*
 * Tests the page models behind moving servers and settings from one device to another. The sending
 * tests put servers in the fixture's registry, tick rows, and in one case press the button against
 * the fixture's server until the payload is delivered. The receiving tests skip the network: they
 * hand a JSON text to the model and then look at its rows and at the registry, settings and secret
 * store it writes to. The last test works the receiving side's own page, where a joining device
 * has to be accepted or rejected.
 */
#include "TransferFixture.h"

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
#include "core/secrets/SecretFields.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/ServerSecrets.h"

#include "FakeServerApi.h"

#include <gtest/gtest.h>

using namespace vantelo;
using test::awaitTask;

namespace {

using test::transferRecord;

class TransferPages : public test::ReceivingProfileFixture {
protected:
    // Builds the text that a peer would deliver. A section that is not wanted has no key at all,
    // while "servers" is written even when the list is empty, so that a test varies the sections
    // without also changing the shape of the server part.
    static QString payload(bool customApi, bool network, QList<ServerConfigPtr> servers)
    {
        Json json = Json::object();
        if (customApi) {
            CustomApiConfig config;
            config.lyricUrl = QStringLiteral("https://lyrics.example.org/api");
            config.coverUrl = QStringLiteral("https://covers.example.net/c");
            json["customApi"] = config.toJson();
        }
        if (network)
            json["network"] = NetworkSettings{true, QStringLiteral("10.9.9.9:3128")}.toJson();
        json["servers"] = Json::array();
        for (const ServerConfigPtr& s : servers)
            json["servers"].push_back(serverConfigToJson(*s));
        // dump() gives UTF-8 and fromStdString() reads UTF-8, so names outside ASCII survive the
        // step.
        return QString::fromStdString(json.dump());
    }

};

} // namespace

TEST_F(TransferPages, ReceiveModeShowsARowPerCarriedSectionUntickedWithItsHosts)
{
    const struct {
        const char* name;
        bool customApi;
        bool network;
        QStringList titles;
        QStringList details;
    } cases[] = {
        {"both", true, true, {"Custom API", "Network Settings"}, {"lyrics.example.org, covers.example.net", "10.9.9.9:3128"}},
        {"network only", false, true, {"Network Settings"}, {"10.9.9.9:3128"}},
        {"custom API only", true, false, {"Custom API"}, {"lyrics.example.org, covers.example.net"}},
        {"neither", false, false, {}, {}},
    };
    for (const auto& c : cases) {
        const auto page = DataTransferPageModel::forReceiving(registry, sections, *secrets, appBloc,
                                                              payload(c.customApi, c.network, {}));
        // The rows are gathered into whole lists so that one comparison covers their number, their
        // order (custom API before network) and the case in which no row may appear.
        QStringList titles, details;
        for (const TransferSectionRow& row : page->sectionRows()) {
            titles << row.title;
            details << row.detail;
            EXPECT_FALSE(row.checked) << c.name;
        }
        EXPECT_EQ(titles, c.titles) << c.name;
        EXPECT_EQ(details, c.details) << c.name;
        EXPECT_EQ(page->title(), "Receive Data");
        EXPECT_EQ(page->libraryListHeading(), QString()) << "no servers, no heading";
    }
}

TEST_F(TransferPages, MalformedSectionsFromThePeerGetNoRowAndAreNotApplied)
{
    // A known value goes in first, so that building the page from bad data cannot change the
    // setting unnoticed.
    const NetworkSettings before{true, QStringLiteral("10.1.1.1:8080")};
    sections.network.get() = before;
    // The text as a whole is valid JSON; only the types inside are wrong: a number as proxy
    // address, an array as URL, a number as server id. So it is the reading of the single parts
    // that has to turn them away, not the JSON parser.
    const QString data = R"({"network":{"proxyAddress":7},"customApi":{"lyricUrl":[1]},"servers":[{"id":5}]})";
    const auto page = DataTransferPageModel::forReceiving(registry, sections, *secrets, appBloc, data);
    EXPECT_TRUE(page->sectionRows().isEmpty());
    EXPECT_TRUE(page->serverRows().isEmpty());
    EXPECT_FALSE(page->buttonEnabled());
    EXPECT_EQ(sections.network.read().proxyAddress, before.proxyAddress);
}

TEST_F(TransferPages, TheButtonNeedsATickedServerAndNoRunningPoll)
{
    addServerToClientDevice(*device(), transferRecord("1", MusicServerType::navidrome, QStringLiteral("Home")));
    addServerToClientDevice(*device(), transferRecord("2", MusicServerType::emby));
    // The page gets the receiver's pairing text and its name; the name is used for the button
    // label.
    const auto page = DataTransferPageModel::forSending(registry, sections, server->pairingText(), QStringLiteral("BraveOtter"));
    EXPECT_EQ(page->title(), "Send Data");
    ASSERT_EQ(page->sectionRows().size(), 2);
    EXPECT_EQ(page->libraryListHeading(), "Library List");
    ASSERT_EQ(page->serverRows().size(), 2);
    EXPECT_EQ(page->serverRows()[0].title, "Home");
    EXPECT_EQ(page->serverRows()[1].title, "Emby") << "no nickname: the kind's name";
    EXPECT_EQ(page->serverRows()[1].logo, "assets/images/emby_logo.webp");
    EXPECT_EQ(page->buttonLabel(), "Send to BraveOtter");

    // Ticked sections alone do not enable the button: {true, true, {}} stays disabled, whereas
    // server "2" without any section is enough.
    const struct {
        bool customApi;
        bool network;
        QStringList servers;
        bool enabled;
    } cases[] = {
        {false, false, {}, false}, {true, true, {}, false}, {false, false, {"2"}, true}, {true, false, {"1", "2"}, true},
    };
    // All cases share one page, so each round sets both sections and both servers, unticking as
    // well as ticking. Otherwise a tick from the case before would still count.
    for (const auto& c : cases) {
        page->setSectionChecked(TransferSection::customApi, c.customApi);
        page->setSectionChecked(TransferSection::network, c.network);
        for (const char* id : {"1", "2"})
            page->setServerChecked(QString::fromLatin1(id), c.servers.contains(QString::fromLatin1(id)));
        EXPECT_EQ(page->buttonEnabled(), c.enabled) << c.servers.join(',').toStdString();
    }
}

TEST_F(TransferPages, SendingShowsTheWaitingStateThenTheTickedPartsArrive)
{
    addServerToClientDevice(*device(), transferRecord("1", MusicServerType::navidrome));
    addServerToClientDevice(*device(), transferRecord("2", MusicServerType::jellyfin));
    sections.network.get() = NetworkSettings{true, QStringLiteral("10.1.1.1:8080")};
    const auto page = DataTransferPageModel::forSending(registry, sections, server->pairingText(), QStringLiteral("Den"));
    page->setServerChecked(QStringLiteral("2"), true);
    page->setSectionChecked(TransferSection::network, true);
    // Empty until the press has ended, which keeps "still waiting" apart from a press that ended
    // with false.
    std::optional<WithOutcome<bool>> closes;
    // A named coroutine lambda: its captures live while it runs.
    const auto press = [&]() -> QCoro::Task<> { closes = co_await page->press(busy()); };
    // A QCoro task starts at once and comes back here at its first real wait. The test can then
    // play the receiving user on the same thread while the press is still under way.
    auto pressing = press();
    // Must be an ASSERT: the pending code is dereferenced further down.
    ASSERT_TRUE(test::waitUntil([&] { return server->pendingCode().has_value(); }));
    EXPECT_EQ(page->buttonLabel(), "Waiting for Den to receive...");
    EXPECT_FALSE(page->buttonEnabled());
    // busyOpened counts how often the busy state was entered and busyOpen how many are still open.
    // 1 and 0 together mean that it was opened once and closed again before the wait for the other
    // user began.
    EXPECT_EQ(busyOpened, 1) << "busy while the code was asked for";
    EXPECT_EQ(busyOpen, 0) << "the waiting state shows instead";
    server->acceptPendingTransfer(*server->pendingCode());
    // Accepting does not end the press by itself: the sender still has to learn of it and hand
    // over the data, so the loop goes on until the coroutine has stored its result.
    driveSender([&] { return closes.has_value(); });
    EXPECT_EQ(closes->value, true);
    EXPECT_EQ(closes->outcome, Outcome::success(QStringLiteral("Sent Success")));
    EXPECT_TRUE(toasts().isEmpty()) << "the caller shows the outcome";
    ASSERT_EQ(delivered.size(), 1);
    // The delivered text is checked rather than the page, since it is what the other device gets:
    // an unticked section has no key, and server "1", which was never ticked, is missing.
    const Json received = Json::parse(delivered.first().toStdString());
    EXPECT_FALSE(received.contains("customApi"));
    EXPECT_EQ(received["network"]["proxyAddress"], "10.1.1.1:8080");
    ASSERT_EQ(received["servers"].size(), 1u);
    EXPECT_EQ(received["servers"][0]["id"], "2");
    // Once the transfer is over the waiting label gives way to the first one again.
    EXPECT_EQ(page->buttonLabel(), "Send to Den");
}

TEST_F(TransferPages, SaveAppliesExactlyTheTickedPartsAndRestartsOnTheServers)
{
    // The last argument makes "old" the active server. That is what turns the later save into a
    // restart, and AppRestarted names it as the old server.
    addServerToClientDevice(*device(), transferRecord("old", MusicServerType::subsonic), true);
    QList<AppState> states;
    // Connected before the press so that no state change is missed.
    QObject::connect(&appBloc, &AppBloc::stateChanged, [&] { states << appBloc.state(); });
    const auto page = DataTransferPageModel::forReceiving(
        registry, sections, *secrets, appBloc,
        payload(true, true, {transferRecord("7", MusicServerType::navidrome), transferRecord("8", MusicServerType::jellyfin)}));
    // Received servers start ticked and sections unticked, so only the exceptions are set here:
    // "7" is saved without being touched. On the sending page servers start unticked.
    page->setServerChecked(QStringLiteral("8"), false);
    page->setSectionChecked(TransferSection::network, true);
    EXPECT_TRUE(page->buttonEnabled());
    EXPECT_EQ(page->buttonLabel(), "Save");
    const WithOutcome<bool> saved = awaitTask(page->press(busy()));
    EXPECT_FALSE(saved.value) << "a server is active: the app restarts instead";
    EXPECT_TRUE(saved.outcome.isNone());
    EXPECT_EQ(busyOpened, 1);
    EXPECT_EQ(busyOpen, 0);

    // The this-> is needed: the new variable hides the method of the same name already in its own
    // initialiser.
    const ClientDevicePtr device = this->device();
    EXPECT_TRUE(device->server(QStringLiteral("7")));
    EXPECT_FALSE(device->server(QStringLiteral("8"))) << "unticked";
    // The imported server also takes over as the current one from "old".
    EXPECT_EQ(device->currentServerId, "7");
    EXPECT_EQ(sections.network.read().proxyAddress, "10.9.9.9:3128");
    EXPECT_FALSE(sections.customApi.read().lyricUrl) << "the custom API row stayed unticked";
    // The state change may come only after the press has returned, so the test waits for it. The
    // ASSERT on the variant must stay ahead of std::get, which throws when another state is held.
    ASSERT_TRUE(test::waitUntil([&] { return !states.isEmpty(); }));
    ASSERT_TRUE(std::holds_alternative<AppRestarted>(states.last()));
    EXPECT_EQ(std::get<AppRestarted>(states.last()).oldServerId, "old");
    const QString stored = storedText("music_server");
    // The quotes belong to the search text: they match the id as a JSON string and not just some
    // digit 7.
    EXPECT_TRUE(stored.contains(QStringLiteral("\"7\""))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("pw-7"))) << "the password is not in the file";
    const Json kept = awaitTask(storedSecrets(*secrets, serverSecretKey(QStringLiteral("7"))));
    EXPECT_NE(kept.dump().find("pw-7"), std::string::npos) << "it is in the secret store";
}

TEST_F(TransferPages, TheReceivePageShowsTheConsentPanelAndItsAddressMenu)
{
    ReceiveDataPageModel single(std::make_unique<DataTransferServer>(QStringList{"127.0.0.1"}, nullptr));
    EXPECT_TRUE(single.addressMenu().isEmpty()) << "one address: no menu";
    EXPECT_FALSE(single.consentVisible());
    EXPECT_FALSE(single.deviceName().isEmpty());

    // The page takes over the fixture's server. The test and its helpers go on using it through
    // the fixture, which works only while this page is alive.
    ReceiveDataPageModel panel(std::move(ownedServer));
    QList<Outcome> told;
    QObject::connect(&panel, &ReceiveDataPageModel::announced, [&](const Outcome& outcome) { told << outcome; });
    // A first request is enough for the announcement; the consent panel comes only with the poll
    // that carries a code and the device's name.
    request("GET", "/");
    EXPECT_EQ(told, QList{Outcome::info(QStringLiteral("A new device has joined"))});
    const QString code = issueCode();
    poll(code, kSyncDataVersion, QStringLiteral("Kitchen"));
    EXPECT_TRUE(panel.consentVisible());
    EXPECT_EQ(panel.consentText(), "Kitchen wants to share data with you");
    EXPECT_EQ(panel.shownCode(), code);
    // Rejecting drops the device's name along with the code, so the text falls back to "Unknown"
    // instead of going blank.
    panel.reject(code);
    EXPECT_FALSE(panel.consentVisible());
    EXPECT_EQ(panel.consentText(), "Unknown wants to share data with you") << "while the panel fades out";
    EXPECT_EQ(server->codeState(code), DataTransferState::reject);

    ReceiveDataPageModel page(std::make_unique<DataTransferServer>(QStringList{"127.0.0.1", "127.0.0.3"}, nullptr));
    EXPECT_EQ(page.addressMenu(), (QStringList{"127.0.0.1", "127.0.0.3"}));
    const QString before = page.pairingText();
    page.chooseAddress(QStringLiteral("127.0.0.3"));
    EXPECT_TRUE(page.pairingText().startsWith(QStringLiteral("http://127.0.0.3:")));
    // Everything from the first # on is compared, which leaves out the host that has just changed.
    // Choosing another address must not make a new secret.
    EXPECT_EQ(page.pairingText().section(QLatin1Char('#'), 1), before.section(QLatin1Char('#'), 1)) << "same secret";
}
