/*
 * Holds the lists of names that mark a value as secret, one list for each place a name can appear,
 * and a check for header names. Each list is built once on first call and returned by reference,
 * so callers may keep the reference. Entries must stay lower-case and be plain names, since the
 * log redactor escapes them before building its patterns.
 */
#include "core/logging/SecretNames.h"

namespace vantelo {

// The redactor masks what follows such a name and a ":" or "=", up to a comma, closing bracket or
// line end.
const QStringList& secretHeaderNames()
{
    static const QStringList names = {
        QStringLiteral("authorization"),        QStringLiteral("proxy-authorization"),
        QStringLiteral("cookie"),               QStringLiteral("set-cookie"),
        QStringLiteral("x-plex-token"),         QStringLiteral("x-emby-token"),
        QStringLiteral("x-mediabrowser-token"), QStringLiteral("x-emby-authorization"),
        QStringLiteral("x-auth-token"),         QStringLiteral("x-nd-authorization"),
    };
    return names;
}

// One-letter names are workable because the redactor wants a separator before the name and "="
// after it: "?s=3" becomes "?s=***", while "?ids=3" is left alone.
const QStringList& secretParameterNames()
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

// Matched as a complete quoted key followed by a quoted string value.
const QStringList& secretFieldNames()
{
    static const QStringList names = {
        QStringLiteral("password"),      QStringLiteral("passwd"),       QStringLiteral("pwd"),
        QStringLiteral("token"),         QStringLiteral("accesstoken"),  QStringLiteral("access_token"),
        QStringLiteral("authtoken"),     QStringLiteral("x-plex-token"), QStringLiteral("_sid"),
        QStringLiteral("sid"),           QStringLiteral("cookie"),       QStringLiteral("otp_code"),
        QStringLiteral("secret"),        QStringLiteral("apikey"),       QStringLiteral("api_key"),
        QStringLiteral("pw"),            QStringLiteral("subsonictoken"), QStringLiteral("subsonicsalt"),
        QStringLiteral("verificationcode"),
    };
    return names;
}

// Catches parts that come after a comma, where the header rule has already stopped: Token="abc"
// becomes Token="***".
const QStringList& secretValuePartNames()
{
    static const QStringList names = {QStringLiteral("token"), QStringLiteral("accesstoken"),
                                      QStringLiteral("authtoken"), QStringLiteral("password")};
    return names;
}

// Compares the whole name without case, so "Set-Cookie" matches but "my-cookie" does not.
bool isSecretHeader(QByteArrayView name)
{
    const QString text = QString::fromLatin1(name);
    for (const QString& secret : secretHeaderNames()) {
        if (text.compare(secret, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace vantelo
