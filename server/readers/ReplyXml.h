#pragma once

#include "model/records/ReplyReadError.h"
#include "server/readers/ItemsRead.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

namespace vantelo {

// XML replies are read with pugixml's document tree: a 10,000-song reply is
// parsed in milliseconds. Element readers take one element node.
using XmlNode = pugi::xml_node;

// A parsed reply; the nodes it hands out live as long as it does.
class XmlReply {
public:
    // Throws ReplyReadError (format, field "reply"): "Empty XML document" for an
    // empty body, or the parser's message for text that is not XML or is
    // nested deeper than kMaxNestingDepth elements.
    explicit XmlReply(const QByteArray& body);
    XmlReply(XmlReply&&) noexcept;
    XmlReply& operator=(XmlReply&&) noexcept;
    ~XmlReply();

    // The document's root element (for example subsonic-response or MediaContainer).
    XmlNode root() const;

private:
    std::unique_ptr<pugi::xml_document> m_document;
};

// The attributes of one element, read by name as the readers' tables say.
// Lookups start where the previous one ended, so reading the attributes in
// the order a server writes them costs one comparison each.
class XmlReplyFields {
public:
    explicit XmlReplyFields(XmlNode element) : m_element(element) {}

    XmlNode element() const { return m_element; }

    // The attribute's text, none when the element has no such attribute.
    std::optional<QString> text(const char* name);
    QString textOr(const char* name, const QString& fallback = QString());
    // "integer": the text, or `whenAbsent` when there is none, must be a
    // decimal integer; otherwise a format error naming the attribute.
    qint64 integer(const char* name, qint64 whenAbsent);
    // "integer or none": none for a text that is not an integer; `whenAbsent` when absent.
    std::optional<qint64> integerOrNone(const char* name, std::optional<qint64> whenAbsent = std::nullopt);
    // "decimal": a number that must parse; `whenAbsent` when absent.
    double decimal(const char* name, double whenAbsent);
    // A decimal number; 0 for an absent or non-numeric text.
    double decimalOrZero(const char* name);
    // The text read as an ISO 8601 date-time in local time; none when absent or unparsable.
    std::optional<QDateTime> localDateTime(const char* name);
    // Whether the attribute's text is exactly `value`.
    bool equals(const char* name, std::string_view value);

private:
    pugi::xml_attribute find(const char* name);

    XmlNode m_element;
    pugi::xml_attribute m_hint;
};

// Every child element of `container` named `elementName` read with
// `readOne`; a failing element is reported with its `idAttribute` and the
// others are kept.
template <typename T, typename ReadOne>
ItemsRead<T> readXmlItems(XmlNode container, const char* elementName, ReadOne readOne, const char* idAttribute)
{
    return readEachItem<T>(container.children(elementName), readOne,
                           [idAttribute](XmlNode element) { return XmlReplyFields(element).textOr(idAttribute); });
}

namespace xml {

// Integers as the readers' "integer" rules take them (surrounding blanks
// allowed, optional sign, decimal digits only) and decimal numbers.
std::optional<qint64> parseInteger(const char* text);
std::optional<double> parseDecimal(const char* text);

// Whether elements nest more than `limit` levels below `node` (checked
// without recursion, so any depth can be asked about).
bool nestsDeeperThan(XmlNode node, int limit);

// The parse error of a reply nested too deeply, or none; `prefix` starts its
// message as the reader's other parse errors do.
std::optional<ReplyReadError> depthError(XmlNode node, const QString& prefix);

} // namespace xml

} // namespace vantelo
