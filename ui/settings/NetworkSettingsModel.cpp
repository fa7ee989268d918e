/*
 * Edits the network settings section and tests whether the current server can be reached through a
 * proxy address that may not be saved yet. checkConnection starts the coroutine
 * checkingConnection, which builds a client for the typed address, requests the server's address
 * and then either saves through saveNetworkPage or reports the error. m_checking is raised for the
 * length of the request and keeps a second check from starting. The wait is tied to m_lifetime,
 * which the destructor ends.
 */
#include "ui/settings/NetworkSettingsModel.h"

#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/logging/LogRedactor.h"
#include "core/settings/NetworkSettings.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "server/clients/MusicServerApi.h"
#include "server/http/HttpClient.h"
#include "server/registry/ServerRegistry.h"

#include <QUrl>

namespace vantelo {

namespace {
const Message kNetworkTitle{"networkTitle", "网络配置", "網絡配置", "Configuración de red", "Network Settings"};
const Message kNetworkSave{"networkSave", "保存", "保存", "Guardar", "Save"};
const Message kNetworkEnableProxy{"networkEnableProxy", "启用代理", "啟用代理", "Activar proxy", "Enable Proxy"};
const Message kNetworkProxyAddress{"networkProxyAddress", "代理地址", "代理地址", "Dirección del proxy", "Proxy Address"};
const Message kNetworkProxyHint{
    "networkProxyHint", "请勿拦截发往 localhost 的请求，否则可能导致歌曲无法播放。",
    "請勿攔截發往 localhost 的請求，否則可能導致歌曲無法播放。",
    "No interceptes solicitudes a localhost, de lo contrario la reproducción de canciones podría fallar.",
    "Please do not intercept requests to localhost, as it may cause the song to be unplayable."};
const Message kNetworkCheck{"networkCheckConnection", "检查连接", "檢查連接", "Verificar conexión", "Check Connection"};
const Message kNetworkUnknown{"networkUnknown", "未知", "未知", "Desconocido", "Unknown"};
const Message kNetworkSaved{"networkSaveSuccess", "保存成功", "保存成功", "Guardado", "Save Success"};
const Message kNetworkConnected{"networkConnectionSuccessful", "连接成功", "連接成功", "Conexión exitosa",
                                "Connection Successful"};
} // namespace

// A rule without a semicolon comes back whole, apart from outer spaces.
QString proxyAloneRule(const QString& rule) { return rule.section(u';', 0, 0).trimmed(); }

NetworkSettingsModel::NetworkSettingsModel(QObject* parent) : SettingsPageModel(parent) {}

NetworkSettingsModel::~NetworkSettingsModel() { m_lifetime.end(); }

bool NetworkSettingsModel::enableProxy() const
{
    return m_services && m_services->settings().network.isLoaded() && m_services->settings().network.read().enableProxy;
}

QString NetworkSettingsModel::proxyAddress() const
{
    if (!m_services || !m_services->settings().network.isLoaded())
        return QString();
    return m_services->settings().network.read().proxyAddress.value_or(QString());
}

// Empty without services, without a current server or with a blank address. canCheck and
// checkingConnection take an empty result to mean there is nothing to check.
QString NetworkSettingsModel::serverAddress() const
{
    MusicServerApi* server = m_services ? currentServerEntry(m_services->servers()) : nullptr;
    return server ? server->baseUrl().trimmed() : QString();
}

QString NetworkSettingsModel::checkAddress() const
{
    const QString address = serverAddress();
    return address.isEmpty() ? kNetworkUnknown.text() : address;
}

bool NetworkSettingsModel::canCheck() const { return !m_checking && !serverAddress().isEmpty(); }

// Two signals are needed because checking notifies through checkingChanged, while canCheck, which
// also depends on m_checking, notifies through changed.
void NetworkSettingsModel::setChecking(bool checking)
{
    m_checking = checking;
    emit checkingChanged();
    emit changed();
}

void NetworkSettingsModel::setEnableProxy(bool enabled)
{
    if (!m_services || !m_services->settings().network.isLoaded())
        return;
    m_services->settings().network.get().enableProxy = enabled;
    saveSection(m_services->settings().network);
    emit changed();
}

void NetworkSettingsModel::saveNetworkPage(const QString& address, bool showToast)
{
    if (!m_services || !m_services->settings().network.isLoaded())
        return;
    m_services->settings().network.get().proxyAddress = address;
    saveSection(m_services->settings().network);
    if (showToast)
        showSuccessToast(kNetworkSaved.text());
}

void NetworkSettingsModel::checkConnection(const QString& address)
{
    startLogged(checkingConnection(address), "checkConnection");
}

// The address is taken by value so that the coroutine owns its copy; the caller's string may be
// gone by the time the request finishes.
QCoro::Task<> NetworkSettingsModel::checkingConnection(QString address)
{
    const QString url = serverAddress();
    // The empty url test must come before m_services is used: serverAddress() gives an empty
    // string when that pointer is null.
    if (m_checking || url.isEmpty() || !m_services->settings().network.isLoaded())
        co_return;
    setChecking(true);
    HttpClientOptions options;
    // The switch is the stored one, the address the typed one.
    const QString rule = proxyAloneRule(proxyRuleFor(m_services->settings().network.read().enableProxy, address));
    options.proxyRule = [rule] { return rule; };
    m_client = HttpClient::create(std::move(options));
    bool passed = false;
    QString failure;
    try {
        QCoro::Task<HttpResponse> asking = m_client->get(QUrl(url));
        co_await m_lifetime.guarded(std::move(asking));
        // Reached when the request does not throw; the response itself is not looked at.
        passed = true;
    } catch (const OwnerGone&) {
        // Leaves at once, because the code below uses members of a model that is gone.
        throw;
    } catch (...) {
        failure = redactCredentials(errorText(std::current_exception()));
    }
    if (passed) {
        showSuccessToast(kNetworkConnected.text());
        // False prevents a second toast, since success has just been shown. The section's loaded
        // state is tested again inside, as time has passed since the test at the top.
        saveNetworkPage(address, false);
        emit changed();
    } else {
        logError(QStringLiteral("网络测试失败：") + failure);
        showErrorToast(failure);
    }
    setChecking(false);
}

} // namespace vantelo
