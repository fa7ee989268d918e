/*
 * Converts one Plex connection to JSON and back, and builds a plain HTTP address from its parts.
 */
#include "server/records/PlexConnection.h"

namespace vantelo {

QString PlexConnection::httpUrl() const
{
    return QStringLiteral("http://") + address + QLatin1Char(':') + QString::number(port);
}

Json plexConnectionToJson(const PlexConnection& connection)
{
    Json json = Json::object();
    json["protocol"] = jsonOf(connection.protocol);
    json["address"] = jsonOf(connection.address);
    json["port"] = connection.port;
    json["uri"] = jsonOf(connection.uri);
    json["local"] = connection.local;
    json["relay"] = connection.relay;
    json["ipv6"] = connection.ipv6;
    return json;
}

PlexConnection plexConnectionFromJson(const Json& json)
{
    const JsonFields fields(json);
    PlexConnection connection;
    connection.protocol = fields.requiredText("protocol");
    connection.address = fields.requiredText("address");
    // Read as a 64-bit integer without a range check.
    connection.port = fields.requiredInteger<qint64>("port");
    connection.uri = fields.requiredText("uri");
    connection.local = fields.requiredBoolean("local");
    connection.relay = fields.requiredBoolean("relay");
    connection.ipv6 = fields.requiredBoolean("ipv6");
    return connection;
}

} // namespace vantelo
