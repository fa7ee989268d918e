/*
 * Checks the login parameters of one request against a table of plain passwords. The order of the
 * checks decides which error code is reported when several things are wrong: missing parameters
 * first, then an unsupported token form, then the login itself. A result carries either a user
 * name or a failure, not both.
 */
#include "fakes/SubsonicAuthCheck.h"

#include "core/text/Digest.h"

namespace vantelo::test {

SubsonicAuthResult checkSubsonicAuth(const QUrlQuery& params, const QHash<QString, QString>& passwords,
                                     bool tokenFormSupported)
{
    // An absent parameter and an empty one both read as an empty string, so both count as missing
    // for the three required names.
    auto value = [&](const char* name) { return params.queryItemValue(QLatin1String(name), QUrl::FullyDecoded); };
    auto fail = [](int code, const QString& message) {
        SubsonicAuthResult result;
        result.failure = SubsonicAuthFailure{code, message};
        return result;
    };
    const QString user = value("u");
    if (user.isEmpty() || value("v").isEmpty() || value("c").isEmpty())
        return fail(10, QStringLiteral("Required parameter is missing."));
    // The form is chosen by the key's presence, not its value. When both are sent the token form
    // wins and "p" is ignored.
    const bool tokenForm = params.hasQueryItem(QStringLiteral("t"));
    const bool passwordForm = params.hasQueryItem(QStringLiteral("p"));
    if (!tokenForm && !passwordForm)
        return fail(10, QStringLiteral("Required parameter is missing."));
    // This precedes the user lookup, so an unknown user sending a token gets 41 here, not 40.
    if (tokenForm && !tokenFormSupported)
        return fail(41, QStringLiteral("Token authentication not supported for LDAP users."));
    const auto known = passwords.find(user);
    bool valid = false;
    if (known != passwords.end()) {
        if (tokenForm) {
            // A token without a salt is refused even if it is the digest of the bare password.
            valid = !value("s").isEmpty() && value("t") == md5Hex(*known + value("s"));
        } else {
            QString password = value("p");
            // The four prefix characters are dropped and the rest is read as hex: "enc:6162" gives
            // "ab". A password that itself begins with "enc:" therefore has to be sent in the hex
            // form.
            if (password.startsWith(QStringLiteral("enc:")))
                password = QString::fromUtf8(QByteArray::fromHex(password.mid(4).toLatin1()));
            valid = password == *known;
        }
    }
    // An unknown user and a wrong password end in the same answer.
    if (!valid)
        return fail(40, QStringLiteral("Wrong username or password."));
    SubsonicAuthResult result;
    result.username = user;
    result.usedPasswordForm = !tokenForm;
    return result;
}

} // namespace vantelo::test
