/*
 * Builds the JSON bodies of three service answers: connected, served by another site, and tunnel
 * refused. Each is put together as an ordered JSON value, so members are written in the order they
 * are added here, and jsonAnswer() turns it into the HTTP reply.
 */
#include "fakes/QuickConnectReplies.h"

namespace vantelo::test {

namespace {
using Json = nlohmann::ordered_json;

FakeReply jsonAnswer(const Json& value) { return FakeReply::json(QByteArray::fromStdString(value.dump())); }
} // namespace

FakeReply quickConnectConnected(const QuickConnectAnswer& answer)
{
    // Optional members are left out when unset, not written as null. With none set, "service" is
    // still sent, as an empty object.
    Json service = Json::object();
    if (answer.port)
        service["port"] = *answer.port;
    if (answer.relayHost)
        service["relay_ip"] = answer.relayHost->toStdString();
    if (answer.relayPort)
        service["relay_port"] = *answer.relayPort;
    Json reply = Json::object();
    reply["command"] = "get_server_info";
    // The default of 0 writes "errno": 0, and only a reset optional drops the key.
    if (answer.errorNumber)
        reply["errno"] = *answer.errorNumber;
    // "interface" is an array holding one object, while "external" is a plain object, so the extra
    // braces matter.
    reply["server"] = {{"ds_state", "CONNECTED"},
                       {"external", {{"ip", answer.wanHost.toStdString()}}},
                       {"interface", Json::array({{{"ip", answer.lanHost.toStdString()}, {"name", "eth0"}}})}};
    reply["service"] = service;
    reply["env"] = {{"control_host", answer.controlHost.toStdString()}, {"relay_region", "test"}};
    return jsonAnswer(reply);
}

FakeReply quickConnectElsewhere(const QString& site)
{
    // The site is wrapped in an explicit array, so "sites" is a list even for this single entry.
    return jsonAnswer(Json{{"command", "get_server_info"}, {"errno", 4}, {"sites", Json::array({site.toStdString()})}});
}

FakeReply quickConnectRefusal(int errorNumber, const QString& info)
{
    return jsonAnswer(Json{{"command", "request_tunnel"}, {"errno", errorNumber}, {"errinfo", info.toStdString()}});
}

} // namespace vantelo::test
