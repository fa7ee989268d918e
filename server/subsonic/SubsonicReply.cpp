/*
 * Parses a server reply, XML or JSON, into one pugixml tree under the "subsonic-response" element.
 * JSON is converted by fillElement and appendJson, which call each other down the nesting. Both
 * paths then run readEnvelope for the server's type and version, after which payload() gives
 * readers the content. Unusable bodies end in a ReplyReadError.
 */
#include "server/subsonic/SubsonicReply.h"

#include "core/text/NestingDepth.h"
#include "server/http/HttpResponse.h"

#include <nlohmann/json.hpp>

namespace vantelo {

namespace {

using Json = nlohmann::ordered_json;

const char* const kEnvelope = "subsonic-response";

ReplyReadError notSubsonic(const QString& detail)
{
    return ReplyReadError(ReplyReadError::Kind::format, QStringLiteral("reply"), detail);
}

// Strings are taken out directly because dump() would keep their quotes and escapes; it serves for
// the remaining scalars, such as numbers.
std::string scalarText(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    return value.dump();
}

void appendJson(pugi::xml_node parent, const std::string& name, const Json& value);

// One JSON object as the element `element`.
void fillElement(pugi::xml_node element, const Json& object)
{
    // {"genre": [{"value": "Rock", "songCount": 3}]} becomes a child element "genre" with the
    // attribute songCount="3" and the text "Rock". A null member leaves no attribute at all, so
    // readers see it as absent.
    for (const auto& [key, value] : object.items()) {
        if (value.is_null())
            continue;
        if (value.is_object() || value.is_array())
            appendJson(element, key, value);
        else if (key == "value")
            element.append_child(pugi::node_pcdata).set_value(scalarText(value).c_str());
        else
            element.append_attribute(key.c_str()).set_value(scalarText(value).c_str());
    }
}

void appendJson(pugi::xml_node parent, const std::string& name, const Json& value)
{
    // A list gets no element of its own: its items become siblings with the list's name, as in the
    // XML form. An empty list therefore leaves no trace, and a list within a list is flattened.
    if (value.is_array()) {
        for (const Json& item : value)
            appendJson(parent, name, item);
        return;
    }
    // A null list item still becomes an empty element, so it keeps its place among its siblings.
    pugi::xml_node element = parent.append_child(name.c_str());
    if (value.is_object())
        fillElement(element, value);
    else if (!value.is_null())
        element.append_child(pugi::node_pcdata).set_value(scalarText(value).c_str());
}

// An absent attribute gives a null QString.
QString attributeText(XmlNode element, const char* name)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? QString::fromUtf8(attribute.value()) : QString();
}

// Text nodes are collected on a walk without recursion, so no nesting can
// exhaust the stack.
class TextCollector : public pugi::xml_tree_walker {
public:
    // Returning true keeps the walk going; false would end it at this node.
    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += QString::fromUtf8(node.value());
        return true;
    }

    QString text;
};

} // namespace

SubsonicReply SubsonicReply::fromResponse(const HttpResponse& response)
{
    return fromBody(response.contentType(), response.body);
}

SubsonicReply SubsonicReply::fromBody(const QByteArray& contentType, const QByteArray& body)
{
    // Anything not labeled as JSON, a missing content type included, is parsed as XML.
    if (contentType.contains("json"))
        return fromJson(body);
    return fromXml(body);
}

SubsonicReply SubsonicReply::fromXml(const QByteArray& body)
{
    SubsonicReply reply;
    // Shared, so copies of a reply use the same tree and its nodes stay valid while one of the
    // copies lives.
    reply.m_document = std::make_shared<pugi::xml_document>();
    // load_buffer works on its own copy of the data, so `body` need not outlive this call.
    const pugi::xml_parse_result result =
        reply.m_document->load_buffer(body.constData(), size_t(body.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw notSubsonic(QStringLiteral("The reply is not XML: ") + QString::fromUtf8(result.description()));
    if (auto error = xml::depthError(*reply.m_document, QStringLiteral("The reply is not XML: ")))
        throw *error;
    reply.readEnvelope();
    return reply;
}

SubsonicReply SubsonicReply::fromJson(const QByteArray& body)
{
    // The depth is refused first: the conversion below walks the tree recursively.
    const Json document = parseJsonOrDiscarded<Json>(std::string_view(body.constData(), size_t(body.size())));
    if (document.is_discarded() || !document.is_object())
        throw notSubsonic(QStringLiteral("The reply is not a JSON object"));
    // A JSON object without the envelope, or with an envelope that isn't an object, is refused
    // before any conversion.
    const auto envelope = document.find(kEnvelope);
    if (envelope == document.end() || !envelope->is_object())
        throw notSubsonic(QStringLiteral("The reply has no subsonic-response"));
    SubsonicReply reply;
    reply.m_document = std::make_shared<pugi::xml_document>();
    // ordered_json keeps the members in the order sent, so the first nested object of the envelope
    // becomes the first element, the one payload() returns.
    fillElement(reply.m_document->append_child(kEnvelope), *envelope);
    reply.readEnvelope();
    return reply;
}

void SubsonicReply::readEnvelope()
{
    const XmlNode root = m_document->child(kEnvelope);
    if (!root)
        throw notSubsonic(QStringLiteral("The reply has no subsonic-response"));
    if (const pugi::xml_attribute type = root.attribute("type"))
        m_type = QString::fromUtf8(type.value());
    // Presence decides, not content: an empty "serverVersion" still wins over a filled "version".
    for (const char* name : {"serverVersion", "MusicTagVersion", "version"}) {
        if (root.attribute(name)) {
            m_serverVersion = attributeText(root, name);
            break;
        }
    }
}

XmlNode SubsonicReply::payload() const
{
    // A moved-from reply has no document left.
    if (!m_document)
        return {};
    // Text directly inside the envelope is passed over; the first element is taken whatever its
    // name.
    return m_document->child(kEnvelope).find_child([](XmlNode node) { return node.type() == pugi::node_element; });
}

QString elementText(XmlNode element)
{
    // Covers text at any depth below the element; a null element gives an empty string.
    TextCollector collector;
    element.traverse(collector);
    return collector.text;
}

} // namespace vantelo
