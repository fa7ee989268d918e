/*
 * Parses an XML reply body into a pugixml tree and turns the attribute text of its elements into
 * strings, integers, decimals and dates. The constructor rejects blank, malformed and too deeply
 * nested bodies, so a caller that gets an XmlReply has a root element to read. XmlReplyFields then
 * wraps one element, and its typed methods all look attributes up through find, which carries a
 * position from one lookup to the next. The strict readers throw on text they cannot convert,
 * while the lenient ones give none or zero.
 */
#include "server/readers/ReplyXml.h"

#include "core/text/NestingDepth.h"
#include "model/records/ModelDates.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vantelo {

XmlReply::XmlReply(const QByteArray& body) : m_document(std::make_unique<pugi::xml_document>())
{
    // Trimming first gives a body of nothing but white space the same message as an empty one.
    if (body.trimmed().isEmpty())
        throw ReplyReadError(ReplyReadError::Kind::format, QStringLiteral("reply"),
                             QStringLiteral("Empty XML document"));
    // load_buffer copies the bytes, so the tree does not depend on body afterwards. Naming UTF-8
    // turns off pugixml's guessing of the encoding.
    const pugi::xml_parse_result result
        = m_document->load_buffer(body.constData(), size_t(body.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw ReplyReadError(ReplyReadError::Kind::format, QStringLiteral("reply"),
                             QStringLiteral("The reply is not XML: %1 at offset %2")
                                 .arg(QString::fromUtf8(result.description()))
                                 .arg(result.offset));
    // The walk starts at the document, so the root element counts as level 1. The prefix makes the
    // message read like the parse errors above.
    if (auto error = xml::depthError(*m_document, QStringLiteral("The reply is not XML: ")))
        throw *error;
    if (!root())
        throw ReplyReadError(ReplyReadError::Kind::format, QStringLiteral("reply"),
                             QStringLiteral("Empty XML document"));
}

// Moving hands over the pointer and leaves the tree where it is, so nodes already handed out stay
// valid with the new owner. The moved-from object holds no document, and root() must not be called
// on it.
XmlReply::XmlReply(XmlReply&&) noexcept = default;
XmlReply& XmlReply::operator=(XmlReply&&) noexcept = default;
XmlReply::~XmlReply() = default;

XmlNode XmlReply::root() const { return m_document->document_element(); }

namespace xml {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

std::optional<qint64> parseInteger(const char* text)
{
    // Skips these four characters only. A vertical tab, which strtoll would skip by itself, fails
    // the digit test below.
    while (isBlank(*text))
        ++text;
    const char* digits = text;
    if (*digits == '+' || *digits == '-')
        ++digits;
    // Insists on a digit right after the optional sign, so "", "-" and "+ 5" end here. strtoll
    // alone would return 0 for them.
    if (*digits < '0' || *digits > '9')
        return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // reject a good number. 9223372036854775808, one past the largest value, gives none.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno == ERANGE)
        return std::nullopt;
    while (isBlank(*end))
        ++end;
    // Anything but blanks after the digits rejects the whole text: "42 " gives 42, while "12.5"
    // stops at the point and gives none.
    if (*end != '\0')
        return std::nullopt;
    return qint64(value);
}

std::optional<double> parseDecimal(const char* text)
{
    const QByteArrayView trimmed = QByteArrayView(text).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    // QByteArray converts by the C locale, so the decimal separator is a point whatever the user's
    // settings are.
    const double value = trimmed.toByteArray().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

namespace {

// pugixml walks a tree without recursion and tracks the depth on the way.
class DepthProbe : public pugi::xml_tree_walker {
public:
    explicit DepthProbe(int limit) : m_limit(limit) {}

    // Returning false ends the walk at the first node past the limit, which also keeps tooDeep
    // from being overwritten by a later, shallower node. With a limit of 2, depth 1 passes (2 > 2
    // is false) and depth 2 stops (3 > 2).
    bool for_each(pugi::xml_node&) override
    {
        // depth() is 0 for the children of the node the walk started from.
        tooDeep = depth() + 1 > m_limit;
        return !tooDeep;
    }

    bool tooDeep = false;

private:
    int m_limit;
};

} // namespace

bool nestsDeeperThan(XmlNode node, int limit)
{
    DepthProbe probe(limit);
    node.traverse(probe);
    return probe.tooDeep;
}

std::optional<ReplyReadError> depthError(XmlNode node, const QString& prefix)
{
    if (!nestsDeeperThan(node, kMaxNestingDepth))
        return std::nullopt;
    return ReplyReadError(ReplyReadError::Kind::format, QStringLiteral("reply"),
                          prefix + QStringLiteral("nested deeper than %1 levels").arg(kMaxNestingDepth));
}

} // namespace xml

// pugixml searches from the hint to the last attribute and then wraps round to the first, so
// reading out of order is slower but still finds the attribute. A hit moves the hint just past it.
pugi::xml_attribute XmlReplyFields::find(const char* name) { return m_element.attribute(name, m_hint); }

// An attribute that is present but empty gives an empty string, not none; callers rely on this to
// tell the two apart.
std::optional<QString> XmlReplyFields::text(const char* name)
{
    const pugi::xml_attribute attribute = find(name);
    if (!attribute)
        return std::nullopt;
    return QString::fromUtf8(attribute.value());
}

QString XmlReplyFields::textOr(const char* name, const QString& fallback)
{
    const pugi::xml_attribute attribute = find(name);
    return attribute ? QString::fromUtf8(attribute.value()) : fallback;
}

qint64 XmlReplyFields::integer(const char* name, qint64 whenAbsent)
{
    const pugi::xml_attribute attribute = find(name);
    if (!attribute)
        return whenAbsent;
    // The default covers a missing attribute only: track="" is present, does not parse and throws.
    const auto value = xml::parseInteger(attribute.value());
    if (!value)
        throw ReplyReadError::badFormat(QString::fromLatin1(name), QStringLiteral("an integer"),
                                        QString::fromUtf8(attribute.value()));
    return *value;
}

std::optional<qint64> XmlReplyFields::integerOrNone(const char* name, std::optional<qint64> whenAbsent)
{
    const pugi::xml_attribute attribute = find(name);
    if (!attribute)
        return whenAbsent;
    return xml::parseInteger(attribute.value());
}

double XmlReplyFields::decimal(const char* name, double whenAbsent)
{
    const pugi::xml_attribute attribute = find(name);
    if (!attribute)
        return whenAbsent;
    const auto value = xml::parseDecimal(attribute.value());
    if (!value)
        throw ReplyReadError::badFormat(QString::fromLatin1(name), QStringLiteral("a decimal number"),
                                        QString::fromUtf8(attribute.value()));
    return *value;
}

double XmlReplyFields::decimalOrZero(const char* name)
{
    const pugi::xml_attribute attribute = find(name);
    return attribute ? xml::parseDecimal(attribute.value()).value_or(0.0) : 0.0;
}

std::optional<QDateTime> XmlReplyFields::localDateTime(const char* name)
{
    const pugi::xml_attribute attribute = find(name);
    if (!attribute)
        return std::nullopt;
    const auto parsed = parseIso8601(std::string_view(attribute.value()));
    return parsed ? std::optional<QDateTime>(toLocalTime(*parsed)) : std::nullopt;
}

bool XmlReplyFields::equals(const char* name, std::string_view value)
{
    const pugi::xml_attribute attribute = find(name);
    // The presence test comes first, so a missing attribute does not equal even an empty value.
    // The comparison is by content and case-sensitive.
    return attribute && value == attribute.value();
}

} // namespace vantelo
