#pragma once

#include "server/models/ReplyReadError.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <pugixml.hpp>

namespace vantelo {

// XML replies are read with pugixml's document tree: a 10,000-song reply is
// parsed in milliseconds. Element readers take one element node; its
// attributes are texts, parsed as the readers' tables say.
using XmlNode = pugi::xml_node;

// A parsed reply; the nodes it hands out live as long as it does.
class XmlReply {
public:
    // Throws ReplyReadError (format, field "reply"): "Empty XML document" for an
    // empty body, or the parser's message for text that is not XML.
    explicit XmlReply(const QByteArray& body);
    XmlReply(XmlReply&&) noexcept;
    XmlReply& operator=(XmlReply&&) noexcept;
    ~XmlReply();

    // The document's root element (for example subsonic-response or MediaContainer).
    XmlNode root() const;

private:
    std::unique_ptr<pugi::xml_document> m_document;
};

namespace xml {

// The attribute's text, none when the element has no such attribute.
std::optional<QString> attr(XmlNode node, const char* name);
QString attrOr(XmlNode node, const char* name, const QString& fallback = QString());

// Decimal integers ("integer" in the readers' tables): the attribute's text,
// or `whenAbsent` when there is none, must be an integer; otherwise a format
// error naming the attribute.
qint64 integerAttr(XmlNode node, const char* name, qint64 whenAbsent);
// "integer or none": none for a text that is not an integer; `whenAbsent` when absent.
std::optional<qint64> integerOrNone(XmlNode node, const char* name, std::optional<qint64> whenAbsent = std::nullopt);
// A decimal number that must parse; `whenAbsent` when absent.
double decimalAttr(XmlNode node, const char* name, double whenAbsent);
// A decimal number; 0 for an absent or non-numeric text.
double decimalOrZero(XmlNode node, const char* name);

// Parses an integer as the readers' "integer" rules do (surrounding blanks
// allowed, optional sign, decimal digits only).
std::optional<qint64> parseInteger(const char* text);
std::optional<double> parseDecimal(const char* text);

} // namespace xml

} // namespace vantelo
