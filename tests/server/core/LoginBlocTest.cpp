/*
 * Drives LoginBloc with the events a login page sends and checks the steps it goes through, the
 * pending server and what ends up in the device record. An event picks the server kind, a start
 * event creates a pending server and runs its client's login, and the outcome is success, failure
 * or a step that needs another answer: an address, a one-time code or a Plex server. The first
 * tests use clients whose login is a function set by the test and finishes inside bloc.add unless
 * a wait is asked for. Later ones use real Subsonic and Plex clients against loopback fakes, so
 * they must wait until the step is no longer loading.
 */
#include "core/settings/DataFetchSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/SharedUiState.h"
#include "core/text/Message.h"
#include "core/text/ToastCenter.h"
#include "core/time/Delay.h"
#include "server/clients/ServerApiFactory.h"
#include "server/core/login/LoginBloc.h"
#include "server/http/HttpError.h"
#include "server/http/ServerAuth.h"
#include "server/http/ServerHttpChain.h"
#include "server/plex/PlexApi.h"
#include "server/registry/ServerRegistry.h"
#include "server/subsonic/SubsonicApi.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "fakes/FakeAudioStationServer.h"
#include "fakes/FakePlexServer.h"
#include "fakes/FakeSubsonicServer.h"
#include "fakes/TestServerRecords.h"
#include "FakeServerApi.h"
#include "LoggedLines.h"
#include "TempAppDirs.h"

#include <QDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

using Step = CurrentLoginState;

// Builds the error a client throws when the server answers with a refusal. The request only fills
// the error and is not sent. The text "refused" should not show up on the screen: the expected
// texts follow from the type.
HttpError refusal(MSExceptionType type, QVariant data = {})
{
    return HttpError::refusal(HttpRequest::get(QUrl(QStringLiteral("http://127.0.0.1/rest/ping"))), std::nullopt,
                              MSErrorInfo(type, std::nullopt, std::move(data)), QStringLiteral("refused"));
}

// A client whose login runs the test's script (after an optional wait on
// the application clock); without a script it succeeds.
class ScriptedLoginApi : public test::FakeServerApi {
public:
    using Script = std::function<bool(ScriptedLoginApi&)>;
    // The script is taken by reference and must outlive the client, so pass the fixture's member,
    // not a temporary.
    ScriptedLoginApi(ServerConfig& config, ServerHttpClients http, const Script& script, Clock::Duration wait)
        : FakeServerApi(config, std::move(http)), m_script(script), m_wait(wait)
    {
    }

    QCoro::Task<bool> login() override
    {
        // Recorded before the wait, so a login that is still running is already counted.
        calls.append(QStringLiteral("login"));
        // Without a wait nothing is suspended, and the login is finished when bloc.add returns.
        // Tests that read the state right after add depend on this.
        if (m_wait > Clock::Duration::zero())
            co_await delayFor(m_wait);
        co_return m_script ? m_script(*this) : true;
    }

private:
    // As a reference it follows later assignments: a test may change the fixture's script after
    // the factories are set. An empty function means success.
    const Script& m_script;
    Clock::Duration m_wait;
};

// A client that logs in the way an Audio Station does: the login form to
// "webapi/auth.cgi" through the server chain, keeping the station's pending
// two-step token when it asks for a one-time code.
class StationLoginApi : public test::FakeServerApi {
public:
    using FakeServerApi::FakeServerApi;

    QCoro::Task<bool> login() override
    {
        // Needs current credentials, since the pointer is not checked. The reference is used again
        // after the reply, so the record must keep these credentials while the request runs.
        ServerCredentials& credentials = *currentCredentials(config());
        HttpRequest request = HttpRequest::post(QUrl(baseUrl() + QStringLiteral("webapi/auth.cgi")));
        request.headers = serverAuthHeaders(credentials, MusicServerType::audioStation);
        request.extras = requestExtraWithoutRefresh(config());
        request.body = RequestBody::json(loginBodyFor(credentials, MusicServerType::audioStation));
        try {
            const HttpResponse reply = co_await http().main->send(request);
            // Success swaps the tokens: the session's own token is stored and the pending two-step
            // token, no longer needed, is dropped.
            credentials.audioStationToken = audioStationTokenFromJson(reply.json()["data"]);
            credentials.token.reset();
            co_return true;
        } catch (const HttpError& error) {
            // Only a request for a code leaves a token behind. Whatever the error, it is thrown
            // on, because LoginBloc picks the next step from it.
            if (error.error() && error.error()->type() == MSExceptionType::twoFactorRequired)
                credentials.token = error.error()->data().toString();
            throw;
        }
    }
};

