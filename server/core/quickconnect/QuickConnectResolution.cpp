#include "server/core/quickconnect/QuickConnectResolution.h"

#include "core/logging/Log.h"
#include "core/logging/ErrorText.h"
#include "core/text/NestingDepth.h"
#include "server/clients/MusicServerApi.h"
#include "server/core/addresses/LineChoice.h"
#include "server/http/ServerAuth.h"
#include "server/http/ServerHttpClient.h"
#include "server/core/quickconnect/QuickConnectDirectory.h"
#include "server/records/ServerConfig.h"

#include <stdexcept>
#include <string>

namespace vantelo {

namespace {

// One QuickConnect request: a JSON body, no authentication headers, and the
// Audio Station extras so the request is logged and its reply checked.
QCoro::Task<Json> postToService(MusicServerApi& client, QUrl service, Json body)
{
    const HttpResponse reply = co_await client.http().main->post(service.resolved(QUrl(QStringLiteral("Serv.php"))),
                                                                 RequestBody::json(std::move(body)), {},
                                                                 requestExtraWithoutRefresh(client.config()));
    const Json decoded = parseJsonWithinDepth<Json>(std::string_view(reply.body.constData(), size_t(reply.body.size())));
    co_return decoded;
}

// The client's directory, or a site or control host it named.
QUrl serviceAt(const MusicServerApi& client, const std::optional<QString>& host)
{
    const QUrl& directory = client.http().quickConnectDirectory;
    return host ? quickConnectHost(directory, *host) : directory;
}

Json serverInfoRequest(const QString& qcId)
{
    Json body = Json::object();
    body["version"] = "1";
    body["id"] = "dsm";
    body["serverID"] = qcId.toStdString();
    body["get_ca_fingerprints"] = true;
    body["command"] = "get_server_info";
    return body;
}

Json tunnelRequest(const QString& qcId)
{
    Json body = Json::object();
    body["command"] = "request_tunnel";
    body["id"] = "dsm";
    body["version"] = "1";
    body["serverID"] = qcId.toStdString();
    body["platform"] = "MacOSX";
    return body;
}

} // namespace

QCoro::Task<std::optional<QuickConnectServerInfo>> quickConnectResolve(MusicServerApi& client, QString qcId,
                                                                       std::optional<QString> host)
{
    std::exception_ptr failure;
    try {
        std::optional<QString> target = host;
        // A reply that names another site is followed again, but sites that
        // keep sending the request on (to each other or to themselves) end it.
        for (int sitesFollowed = 0;; ++sitesFollowed) {
            if (sitesFollowed > kMaxQuickConnectSites)
                throw std::runtime_error("Maximum QuickConnect sites exceeded (" + std::to_string(kMaxQuickConnectSites) + ")");
            const Json reply = co_await postToService(client, serviceAt(client, target), serverInfoRequest(qcId));
            QuickConnectServerInfo info = quickConnectServerInfoFromJson(reply);
            if (!info.site) {
                if (!info.relayUrl) {
                    const auto tunnel = co_await requestQuickConnectTunnel(client, qcId, info.controlHost);
                    if (tunnel)
                        co_return tunnel;
                }
                co_return info;
            }
            target = *info.site;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    logDebug(QStringLiteral("failed to get audio station info: ") + errorText(failure));
    co_return std::nullopt;
}

QCoro::Task<std::optional<QuickConnectServerInfo>> requestQuickConnectTunnel(MusicServerApi& client, QString qcId,
                                                                             QString controlHost)
{
    logDebug(QStringLiteral("request audio station proxy: ") + qcId);
    std::exception_ptr failure;
    try {
        const Json reply = co_await postToService(client, serviceAt(client, controlHost), tunnelRequest(qcId));
        const JsonFields fields(reply);
        // A reply without "errno" cannot tell success from refusal.
        const qint64 errorNumber = fields.requiredInteger<qint64>("errno");
        if (errorNumber > 0) {
            logDebug(QStringLiteral("开启代理失败: ") + QString::number(errorNumber) + QLatin1Char(' ')
                     + fields.text("errinfo", QString()));
            co_return std::nullopt;
        }
        co_return quickConnectServerInfoFromJson(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    logDebug(QStringLiteral("failed to request audio station proxy: ") + errorText(failure));
    co_return std::nullopt;
}

QCoro::Task<bool> resolveQuickConnectHosts(MusicServerApi& client)
{
    ServerConfig& config = client.config();
    const ServerCredentials* credentials = currentCredentials(config);
    const std::optional<QString> qcId = credentials ? credentials->qcId : std::nullopt;
    if (qcId && !qcId->isEmpty()) {
        const std::optional<QuickConnectServerInfo> info = co_await quickConnectResolve(client, *qcId);
        if (!info)
            co_return false;
        QList<HostInfo> supplied;
        for (const QString& url : quickConnectCandidateUrls(*info)) {
            // An address the reply did not give is no line to test.
            if (!url.isEmpty())
                supplied.append(HostInfo{url, false, false, std::nullopt});
        }
        // A reply without any address (a NAS that is not connected to the
        // service right now) must not wipe the addresses it gave before: they
        // may still answer on the local network.
        if (!supplied.isEmpty())
            mergeHosts(config, supplied);
    }
    if (config.hosts.size() <= 1)
        co_return false;
    const std::optional<QString> chosen = co_await choosePreferredLine(client);
    if (!chosen)
        co_return false;
    client.setLineChosen(true);
    co_return true;
}

} // namespace vantelo
