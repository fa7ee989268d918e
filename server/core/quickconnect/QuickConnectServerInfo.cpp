#include "server/core/quickconnect/QuickConnectServerInfo.h"

#include "server/records/MusicServerType.h"

namespace vantelo {

namespace {

using namespace jsonfields;

// A port as the reply gives it: a number, or a number written as text.
std::optional<QString> optionalPort(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    if (!value)
        return std::nullopt;
    if (value->is_number_integer())
        return QString::number(value->get<qint64>());
    return requireString(object, key);
}

// Where "ds_state" sits differs between reply forms: the server part or the
// service part.
bool isConnected(const Json& server, const Json& service)
{
    const Json& holder = find(server, "ds_state") ? server : service;
    return optionalString(holder, "ds_state") == QLatin1String("CONNECTED");
}

// The first entry of address type 0 of the server's first interface (or of
// the server itself, in the shorter reply form).
std::optional<QString> ipv6Host(const Json& server, const Json& firstInterface)
{
    const Json* list = find(firstInterface, "ipv6");
    if (!list)
        list = find(server, "ipv6");
    if (!list || !list->is_array())
        return std::nullopt;
    for (const Json& entry : *list) {
        const Json* type = find(requireObject(entry, "ipv6 entry"), "addr_type");
        if (type && type->is_number_integer() && type->get<qint64>() == 0)
            return requireString(entry, "address");
    }
    return std::nullopt;
}

QString address(const QString& scheme, const QString& host, const QString& port)
{
    return scheme + QStringLiteral("://") + host + QLatin1Char(':') + port + QLatin1Char('/');
}

} // namespace

QuickConnectServerInfo quickConnectServerInfoFromJson(const Json& reply)
{
    QuickConnectServerInfo info;
    const Json& root = requireObject(reply, "QuickConnect reply");
    const Json* server = find(root, "server");
    const Json* service = find(root, "service");
    const Json* env = find(root, "env");
    if (server && service && env
        && isConnected(requireObject(*server, "server"), requireObject(*service, "service"))) {
        requireObject(*env, "env");
        const QString port = QString::number(intOr(*service, "port", 5000));
        const QString securePort = QString::number(defaultHttpsPort(MusicServerType::audioStation));

        if (const auto relayHost = optionalString(*service, "relay_ip")) {
            // Without a port there is no address to reach the relay at.
            if (const auto relayPort = optionalPort(*service, "relay_port")) {
                info.relayUrl = address(QStringLiteral("http"), *relayHost, *relayPort);
                info.relayHttpsUrl = address(QStringLiteral("https"), *relayHost, *relayPort);
            }
        }

        const Json* external = find(*server, "external");
        if (!external)
            throw RecordReadError("\"external\": missing, expected an object");
        const QString wanHost = requireString(requireObject(*external, "external"), "ip");
        info.wanUrl = address(QStringLiteral("http"), wanHost, port);
        info.wanHttpsUrl = address(QStringLiteral("https"), wanHost, securePort);

        const Json* interfaces = find(*server, "interface");
        if (!interfaces || !interfaces->is_array() || interfaces->empty())
            throw RecordReadError("\"interface\": missing or empty, expected a list");
        const Json& firstInterface = requireObject(interfaces->front(), "interface");
        info.lanUrl = address(QStringLiteral("http"), requireString(firstInterface, "ip"), port);

        if (const auto v6 = ipv6Host(*server, firstInterface)) {
            const QString bracketed = QLatin1Char('[') + *v6 + QLatin1Char(']');
            info.ipv6Url = address(QStringLiteral("http"), bracketed, port);
            info.ipv6HttpsUrl = address(QStringLiteral("https"), bracketed, securePort);
        }

        info.controlHost = stringOr(*env, "control_host", QString());
        return info;
    }

    if (const Json* sites = find(root, "sites")) {
        if (!sites->is_array())
            throw RecordReadError("\"sites\": expected a list");
        if (!sites->empty() && !sites->front().is_null()) {
            if (!sites->front().is_string())
                throw RecordReadError("\"sites\": expected texts");
            info.site = jsonToQString(sites->front());
        }
    }
    return info;
}

QStringList quickConnectCandidateUrls(const QuickConnectServerInfo& info)
{
    QStringList urls{info.lanUrl};
    if (info.wanHttpsUrl)
        urls << *info.wanHttpsUrl;
    urls << info.wanUrl;
    for (const auto& [secure, plain] : {std::pair{info.ipv6HttpsUrl, info.ipv6Url},
                                        std::pair{info.relayHttpsUrl, info.relayUrl}}) {
        if (secure)
            urls << *secure;
        if (plain)
            urls << *plain;
    }
    return urls;
}

} // namespace vantelo