// Wires a LoginBloc to a registry, settings and device of its own, with scripted clients for every
// kind. Derived fixtures then replace the factory of the one kind they test.
class LoginTest : public ::testing::Test {
protected:
    LoginTest()
    {
        // The sections were built on the store while it was still closed. It has to be open, on a
        // file in the temporary folder, before they are written below.
        settingsStore.openAt(QDir(dirs.root()).filePath(QStringLiteral("settings.json")));
        // The sections a completed login writes.
        sections.transform.set(TransformSettings{});
        sections.other.set(OtherSettings{});
        sections.dataFetch.set(DataFetchSettings{});
        servers.attachClientDevice(device);
        useScriptedLogins();
        // Collects every step the state passes through, so a test can also check short-lived ones
        // such as loading.
        bloc.listen(&context, [this](const LoginState& state) { steps << loginFields(state).state; });
    }
    // This body runs before the members are destroyed, so the store is closed while its temporary
    // folder still exists.
    ~LoginTest() override
    {
        servers.detachClientDevice();
        settingsStore.close();
    }

    // Replaces the factory of every kind. Clients that already exist keep their old wait, so call
    // it before the login it is meant for.
    void useScriptedLogins(Clock::Duration wait = Clock::Duration::zero())
    {
        for (MusicServerType kind : kAllServerTypes)
            servers.apiFactories().set(kind, [this, wait](ServerConfig& config, const ServerHttpClients& http) {
                return std::make_unique<ScriptedLoginApi>(config, http, script, wait);
            });
    }

    // Gives only the kind. The step, hosts and direct mode stay as they were, and an old error is
    // cleared.
    void pick(MusicServerType kind) { bloc.add(ChangeLoginStateEvent{kind, {}, {}, {}, {}}); }
    // Fills in a plain login as ann, with the same password the fakes are given. The otpLogin,
    // otpCode and selectedUrl fields keep their defaults.
    static StartLoginEvent typed(const QString& address, std::optional<QString> qcId = std::nullopt)
    {
        StartLoginEvent event;
        event.host = address;
        event.qcId = std::move(qcId);
        event.username = QStringLiteral("ann");
        event.password = QStringLiteral("s3cret");
        return event;
    }
    const LoginStateFields& now() const { return bloc.fields(); }
    // The cast is unchecked, so use this only after a login has created a pending server, and only
    // with factories that make FakeServerApi clients. It is wrong for the Subsonic and Plex flows,
    // which create real clients.
    test::FakeServerApi& pendingApi() const { return static_cast<test::FakeServerApi&>(*bloc.pendingServer()->api()); }

    // Declared first and so destroyed last: the members that use the folder are gone before it.
    test::TempAppDirs dirs;
    ClientDevicePtr device = newClientDevice(test::testDeviceIdentity(), {});
    ScriptedLoginApi::Script script;
    ServerRegistry servers;
    SharedUiState sharedUiState;
    SettingsStore settingsStore;
    // Refers to the store above, and the bloc below refers to the registry, shared state and
    // sections, so the order of these members matters.
    SettingsSections sections{settingsStore};
    QStringList playbackResets; // the login page's reset of playback, as the composition root binds it
    // The callback finishes at once and only leaves a mark, which lets a test count the resets.
    LoginBloc bloc{servers, sharedUiState, sections, [this]() -> QCoro::Task<> {
                       playbackResets << QStringLiteral("stopAndClearPlayback");
                       co_return;
                   }};
    QObject context;
    QList<Step> steps;
    // Mainly a source of an address with scheme and port. The scripted client sends it no request.
    test::FakeHttpServer server;
};

} // namespace

// Secrets are printed as ***, while the user name and the QuickConnect entry stay readable and
// absent values appear as null.
TEST(LoginEvents, PrintedFormsHideThePasswordAndTheCode)
{
    ChangeLoginStateEvent change{MusicServerType::subsonic, Step::selectHost,
                                 QList<QUrl>{QUrl(QStringLiteral("http://10.0.0.2")),
                                             QUrl(QStringLiteral("http://10.0.0.2:4040"))},
                                 std::nullopt, true};
    EXPECT_EQ(change.toString(),
              QStringLiteral("ChangeLoginStateEvent { api: MusicServerType.subsonic, state: CurrentLoginState.selectHost, "
                             "hosts: [http://10.0.0.2, http://10.0.0.2:4040], error: null, directMode: true}"));
    EXPECT_EQ(ChangeLoginStateEvent{}.toString(),
              QStringLiteral("ChangeLoginStateEvent { api: null, state: null, hosts: null, error: null, directMode: null}"));

    StartLoginEvent start;
    start.otpLogin = true;
    start.qcId = QStringLiteral("MyNas");
    start.username = QStringLiteral("ann");
    start.password = QStringLiteral("s3cret");
    start.otpCode = QStringLiteral("135790");
    EXPECT_EQ(start.toString(),
              QStringLiteral("StartLoginEvent { otpLogin: true, host: null, qcId: MyNas, username: ann, password: ***, "
                             "otpCode: ***, selectedUrl: null}"));
    EXPECT_EQ(EnterLoginPageEvent{}.toString(), QStringLiteral("EnterLoginPageEvent"));
    EXPECT_EQ(ChoosePlexServerEvent{QStringLiteral("Den")}.toString(), QStringLiteral("ChoosePlexServerEvent { name: Den}"));
}

