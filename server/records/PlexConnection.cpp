#include "server/records/PlexConnection.h"

namespace vantelo {

using namespace jsonfields;

QString PlexConnection::httpUrl() const
{
    return QStringLiteral("http://") + address + QLatin1Char(':') + QString::number(port);
}

Json plexConnectionToJson(const PlexConnection& connection)
{
    Json json = Json::object();
    json["protocol"] = toJson(connection.protocol);
    json["address"] = toJson(connection.address);
    json["port"] = connection.port;
    json["uri"] = toJson(connection.uri);
    json["local"] = connection.local;
    json["relay"] = connection.relay;
    json["ipv6"] = connection.ipv6;
    return json;
}

PlexConnection plexConnectionFromJson(const Json& json)
{
    requireObject(json, "connection");
    PlexConnection connection;
    connection.protocol = requireString(json, "protocol");
    connection.address = requireString(json, "address");
    connection.port = requireInt(json, "port");
    connection.uri = requireString(json, "uri");
    connection.local = requireBool(json, "local");
    connection.relay = requireBool(json, "relay");
    connection.ipv6 = requireBool(json, "ipv6");
    return connection;
}

} // namespace vantelo
