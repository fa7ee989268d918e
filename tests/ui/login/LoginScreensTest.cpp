#include "AccessibleText.h"
#include "LoginScreenFixture.h"

#include "core/secrets/MemorySecretBackend.h"
#include "core/secrets/SecretStore.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/ServerSettingsSections.h"
#include "server/settings/SignInNotKept.h"
#include "ui/login/ConnectPageKeys.h"
#include "ui/login/LoginFormRules.h"
#include "ui/login/LoginOverlayModel.h"

#include "FakeClock.h"
#include "TestSecrets.h"
#include "tests/server/core/LoggedLines.h"

#include <QAccessible>
#include <QTest>

using namespace vantelo;
using namespace vantelo::test;
using namespace std::chrono_literals;

namespace {

using Step = CurrentLoginState;

struct FieldCase {
    const char* name;
    std::optional<MusicServerType> kind;
    bool host;
    bool quickConnect;
};

TEST(LoginFormRules, AddressFieldsFollowTheKind)
{
    const FieldCase cases[] = {
        {"subsonic", MusicServerType::subsonic, true, false},
        {"navidrome", MusicServerType::navidrome, true, false},
        {"jellyfin", MusicServerType::jellyfin, true, false},
        {"emby", MusicServerType::emby, true, false},
        {"audioStation", MusicServerType::audioStation, false, true},
        {"plex", MusicServerType::plex, false, false},
        {"none", std::nullopt, false, false},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(showsHostField(c.kind), c.host) << c.name;
        EXPECT_EQ(showsQuickConnectField(c.kind), c.quickConnect) << c.name;
    }
}

TEST(LoginFormRules, ValidatorsRejectWithTheirMessages)
{
    const std::optional<QString> accepted;
    EXPECT_EQ(validateHostAddress(QString()), QStringLiteral("Host address cannot be empty"));
    EXPECT_EQ(validateHostAddress(QStringLiteral("10.0.0.2")), accepted);
    EXPECT_EQ(validateQuickConnectAddress(QStringLiteral("   ")),
              QStringLiteral("Address or QuickConnect ID cannot be empty"));
    EXPECT_EQ(validateQuickConnectAddress(QStringLiteral("MyNas")), accepted);
    EXPECT_EQ(validateUsername(QString()), QStringLiteral("Username cannot be empty"));
    EXPECT_EQ(validateUsername(QStringLiteral("  ")), accepted);

    const struct {
        std::optional<MusicServerType> kind;
        bool emptyAccepted;
    } passwords[] = {{MusicServerType::jellyfin, true}, {MusicServerType::emby, true},
                     {MusicServerType::navidrome, false}, {MusicServerType::subsonic, false},
                     {MusicServerType::plex, false},       {std::nullopt, false}};
    for (const auto& p : passwords) {
        EXPECT_EQ(!validatePassword(QString(), p.kind).has_value(), p.emptyAccepted);
        EXPECT_FALSE(validatePassword(QStringLiteral("pw"), p.kind));
    }
    EXPECT_EQ(validatePassword(QString(), MusicServerType::navidrome), QStringLiteral("Password cannot be empty"));
}

struct KeyCase {
    const char* name;
    int key;
    Clock::Duration held;
    int repeats;
    ConnectPageKeys::Action action;
};

TEST(ConnectPageKeys, OnlyALongConfirmPressSwitchesTheMode)
{
    const KeyCase cases[] = {
        {"enter held 1.5 s", Qt::Key_Return, 1500ms, 0, ConnectPageKeys::Action::toggleTvMode},
        {"select held 1.5 s with repeats", Qt::Key_Select, 1500ms, 5, ConnectPageKeys::Action::toggleTvMode},
        {"enter held exactly 1 s", Qt::Key_Enter, 1000ms, 0, ConnectPageKeys::Action::showHint},
        {"enter held 0.9 s", Qt::Key_Return, 900ms, 0, ConnectPageKeys::Action::showHint},
        {"arrow held 2 s", Qt::Key_Down, 2000ms, 0, ConnectPageKeys::Action::showHint},
    };
    for (const KeyCase& c : cases) {
        FakeClock clock;
        ConnectPageKeys keys(clock);
        EXPECT_EQ(keys.key(c.key, true, false).handled, c.key != Qt::Key_Down) << c.name;
        // Auto-repeat sends a release and a press for every repeat while held.
        for (int i = 0; i < c.repeats; ++i) {
            clock.advance(c.held / (c.repeats + 1));
            EXPECT_TRUE(keys.key(c.key, false, true).handled) << c.name;
            EXPECT_EQ(keys.key(c.key, true, true).action, ConnectPageKeys::Action::none) << c.name;
        }
        clock.advance(c.held - c.repeats * (c.held / (c.repeats + 1)));
        const ConnectPageKeys::Result up = keys.key(c.key, false, false);
        EXPECT_TRUE(up.handled) << c.name;
        EXPECT_EQ(up.action, c.action) << c.name;
    }
}

TEST(ConnectPageKeys, OtherKeysPassAndForgetThePress)
{
    FakeClock clock;
    ConnectPageKeys keys(clock);
    keys.key(Qt::Key_Return, true, false);
    clock.advance(2s);
    EXPECT_FALSE(keys.key(Qt::Key_A, false, false).handled);
    // The press started before the other key no longer counts.
    EXPECT_EQ(keys.key(Qt::Key_Return, false, false).action, ConnectPageKeys::Action::showHint);
}

TEST(LoginStepsModel, EachStateHasItsView)
{
    const struct {
        Step state;
        const char* view;
    } cases[] = {{Step::idle, ""},           {Step::loading, "progress"},  {Step::success, "success"},
                 {Step::fail, "fail"},        {Step::selectHost, "selectHost"},
                 {Step::selectPlexServer, "selectPlexServer"}, {Step::otp, "otp"}};
    for (const auto& c : cases)
        EXPECT_EQ(LoginStepsModel::viewFor(static_cast<int>(c.state)), QString::fromLatin1(c.view)) << c.view;
}

} // namespace

