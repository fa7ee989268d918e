/*
 * Runs a login as a series of steps that the page follows through the emitted state. A
 * StartLoginEvent yields a host list, a pending server record and a login call; the login ends in
 * success, in failure or in a question to the user. For a one-time code or a choice of Plex
 * server, m_pending keeps the record so that the next event continues with the same client. For a
 * choice between addresses no record is made yet, and the login starts again with the selected
 * one. Steps are reported by adding ChangeLoginStateEvent, which changeState merges into the
 * current state.
 */
#include "server/core/login/LoginBloc.h"

#include "core/logging/Log.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/SharedUiState.h"
#include "server/clients/MusicServerApi.h"
#include "server/core/addresses/AccessAddress.h"
#include "server/http/HttpError.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/ServerKindDefaults.h"

#include <algorithm>

namespace vantelo {

namespace {

QString printedServerType(const std::optional<MusicServerType>& type)
{
    return type ? QStringLiteral("MusicServerType.") + serverTypeName(*type) : QStringLiteral("null");
}

// Gives "[a, b]" for two addresses and "[]" for an empty list, which stays distinct from the
// "null" the events print for an absent list.
QString printedUrls(const QList<QUrl>& urls)
{
    QStringList texts;
    for (const QUrl& url : urls)
        texts << url.toString();
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Secrets never reach the printed form; whether one was given still shows.
QString printedSecret(const std::optional<QString>& secret)
{
    return secret ? QStringLiteral("***") : QStringLiteral("null");
}

QString printedFields(const QString& name, const LoginStateFields& fields)
{
    return TextForm(name)
        .field(u"state", fields.state)
        .field(u"error", fields.error)
        .field(u"directMode", fields.directMode)
        .field(u"serverType", printedServerType(fields.serverType))
        .field(u"hosts", printedUrls(fields.hosts));
}

// Builds the host entry for an address the user typed or selected. canModify marks it as the
// user's own, which is what lets the address page remove it later.
HostInfo userHost(const QString& address)
{
    HostInfo host;
    host.url = accessAddressFromInput(address);
    host.canModify = true;
    host.cellularPreferred = false;
    return host;
}

// An Audio Station or Plex entry without "." or ":" is no address: a
// QuickConnect id, or for Plex nothing at all (the account finds the server).
bool isQuickConnectEntry(MusicServerType kind, const std::optional<QString>& qcId)
{
    // For the other kinds the entry is not examined at all. For these two, "nas" counts as an id,
    // while "nas:5000" and "nas.local" count as addresses.
    if (kind != MusicServerType::audioStation && kind != MusicServerType::plex)
        return false;
    const QString text = qcId.value_or(QString());
    return !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char(':'));
}

} // namespace

QString toString(CurrentLoginState state)
{
    // There is no default case, so a compiler can warn when a new enumerator is not handled; the
    // empty return after the switch is for values outside the enum.
    switch (state) {
    case CurrentLoginState::idle: return QStringLiteral("CurrentLoginState.idle");
    case CurrentLoginState::loading: return QStringLiteral("CurrentLoginState.loading");
    case CurrentLoginState::success: return QStringLiteral("CurrentLoginState.success");
    case CurrentLoginState::fail: return QStringLiteral("CurrentLoginState.fail");
    case CurrentLoginState::selectHost: return QStringLiteral("CurrentLoginState.selectHost");
    case CurrentLoginState::selectPlexServer: return QStringLiteral("CurrentLoginState.selectPlexServer");
    case CurrentLoginState::otp: return QStringLiteral("CurrentLoginState.otp");
    }
    return {};
}

// Gives the text shown for a server error. reportFailure uses it for the types that do not lead to
// a step of their own.
QString loginErrorText(MSExceptionType type)
{
    switch (type) {
    case MSExceptionType::responseParseError: return QStringLiteral("Response parse error");
    case MSExceptionType::serverError: return QStringLiteral("Server error");
    case MSExceptionType::invalidUsernameOrPassword: return QStringLiteral("Invalid username or password");
    case MSExceptionType::unknown: return QStringLiteral("Unknown error");
    case MSExceptionType::missingParameter: return QStringLiteral("Missing parameter");
    case MSExceptionType::clientVersionTooLow: return QStringLiteral("Client version too low");
    case MSExceptionType::serverVersionTooLow: return QStringLiteral("Server version too low");
    case MSExceptionType::unsupportedAuthenticationMethod: return QStringLiteral("Unsupported authentication method");
    case MSExceptionType::insufficientPermissions: return QStringLiteral("Insufficient permissions");
    case MSExceptionType::trialExpired: return QStringLiteral("Trial expired");
    case MSExceptionType::pleaseSelectPlexServer: return QStringLiteral("Please select the Plex server to connect");
    case MSExceptionType::notFound: return QStringLiteral("Not found");
    case MSExceptionType::twoFactorRequired: return QStringLiteral("Two-factor authentication required");
    }
    return {};
}

QString ChangeLoginStateEvent::toString() const
{
    return QStringLiteral("ChangeLoginStateEvent { api: ") + printedServerType(api)
           + QStringLiteral(", state: ") + printed(state) + QStringLiteral(", hosts: ")
           + (hosts ? printedUrls(*hosts) : QStringLiteral("null")) + QStringLiteral(", error: ") + printed(error)
           + QStringLiteral(", directMode: ") + printed(directMode) + QStringLiteral("}");
}

QString StartLoginEvent::toString() const
{
    return QStringLiteral("StartLoginEvent { otpLogin: ") + printed(otpLogin) + QStringLiteral(", host: ")
           + printed(host) + QStringLiteral(", qcId: ") + printed(qcId) + QStringLiteral(", username: ")
           + printed(username) + QStringLiteral(", password: ") + printedSecret(password)
           + QStringLiteral(", otpCode: ") + printedSecret(otpCode) + QStringLiteral(", selectedUrl: ")
           + (selectedUrl ? selectedUrl->toString() : QStringLiteral("null")) + QStringLiteral("}");
}

QString ChoosePlexServerEvent::toString() const
{
    return QStringLiteral("ChoosePlexServerEvent { name: ") + name + QStringLiteral("}");
}

// The order of hosts counts: [a, b] differs from [b, a]. Passing both end iterators makes lists of
// different length unequal instead of reading past the shorter one.
bool LoginStateFields::operator==(const LoginStateFields& other) const
{
    // Element-wise: Qt 6.4 compares two empty lists through a null pointer.
    return state == other.state && error == other.error && directMode == other.directMode
           && serverType == other.serverType
           && std::equal(hosts.begin(), hosts.end(), other.hosts.begin(), other.hosts.end());
}

QString LoginInitial::toString() const { return printedFields(QStringLiteral("LoginInitial"), *this); }
QString LoginStateUpdated::toString() const { return printedFields(QStringLiteral("LoginStateUpdated"), *this); }

const LoginStateFields& loginFields(const LoginState& state)
{
    // The spelled-out return type keeps this a reference to the common base part of whichever
    // alternative is held, so the result is valid only as long as `state` is.
    return std::visit([](const auto& s) -> const LoginStateFields& { return s; }, state);
}

LoginBloc::LoginBloc(ServerRegistry& registry, SharedUiState& shared, SettingsSections& settings,
                     StopAndClearPlayback stopAndClearPlayback, QObject* parent)
    : Bloc(QStringLiteral("LoginBloc: "), LoginInitial{}, parent, LogLevel::Debug), m_registry(registry), m_shared(shared),
      m_settings(settings),
      m_stopAndClearPlayback(std::move(stopAndClearPlayback))
{
    on<EnterLoginPageEvent>([this](const EnterLoginPageEvent& event) -> QCoro::Task<> {
        m_shared.setLoginPageActive(true);
        // Stopping playback may take a while and this object can be destroyed meanwhile, so `self`
        // is tested before a state is emitted.
        QPointer<LoginBloc> self(this);
        // Playback is stopped either now or later: with keepPlayback it goes on during the login,
        // and the flag makes complete() stop it once the login has succeeded.
        m_stopPlaybackOnSuccess = event.keepPlayback;
        if (m_stopAndClearPlayback && !event.keepPlayback)
            co_await m_stopAndClearPlayback();
        if (self)
            emitState(LoginInitial{});
    });
    on<ChangeLoginStateEvent>([this](const ChangeLoginStateEvent& event) { changeState(event); });
    on<StartLoginEvent>([this](const StartLoginEvent& event) { return startLogin(event); });
    on<ChoosePlexServerEvent>([this](const ChoosePlexServerEvent& event) { return finishWithPlexServer(event); });
}

// Empty unless a pending login has received a list of Plex servers. finishWithPlexServer relies on
// this: a name found here proves that m_pending is set.
QStringList LoginBloc::plexServerNames() const
{
    QStringList names;
    if (m_pending && m_pending->plexResources) {
        for (const PlexResource& resource : *m_pending->plexResources)
            names.append(resource.name);
    }
    return names;
}

// Absent state, directMode and hosts keep their current values, but error and serverType are taken
// as they come. A step without an error therefore clears the previous message, and an event
// without `api` clears the chosen server type.
void LoginBloc::changeState(const ChangeLoginStateEvent& event)
{
    const LoginStateFields& current = fields();
    LoginStateUpdated next;
    next.state = event.state.value_or(current.state);
    next.error = event.error;
    next.directMode = event.directMode.value_or(current.directMode);
    next.serverType = event.api;
    next.hosts = event.hosts.value_or(current.hosts);
    emitState(next);
}

void LoginBloc::addStep(CurrentLoginState step, std::optional<QString> error, std::optional<QList<QUrl>> hosts)
{
    // The current server type is passed along because changeState would otherwise reset it to
    // none. directMode is left absent and so stays unchanged.
    add(ChangeLoginStateEvent{fields().serverType, step, std::move(hosts), std::move(error), std::nullopt});
}

QCoro::Task<> LoginBloc::startLogin(const StartLoginEvent& event)
{
    const std::optional<MusicServerType> kind = fields().serverType;
    // Without a chosen server type there is nothing to log in to, and a second start during a
    // running login is dropped, so it cannot replace m_pending under the first.
    if (!kind || fields().state == CurrentLoginState::loading)
        co_return;
    addStep(CurrentLoginState::loading);

    try {
        ServerConfigPtr server;
        // A one-time code continues the pending record, changing only otpCode in its credentials.
        // If the code or the pending record is missing, the login is built anew from the event's
        // own fields.
        if (event.otpLogin && event.otpCode && m_pending) {
            if (ServerCredentials* credentials = currentCredentials(*m_pending))
                credentials->otpCode = *event.otpCode;
            server = m_pending;
        } else {
            const std::optional<QList<HostInfo>> hosts = hostsFor(event, *kind);
            // No value means that hostsFor has already reported the next step. An empty list is
            // different: it is a valid result for an entry without an address, and the login goes
            // on.
            if (!hosts)
                co_return;
            server = newPendingServer(event, *kind, *hosts);
        }
        co_await guarded(logIn(server));
    } catch (const std::exception& error) {
        // otpLogin decides whether a demand for a second factor asks for a code or counts as a
        // failure.
        reportFailure(error, event.otpLogin);
    }
}

std::optional<QList<HostInfo>> LoginBloc::hostsFor(const StartLoginEvent& event, MusicServerType kind)
{
    // An address the user selected comes first and skips normalizeServerAddress, which could
    // otherwise offer several candidates and ask the same question again.
    if (event.selectedUrl)
        return QList<HostInfo>{userHost(event.selectedUrl->toString())};
    if (isQuickConnectEntry(kind, event.qcId))
        return QList<HostInfo>{};

    // Audio Station has one input for ids and addresses, so its address is read from qcId; the
    // other kinds use host.
    const QString typed = (kind == MusicServerType::audioStation ? event.qcId : event.host).value_or(QString());
    const QList<QUrl> candidates = normalizeServerAddress(typed, kind);
    // Several candidates end this attempt without a server record. The login goes on only with a
    // new StartLoginEvent that carries selectedUrl; the typed name and password are remembered
    // here.
    if (candidates.size() > 1) {
        m_rememberedUsername = event.username;
        m_rememberedPassword = event.password;
        addStep(CurrentLoginState::selectHost, std::nullopt, candidates);
        return std::nullopt;
    }
    if (candidates.isEmpty()) {
        logWarning(QStringLiteral("未找到可用的访问地址"));
        addStep(CurrentLoginState::fail);
        return std::nullopt;
    }
    return QList<HostInfo>{userHost(candidates.first().toString())};
}

ServerConfigPtr LoginBloc::newPendingServer(const StartLoginEvent& event, MusicServerType kind, QList<HostInfo> hosts)
{
    ServerCredentials credentials;
    credentials.username = event.username.value_or(QString());
    credentials.password = event.password.value_or(QString());
    if (kind == MusicServerType::audioStation)
        credentials.qcId = event.qcId;

    NewServerConfigOptions options;
    options.directMode = fields().directMode;
    ServerConfigPtr server = newServerConfig({std::move(credentials)}, std::move(hosts), kind, std::move(options));
    m_registry.createServerApi(*server);
    // Replaces the record of an earlier attempt, and only after its client exists. If creating the
    // client throws, the earlier pending record stays.
    m_pending = server;
    return server;
}

// Shared by the first attempt, the one-time code and the Plex choice. A false result is reported
// here as a failure without text; exceptions pass to the caller, whose catch turns them into a
// step through reportFailure.
QCoro::Task<> LoginBloc::logIn(ServerConfigPtr server)
{
    // The existing client of the record: a one-time code goes to the client
    // that asked for it.
    // The record (held by `server`) owns the client across the wait.
    MusicServerApi& api = m_registry.createServerApi(*server);
    const bool loggedIn = co_await guarded(api.login());
    if (!loggedIn) {
        addStep(CurrentLoginState::fail);
        co_return;
    }
    co_await complete(server);
}

QCoro::Task<> LoginBloc::finishWithPlexServer(const ChoosePlexServerEvent& event)
{
    // Only an answer to the choice this holder asked for, with one of the offered servers.
    if (fields().state != CurrentLoginState::selectPlexServer || !plexServerNames().contains(event.name))
        co_return;
    addStep(CurrentLoginState::loading);
    const ServerConfigPtr server = m_pending;
    // The choice is written to the pending record itself, and that record logs in again with its
    // existing credentials and client.
    server->selectedPlexResourceName = event.name;
    try {
        co_await guarded(logIn(server));
    } catch (const std::exception& error) {
        // Passing false lets a server that asks for a second factor after the choice still lead to
        // the otp step.
        reportFailure(error, false);
    }
}

// Playback is stopped before the server is completed and before success is reported, so the page
// does not see success while the stop is still running. If this object is destroyed during the
// wait, the login is not completed.
QCoro::Task<> LoginBloc::complete(ServerConfigPtr server)
{
    // Reading the flag also clears it, so a further login without a new page entry does not stop
    // playback again.
    if (std::exchange(m_stopPlaybackOnSuccess, false) && m_stopAndClearPlayback) {
        QPointer<LoginBloc> self(this);
        co_await m_stopAndClearPlayback();
        if (!self)
            co_return;
    }
    m_previousServerId = completeServerLogin(m_registry, m_settings, server);
    addStep(CurrentLoginState::success);
}

// Chooses the step that follows an exception. Errors other than HttpError fail without text, an
// HttpError without a server error shows its own message, and one with a server error is judged by
// its type.
void LoginBloc::reportFailure(const std::exception& error, bool otpLogin)
{
    logError(QStringLiteral("登录失败：") + QString::fromUtf8(error.what()));
    const auto* httpError = dynamic_cast<const HttpError*>(&error);
    if (!httpError) {
        addStep(CurrentLoginState::fail);
        return;
    }
    if (!httpError->error()) {
        addStep(CurrentLoginState::fail, httpError->message());
        return;
    }
    const MSExceptionType type = httpError->error()->type();
    if (type == MSExceptionType::invalidUsernameOrPassword)
        addStep(CurrentLoginState::fail);
    else if (type == MSExceptionType::pleaseSelectPlexServer)
        addStep(CurrentLoginState::selectPlexServer);
    else if (type == MSExceptionType::twoFactorRequired && !otpLogin)
        addStep(CurrentLoginState::otp);
    else
        addStep(CurrentLoginState::fail, loginErrorText(type));
}

} // namespace vantelo