TEST_F(LoginTest, EventsAreLoggedWithoutSecretsAtDebugLevel)
{
    // Must exist before the events are added, since it opens the log they are written to.
    test::LoggedLines log;
    pick(MusicServerType::subsonic);
    bloc.add(typed(server.url(QStringLiteral("/"))));
    const QString text = log.text();
    // The expected text stops before the port, which comes from the fake server.
    EXPECT_TRUE(text.contains(QStringLiteral("LoginBloc: StartLoginEvent { otpLogin: false, host: http://127.0.0.1:")));
    EXPECT_TRUE(text.contains(QStringLiteral("password: ***")));
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
}

TEST_F(LoginTest, NewHolderAndLoginPageStartIdleOutsideDirectMode)
{
    EXPECT_TRUE(std::holds_alternative<LoginInitial>(bloc.state()));
    EXPECT_EQ(now().state, Step::idle);
    EXPECT_FALSE(now().directMode);
    EXPECT_FALSE(now().serverType);

    // Starts from the opposite of a fresh page, inactive and with a failed Plex attempt in direct
    // mode, so the checks below show that entering the page resets each of these.
    sharedUiState.setLoginPageActive(false);
    bloc.add(ChangeLoginStateEvent{MusicServerType::plex, Step::fail, {}, QStringLiteral("Server error"), true});

    bloc.add(EnterLoginPageEvent{});
    EXPECT_TRUE(sharedUiState.loginPageActive());
    EXPECT_EQ(playbackResets, QStringList{"stopAndClearPlayback"});
    EXPECT_TRUE(std::holds_alternative<LoginInitial>(bloc.state()));
    EXPECT_EQ(now(), LoginStateFields{});
}

// Two rules meet here. Step, hosts and direct mode are kept when the event leaves them out, while
// the error and the kind are taken from the event even when it has none.
TEST_F(LoginTest, ChangeOfStepClearsTheErrorAndKeepsWhatItDoesNotGive)
{
    bloc.add(ChangeLoginStateEvent{MusicServerType::jellyfin, Step::fail, QList<QUrl>{QUrl("http://a/")},
                                   QStringLiteral("Not found"), true});
    EXPECT_EQ(now().error, QStringLiteral("Not found"));
    bloc.add(ChangeLoginStateEvent{MusicServerType::jellyfin, Step::idle, {}, {}, {}});
    EXPECT_EQ(now().state, Step::idle);
    EXPECT_FALSE(now().error);
    EXPECT_TRUE(now().directMode);
    EXPECT_EQ(now().hosts, QList<QUrl>{QUrl("http://a/")});
    EXPECT_EQ(now().serverType, MusicServerType::jellyfin);
    bloc.add(ChangeLoginStateEvent{std::nullopt, {}, {}, {}, {}});
    EXPECT_FALSE(now().serverType) << "the kind is always taken from the event";
}

TEST_F(LoginTest, NothingStartsBeforeAKindIsPicked)
{
    bloc.add(typed(server.url(QStringLiteral("/"))));
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_FALSE(bloc.pendingServer());
}

TEST_F(LoginTest, AddressWithPortLogsInAndBecomesTheCurrentServer)
{
    // Remembered before the login, because success overwrites the current server and the bloc must
    // still report the earlier one.
    const std::optional<QString> before = device->currentServerId;
    int saves = 0;
    device->onChanged = [&saves] { ++saves; };
    pick(MusicServerType::subsonic);
    // Drops what picking the kind recorded, so the list below holds only the steps of the login
    // itself.
    steps.clear();
    bloc.add(typed(server.url(QStringLiteral("/"))));

    // An address with scheme and port leaves nothing to choose, so selectHost is skipped.
    EXPECT_EQ(steps, (QList<Step>{Step::loading, Step::success}));
    const ServerConfigPtr record = bloc.pendingServer();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->hosts.size(), 1);
    EXPECT_EQ(record->hosts.first().url, server.url(QStringLiteral("/")));
    EXPECT_TRUE(record->hosts.first().canModify);
    EXPECT_FALSE(record->directMode) << "the form's switch starts off";
    EXPECT_EQ(record->username(), QStringLiteral("ann"));
    EXPECT_EQ(currentCredentials(*record)->password, QStringLiteral("s3cret"));
    EXPECT_FALSE(currentCredentials(*record)->qcId) << "only Audio Station keeps the QuickConnect field";
    EXPECT_EQ(device->currentServerId, record->id());
    EXPECT_EQ(device->server(record->id()), record);
    EXPECT_EQ(bloc.previousServerId(), before);
    EXPECT_EQ(saves, 1) << "the device record is saved with the new server";
    EXPECT_EQ(pendingApi().calls, QStringList{"login"});
}