class LoginScreens : public LoginScreenFixture {};

TEST_F(LoginScreens, EnteringResetsTheHolderAndChoosingAKindShowsItsFields)
{
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    ASSERT_TRUE(waitUntil([&] { return playbackResets.size() == 1; }));
    EXPECT_EQ(screen.texts(QStringLiteral("serviceEntry")),
              (QStringList{"Subsonic", "Navidrome", "Jellyfin", "Emby", "Audio Station", "Plex"}));
    EXPECT_TRUE(screen.item(QStringLiteral("headerLogoPlaceholder"))->isVisible());

    ASSERT_TRUE(clickShown(QStringLiteral("serviceEntry"), QStringLiteral("Audio Station")));
    ASSERT_TRUE(waitUntil([&] { return now().serverType == MusicServerType::audioStation; }));
    EXPECT_EQ(flow->page(), 1);
    EXPECT_FALSE(screen.item(QStringLiteral("hostField"))->isVisible());
    EXPECT_TRUE(screen.item(QStringLiteral("quickConnectField"))->isVisible());
    EXPECT_FALSE(screen.item(QStringLiteral("headerLogoPlaceholder"))->isVisible());
    EXPECT_TRUE(flow->headerLogo().endsWith(QStringLiteral("audioStation.svg")));

    flow->reselect();
    ASSERT_TRUE(waitUntil([&] { return !now().serverType; }));
    EXPECT_EQ(flow->page(), 0);
    flow->chooseService(static_cast<int>(MusicServerType::plex));
    ASSERT_TRUE(waitUntil([&] { return now().serverType == MusicServerType::plex; }));
    EXPECT_FALSE(screen.item(QStringLiteral("hostField"))->isVisible());
    EXPECT_FALSE(screen.item(QStringLiteral("quickConnectField"))->isVisible());
    EXPECT_TRUE(screen.item(QStringLiteral("usernameField"))->isVisible());
}

TEST_F(LoginScreens, RejectedFormSendsNothingAndShowsTheMessages)
{
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    flow->chooseService(static_cast<int>(MusicServerType::subsonic));
    ASSERT_TRUE(waitUntil([&] { return now().serverType == MusicServerType::subsonic; }));
    EXPECT_EQ(screen.item(QStringLiteral("loginButton"))->property("text").toString(), QStringLiteral("Login"));

    ASSERT_TRUE(clickShown(QStringLiteral("loginButton")));
    EXPECT_EQ(screen.texts(QStringLiteral("hostFieldError")), QStringList{QStringLiteral("Host address cannot be empty")});
    EXPECT_EQ(screen.texts(QStringLiteral("passwordFieldError")), QStringList{QStringLiteral("Password cannot be empty")});
    EXPECT_EQ(now().state, Step::idle);
    EXPECT_TRUE(loginsSeen.isEmpty());

    // A kindless login is the holder's to ignore.
    flow->reselect();
    ASSERT_TRUE(waitUntil([&] { return !now().serverType; }));
    EXPECT_TRUE(flow->submitLogin(QString(), QString(), QStringLiteral("ann"), QStringLiteral("pw")));
    EXPECT_EQ(now().state, Step::idle);
}

