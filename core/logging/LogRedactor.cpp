#include "core/logging/LogRedactor.h"

#include "core/logging/SecretNames.h"

#include <QRegularExpression>

namespace vantelo {

namespace {

const QString kMask = QStringLiteral("***");

struct Rule {
    QRegularExpression pattern;
    // Index of the capture group that ends just before the secret value.
    QString replacement;
};

// The names as one regular-expression alternation, in list order.
QString alternation(const QStringList& names)
{
    QStringList escaped;
    for (const QString& name : names)
        escaped << QRegularExpression::escape(name);
    return escaped.join(u'|');
}

const std::vector<Rule>& rules()
{
    static const auto options = QRegularExpression::CaseInsensitiveOption;
    static const std::vector<Rule> all = {
        // Query and form parameters: ?t=…&s=…&p=…, api_key, X-Plex-Token, _sid …
        {QRegularExpression(QStringLiteral(R"re((^|[?&;\s])(%1)=[^&\s"'#,;<>]+)re").arg(alternation(secretParameterNames())),
                            options),
         QStringLiteral("\\1\\2=") + kMask},
        // The same inside a percent-encoded address carried by another one
        // ("?url=http%3A%2F%2Fh%2Frest%2Fstream%3Fid%3D1%26p%3Denc%3A…").
        {QRegularExpression(
             QStringLiteral(R"re((%3F|%26)(%1)%3D(?:(?!%26)[^&\s"'#,;<>])+)re").arg(alternation(secretParameterNames())),
             options),
         QStringLiteral("\\1\\2%3D") + kMask},
        // Header lines and printed header maps. Emby-style values carry commas, so
        // their Token="…" part is masked by the next rule as well.
        {QRegularExpression(QStringLiteral(R"re(\b(%1)("?\s*[:=]\s*"?)[^,\r\n}\]]*)re").arg(alternation(secretHeaderNames())),
                            options),
         QStringLiteral("\\1\\2") + kMask},
        {QRegularExpression(QStringLiteral(R"re(\b(%1)=("?)[^",\s]*)re").arg(alternation(secretValuePartNames())), options),
         QStringLiteral("\\1=\\2") + kMask},
        // The key of a stream route ("http://127.0.0.1:port/id/<key>"): whoever
        // holds the address can fetch the stream while the route lives.
        {QRegularExpression(QStringLiteral(R"re(\b([A-Za-z][A-Za-z0-9+.-]*://[^/\s"'<>]+/id/)[^/?#\s"'<>]+)re")),
         QStringLiteral("\\1") + kMask},
        // User info in an address ("https://user:pw@host/"), as typed on the login form.
        {QRegularExpression(QStringLiteral(R"re(\b([A-Za-z][A-Za-z0-9+.-]*://)[^/\s@?#"']+@)re")),
         QStringLiteral("\\1") + kMask + u'@'},
        // JSON fields.
        {QRegularExpression(QStringLiteral(R"re("(%1)"\s*:\s*"[^"]*")re").arg(alternation(secretFieldNames())), options),
         QStringLiteral("\"\\1\":\"") + kMask + u'"'},
    };
    return all;
}

} // namespace

QString redactCredentials(const QString& text)
{
    QString result = text;
    for (const Rule& rule : rules())
        result.replace(rule.pattern, rule.replacement);
    return result;
}

} // namespace vantelo
