/*
 * Checks that the switch to the password form outlives the run that made it, is announced once and
 * keeps the password out of the log. A test adds a server record, logs in through a client built
 * from it, and calls startRun() to reload the record from the settings store. The form in use is
 * read from the record's credentials, so it can be checked before a new client exists. Toasts and
 * the interface language are shared by the whole process, which is why the fixture and the last
 * test put them back. The last test needs no server: it checks the wording and kind of the notice
 * directly.
 */
#include "core/text/Localization.h"
#include "core/text/ToastCenter.h"
#include "server/http/HttpError.h"
#include "server/http/ServerHttpChain.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/ServerSettingsSections.h"
#include "server/subsonic/PasswordFormNotice.h"
#include "server/subsonic/SubsonicApi.h"

#include "EventLoop.h"
#include "fakes/FakeSubsonicLibraryServer.h"
#include "fakes/UnreachableAddress.h"
#include "tests/core/settings/SettingsFixture.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace vantelo;
using test::awaitTask;

namespace {

const MachineIdentity kPasswordFormMachine{QStringLiteral("MacBookPro"), QStringLiteral("18,3"), QStringLiteral("zspc")};
// The id is fixed so that record() finds the same server again after a restart.
const QString kPasswordFormServerId = QStringLiteral("7");

// alice is checked against the server's directory, so it refuses her token
// form; bob is a local user of the same server.
const QString kDirectoryPassword = QStringLiteral("s3cret");
// The digits expected after "enc:" in a request. They give the password away as easily as its
// plain text, so the log is searched for both.
const QString kDirectoryPasswordHex = QString::fromLatin1(kDirectoryPassword.toUtf8().toHex());

QUrlQuery addressQuery(const QString& url) { return QUrlQuery(QUrl(url)); }

// A Subsonic server record saved in a real settings file and secret store,
// read back at each new run as the application does at start.
class SubsonicPasswordForm : public test::SettingsFixture {
protected:
    SubsonicPasswordForm()
    {
        server.addUser(QStringLiteral("alice"), kDirectoryPassword);
        server.addUser(QStringLiteral("bob"), QStringLiteral("b0b-pw"));
        // Only alice is listed here, so bob's token is accepted as long as his password is right.
        server.quirks().directoryUsers = {QStringLiteral("alice")};
        ToastCenter::instance().clear();
        startRun();
    }
    // The toast list belongs to the process, not to the fixture, so toasts left here would be
    // counted by the next test.
    ~SubsonicPasswordForm() override
    {
        api.reset();
        ToastCenter::instance().clear();
    }

    // Adds the one server the tests work with. The address is a parameter because some tests start
    // from one that refuses connections.
    void addServer(const QString& user, const QString& password, const QString& address)
    {
        ServerCredentials credentials;
        credentials.username = user;
        credentials.password = password;
        NewServerConfigOptions options;
        options.id = kPasswordFormServerId;
        addServerToClientDevice(*device(), newServerConfig({credentials}, {HostInfo{address, true, false, std::nullopt}},
                                                           MusicServerType::subsonic, options));
    }

    // The next start: the record as the settings file and the secret store keep it.
    void startRun()
    {
        // The client goes first, since it was built from a record that the clearing below removes.
        api.reset();
        restart();
        serverSections.clientDevice.clear();
        serverSections.serverSecrets = {};
        awaitTask(loadMusicServerSection(serverSections, *secrets, QStringLiteral("1.0.0"), kPasswordFormMachine));
        // Set only after the load, so reading the record does not write it back. From here on a
        // change to the device saves both the settings and the secrets, and that is how the switch
        // of form reaches the next run.
        device()->onChanged = [this] { saveMusicServerConfig(serverSections, *secrets, nullptr); };
        // Toasts of the run before are dropped, so a later count covers the new run only.
        ToastCenter::instance().clear();
    }

    ClientDevicePtr device() { return serverSections.clientDevice.get(); }
    // Dereferences the lookup unchecked: call it only once addServer() has run or a stored record
    // has been loaded.
    ServerConfig& record() { return *device()->server(kPasswordFormServerId); }
    // Reads the record rather than the client, so straight after startRun() it shows what was
    // stored.
    bool usesPasswordForm() { return currentCredentials(record())->useLegacyAuth; }
    SubsonicApi& client()
    {
        // Built on first use, so it starts from the record as it stands then, and kept until the
        // next startRun(). Later calls in the same run therefore go through the same client.
        if (!api)
            api = std::make_unique<SubsonicApi>(record(), http);
        return *api;
    }
    // The login's outcome; a failure counts as false.
    bool logIn()
    {
        // Only HttpError counts as a failed login. Any other exception goes on to the test and
        // fails it.
        try {
            return awaitTask(client().login());
        } catch (const HttpError&) {
            return false;
        }
    }
    QList<test::RecordedRequest> pings() const { return server.callsOf(QStringLiteral("ping")); }

