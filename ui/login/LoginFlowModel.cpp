/*
 * Stands between the login pages and LoginBloc: the user's choices go out as events, and
 * onLoginState() passes on the state that comes back as one changed() signal for the bindings.
 * Server kind, direct mode and login progress are read from the holder on demand, while the page
 * number, field messages and prefilled sign-in are kept here. componentComplete() subscribes to
 * the holder, so services must be set by then. Without services bloc() is null, and the calls that
 * need it do nothing or give defaults.
 */
#include "ui/login/LoginFlowModel.h"

#include "core/logging/Log.h"
#include "core/shell/TvMode.h"
#include "core/text/Toasts.h"
#include "server/core/login/LoginBloc.h"
#include "ui/login/LoginFormRules.h"
#include "ui/login/LoginTexts.h"
#include "ui/login/TvModeSwitch.h"
#include "ui/router/AppRouter.h"

namespace vantelo {

namespace {

QString logoFile(MusicServerType kind)
{
    return QStringLiteral("qrc:/Vantelo/ui/login/logos/%1.svg").arg(serverTypeName(kind));
}

// Kinds travel to and from QML as plain numbers, -1 meaning none. api() gives the enum's own value
// while this looks it up as a position, so kAllServerTypes has to keep the enum's order without
// gaps.
std::optional<MusicServerType> kindAt(int index)
{
    if (index < 0 || index >= static_cast<int>(kAllServerTypes.size()))
        return std::nullopt;
    return kAllServerTypes.at(static_cast<std::size_t>(index));
}

} // namespace

LoginFlowModel::LoginFlowModel(QObject* parent) : QObject(parent) {}
LoginFlowModel::~LoginFlowModel()
{
    // The flow closing with a field focused gives the hot keys back.
    setTextInputFocused(false);
}

void LoginFlowModel::componentComplete()
{
    LoginBloc* login = bloc();
    if (!login)
        return;
    // Listening starts before the event is sent, so a state change it causes is not missed.
    login->listen(this, [this](const LoginState&) { onLoginState(); });
    EnterLoginPageEvent enter;
    enter.keepPlayback = m_overlay && m_overlay->addingLibrary();
    login->add(enter);
    // The baseline for onLoginState(), which acts on success or idle only when the number differs
    // from the last one.
    m_lastState = loginState();
    // Opened to sign in again to a server: its form, filled in.
    if (const std::optional<SignInNotKeptEvent> server = m_overlay ? m_overlay->takeSignIn() : std::nullopt) {
        // Filled in before chooseService(), whose changed() signal makes the bindings read them.
        m_signInHost = server->host;
        m_signInUsername = server->username;
        chooseService(static_cast<int>(server->serverType));
    }
}

LoginBloc* LoginFlowModel::bloc() const { return m_services ? &m_services->login() : nullptr; }

void LoginFlowModel::onLoginState()
{
    const int state = loginState();
    if (state != m_lastState) {
        // Inside the change check, so further states that are still success do not reset the tasks
        // again.
        if (state == static_cast<int>(CurrentLoginState::success) && m_services)
            m_services->resetBackgroundTasks();
        if (state == static_cast<int>(CurrentLoginState::idle))
            emit formFocusRequested();
        m_lastState = state;
    }
    // Sent even when the number is the same, as the kind or direct mode may have changed.
    emit changed();
}

int LoginFlowModel::loginState() const
{
    return bloc() ? static_cast<int>(bloc()->fields().state) : 0;
}

int LoginFlowModel::api() const
{
    const std::optional<MusicServerType> kind = bloc() ? bloc()->fields().serverType : std::nullopt;
    return kind ? static_cast<int>(*kind) : -1;
}

bool LoginFlowModel::directMode() const { return bloc() && bloc()->fields().directMode; }
bool LoginFlowModel::panelShown() const { return loginState() != static_cast<int>(CurrentLoginState::idle); }

QString LoginFlowModel::headerLogo() const { return logoOf(api()); }

QString LoginFlowModel::headerState() const
{
    switch (static_cast<CurrentLoginState>(loginState())) {
    case CurrentLoginState::success: return QStringLiteral("success");
    case CurrentLoginState::fail: return QStringLiteral("fail");
    default: return QStringLiteral("neutral");
    }
}

QVariantList LoginFlowModel::serviceEntries()
{
    QVariantList entries;
    for (MusicServerType kind : kAllServerTypes)
        entries << QVariantMap{{QStringLiteral("label"), serverTypeDisplayName(kind)},
                               {QStringLiteral("logo"), logoFile(kind)}};
    return entries;
}

QString LoginFlowModel::logoOf(int kind)
{
    const std::optional<MusicServerType> type = kindAt(kind);
    return type ? logoFile(*type) : QString();
}

bool LoginFlowModel::showHost() const { return showsHostField(kindAt(api())); }
bool LoginFlowModel::showQuickConnect() const { return showsQuickConnectField(kindAt(api())); }

QString LoginFlowModel::mainButtonText() const
{
    return (m_overlay && m_overlay->addingLibrary() ? kLoginAdd : kLoginLogin).text();
}

void LoginFlowModel::chooseService(int kind)
{
    const std::optional<MusicServerType> type = kindAt(kind);
    if (!type || !bloc())
        return;
    bloc()->add(ChangeLoginStateEvent{type, {}, {}, {}, {}});
    m_page = 1;
    emit changed();
}

void LoginFlowModel::addByQrCode()
{
    if (m_services)
        m_services->router().pushNamed(QStringLiteral("qrcodeServices"));
    if (m_overlay)
        m_overlay->leaveForQrCode();
}

bool LoginFlowModel::handleConnectPageKey(int key, bool pressed, bool autoRepeat)
{
    const ConnectPageKeys::Result result = m_keys.key(key, pressed, autoRepeat);
    if (result.action == ConnectPageKeys::Action::toggleTvMode && m_services)
        toggleTvMode(m_services->personalization(), m_services->tvMode());
    else if (result.action == ConnectPageKeys::Action::showHint)
        showInfoToast(tvModeHint(m_services && m_services->tvMode().active()));
    return result.handled;
}

void LoginFlowModel::cancel()
{
    if (m_overlay)
        m_overlay->close();
}

bool LoginFlowModel::submitLogin(const QString& host, const QString& quickConnect, const QString& username,
                                 const QString& password)
{
    logInfo(QStringLiteral("点击登录按钮"));
    const std::optional<MusicServerType> kind = kindAt(api());
    // Hidden fields keep an empty message and so cannot block the form. The shown fields are all
    // checked before returning: for Audio Station, a blank address and an empty password with a
    // user name given yield two messages at once, and no event is sent.
    FieldErrors errors;
    if (showsHostField(kind))
        errors.host = validateHostAddress(host).value_or(QString());
    if (showsQuickConnectField(kind))
        errors.quickConnect = validateQuickConnectAddress(quickConnect).value_or(QString());
    errors.username = validateUsername(username).value_or(QString());
    errors.password = validatePassword(password, kind).value_or(QString());
    // Replaces the earlier messages as a whole, so an accepted form clears them.
    m_errors = errors;
    emit changed();
    if (!errors.host.isEmpty() || !errors.quickConnect.isEmpty() || !errors.username.isEmpty()
        || !errors.password.isEmpty()) {
        logWarning(QStringLiteral("表单验证失败"));
        return false;
    }
    if (LoginBloc* login = bloc()) {
        StartLoginEvent start;
        start.host = host;
        start.qcId = quickConnect;
        start.username = username;
        start.password = password;
        login->add(start);
    }
    // true says only that the fields passed; the sign-in's own result arrives through
    // onLoginState().
    return true;
}

void LoginFlowModel::setDirectMode(bool directMode)
{
    if (LoginBloc* login = bloc())
        login->add(ChangeLoginStateEvent{login->fields().serverType, {}, {}, {}, directMode});
}

void LoginFlowModel::reselect()
{
    if (LoginBloc* login = bloc())
        login->add(ChangeLoginStateEvent{});
    // Clears the old messages so that the next kind's form opens without them.
    m_errors = {};
    m_page = 0;
    emit changed();
}

} // namespace vantelo

namespace vantelo {

void LoginFlowModel::setTextInputFocused(bool focused)
{
    // Acts on a change only, so a repeated call, such as the destructor's, does not suspend or
    // release the hot keys twice. The destructor may still use the services, so they have to
    // outlive a flow with a focused field.
    if (focused == m_textInputFocused || !m_services)
        return;
    m_textInputFocused = focused;
    m_services->suspendHotkeys(focused);
}

} // namespace vantelo
