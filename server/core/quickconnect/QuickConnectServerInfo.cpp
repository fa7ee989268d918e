/*
 * Turns a decoded QuickConnect reply into a record of addresses, and that record into an ordered
 * list of candidates. The parser tries the connected form first and returns from inside it; a
 * reply that lacks a part or is not connected falls through to the site list. A result therefore
 * holds addresses or a site, not both. A malformed part throws, so no half-filled record gets out.
 */
#include "server/core/quickconnect/QuickConnectServerInfo.h"

#include "model/records/ReplyReadError.h"
#include "model/server/MusicServerType.h"

namespace vantelo {

namespace {

// A port as the reply gives it: a number, or a number written as text.
std::optional<QString> optionalPort(const JsonFields& fields, std::string_view key)
{
    const Json* value = fields.find(key);
    if (!value)
        return std::nullopt;
    // The number 5001 and the text "5001" give the same address part.
    if (value->is_number_integer())
        return QString::number(value->get<qint64>());
    return fields.requiredText(key);
}

// Where "ds_state" sits differs between reply forms: the server part or the
// service part.
bool isConnected(const JsonFields& server, const JsonFields& service)
{
    // The server part wins when it has the key, whatever the service part says. With the key in
    // neither, nothing is compared with "CONNECTED", which is false, so the reply counts as not
    // connected.
    const JsonFields& holder = server.has("ds_state") ? server : service;
    return holder.optionalText("ds_state") == QLatin1String("CONNECTED");
}

// The first entry of address type 0 of the server's first interface (or of
// the server itself, in the shorter reply form).
std::optional<QString> ipv6Host(const JsonFields& server, const JsonFields& firstInterface)
{
    // The server's own list is a fallback only for an interface without the key. An interface list
    // that holds no entry of type 0 gives nothing, with no second look at the server.
    const Json* list = firstInterface.find("ipv6");
    if (!list)
        list = server.find("ipv6");
    if (!list || !list->is_array())
        return std::nullopt;
    for (const Json& entry : *list) {
        const JsonFields fields(entry);
        const Json* type = fields.find("addr_type");
        // The type must be a JSON number: the text "0" does not match and the entry is skipped.
        // Once an entry matches, a missing address throws instead of moving on to the next one.
        if (type && type->is_number_integer() && type->get<qint64>() == 0)
            return fields.requiredText("address");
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
    const JsonFields root(reply);
    const Json* serverPart = root.find("server");
    const Json* servicePart = root.find("service");
    const Json* envPart = root.find("env");
    if (serverPart && servicePart && envPart) {
        const JsonFields server(*serverPart);
        const JsonFields service(*servicePart);
        const JsonFields env(*envPart);
        if (isConnected(server, service)) {
            // The plain LAN, WAN and IPv6 addresses share this port, 5000 when the reply names
            // none. The secure port is the server kind's default and does not come from the reply.
            const QString port = QString::number(service.integer<qint64>("port", 5000));
            const QString securePort = QString::number(defaultHttpsPort(MusicServerType::audioStation));

            if (const auto relayHost = service.optionalText("relay_ip")) {
                // Without a port there is no address to reach the relay at.
                if (const auto relayPort = optionalPort(service, "relay_port")) {
                    // Both forms use the one relay port. When they stay unset, quickConnectResolve
                    // takes that as the sign to ask for a tunnel.
                    info.relayUrl = address(QStringLiteral("http"), *relayHost, *relayPort);
                    info.relayHttpsUrl = address(QStringLiteral("https"), *relayHost, *relayPort);
                }
            }

            // A missing part from here on loses the whole record, a relay address already read
            // included.
            const Json* external = server.find("external");
            if (!external)
                throw ReplyReadError::missingPart(QStringLiteral("server.external"));
            const QString wanHost = JsonFields(*external).requiredText("ip");
            info.wanUrl = address(QStringLiteral("http"), wanHost, port);
            info.wanHttpsUrl = address(QStringLiteral("https"), wanHost, securePort);

            const Json* interfaces = server.find("interface");
            if (!interfaces || !interfaces->is_array() || interfaces->empty())
                throw ReplyReadError::missingPart(QStringLiteral("server.interface"));
            const JsonFields firstInterface(interfaces->front());
            // Only the first interface is offered, and only over plain http, so a NAS with several
            // interfaces gets one LAN candidate.
            info.lanUrl = address(QStringLiteral("http"), firstInterface.requiredText("ip"), port);

            if (const auto v6 = ipv6Host(server, firstInterface)) {
                // The brackets keep the host's colons apart from the port's: host ::1 with port
                // 5000 becomes [::1]:5000.
                const QString bracketed = QLatin1Char('[') + *v6 + QLatin1Char(']');
                info.ipv6Url = address(QStringLiteral("http"), bracketed, port);
                info.ipv6HttpsUrl = address(QStringLiteral("https"), bracketed, securePort);
            }

            info.controlHost = env.text("control_host", QString());
            return info;
        }
    }

    // Only the first site counts, and it may be null.
    if (const Json* sites = root.find("sites")) {
        if (!sites->is_array())
            JsonFields::fail("sites", "is not a list");
        // An empty list or a null first entry leaves `site` unset, and quickConnectResolve then
        // stops following sites.
        if (!sites->empty() && !sites->front().is_null()) {
            if (!sites->front().is_string())
                JsonFields::fail("sites", "does not hold texts");
            info.site = QString::fromStdString(sites->front().get<std::string>());
        }
    }
    return info;
}

// A reply with every address gives seven entries. One without addresses gives two empty texts,
// which resolveQuickConnectHosts filters out before it merges hosts.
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