// An address without scheme or port gives three candidates. Nothing is created until one is
// picked, so the bloc has to remember the name and password for the second event.
TEST_F(LoginTest, PlainAddressAsksForTheLineThenLogsInOnTheChosenOne)
{
    pick(MusicServerType::subsonic);
    bloc.add(typed(QStringLiteral("192.168.1.10")));
    EXPECT_EQ(now().state, Step::selectHost);
    EXPECT_EQ(now().hosts.size(), 3);
    EXPECT_EQ(now().hosts.first(), QUrl(QStringLiteral("http://192.168.1.10")));
    EXPECT_EQ(bloc.rememberedUsername(), QStringLiteral("ann"));
    EXPECT_EQ(bloc.rememberedPassword(), QStringLiteral("s3cret"));
    EXPECT_FALSE(bloc.pendingServer()) << "no client before the choice";

    StartLoginEvent choice;
    choice.username = bloc.rememberedUsername();
    choice.password = bloc.rememberedPassword();
    choice.selectedUrl = QUrl(QStringLiteral("http://192.168.1.10:4040"));
    bloc.add(choice);
    EXPECT_EQ(now().state, Step::success);
    EXPECT_EQ(bloc.pendingServer()->hosts.first().url, QStringLiteral("http://192.168.1.10:4040/"));
}