TEST_F(LoginScreens, TypedAddressLogsInAndTheResultButtonRestartsOnce)
{
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    ASSERT_TRUE(clickShown(QStringLiteral("serviceEntry"), QStringLiteral("Subsonic")));
    ASSERT_TRUE(waitUntil([&] { return now().serverType == MusicServerType::subsonic; }));
    typeInto("hostField", QStringLiteral("127.0.0.1:4040"));
    typeInto("usernameField", QStringLiteral("ann"));
    typeInto("passwordField", QStringLiteral("s3cret"));
    EXPECT_EQ(hotkeysSuspended, QList<bool>{true});
    ASSERT_TRUE(clickShown(QStringLiteral("directModeSwitch")));
    EXPECT_TRUE(waitUntil([&] { return hotkeysSuspended.size() == 2; }));
    EXPECT_EQ(hotkeysSuspended, (QList<bool>{true, false}));
    ASSERT_TRUE(waitUntil([&] { return now().directMode; }));
    EXPECT_EQ(now().serverType, MusicServerType::subsonic);

    ASSERT_TRUE(clickShown(QStringLiteral("loginButton")));
    // Without a scheme the address comes in two forms; the first, plain http, is kept.
    ASSERT_TRUE(reaches(Step::selectHost));
    ASSERT_TRUE(clickShown(QStringLiteral("stepForwardButton"), QStringLiteral("Login")));
    ASSERT_TRUE(reaches(Step::success));
    EXPECT_EQ(loginsSeen, QStringList{QStringLiteral("http://127.0.0.1:4040/ ann/s3cret")});
    EXPECT_EQ(backgroundResets, 1);
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("resultButton")) != nullptr; }));
    EXPECT_EQ(screen.texts(QStringLiteral("resultTitle")), QStringList{QStringLiteral("Login Success")});
    EXPECT_EQ(flow->headerState(), QStringLiteral("success"));

    EXPECT_EQ(screen.item(QStringLiteral("resultButton"))->property("text").toString(), QStringLiteral("Enter Home Page"));
    ASSERT_TRUE(clickShown(QStringLiteral("resultButton")));
    QQuickItem* button = screen.item(QStringLiteral("resultButton"));
    if (button)
        screen.click(button);
    ASSERT_TRUE(waitUntil([&] { return restarts.size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(restarts.size(), 1);
    EXPECT_EQ(restarts.first(), (AppRestarted{true, true, std::nullopt}));
    EXPECT_EQ(now().state, Step::success);
    EXPECT_FALSE(screen.pageShell().loginOverlay()->showConnectPage());
}

TEST_F(LoginScreens, FailureShowsTheErrorAndReloginKeepsKindAndTexts)
{
    const struct {
        MSExceptionType refusal;
        const char* shown;
    } cases[] = {{MSExceptionType::serverError, "Server error"},
                 {MSExceptionType::invalidUsernameOrPassword, "Please check your network or credentials"}};
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    flow->chooseService(static_cast<int>(MusicServerType::navidrome));
    ASSERT_TRUE(waitUntil([&] { return now().serverType == MusicServerType::navidrome; }));
    typeInto("hostField", QStringLiteral("http://10.0.0.2:4533"));
    typeInto("usernameField", QStringLiteral("ann"));
    typeInto("passwordField", QStringLiteral("pw"));
    for (const auto& c : cases) {
        answer = [refusal = c.refusal](ServerConfig&) -> bool { throw loginRefusal(refusal); };
        ASSERT_TRUE(clickShown(QStringLiteral("loginButton")));
        ASSERT_TRUE(reaches(Step::fail)) << c.shown;
        EXPECT_TRUE(waitUntil([&] {
            return screen.texts(QStringLiteral("resultBody")) == QStringList{QString::fromUtf8(c.shown)};
        })) << c.shown;
        EXPECT_EQ(flow->headerState(), QStringLiteral("fail"));
        ASSERT_TRUE(clickShown(QStringLiteral("resultButton"), QStringLiteral("Relogin")));
        ASSERT_TRUE(reaches(Step::idle));
        EXPECT_EQ(now().serverType, MusicServerType::navidrome);
        EXPECT_FALSE(now().error);
        EXPECT_EQ(screen.item(QStringLiteral("hostFieldInput"))->property("text").toString(), QStringLiteral("http://10.0.0.2:4533"));
    }
    EXPECT_TRUE(restarts.isEmpty());
}

TEST_F(LoginScreens, AddressStepSendsTheChosenLineWithTheTypedCredentials)
{
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    flow->chooseService(static_cast<int>(MusicServerType::subsonic));
    ASSERT_TRUE(waitUntil([&] { return now().serverType == MusicServerType::subsonic; }));
    flow->submitLogin(QStringLiteral("10.0.0.2"), QString(), QStringLiteral("ann"), QStringLiteral("s3cret"));
    ASSERT_TRUE(reaches(Step::selectHost));
    ASSERT_TRUE(waitUntil([&] { return screen.items(QStringLiteral("hostRow")).size() >= 2; }));
    const QVariantList rows = steps->hosts();
    EXPECT_TRUE(rows.first().toMap().value(QStringLiteral("selected")).toBool());
    const QString second = rows.at(1).toMap().value(QStringLiteral("address")).toString();

    // "Back" keeps the kind; the step comes back with the first row selected.
    ASSERT_TRUE(clickShown(QStringLiteral("stepBackButton")));
    ASSERT_TRUE(reaches(Step::idle));
    EXPECT_EQ(now().serverType, MusicServerType::subsonic);
    flow->submitLogin(QStringLiteral("10.0.0.2"), QString(), QStringLiteral("ann"), QStringLiteral("s3cret"));
    ASSERT_TRUE(reaches(Step::selectHost));
    ASSERT_TRUE(waitUntil([&] { return screen.items(QStringLiteral("hostRow")).size() >= 2; }));
    ASSERT_TRUE(clickShown(QStringLiteral("hostRow"), second));
    ASSERT_TRUE(clickShown(QStringLiteral("stepForwardButton"), QStringLiteral("Login")));
    ASSERT_TRUE(reaches(Step::success));
    ASSERT_EQ(loginsSeen.size(), 1);
    EXPECT_TRUE(loginsSeen.first().startsWith(second)) << loginsSeen.first().toStdString();
    EXPECT_TRUE(loginsSeen.first().endsWith(QStringLiteral(" ann/s3cret")));
}

TEST_F(LoginScreens, CodeStepTakesDigitsOnlyAndContinuesFromSix)
{
    answer = [](ServerConfig& config) -> bool {
        if (!currentCredentials(config)->otpCode)
            throw loginRefusal(MSExceptionType::twoFactorRequired);
        return true;
    };
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    flow->chooseService(static_cast<int>(MusicServerType::audioStation));
    ASSERT_TRUE(waitUntil([&] { return now().serverType == MusicServerType::audioStation; }));
    flow->submitLogin(QString(), QStringLiteral("MyNas"), QStringLiteral("ann"), QStringLiteral("pw"));
    ASSERT_TRUE(reaches(Step::otp));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("codeField")) != nullptr; }));
    QQuickItem* code = screen.item(QStringLiteral("codeField"));
    QQuickItem* next = screen.item(QStringLiteral("stepForwardButton"));
    code->forceActiveFocus();
    screen.type(QStringLiteral("12a3b45"));
    EXPECT_EQ(code->property("text").toString(), QStringLiteral("12345"));
    EXPECT_FALSE(next->isEnabled());
    screen.type(QStringLiteral("6"));
    EXPECT_TRUE(next->isEnabled());
    screen.type(QStringLiteral("7"));
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(code->property("displayText").toString(), QString(7, QChar(0x2022)));

    screen.pressKey(Qt::Key_Return);
    ASSERT_TRUE(reaches(Step::success));
    EXPECT_EQ(currentCredentials(*login.pendingServer())->otpCode, QStringLiteral("1234567"));
}