    test::FakeSubsonicLibraryServer server{test::FakeSubsonicLibrary::generated(1, 1, 2)};
    ServerHttpClients http = createServerHttpClients({}, {});
    ServerSettingsSections serverSections{settingsStore};
    // Declared last, so it is destroyed before the HTTP clients and the sections that own its
    // record.
    std::unique_ptr<SubsonicApi> api;
};

struct PasswordFormPingCase {
    // Doubles as the suffix of the test's name, so it may hold only letters, digits and
    // underscores. The test also compares it with "localUserKeepsTokens", so renaming that row
    // means changing both places.
    const char* name;
    const char* user;
    const char* password;
    bool unreachable;     // nothing listens at the address: a network failure
    bool errorPage;       // a reverse proxy answers its own HTML error page
    bool switches;        // the password form is taken, kept and announced
};

// TEST_P needs one class that is both the fixture and the source of the parameter.
class PasswordFormSwitch : public SubsonicPasswordForm, public ::testing::WithParamInterface<PasswordFormPingCase> {};

// The two network rows use alice, whose token the server itself would refuse: they show that a
// failure on the way there is not taken for that refusal. In the wrongPassword row the server does
// answer, but it objects to the password and not to the form.
const PasswordFormPingCase kPingCases[] = {
    {"connectionRefused", "alice", "s3cret", true, false, false},
    {"proxyErrorPage", "alice", "s3cret", false, true, false},
    {"wrongPassword", "bob", "wrong", false, false, false},
    {"localUserKeepsTokens", "bob", "b0b-pw", false, false, false},
    {"directoryUserRefusedWithCode41", "alice", "s3cret", false, false, true},
};

} // namespace

// Only the server's own refusal of the token form switches to the password
// form; nothing else does, and only the switch is saved and told.
TEST_P(PasswordFormSwitch, OnlyTheServersRefusalSwitches)
{
    const PasswordFormPingCase& c = GetParam();
    const test::RefusingAddress refusing;
    addServer(QString::fromLatin1(c.user), QString::fromLatin1(c.password),
              c.unreachable ? refusing.url(QStringLiteral("/")).toString() : server.hostUrl());
    if (c.errorPage) {
        // Answers before the server's own check, as a proxy in front of it does.
        server.quirks().directoryUsers.clear();
        server.overrideMethod(QStringLiteral("ping"), [](const test::RecordedRequest&) {
            return test::FakeReply::text("<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html", 502);
        });
    }

    // Two rows log in: the one that switches, and bob with his right password, who has no need to.
    const bool expectLogin = c.switches || QByteArray(c.name) == "localUserKeepsTokens";
    EXPECT_EQ(logIn(), expectLogin);
    EXPECT_EQ(usesPasswordForm(), c.switches);
    EXPECT_EQ(ToastCenter::instance().count(), c.switches ? 1 : 0);
    if (c.switches) {
        // The token ping is refused and the password ping follows. The second must not carry the
        // token as well.
        ASSERT_EQ(pings().size(), 2);
        EXPECT_TRUE(pings()[0].params().hasQueryItem(QStringLiteral("t")));
        EXPECT_EQ(pings()[1].params().queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded), QStringLiteral("enc:") + kDirectoryPasswordHex);
        EXPECT_FALSE(pings()[1].params().hasQueryItem(QStringLiteral("t")));
    }

    // Reloads the record, so the check below no longer sees the value in memory. For the rows that
    // do not switch it shows that nothing of the kind was saved.
    startRun();
    EXPECT_EQ(usesPasswordForm(), c.switches) << "as the settings file keeps it";
}

// Names each run after its row, for example
// Pings/PasswordFormSwitch.OnlyTheServersRefusalSwitches/wrongPassword.
INSTANTIATE_TEST_SUITE_P(Pings, PasswordFormSwitch, ::testing::ValuesIn(kPingCases),
                         [](const ::testing::TestParamInfo<PasswordFormPingCase>& info) { return std::string(info.param.name); });