TEST_F(LoginTest, AudioStationEntryIsAQuickConnectIdUnlessItLooksLikeAnAddress)
{
    pick(MusicServerType::audioStation);
    // For this kind the QuickConnect field is the one that counts. The host is filled in on
    // purpose, and the empty hosts list below shows that it is not used.
    bloc.add(typed(QStringLiteral("ignored.example"), QStringLiteral("MyNas")));
    EXPECT_EQ(now().state, Step::success);
    EXPECT_TRUE(bloc.pendingServer()->hosts.isEmpty());
    EXPECT_EQ(currentCredentials(*bloc.pendingServer())->qcId, QStringLiteral("MyNas"));

    for (const QString& address : {QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.2:5000")}) {
        // Puts the finished or waiting attempt back to idle, so the next start begins afresh.
        bloc.add(ChangeLoginStateEvent{MusicServerType::audioStation, Step::idle, {}, {}, {}});
        bloc.add(typed(QStringLiteral("ignored.example"), address));
        EXPECT_EQ(now().state, Step::selectHost) << address.toStdString();
        EXPECT_TRUE(now().hosts.first().toString().contains(address)) << address.toStdString();
    }

    // Plex without an address signs in through the account.
    bloc.add(ChangeLoginStateEvent{MusicServerType::plex, Step::idle, {}, {}, {}});
    bloc.add(typed(QString()));
    EXPECT_EQ(now().state, Step::success);
    EXPECT_TRUE(bloc.pendingServer()->hosts.isEmpty());
}

// The failure carries no text for the screen. Only the log tells that no candidate was found.
TEST_F(LoginTest, AnAddressThatGivesNoCandidateFails)
{
    test::LoggedLines log;
    pick(MusicServerType::emby);
    bloc.add(typed(QStringLiteral("ftp://nas.local")));
    EXPECT_EQ(now().state, Step::fail);
    EXPECT_FALSE(now().error);
    EXPECT_TRUE(log.text().contains(QStringLiteral("未找到可用的访问地址")));
}

// Every case ends with the pending server known to the bloc but absent from the device record.
TEST_F(LoginTest, LoginFailuresEndInTheirStep)
{
    struct Case {
        const char* name;
        std::function<bool(ScriptedLoginApi&)> login;
        Step step;
        std::optional<QString> error;
    };
    const auto throwing = [](MSExceptionType type) {
        // The return type must be written out: a body that only throws would be deduced as void,
        // which does not fit a script returning bool.
        return [type](ScriptedLoginApi&) -> bool { throw refusal(type); };
    };
    // A wrong password, a needed code and a Plex choice are shown by their step alone. Other
    // refusals bring the text of their type, a connection error brings its own message, and an
    // unrelated exception brings none.
    const std::vector<Case> cases = {
        {"login answers false", [](ScriptedLoginApi&) { return false; }, Step::fail, std::nullopt},
        {"wrong password", throwing(MSExceptionType::invalidUsernameOrPassword), Step::fail, std::nullopt},
        {"Plex account with servers", throwing(MSExceptionType::pleaseSelectPlexServer), Step::selectPlexServer,
         std::nullopt},
        {"code needed", throwing(MSExceptionType::twoFactorRequired), Step::otp, std::nullopt},
        {"server error", throwing(MSExceptionType::serverError), Step::fail, QStringLiteral("Server error")},
        {"parse error", throwing(MSExceptionType::responseParseError), Step::fail,
         QStringLiteral("Response parse error")},
        {"old client", throwing(MSExceptionType::clientVersionTooLow), Step::fail,
         QStringLiteral("Client version too low")},
        {"legacy refused", throwing(MSExceptionType::unsupportedAuthenticationMethod), Step::fail,
         QStringLiteral("Unsupported authentication method")},
        {"not found", throwing(MSExceptionType::notFound), Step::fail, QStringLiteral("Not found")},
        {"unreachable",
         [](ScriptedLoginApi&) -> bool {
             throw HttpError(HttpErrorKind::connectionError, HttpRequest::get(QUrl("http://127.0.0.1:9/")),
                             std::nullopt, QStringLiteral("Connection refused"));
         },
         Step::fail, QStringLiteral("Connection refused")},
        {"anything else", [](ScriptedLoginApi&) -> bool { throw std::runtime_error("broken"); }, Step::fail,
         std::nullopt},
    };
    pick(MusicServerType::navidrome);
    for (const Case& c : cases) {
        // A new log for each case, so a failure line left by an earlier case cannot satisfy the
        // check below.
        test::LoggedLines log;
        script = c.login;
        // Plants an old error. The cases that expect no error thus also show that a new attempt
        // does not carry it over.
        bloc.add(ChangeLoginStateEvent{MusicServerType::navidrome, Step::idle, {}, QStringLiteral("old"), {}});
        bloc.add(typed(server.url(QStringLiteral("/"))));
        EXPECT_EQ(now().state, c.step) << c.name;
        EXPECT_EQ(now().error, c.error) << c.name;
        EXPECT_FALSE(device->server(bloc.pendingServer()->id())) << c.name << ": not registered";
        // A plain false throws nothing, so the failure line is expected only of the cases that
        // throw.
        if (std::string(c.name) != "login answers false") {
            EXPECT_TRUE(log.text().contains(QStringLiteral("登录失败："))) << c.name;
        }
    }
}

// The table includes types such as invalidUsernameOrPassword whose text a normal login does not
// show: whether a text appears is decided by the login state, not by this function.
TEST(LoginErrorText, EveryRefusalHasItsEnglishText)
{
    const std::vector<std::pair<MSExceptionType, const char*>> table = {
        {MSExceptionType::responseParseError, "Response parse error"},
        {MSExceptionType::serverError, "Server error"},
        {MSExceptionType::invalidUsernameOrPassword, "Invalid username or password"},
        {MSExceptionType::unknown, "Unknown error"},
        {MSExceptionType::missingParameter, "Missing parameter"},
        {MSExceptionType::clientVersionTooLow, "Client version too low"},
        {MSExceptionType::serverVersionTooLow, "Server version too low"},
        {MSExceptionType::unsupportedAuthenticationMethod, "Unsupported authentication method"},
        {MSExceptionType::insufficientPermissions, "Insufficient permissions"},
        {MSExceptionType::trialExpired, "Trial expired"},
        {MSExceptionType::pleaseSelectPlexServer, "Please select the Plex server to connect"},
        {MSExceptionType::notFound, "Not found"},
        {MSExceptionType::twoFactorRequired, "Two-factor authentication required"},
    };
    for (const auto& [type, text] : table)
        EXPECT_EQ(loginErrorText(type), QString::fromLatin1(text)) << msExceptionTypeName(type).toStdString();
}

// The 1 s wait keeps the first login in the loading step while the second start arrives. If that
// were accepted, there would be another pending server and a second entry in the device.
TEST_F(LoginTest, ASecondStartWhileLoadingIsIgnored)
{
    test::ScopedFakeClock clock;
    // Comes before the start event, since the wait is fixed when the client is created.
    useScriptedLogins(1s);
    pick(MusicServerType::subsonic);
    bloc.add(typed(server.url(QStringLiteral("/"))));
    const ServerConfigPtr first = bloc.pendingServer();
    bloc.add(typed(server.url(QStringLiteral("/other/"))));
    EXPECT_EQ(bloc.pendingServer(), first);
    clock->advance(1s);
    EXPECT_EQ(now().state, Step::success);
    EXPECT_EQ(pendingApi().calls, QStringList{"login"});
    EXPECT_EQ(device->servers().size(), 1);
}

// The same refusal ends in two ways: an attempt without a code moves to the otp step, one that
// already carried a code fails with a text.
TEST_F(LoginTest, OneTimeCodeGoesToThePendingClient)
{
    int logins = 0;
    script = [&logins](ScriptedLoginApi& api) {
        ++logins;
        // Reads the code from the client's own credentials, so the bloc has to store it there
        // before it repeats the login.
        if (currentCredentials(api.config())->otpCode != QStringLiteral("135790"))
            throw refusal(MSExceptionType::twoFactorRequired);
        return true;
    };
    pick(MusicServerType::audioStation);
    // Carries no address or user name, so it can only work by continuing the pending attempt.
    StartLoginEvent code;
    code.otpLogin = true;
    code.otpCode = QStringLiteral("000000");

    // Without an earlier attempt a code answer is an ordinary login.
    StartLoginEvent first = typed(QString(), QStringLiteral("MyNas"));
    first.otpLogin = true;
    first.otpCode = QStringLiteral("000000");
    bloc.add(first);
    EXPECT_EQ(now().state, Step::fail) << "a code attempt asked again ends in fail";
    EXPECT_EQ(now().error, QStringLiteral("Two-factor authentication required"));

    // A fresh attempt without a code. It gets a new pending server, and the client created here
    // serves the rest of the test.
    bloc.add(typed(QString(), QStringLiteral("MyNas")));
    EXPECT_EQ(now().state, Step::otp);
    const ServerConfigPtr pending = bloc.pendingServer();
    bloc.add(code);
    EXPECT_EQ(now().state, Step::fail);
    EXPECT_EQ(now().error, QStringLiteral("Two-factor authentication required"));
    code.otpCode = QStringLiteral("135790");
    // The failure just before did not discard the pending client, so the user can correct a
    // mistyped code without starting again.
    bloc.add(code);
    EXPECT_EQ(now().state, Step::success);
    EXPECT_EQ(bloc.pendingServer(), pending);
    // This client's three logins are the one without a code, the one with 000000 and the one with
    // 135790. The counter below reads 4 because it also includes the first attempt, made by
    // another client.
    EXPECT_EQ(pendingApi().calls, (QStringList{"login", "login", "login"}));
    EXPECT_EQ(logins, 4);
    EXPECT_EQ(device->currentServerId, pending->id());
}

// Repeats the code exchange over HTTP, where the token from the refused first login must survive
// on the record until the second.
TEST_F(LoginTest, OneTimeCodeAgainstTheStation)
{
    test::FakeAudioStationServer station;
    station.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
    station.requireOneTimeCode(QStringLiteral("ann"), QStringLiteral("135790"));
    const ServerHttpClients http = createServerHttpClients({}, {});
    // Passes on the HTTP clients made by this test and ignores the ones the registry offers.
    servers.apiFactories().set(MusicServerType::audioStation, [&http](ServerConfig& config, const ServerHttpClients&) {
        return std::make_unique<StationLoginApi>(config, http);
    });

    pick(MusicServerType::audioStation);
    bloc.add(typed(QString(), station.baseUrl().toString()));
    // The reply arrives through the event loop, so the state cannot be read straight after add.
    ASSERT_TRUE(test::waitUntil([this] { return now().state != Step::loading; }));
    ASSERT_EQ(now().state, Step::otp);
    const ServerConfigPtr pending = bloc.pendingServer();
    EXPECT_TRUE(currentCredentials(*pending)->token) << "the station's pending token is kept";

    StartLoginEvent code;
    code.otpLogin = true;
    code.otpCode = QStringLiteral("135790");
    bloc.add(code);
    ASSERT_TRUE(test::waitUntil([this] { return now().state != Step::loading; }));
    EXPECT_EQ(now().state, Step::success);
    EXPECT_EQ(bloc.pendingServer(), pending);
    EXPECT_EQ(station.loginCount(), 1) << "one session, after the code";
    EXPECT_TRUE(currentCredentials(*pending)->audioStationToken);
    EXPECT_EQ(device->currentServerId, pending->id());
}

namespace {

// The login flow with the real Subsonic client against the Subsonic fake.
class SubsonicLoginFlow : public LoginTest {
protected:
    // The base constructor has already put scripted clients everywhere, and this replaces the
    // Subsonic one. The factory reads http when a client is created, and http is a member, ready
    // before this body runs.
    SubsonicLoginFlow()
    {
        subsonic.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
        servers.apiFactories().set(MusicServerType::subsonic, [this](ServerConfig& config, const ServerHttpClients&) {
            return std::make_unique<SubsonicApi>(config, http);
        });
        pick(MusicServerType::subsonic);
    }
    // Returns once the login has left the loading step, whatever the outcome. A failed ASSERT here
    // ends only this helper, not the calling test.
    void logIn(const StartLoginEvent& event)
    {
        bloc.add(event);
        ASSERT_TRUE(test::waitUntil([this] { return now().state != Step::loading; }));
    }

    test::FakeSubsonicServer subsonic;
    ServerHttpClients http = createServerHttpClients({}, {});
};

} // namespace

TEST_F(SubsonicLoginFlow, PlainAddressOffersTheDefaultPortsThenLogsInOnTheChosenLine)
{
    logIn(typed(QStringLiteral("127.0.0.1")));
    ASSERT_EQ(now().state, Step::selectHost);
    EXPECT_TRUE(now().hosts.contains(QUrl(QStringLiteral("http://127.0.0.1:4040")))) << "the kind's default port";
    // The offered addresses are worked out from the typed text, without contacting the server.
    EXPECT_TRUE(subsonic.http().requests().isEmpty());

    StartLoginEvent choice;
    choice.username = bloc.rememberedUsername();
    choice.password = bloc.rememberedPassword();
    // Uses the fake's own address rather than an entry from the offered list, since that is where
    // a server answers.
    choice.selectedUrl = subsonic.baseUrl();
    logIn(choice);
    EXPECT_EQ(now().state, Step::success);
    const ServerConfigPtr record = bloc.pendingServer();
    EXPECT_EQ(record->hosts.first().url, subsonic.baseUrl().toString());
    EXPECT_TRUE(record->api()->lineChosen());
    EXPECT_EQ(device->currentServerId, record->id());
    EXPECT_EQ(subsonic.http().requestsTo(QStringLiteral("/rest/ping")).size(), 1);
}

// The wrong password is refused by the fake itself here, and it must come out like the scripted
// refusal: failure, no text, no current server.
TEST_F(SubsonicLoginFlow, WrongPasswordFailsWithoutText)
{
    StartLoginEvent event = typed(subsonic.baseUrl().toString());
    event.password = QStringLiteral("wrong");
    logIn(event);
    EXPECT_EQ(now().state, Step::fail);
    EXPECT_FALSE(now().error);
    EXPECT_FALSE(device->currentServerId);
}

// The client falls back to sending the password, once, and marks the credentials so that the
// choice of form is remembered.
TEST_F(SubsonicLoginFlow, ServerRefusingTokensIsLoggedInWithThePasswordForm)
{
    subsonic.setTokenAuthSupported(false);
    logIn(typed(subsonic.baseUrl().toString()));
    EXPECT_EQ(now().state, Step::success);
    EXPECT_TRUE(currentCredentials(*bloc.pendingServer())->useLegacyAuth);
    EXPECT_EQ(subsonic.passwordFormCount(), 1);
}

// The login tells the user once that the password itself goes to this
// server (a warning: the address is plain http), and the record entered into
// the device keeps the form for later runs.
TEST_F(SubsonicLoginFlow, ServerRefusingTokensIsToldOnceAndTheFormIsKept)
{
    // The toast center is shared by the whole process. It is cleared here so that only this login
    // is counted, and again at the end so that later tests do not see the warning.
    ToastCenter::instance().clear();
    subsonic.setTokenAuthSupported(false);
    logIn(typed(subsonic.baseUrl().toString()));
    ASSERT_EQ(now().state, Step::success);
    ASSERT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().kindAt(0), ToastKind::warning);
    EXPECT_EQ(ToastCenter::instance().messageAt(0), MessageTable::find(QStringLiteral("serverGetsPasswordInClear"))->text());
    ASSERT_TRUE(device->currentServerId);
    // Looks at the record in its JSON form rather than in memory, because that form is what later
    // runs read. The default of false makes a missing key fail as well.
    const Json stored = clientDeviceToJson(*device)["servers"][0]["credentials"][0];
    EXPECT_TRUE(stored.value("useLegacyAuth", false));
    ToastCenter::instance().clear();
}