TEST_F(LoginScreens, CodeCannotBeSentWhileLoading)
{
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    login.add(ChangeLoginStateEvent{MusicServerType::subsonic, Step::loading, {}, {}, {}});
    ASSERT_TRUE(reaches(Step::loading));
    EXPECT_FALSE(steps->canSubmitCode(QStringLiteral("123456")));
    login.add(ChangeLoginStateEvent{MusicServerType::subsonic, Step::otp, {}, {}, {}});
    ASSERT_TRUE(reaches(Step::otp));
    EXPECT_TRUE(steps->canSubmitCode(QStringLiteral("123456")));
    EXPECT_FALSE(steps->canSubmitCode(QStringLiteral("12345")));
}

TEST_F(LoginScreens, LongConfirmPressSwitchesTvModeAndSavesIt)
{
    ScopedFakeClock time;
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    screen.item(QStringLiteral("connectPage"))->forceActiveFocus();

    QTest::keyPress(&screen.window(), Qt::Key_Return);
    time.clock.advance(900ms);
    QTest::keyRelease(&screen.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return ToastCenter::instance().count() == 1; }));
    EXPECT_EQ(ToastCenter::instance().messageAt(0), QStringLiteral("Long press the confirm key to switch TV Mode"));
    EXPECT_FALSE(screen.tvMode().active());

    QTest::keyPress(&screen.window(), Qt::Key_Return);
    time.clock.advance(1500ms);
    QTest::keyRelease(&screen.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return ToastCenter::instance().count() == 2; }));
    EXPECT_EQ(ToastCenter::instance().kindAt(1), ToastKind::success);
    EXPECT_EQ(ToastCenter::instance().messageAt(1), QStringLiteral("TV Mode enabled"));
    EXPECT_TRUE(screen.tvMode().active());
    EXPECT_TRUE(settings.sections.other.get().tvMode);
    const std::optional<Json> saved = settings.store.readJson(QStringLiteral("personalization"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["tvMode"], true);
}

