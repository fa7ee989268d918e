#pragma once

#include "core/bloc/Bloc.h"
#include "server/clients/MSErrorInfo.h"
#include "server/records/ServerConfig.h"

#include <QList>
#include <functional>
#include <QUrl>
#include <optional>

namespace vantelo {

class MusicServerApi;
class ServerRegistry;
class SettingsSections;
class SharedUiState;

// The step the login screens show.
enum class CurrentLoginState { idle = 0, loading = 1, success = 2, fail = 3, selectHost = 4, selectPlexServer = 5, otp = 6 };
// "CurrentLoginState.loading" and the like.
QString toString(CurrentLoginState state);

// The English text shown for a server refusal that ends a login.
QString loginErrorText(MSExceptionType type);

// The login page was entered. While a further library is added
// (`keepPlayback`) playback and the saved queue stay until that login
// succeeds, so leaving the page without one loses nothing.
struct EnterLoginPageEvent {
    bool keepPlayback = false;
    QString toString() const { return QStringLiteral("EnterLoginPageEvent"); }
};

// Moves the login screens to another step. Fields left empty keep the
// current value, except `error` (empty clears it) and `api` (always taken).
struct ChangeLoginStateEvent {
    std::optional<MusicServerType> api;
    std::optional<CurrentLoginState> state;
    std::optional<QList<QUrl>> hosts;
    std::optional<QString> error;
    std::optional<bool> directMode;
    QString toString() const;
};

// One login attempt from the form, or the answer to a step: the address
// choice (`selectedUrl`) or the one-time code (`otpLogin` with `otpCode`).
// `qcId` is the Audio Station address or QuickConnect id. The printed form
// shows "***" for the password and the code, so no log ever holds them.
struct StartLoginEvent {
    bool otpLogin = false;
    std::optional<QString> host;
    std::optional<QString> qcId;
    std::optional<QString> username;
    std::optional<QString> password;
    std::optional<QString> otpCode;
    std::optional<QUrl> selectedUrl;
    QString toString() const;
};

// The answer to the Plex server choice: the name of one of the account's
// servers (LoginBloc::plexServerNames). The pending attempt finishes: the
// name is set and the pending client logs in again, now with that server.
struct ChoosePlexServerEvent {
    QString name;
    QString toString() const;
};

using LoginEvent = std::variant<EnterLoginPageEvent, ChangeLoginStateEvent, StartLoginEvent, ChoosePlexServerEvent>;

struct LoginStateFields {
    CurrentLoginState state = CurrentLoginState::idle;
    std::optional<QString> error;
    // "Direct Mode": the server's data is used without the local copy.
    bool directMode = false;
    std::optional<MusicServerType> serverType;
    // The candidates of the address choice; empty in other steps.
    QList<QUrl> hosts;
    bool operator==(const LoginStateFields& other) const;
};
// The state of a new holder and of the login page just entered.
struct LoginInitial : LoginStateFields {
    QString toString() const;
    bool operator==(const LoginInitial&) const = default;
};
struct LoginStateUpdated : LoginStateFields {
    QString toString() const;
    bool operator==(const LoginStateUpdated&) const = default;
};
using LoginState = std::variant<LoginInitial, LoginStateUpdated>;

const LoginStateFields& loginFields(const LoginState& state);

// The state holder behind the login screens: turns the form's input into a
// server record and its client, logs in and reports each step as a state.
// A successful login enters the record into the device record as the current
// server; nothing is registered before that.
class LoginBloc : public Bloc<LoginEvent, LoginState> {
    Q_OBJECT
public:
    // The login page's reset of playback: stops it, empties the queue and
    // forgets the saved one ("last_playlist").
    using StopAndClearPlayback = std::function<QCoro::Task<>()>;

    // `registry`, `shared` and `settings` live for the whole run (the
    // application context's); a login applies its server kind's defaults to `settings`.
    LoginBloc(ServerRegistry& registry, SharedUiState& shared, SettingsSections& settings,
              StopAndClearPlayback stopAndClearPlayback, QObject* parent = nullptr);

    const LoginStateFields& fields() const { return loginFields(state()); }

    // The user name and password of the attempt that stopped at the address
    // choice; the choice comes back with them.
    const std::optional<QString>& rememberedUsername() const { return m_rememberedUsername; }
    const std::optional<QString>& rememberedPassword() const { return m_rememberedPassword; }
    // The id of the server that was current before the last successful login.
    const std::optional<QString>& previousServerId() const { return m_previousServerId; }
    // The record of the last attempt, kept so that a one-time code goes to
    // the same client; none before the first attempt.
    const ServerConfigPtr& pendingServer() const { return m_pending; }
    // The servers of the signed-in Plex account, for the server choice; the
    // preselected one is the pending record's selectedPlexResourceName.
    QStringList plexServerNames() const;

private:
    void changeState(const ChangeLoginStateEvent& event);
    QCoro::Task<> startLogin(const StartLoginEvent& event);
    void addStep(CurrentLoginState step, std::optional<QString> error = std::nullopt,
                 std::optional<QList<QUrl>> hosts = std::nullopt);
    // The host list of a new attempt; none when the attempt stopped at the
    // address choice or found no address.
    std::optional<QList<HostInfo>> hostsFor(const StartLoginEvent& event, MusicServerType kind);
    ServerConfigPtr newPendingServer(const StartLoginEvent& event, MusicServerType kind, QList<HostInfo> hosts);
    QCoro::Task<> logIn(ServerConfigPtr server);
    QCoro::Task<> finishWithPlexServer(const ChoosePlexServerEvent& event);
    // Enters the logged-in record as the current server and reports success.
    QCoro::Task<> complete(ServerConfigPtr server);
    void reportFailure(const std::exception& error, bool otpLogin);

    ServerRegistry& m_registry;
    SharedUiState& m_shared;
    SettingsSections& m_settings;
    StopAndClearPlayback m_stopAndClearPlayback;
    ServerConfigPtr m_pending;
    std::optional<QString> m_rememberedUsername;
    std::optional<QString> m_rememberedPassword;
    std::optional<QString> m_previousServerId;
    // Playback was kept on entering the page; it goes when a login succeeds.
    bool m_stopPlaybackOnSuccess = false;
};

} // namespace vantelo