// A later run, offline at first, addresses the server in the form it takes
// from the start, without a refused token ping, and tells nothing again.
TEST_F(SubsonicPasswordForm, LaterRunsStartInThePasswordFormAndTellNothingAgain)
{
    addServer(QStringLiteral("alice"), kDirectoryPassword, server.hostUrl());
    ASSERT_TRUE(logIn());
    ASSERT_EQ(ToastCenter::instance().count(), 1);

    startRun();
    // The first run's login left two pings in the recording, which would spoil the count further
    // down.
    server.clearRequests();
    const test::RefusingAddress refusing;
    record().hosts = {HostInfo{refusing.url(QStringLiteral("/")).toString(), true, false, std::nullopt}};
    EXPECT_FALSE(logIn()) << "offline";
    // A login that fails offline must not drop the stored form.
    EXPECT_TRUE(usesPasswordForm());
    const QUrlQuery stream = addressQuery(client().streamUrl(StreamRequest{ItemId(QStringLiteral("s1"))}));
    EXPECT_EQ(stream.queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded), QStringLiteral("enc:") + kDirectoryPasswordHex);
    EXPECT_FALSE(stream.hasQueryItem(QStringLiteral("t")));

    // The client from the offline attempt is still in use, so it has to pick up the new host list
    // from the record it was built on.
    record().hosts = {HostInfo{server.hostUrl(), true, false, std::nullopt}};
    EXPECT_TRUE(logIn());
    // One ping instead of the two of a first login, because the flag came from the settings file.
    ASSERT_EQ(pings().size(), 1);
    EXPECT_FALSE(pings()[0].params().hasQueryItem(QStringLiteral("t")));
    EXPECT_TRUE(pings()[0].params().hasQueryItem(QStringLiteral("p")));
    EXPECT_EQ(ToastCenter::instance().count(), 0);
}

TEST_F(SubsonicPasswordForm, ThePasswordNeverReachesTheLog)
{
    addServer(QStringLiteral("alice"), kDirectoryPassword, server.hostUrl());
    ASSERT_TRUE(logIn());
    // Adds an ordinary request after the switch, so the log searched below covers more than the
    // login.
    awaitTask(client().getGenres());
    const QString log = logMessages().join(u'\n');
    // Shows that the log did record the switch. Without this the two searches below would also
    // pass on an empty log.
    EXPECT_TRUE(log.contains(QStringLiteral("try legacy login")));
    EXPECT_FALSE(log.contains(kDirectoryPasswordHex));
    EXPECT_FALSE(log.contains(kDirectoryPassword));
}

TEST(PasswordFormNotice, WarnsInTheInterfaceLanguageWhenThePasswordGoesOverPlainHttp)
{
    struct Case {
        AppLanguage language;
        const char* address;
        ToastKind kind;
        const char* text;
    };
    // The kind follows from the scheme of the address: http gives a warning that others can read
    // the password, https plain information. The second row has its scheme in capitals and must
    // still count as https.
    const Case cases[] = {
        {AppLanguage::en, "http://nas.lan:4533/", ToastKind::warning,
         "This server does not accept token sign-in: from now on it receives your password itself over plain http, "
         "readable by anyone on the network. Use the server's https address if it has one."},
        {AppLanguage::en, "HTTPS://nas.lan/music/", ToastKind::info,
         "This server does not accept token sign-in: from now on it receives your password itself."},
        {AppLanguage::zhCn, "http://10.0.0.2:4533/", ToastKind::warning,
         "该服务器不支持令牌登录，今后将通过未加密的 http 直接发送你的密码，网络上的他人可以读到它。如服务器有 https "
         "地址，请改用它。"},
        {AppLanguage::zhHant, "https://nas.lan/", ToastKind::info, "該伺服器不支援權杖登入，今後將直接向它傳送你的密碼。"},
        {AppLanguage::es, "https://nas.lan/", ToastKind::info,
         "Este servidor no admite el inicio de sesión con token: a partir de ahora recibe tu contraseña tal cual."},
    };
    Localization& localization = Localization::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The lambda refers to the loop variable, so it may be called only during this pass. The
        // next pass, or the reset after the loop, replaces it.
        localization.setLanguageSource([&c] { return c.language; });
        localization.refresh();
        ToastCenter::instance().clear();
        showPasswordFormNotice(QString::fromLatin1(c.address));
        ASSERT_EQ(ToastCenter::instance().count(), 1);
        EXPECT_EQ(ToastCenter::instance().kindAt(0), c.kind);
        // toStdString() gives UTF-8, the encoding the Chinese and Spanish texts above are compared
        // in.
        EXPECT_EQ(ToastCenter::instance().messageAt(0).toStdString(), std::string(c.text));
    }
    // Removes the last lambda, whose loop variable no longer exists, and returns the shared
    // localization to the system language for the tests that follow.
    localization.setLanguageSource([] { return AppLanguage::system; });
    localization.refresh();
    ToastCenter::instance().clear();
}