TEST_F(LoginScreens, AddingALibraryKeepsPlaybackUntilTheLoginSucceeds)
{
    screen.pageShell().loginOverlay()->startAdding();
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    EXPECT_EQ(screen.item(QStringLiteral("loginButton"))->property("text").toString(), QStringLiteral("Add"));
    EXPECT_TRUE(screen.item(QStringLiteral("loginCancelButton"))->isVisible());
    flow->chooseService(static_cast<int>(MusicServerType::jellyfin));
    ASSERT_TRUE(waitUntil([&] { return now().serverType == MusicServerType::jellyfin; }));
    EXPECT_TRUE(playbackResets.isEmpty());

    // Jellyfin takes an empty password.
    flow->submitLogin(QStringLiteral("https://10.0.0.2:8920"), QString(), QStringLiteral("ann"), QString());
    ASSERT_TRUE(reaches(Step::success)) << toString(now().state).toStdString();
    EXPECT_EQ(playbackResets.size(), 1);

    ASSERT_TRUE(clickShown(QStringLiteral("loginCancelButton")));
    EXPECT_FALSE(screen.pageShell().loginOverlay()->showConnectPage());
    EXPECT_FALSE(screen.pageShell().loginOverlay()->addingLibrary());
}

TEST_F(LoginScreens, AddByQrCodeOpensTheTransferPageAndClosesTheFlow)
{
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    ASSERT_TRUE(screen.pageShell().loginOverlay()->showConnectPage());
    ASSERT_TRUE(clickShown(QStringLiteral("addByQrCodeButton")));
    EXPECT_EQ(screen.router().currentName(), QStringLiteral("qrcodeServices"));
    EXPECT_FALSE(screen.pageShell().loginOverlay()->showConnectPage());
}

TEST_F(LoginScreens, PasswordAndAddressUserInfoStayOutOfTheLog)
{
    LoggedLines log;
    answer = [](ServerConfig&) -> bool { throw loginRefusal(MSExceptionType::serverError); };
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    flow->chooseService(static_cast<int>(MusicServerType::navidrome));
    ASSERT_TRUE(waitUntil([&] { return now().serverType == MusicServerType::navidrome; }));
    flow->submitLogin(QStringLiteral("https://ann:urlpw@10.0.0.2/music/"), QString(), QStringLiteral("ann"),
                      QStringLiteral("formpw"));
    ASSERT_TRUE(reaches(Step::fail));
    const QString text = log.text();
    EXPECT_TRUE(text.contains(QStringLiteral("组装访问地址：https://***@10.0.0.2/music/")));
    EXPECT_TRUE(text.contains(QStringLiteral("登录失败：")));
    EXPECT_FALSE(text.contains(QStringLiteral("urlpw")));
    EXPECT_FALSE(text.contains(QStringLiteral("formpw")));
}

