/*
 * Turns the login state into what the step panel shows, and the panel's buttons into events for
 * the login bloc. State comes in through onLoginState(), which resets the choices on entering a
 * state and then emits changed(), so that QML reads the getters again. The getters read the bloc
 * afresh; the object itself keeps the last state seen, the chosen address and library, and two
 * flags against repeated presses. The services must be set before componentComplete(), which does
 * the subscribing.
 */
#include "ui/login/LoginStepsModel.h"

#include "core/shell/AppBloc.h"
#include "server/core/login/LoginBloc.h"
#include "ui/login/LoginTexts.h"

namespace vantelo {

namespace {

constexpr int kCodeLength = 6;

} // namespace

LoginStepsModel::LoginStepsModel(QObject* parent) : QObject(parent) {}
LoginStepsModel::~LoginStepsModel() = default;

void LoginStepsModel::componentComplete()
{
    if (LoginBloc* login = bloc()) {
        login->listen(this, [this](const LoginState&) { onLoginState(); });
        // Called once directly, so a login already under way shows without waiting for the next
        // state event.
        onLoginState();
    }
}

LoginBloc* LoginStepsModel::bloc() const { return m_services ? &m_services->login() : nullptr; }

void LoginStepsModel::onLoginState()
{
    const LoginStateFields& fields = bloc()->fields();
    const int state = static_cast<int>(fields.state);
    // Choices and flags reset only on a change of state: an update within selectHost, say, keeps
    // the address the user picked.
    if (state != m_lastState) {
        m_lastState = state;
        m_restartSent = false;
        m_busy = false;
        if (fields.state == CurrentLoginState::selectHost)
            m_selectedHost = 0;
        if (fields.state == CurrentLoginState::selectPlexServer) {
            const ServerConfigPtr& pending = bloc()->pendingServer();
            const QStringList names = bloc()->plexServerNames();
            // A name already in the pending configuration wins, else the first server's; with no
            // names value(0) is empty and continueWithLibrary() does nothing.
            m_selectedLibrary = pending && pending->selectedPlexResourceName ? *pending->selectedPlexResourceName
                                                                              : names.value(0);
        }
    }
    // Sent even when the state is the same, since the error or the addresses may have changed.
    emit changed();
}

QString LoginStepsModel::viewFor(int loginState)
{
    switch (static_cast<CurrentLoginState>(loginState)) {
    case CurrentLoginState::idle: return {};
    case CurrentLoginState::loading: return QStringLiteral("progress");
    case CurrentLoginState::success: return QStringLiteral("success");
    case CurrentLoginState::fail: return QStringLiteral("fail");
    case CurrentLoginState::selectHost: return QStringLiteral("selectHost");
    case CurrentLoginState::selectPlexServer: return QStringLiteral("selectPlexServer");
    case CurrentLoginState::otp: return QStringLiteral("otp");
    }
    // Reached by a number outside the enum; without a default case the compiler can warn about a
    // state not handled above.
    return {};
}

QString LoginStepsModel::view() const { return bloc() ? viewFor(static_cast<int>(bloc()->fields().state)) : QString(); }
bool LoginStepsModel::loading() const { return bloc() && bloc()->fields().state == CurrentLoginState::loading; }

QString LoginStepsModel::failureText() const
{
    const std::optional<QString> error = bloc() ? bloc()->fields().error : std::nullopt;
    // An empty error counts as none, so the failure view is not left without text.
    return error && !error->isEmpty() ? *error : kLoginFailedDefault.text();
}

QVariantList LoginStepsModel::hosts() const
{
    QVariantList rows;
    if (!bloc())
        return rows;
    const QList<QUrl>& candidates = bloc()->fields().hosts;
    for (int i = 0; i < candidates.size(); ++i)
        rows << QVariantMap{{QStringLiteral("address"), candidates.at(i).toString()},
                            {QStringLiteral("plainHttp"), candidates.at(i).scheme() == QLatin1String("http")},
                            {QStringLiteral("selected"), i == m_selectedHost}};
    return rows;
}

QVariantList LoginStepsModel::libraries() const
{
    QVariantList rows;
    const ServerConfigPtr pending = bloc() ? bloc()->pendingServer() : nullptr;
    if (!pending || !pending->plexResources)
        return rows;
    // In the detail, trimmed() drops the space left when product or version is empty: "" and "1.2"
    // give "1.2".
    for (const PlexResource& resource : *pending->plexResources)
        rows << QVariantMap{{QStringLiteral("name"), resource.name},
                            {QStringLiteral("detail"), (resource.product + QLatin1Char(' ') + resource.productVersion).trimmed()},
                            {QStringLiteral("selected"), resource.name == m_selectedLibrary}};
    return rows;
}

void LoginStepsModel::back()
{
    if (LoginBloc* login = bloc())
        login->add(ChangeLoginStateEvent{login->fields().serverType, CurrentLoginState::idle, {}, {}, {}});
}

QString LoginStepsModel::codeDigits(const QString& text)
{
    // Compares with the ASCII digits, so full-width digits drop out along with letters and spaces:
    // "12 34-5x6" gives "123456".
    QString digits;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

bool LoginStepsModel::canSubmitCode(const QString& code) const
{
    // Counts digits after filtering: "123 45" has five and is refused, "123-456" passes.
    return !loading() && codeDigits(code).size() >= kCodeLength;
}

void LoginStepsModel::submitLoginCode(const QString& code)
{
    if (!canSubmitCode(code))
        return;
    StartLoginEvent start;
    start.otpLogin = true;
    start.host = QString();
    start.qcId = QString();
    start.username = QString();
    start.password = QString();
    start.otpCode = codeDigits(code);
    bloc()->add(start);
}

void LoginStepsModel::selectHost(int index)
{
    if (!bloc() || index < 0 || index >= bloc()->fields().hosts.size())
        return;
    m_selectedHost = index;
    emit changed();
}

void LoginStepsModel::loginWithSelectedUrl()
{
    LoginBloc* login = bloc();
    if (!login || login->fields().hosts.isEmpty())
        return;
    StartLoginEvent start;
    start.host = QString();
    start.qcId = QString();
    start.username = login->rememberedUsername().value_or(QString());
    start.password = login->rememberedPassword().value_or(QString());
    // Falls back to the first address when the chosen index is past the end, such as index 2 in a
    // list of two.
    start.selectedUrl = login->fields().hosts.value(m_selectedHost, login->fields().hosts.first());
    login->add(start);
}

void LoginStepsModel::selectLibrary(const QString& name)
{
    if (m_busy || !bloc() || !bloc()->plexServerNames().contains(name))
        return;
    m_selectedLibrary = name;
    emit changed();
}

void LoginStepsModel::continueWithLibrary()
{
    if (m_busy || !bloc() || m_selectedLibrary.isEmpty())
        return;
    // Set before the event is sent, so a second press returns above; the next change of state
    // clears it.
    m_busy = true;
    emit changed();
    bloc()->add(ChoosePlexServerEvent{m_selectedLibrary});
}

void LoginStepsModel::confirmLoginResult()
{
    LoginBloc* login = bloc();
    if (!login)
        return;
    if (login->fields().state != CurrentLoginState::success) {
        login->add(ChangeLoginStateEvent{login->fields().serverType, CurrentLoginState::idle, {}, {}, {}});
        return;
    }
    if (m_restartSent)
        return;
    // Set before the restart is requested; the next change of state clears it, so a later login
    // can restart again.
    m_restartSent = true;
    m_services->app().add(RestartAppEvent{true, true, login->previousServerId()});
    emit homeEntered();
}

} // namespace vantelo
