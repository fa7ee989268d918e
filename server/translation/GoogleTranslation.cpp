/*
 * Translates a text with one GET request to Google's web endpoint. translateWithGoogle checks both
 * language codes, sends the query and hands the decoded JSON to readGoogleTranslation. It takes
 * the endpoint as an argument, and googleTranslateEndpoint builds one from the setting.
 */
#include "server/translation/GoogleTranslation.h"

#include "model/records/ReplyReadError.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/http/QueryItems.h"

#include <QSet>
#include <stdexcept>

namespace vantelo {

namespace {

const QSet<QString>& googleLanguages()
{
    // Built once, on first use. Lookups are exact and the codes lower-case, so "zh-cn" is known
    // and "zh-CN" is not.
    static const QSet<QString> codes{
        "auto", "af", "sq", "am", "ar", "hy", "az", "eu", "be", "bn", "bs", "bg", "ca", "ceb", "ny", "zh-cn",
        "zh-tw", "co", "hr", "cs", "da", "nl", "en", "eo", "et", "tl", "fi", "fr", "fy", "gl", "ka", "de",
        "el", "gu", "ht", "ha", "haw", "iw", "hi", "hmn", "hu", "is", "ig", "id", "ga", "it", "ja", "jw",
        "kn", "kk", "km", "ko", "ku", "ky", "lo", "la", "lv", "lt", "lb", "mk", "mg", "ms", "ml", "mt",
        "mi", "mr", "mn", "my", "ne", "no", "ps", "fa", "pl", "pt", "pa", "ro", "ru", "sm", "gd", "sr",
        "st", "sn", "sd", "si", "sk", "sl", "so", "es", "su", "sw", "sv", "tg", "ta", "te", "th", "tr",
        "uk", "ur", "uz", "ug", "vi", "cy", "xh", "yi", "yo", "zu"};
    return codes;
}

void requireLanguage(const QString& code)
{
    if (!isGoogleLanguage(code))
        throw std::invalid_argument((code + QStringLiteral(" is not a supported language.")).toStdString());
}

} // namespace

QUrl googleTranslateEndpoint(const std::optional<QString>& baseUrl)
{
    QUrl endpoint(QString::fromLatin1(kGoogleTranslateBase));
    if (baseUrl && !baseUrl->trimmed().isEmpty()) {
        const QUrl given(baseUrl->trimmed());
        // QUrl reads a bare "my.host" as a path with no host, so the whole text becomes the host
        // and the default scheme stays.
        if (given.host().isEmpty()) {
            endpoint.setHost(baseUrl->trimmed());
        } else {
            endpoint.setScheme(given.scheme());
            endpoint.setHost(given.host());
            // port() is -1 when none was given, which setPort takes as unset, so the scheme's
            // default applies.
            endpoint.setPort(given.port());
        }
    }
    endpoint.setPath(QString::fromLatin1(kGoogleTranslatePath));
    return endpoint;
}

bool isGoogleLanguage(const QString& code) { return googleLanguages().contains(code); }

QString readGoogleTranslation(const nlohmann::json& reply)
{
    // The order matters: operator[] on a const array does not check the index, so emptiness is
    // ruled out before reply[0] is read.
    if (!reply.is_array() || reply.empty() || !reply[0].is_array())
        throw ReplyReadError::wrongType(QStringLiteral("translation"), QStringLiteral("a list of segments"),
                                        QString::fromUtf8(reply.type_name()));
    QString text;
    for (const nlohmann::json& segment : reply[0]) {
        // Segments that do not start with a text are passed over, not treated as errors: first
        // items "Hola ", null and "mundo" give "Hola mundo".
        if (segment.is_array() && !segment.empty() && segment[0].is_string())
            text += QString::fromStdString(segment[0].get<std::string>());
    }
    return text;
}

QCoro::Task<QString> translateWithGoogle(NativeHttpClientHolder& http, QUrl endpoint, QString text, QString from, QString to)
{
    // Inside a coroutine the exception is kept in the task and reaches the caller when the task is
    // awaited, not at the call.
    requireLanguage(from);
    requireLanguage(to);
    const QueryItems query{{QStringLiteral("client"), QStringLiteral("gtx")}, {QStringLiteral("sl"), from},
                           {QStringLiteral("tl"), to},                        {QStringLiteral("dt"), QStringLiteral("t")},
                           {QStringLiteral("ie"), QStringLiteral("UTF-8")},   {QStringLiteral("oe"), QStringLiteral("UTF-8")},
                           {QStringLiteral("q"), text}};
    // http is a reference and is not used after the await below; the other arguments are copies
    // that live in the coroutine's frame.
    const auto client = http.nativeHttpClient();
    const HttpResponse reply = co_await client->get(withQuery(endpoint, query));
    co_return readGoogleTranslation(reply.json());
}

} // namespace vantelo