TEST_F(LoginScreens, PlexAccountLogsInOnceAServerIsChosen)
{
    // The account lists its servers and refuses until one is chosen; the
    // login after the choice connects to "Attic" only.
    answer = [](ServerConfig& config) -> bool {
        if (config.plexResources)
            return config.selectedPlexResourceName == QStringLiteral("Attic");
        QList<PlexResource> resources(2);
        resources[0].name = QStringLiteral("Den <b>NAS</b>");
        resources[0].product = QStringLiteral("Plex Media Server");
        resources[1].name = QStringLiteral("Attic");
        config.plexResources = resources;
        config.selectedPlexResourceName = resources[0].name;
        throw loginRefusal(MSExceptionType::pleaseSelectPlexServer);
    };
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    flow->chooseService(static_cast<int>(MusicServerType::plex));
    ASSERT_TRUE(waitUntil([&] { return now().serverType == MusicServerType::plex; }));
    flow->submitLogin(QString(), QString(), QStringLiteral("ann"), QStringLiteral("pw"));
    ASSERT_TRUE(reaches(Step::selectPlexServer));
    ASSERT_TRUE(waitUntil([&] { return screen.items(QStringLiteral("libraryRow")).size() == 2; }));
    // Server names are shown as they are, never as markup.
    QQuickItem* marked = screen.item(QStringLiteral("libraryName"), QStringLiteral("Den <b>NAS</b>"));
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(steps->libraries().first().toMap().value(QStringLiteral("selected")), true);
    ASSERT_TRUE(clickShown(QStringLiteral("libraryRow"), QStringLiteral("Attic")));
    EXPECT_EQ(steps->libraries().at(1).toMap().value(QStringLiteral("selected")), true);
    ASSERT_TRUE(clickShown(QStringLiteral("stepForwardButton"), QStringLiteral("Continue")));
    ASSERT_TRUE(reaches(Step::success));
    EXPECT_EQ(login.pendingServer()->selectedPlexResourceName, QStringLiteral("Attic"));
}

namespace {

// The scroll bars under `root` that show, by orientation.
QList<QQuickItem*> shownScrollBars(QQuickItem* root, Qt::Orientation orientation)
{
    QList<QQuickItem*> found;
    if (!root)
        return found;
    for (QQuickItem* child : root->childItems()) {
        if (child->inherits("QQuickScrollBar") && child->isVisible()
            && child->property("orientation").toInt() == orientation && child->property("size").toDouble() < 1.0)
            found << child;
        found << shownScrollBars(child, orientation);
    }
    return found;
}

} // namespace

// The form's password field reads by its label, and only masked.
TEST_F(LoginScreens, ThePasswordFieldReadsByItsLabelAndMasked)
{
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    flow->chooseService(static_cast<int>(MusicServerType::subsonic));
    ASSERT_TRUE(waitUntil([&] { return flow->page() == 1; }));
    typeInto("passwordField", QStringLiteral("s3cret"));
    QQuickItem* input = screen.item(QStringLiteral("passwordFieldInput"));
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->property("text").toString(), QStringLiteral("s3cret"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(input);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Password"));
    EXPECT_TRUE(iface->state().passwordEdit);
    EXPECT_FALSE(test::everythingReadable(iface).contains(QStringLiteral("s3cret"))) << test::everythingReadable(iface).toStdString();
    ASSERT_NE(iface->textInterface(), nullptr);
    EXPECT_EQ(iface->textInterface()->characterCount(), 6) << "as many marks as letters";

    QAccessibleInterface* user = QAccessible::queryAccessibleInterface(screen.item(QStringLiteral("usernameFieldInput")));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->text(QAccessible::Name), QStringLiteral("Username"));
}

