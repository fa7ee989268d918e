#include "core/logging/LogRedactor.h"

#include <QRegularExpression>

namespace vantelo {

namespace {

const QString kMask = QStringLiteral("***");

struct Rule {
    QRegularExpression pattern;
    // Index of the capture group that ends just before the secret value.
    QString replacement;
};

const std::vector<Rule>& rules()
{
    static const auto options = QRegularExpression::CaseInsensitiveOption;
    static const std::vector<Rule> all = {
        // Query and form parameters: ?t=…&s=…&p=…, api_key, X-Plex-Token, _sid …
        {QRegularExpression(QStringLiteral(R"re((^|[?&;\s])()re") + credentialParameterNames().join(u'|')
                                + QStringLiteral(R"re()=[^&\s"'#,;<>]+)re"),
                            options),
         QStringLiteral("\\1\\2=") + kMask},
        // Header lines and printed header maps. Emby-style values carry commas, so
        // their Token="…" part is masked by the next rule as well.
        {QRegularExpression(QStringLiteral(
                                R"re(\b(authorization|proxy-authorization|cookie|set-cookie|x-plex-token|)re"
                                R"re(x-emby-token|x-mediabrowser-token|x-emby-authorization|x-auth-token)re"
                                R"re(|x-nd-authorization)("?\s*[:=]\s*"?)[^,\r\n}\]]*)re"),
                            options),
         QStringLiteral("\\1\\2") + kMask},
        {QRegularExpression(QStringLiteral(R"re(\b(token|accesstoken|authtoken|password)=("?)[^",\s]*)re"), options),
         QStringLiteral("\\1=\\2") + kMask},
        // JSON fields.
        {QRegularExpression(QStringLiteral(
                                R"re("(password|passwd|pwd|token|accesstoken|access_token|authtoken|)re"
                                R"re(x-plex-token|_sid|sid|cookie|otp_code|secret|apikey|api_key|pw|subsonictoken|subsonicsalt|)re"
                                R"re(verificationcode)"\s*:\s*"[^"]*")re"),
                            options),
         QStringLiteral("\"\\1\":\"") + kMask + u'"'},
    };
    return all;
}

} // namespace

const QStringList& credentialParameterNames()
{
    static const QStringList names = {
        QStringLiteral("t"),           QStringLiteral("s"),        QStringLiteral("p"),
        QStringLiteral("api_key"),     QStringLiteral("apikey"),   QStringLiteral("x-plex-token"),
        QStringLiteral("_sid"),        QStringLiteral("sid"),      QStringLiteral("token"),
        QStringLiteral("access_token"), QStringLiteral("accesstoken"), QStringLiteral("password"),
        QStringLiteral("passwd"),      QStringLiteral("pwd"),      QStringLiteral("pw"),
        QStringLiteral("otp_code"),    QStringLiteral("verificationcode"), QStringLiteral("pin"),
    };
    return names;
}

QString redactCredentials(const QString& text)
{
    QString result = text;
    for (const Rule& rule : rules())
        result.replace(rule.pattern, rule.replacement);
    return result;
}

} // namespace vantelo
