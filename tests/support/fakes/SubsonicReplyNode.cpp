/*
 * A reply is built as a tree of nodes through chainable calls, then walked recursively into XML or
 * JSON inside a common envelope. XML keeps the children in the order they were added. JSON has to
 * group them by name, and there the declared list names decide whether a lone child is written as
 * a list. Those names have no effect on the XML.
 */
#include "fakes/SubsonicReplyNode.h"

#include <QXmlStreamWriter>
#include <nlohmann/json.hpp>

namespace vantelo::test {

using Json = nlohmann::ordered_json;

SubsonicReplyNode& SubsonicReplyNode::set(const QString& key, const QVariant& value)
{
    // Setting a key again replaces its value in place, so the names stay unique, as XML requires
    // of attributes, and the first position is kept. The linear search is enough for the few
    // attributes of a node.
    for (auto& [name, existing] : attributes) {
        if (name == key) {
            existing = value;
            return *this;
        }
    }
    attributes.emplaceBack(key, value);
    return *this;
}

SubsonicReplyNode& SubsonicReplyNode::setIfAny(const QString& key, const QVariant& value)
{
    // A variant holding an empty string still counts as a value, so that attribute is written.
    if (value.isValid() && !value.isNull())
        set(key, value);
    return *this;
}

SubsonicReplyNode& SubsonicReplyNode::add(SubsonicReplyNode child)
{
    children.append(std::move(child));
    return *this;
}

SubsonicReplyNode& SubsonicReplyNode::list(const QString& childName)
{
    listNames.insert(childName);
    return *this;
}

namespace {

QString attributeText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

// Attributes have to come first, because the writer closes the start tag at the first text or
// child element. Escaping is left to the writer.
void writeXml(QXmlStreamWriter& xml, const SubsonicReplyNode& node)
{
    xml.writeStartElement(node.name);
    for (const auto& [key, value] : node.attributes)
        xml.writeAttribute(key, attributeText(value));
    if (!node.text.isEmpty())
        xml.writeCharacters(node.text);
    for (const SubsonicReplyNode& child : node.children)
        writeXml(xml, child);
    xml.writeEndElement();
}

// The integer kinds all pass through a signed 64-bit value, so larger unsigned numbers do not fit.
// Kinds not listed here become JSON strings.
Json jsonValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return value.toLongLong();
    case QMetaType::Double: return value.toDouble();
    default: return value.toString().toStdString();
    }
}

Json jsonOf(const SubsonicReplyNode& node, bool emptyListsWithoutKey)
{
    // A node with nothing but text collapses to a plain string, and a wholly empty one to "". A
    // declared list name prevents this, so a node with an empty list stays an object.
    if (node.attributes.isEmpty() && node.children.isEmpty() && node.listNames.isEmpty())
        return node.text.toStdString();
    Json object = Json::object();
    for (const auto& [key, value] : node.attributes)
        object[key.toStdString()] = jsonValue(value);
    if (!node.text.isEmpty())
        object["value"] = node.text.toStdString();
    // Names are ordered by first appearance: children song, album, song give the key "song" with
    // two items, then "album". Declared lists without children follow, in no fixed order because
    // they come from a hash set.
    QStringList order;
    for (const SubsonicReplyNode& child : node.children) {
        if (!order.contains(child.name))
            order << child.name;
    }
    for (const QString& listName : node.listNames) {
        if (!order.contains(listName))
            order << listName;
    }
    for (const QString& childName : order) {
        Json items = Json::array();
        for (const SubsonicReplyNode& child : node.children) {
            if (child.name == childName)
                items.push_back(jsonOf(child, emptyListsWithoutKey));
        }
        // A name without items can only come from the declared lists, so it counts as a list and
        // front() is not reached on an empty array. An undeclared name gives an object for one
        // child and an array for two.
        const bool isList = node.listNames.contains(childName) || items.size() > 1;
        // With the flag set, a node that only declares the list "album" becomes {}; without it,
        // {"album": []}.
        if (items.empty() && emptyListsWithoutKey)
            continue;
        object[childName.toStdString()] = isList ? items : items.front();
    }
    return object;
}

} // namespace

QByteArray subsonicXml(const SubsonicEnvelope& envelope, const SubsonicReplyNode* payload)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("subsonic-response"));
    xml.writeDefaultNamespace(QStringLiteral("http://subsonic.org/restapi"));
    xml.writeAttribute(QStringLiteral("status"), envelope.status);
    xml.writeAttribute(QStringLiteral("version"), envelope.version);
    // An unset optional leaves the attribute out, while a set but empty one is written as an empty
    // value. The envelope's attributes must all be written before the payload opens its own
    // element.
    if (envelope.type)
        xml.writeAttribute(QStringLiteral("type"), *envelope.type);
    if (envelope.serverVersion)
        xml.writeAttribute(QStringLiteral("serverVersion"), *envelope.serverVersion);
    if (envelope.musicTagVersion)
        xml.writeAttribute(QStringLiteral("MusicTagVersion"), *envelope.musicTagVersion);
    if (payload)
        writeXml(xml, *payload);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QByteArray subsonicJson(const SubsonicEnvelope& envelope, const SubsonicReplyNode* payload, bool emptyListsWithoutKey)
{
    Json response = Json::object();
    response["status"] = envelope.status.toStdString();
    response["version"] = envelope.version.toStdString();
    if (envelope.type)
        response["type"] = envelope.type->toStdString();
    if (envelope.serverVersion)
        response["serverVersion"] = envelope.serverVersion->toStdString();
    if (envelope.musicTagVersion)
        response["MusicTagVersion"] = envelope.musicTagVersion->toStdString();
    if (payload) {
        // jsonOf() returns a string for a payload that holds only text or nothing.
        Json body = jsonOf(*payload, emptyListsWithoutKey);
        // A payload without attributes or children is still an object ({"albumList2": {}}).
        if (body.is_string())
            body = body.get<std::string>().empty() ? Json::object() : Json{{"value", body}};
        response[payload->name.toStdString()] = body;
    }
    Json document = Json::object();
    document["subsonic-response"] = response;
    return QByteArray::fromStdString(document.dump());
}

} // namespace vantelo::test