// In the main window's default size (1000x600, less the menu bar) both
// pages show their last button whole, with nothing to scroll sideways.
TEST_F(LoginScreens, BothPagesFitTheDefaultWindow)
{
    screen.resize(QSize(1000, 560));
    ASSERT_TRUE(open()) << screen.errors().toStdString();
    const QRectF window(QPointF(0, 0), screen.window().size());
    // Whole: inside the window and inside its page, which clips what it scrolls.
    const auto wholeInWindow = [&](const char* name, const char* pageName) {
        QQuickItem* item = screen.item(QString::fromLatin1(name));
        QQuickItem* page = screen.item(QString::fromLatin1(pageName));
        if (!item || !page || !item->isVisible())
            return false;
        const QRectF shown = item->mapRectToScene(item->boundingRect());
        return window.contains(shown) && page->mapRectToScene(page->boundingRect()).contains(shown);
    };
    ASSERT_TRUE(waitUntil([&] {
        screen.grab();
        return wholeInWindow("addByQrCodeButton", "connectPage");
    })) << "Add by QR Code";
    EXPECT_TRUE(shownScrollBars(screen.item(QStringLiteral("connectPage")), Qt::Horizontal).isEmpty());
    EXPECT_TRUE(shownScrollBars(screen.item(QStringLiteral("connectPage")), Qt::Vertical).isEmpty());

    flow->chooseService(static_cast<int>(MusicServerType::subsonic));
    ASSERT_TRUE(waitUntil([&] {
        screen.grab();
        return flow->page() == 1 && wholeInWindow("reselectButton", "loginPage");
    })) << "Reselect";
    EXPECT_TRUE(shownScrollBars(screen.item(QStringLiteral("loginPage")), Qt::Horizontal).isEmpty());
}

namespace {

// One run's view of the settings file and of a keyring that never answers.
struct RunWithoutKeyring {
    explicit RunWithoutKeyring(SettingsStore& store, MemorySecretBackend& keyring)
        : sections(store), secrets(std::make_unique<KeyringView>(keyring), nullptr)
    {
        awaitTask(loadMusicServerSection(sections, secrets, QStringLiteral("2.1.0"), MachineIdentity{}));
    }
    ServerSettingsSections sections;
    SecretStore secrets;
};

} // namespace

// Signed in during a run without a keyring, the next run cannot read the
// password back: it says the sign-in was not kept and opens the sign-in for
// that server, its address and user filled in, instead of trying the server.
TEST_F(LoginScreens, ARestartWithoutAKeyringSaysTheSignInWasNotKeptAndOpensIt)
{
    MemorySecretBackend keyring;
    keyring.setAvailable(false);
    {
        RunWithoutKeyring first(settings.store, keyring);
        ServerCredentials credentials;
        credentials.username = QStringLiteral("alice");
        credentials.password = QStringLiteral("pw-1");
        addServerToClientDevice(*first.sections.clientDevice.get(),
                                newServerConfig({credentials}, {HostInfo{"http://127.0.0.1:4040/", true, false, std::nullopt}},
                                                MusicServerType::navidrome));
        ASSERT_TRUE(saveMusicServerConfig(first.sections, first.secrets, nullptr));
        EXPECT_FALSE(announceSignInNotKept(first.sections, screen.router().bus())) << "this run keeps it";
    }
    QList<std::pair<ToastKind, QString>> toasts;
    ToastCenter& center = ToastCenter::instance();
    QObject::connect(&center, &QAbstractItemModel::rowsInserted, &context, [&](const QModelIndex&, int, int last) {
        toasts << std::pair(center.kindAt(last), center.messageAt(last));
    });

    RunWithoutKeyring second(settings.store, keyring);
    ASSERT_TRUE(announceSignInNotKept(second.sections, screen.router().bus()));
    drainEvents();
    EXPECT_EQ(toasts, (QList<std::pair<ToastKind, QString>>{{ToastKind::warning, signInNotKept.text()}}));
    LoginOverlayModel& overlay = *screen.pageShell().loginOverlay();
    EXPECT_TRUE(overlay.showConnectPage());
    EXPECT_TRUE(overlay.addingLibrary()) << "the flow can be cancelled";

    ASSERT_TRUE(open()) << screen.errors().toStdString();
    ASSERT_TRUE(waitUntil([&] { return now().serverType == MusicServerType::navidrome; }));
    EXPECT_EQ(flow->page(), 1);
    EXPECT_EQ(screen.item(QStringLiteral("hostFieldInput"))->property("text").toString(),
              QStringLiteral("http://127.0.0.1:4040/"));
    EXPECT_EQ(screen.item(QStringLiteral("usernameFieldInput"))->property("text").toString(), QStringLiteral("alice"));
    EXPECT_TRUE(playbackResets.isEmpty()) << "the song playing goes on";
}
