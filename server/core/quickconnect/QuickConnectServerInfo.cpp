#include "server/core/quickconnect/QuickConnectServerInfo.h"

#include "server/records/MusicServerType.h"

#include <stdexcept>

namespace vantelo {

namespace {

using Json = nlohmann::ordered_json;

const Json* member(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

const Json& asObject(const Json& value, const char* what)
{
    if (!value.is_object())
        throw std::runtime_error(std::string("QuickConnect reply: ") + what + " is not an object");
    return value;
}

QString asText(const Json& value, const char* what)
{
    if (!value.is_string())
        throw std::runtime_error(std::string("QuickConnect reply: ") + what + " is not a text");
    return QString::fromStdString(value.get<std::string>());
}

QString requireText(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value)
        throw std::runtime_error(std::string("QuickConnect reply: ") + key + " is missing");
    return asText(*value, key);
}

// A port as the reply gives it: a number, or a number written as text.
std::optional<QString> optionalPort(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value)
        return std::nullopt;
    if (value->is_number_integer())
        return QString::number(value->get<qint64>());
    return asText(*value, key);
}

// Where "ds_state" sits differs between reply forms: the server part or the
// service part.
bool isConnected(const Json& server, const Json& service)
{
    const Json* state = member(server, "ds_state");
    if (!state)
        state = member(service, "ds_state");
    return state && asText(*state, "ds_state") == QLatin1String("CONNECTED");
}

// The first entry of address type 0 of the server's first interface (or of
// the server itself, in the shorter reply form).
std::optional<QString> ipv6Host(const Json& server, const Json& firstInterface)
{
    const Json* list = member(firstInterface, "ipv6");
    if (!list)
        list = member(server, "ipv6");
    if (!list || !list->is_array())
        return std::nullopt;
    for (const Json& entry : *list) {
        const Json* type = member(asObject(entry, "ipv6 entry"), "addr_type");
        if (type && type->is_number_integer() && type->get<qint64>() == 0)
            return requireText(entry, "address");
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
    const Json& root = asObject(reply, "reply");
    const Json* server = member(root, "server");
    const Json* service = member(root, "service");
    const Json* env = member(root, "env");
    if (server && service && env
        && isConnected(asObject(*server, "server"), asObject(*service, "service"))) {
        asObject(*env, "env");
        const Json* portValue = member(*service, "port");
        if (portValue && !portValue->is_number_integer())
            throw std::runtime_error("QuickConnect reply: port is not an integer");
        const QString port = portValue ? QString::number(portValue->get<qint64>()) : QStringLiteral("5000");
        const QString securePort = QString::number(defaultHttpsPort(MusicServerType::audioStation));

        if (const Json* relayIp = member(*service, "relay_ip")) {
            const QString relayHost = asText(*relayIp, "relay_ip");
            // Without a port there is no address to reach the relay at.
            if (const auto relayPort = optionalPort(*service, "relay_port")) {
                info.relayUrl = address(QStringLiteral("http"), relayHost, *relayPort);
                info.relayHttpsUrl = address(QStringLiteral("https"), relayHost, *relayPort);
            }
        }

        const Json* external = member(*server, "external");
        if (!external)
            throw std::runtime_error("QuickConnect reply: server.external is missing");
        const QString wanHost = requireText(asObject(*external, "server.external"), "ip");
        info.wanUrl = address(QStringLiteral("http"), wanHost, port);
        info.wanHttpsUrl = address(QStringLiteral("https"), wanHost, securePort);

        const Json* interfaces = member(*server, "interface");
        if (!interfaces || !interfaces->is_array() || interfaces->empty())
            throw std::runtime_error("QuickConnect reply: server.interface is missing or empty");
        const Json& firstInterface = asObject(interfaces->front(), "server.interface[0]");
        info.lanUrl = address(QStringLiteral("http"), requireText(firstInterface, "ip"), port);

        if (const auto v6 = ipv6Host(*server, firstInterface)) {
            const QString bracketed = QLatin1Char('[') + *v6 + QLatin1Char(']');
            info.ipv6Url = address(QStringLiteral("http"), bracketed, port);
            info.ipv6HttpsUrl = address(QStringLiteral("https"), bracketed, securePort);
        }

        if (const Json* controlHost = member(*env, "control_host"))
            info.controlHost = asText(*controlHost, "control_host");
        return info;
    }

    if (const Json* sites = member(root, "sites")) {
        if (!sites->is_array())
            throw std::runtime_error("QuickConnect reply: sites is not a list");
        if (!sites->empty() && !sites->front().is_null())
            info.site = asText(sites->front(), "sites[0]");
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