TEST_F(SubsonicLoginFlow, UnreachableAddressFailsWithTheClientErrorText)
{
    // Relies on nothing listening on port 1 of the loopback address. The wording comes from the
    // network layer, so the test asks only for some text.
    logIn(typed(QStringLiteral("http://127.0.0.1:1/")));
    EXPECT_EQ(now().state, Step::fail);
    ASSERT_TRUE(now().error);
    EXPECT_FALSE(now().error->isEmpty());
    EXPECT_FALSE(device->currentServerId);
}

TEST_F(LoginTest, ThePlexChoiceFinishesWithASecondLoginOfThePendingClient)
{
    // Like the account service: the first login stores the servers, preselects
    // the first and refuses until one is chosen; "Attic" answers, "Den" fails.
    script = [](ScriptedLoginApi& api) -> bool {
        ServerConfig& config = api.config();
        // Missing resources mark the first login. It fills them in and refuses, so the second
        // login on the same record passes this block and is judged by the chosen name.
        if (!config.plexResources) {
            PlexResource den, attic;
            den.name = QStringLiteral("Den");
            attic.name = QStringLiteral("Attic");
            config.plexResources = QList<PlexResource>{den, attic};
            config.selectedPlexResourceName = den.name;
            throw refusal(MSExceptionType::pleaseSelectPlexServer);
        }
        if (config.selectedPlexResourceName == QStringLiteral("Den"))
            throw refusal(MSExceptionType::serverError);
        return true;
    };
    // For "Attic" the first login stores both servers with Den preselected, the choice changes the
    // name, and the second login succeeds. For "Den" the name stays as preselected and the second
    // login throws serverError.
    const struct {
        const char* chosen;
        Step step;
        std::optional<QString> error;
    } cases[] = {
        {"Attic", Step::success, std::nullopt},
        {"Den", Step::fail, QStringLiteral("Server error")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        bloc.add(ChangeLoginStateEvent{MusicServerType::plex, Step::idle, {}, {}, {}});
        bloc.add(typed(QString()));
        ASSERT_EQ(now().state, Step::selectPlexServer);
        const ServerConfigPtr record = bloc.pendingServer();
        // Compares ids instead of asking for no current server, because in the second round the
        // record from the "Attic" round is still current.
        EXPECT_FALSE(device->currentServerId && *device->currentServerId == record->id());

        bloc.add(ChoosePlexServerEvent{QString::fromLatin1(c.chosen)});
        EXPECT_EQ(now().state, c.step);
        EXPECT_EQ(now().error, c.error) << "the finish's refusal reaches the screen";
        EXPECT_EQ(now().serverType, MusicServerType::plex);
        EXPECT_EQ(bloc.pendingServer(), record) << "the same attempt goes on";
        // Two logins on one client: the choice continued the attempt rather than creating a new
        // client.
        EXPECT_EQ(pendingApi().calls, (QStringList{"login", "login"}));
        EXPECT_EQ(record->selectedPlexResourceName, QString::fromLatin1(c.chosen));
        // Both sides are booleans: the record is current exactly when the case ends in success.
        EXPECT_EQ(device->currentServerId == record->id(), c.step == Step::success);
    }
}

namespace {

// The login flow with the real Plex client: ann's account at the loopback
// account service lists her server "Den" and a second server "Attic" whose
// only connection is a remote plain one (never used: no address).
class PlexLoginFlow : public LoginTest {
protected:
    PlexLoginFlow()
    {
        plex.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
        test::FakePlexResource attic;
        attic.name = QStringLiteral("Attic");
        attic.clientIdentifier = QStringLiteral("attic-machine");
        attic.connections = {test::FakePlexConnection{QStringLiteral("http"), QStringLiteral("203.0.113.5"), 32400,
                                                      QStringLiteral("http://203.0.113.5:32400"), false, false}};
        plex.account.addResource(attic);
        // Set before any login, since the factory hands this http to each client it creates and
        // the client must sign in at the loopback service.
        http.plexAccountService = plex.account.baseUrl();
        servers.apiFactories().set(MusicServerType::plex, [this](ServerConfig& config, const ServerHttpClients&) {
            return std::make_unique<PlexApi>(config, http);
        });
        pick(MusicServerType::plex);
    }
    // Waits for the step to leave loading, both after a sign-in and after a choice of server.
    void settle() { ASSERT_TRUE(test::waitUntil([this] { return now().state != Step::loading; })); }
    // Signs in without an address: the account lists the servers to choose from.
    void signIn()
    {
        bloc.add(typed(QString()));
        settle();
        // Signing in alone does not finish the login: with two servers on the account, the flow
        // stops and waits for a ChoosePlexServerEvent.
        ASSERT_EQ(now().state, Step::selectPlexServer);
    }

    test::FakePlexServers plex;
    ServerHttpClients http = createServerHttpClients({}, {});
};

} // namespace

TEST_F(PlexLoginFlow, TheChosenServerBecomesTheCurrentOne)
{
    signIn();
    EXPECT_EQ(bloc.plexServerNames(), (QStringList{"Den", "Attic"}));
    const ServerConfigPtr record = bloc.pendingServer();
    EXPECT_EQ(record->selectedPlexResourceName, QStringLiteral("Den")) << "the first server is preselected";
    EXPECT_FALSE(device->currentServerId);

    // Den is already preselected, but the login goes on only with this event. Until then the
    // device has no current server.
    bloc.add(ChoosePlexServerEvent{QStringLiteral("Den")});
    settle();
    EXPECT_EQ(now().state, Step::success);
    // No address was typed, so the one in the record comes from the chosen server.
    EXPECT_EQ(record->hosts.first().url, plex.hostUrl());
    EXPECT_TRUE(record->api()->lineChosen());
    EXPECT_EQ(device->currentServerId, record->id());
    EXPECT_EQ(plex.account.signInCount(), 1) << "the choice needs no second sign-in";
}

TEST_F(PlexLoginFlow, AServerWithoutAUsableAddressFailsAndLeavesNothingRegistered)
{
    signIn();
    // Attic is listed and can be chosen, so the failure comes from the login that follows, which
    // finds no address to use.
    bloc.add(ChoosePlexServerEvent{QStringLiteral("Attic")});
    settle();
    EXPECT_EQ(now().state, Step::fail);
    EXPECT_FALSE(device->currentServerId);
}

TEST_F(PlexLoginFlow, AChoiceOutsideTheServerStepOrOfAnUnlistedServerIsIgnored)
{
    // The kind is picked but nobody has signed in, so there is no list to choose from and the
    // event must not create a pending server.
    bloc.add(ChoosePlexServerEvent{QStringLiteral("Den")});
    EXPECT_EQ(now().state, Step::idle) << "no choice was asked for";
    EXPECT_FALSE(bloc.pendingServer());

    signIn();
    // Forgets the steps of the sign-in, so an empty list afterwards shows that the unknown name
    // caused no change of state. The preselected server stays too.
    steps.clear();
    bloc.add(ChoosePlexServerEvent{QStringLiteral("Elsewhere")});
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(bloc.pendingServer()->selectedPlexResourceName, QStringLiteral("Den"));
}
