/*
 * Decides whether a Subsonic exchange succeeded. checkReply picks a reader by content type, both
 * readers fill the same SubsonicEnvelope, and one run of checks then turns it into no error or an
 * HttpError, with errorForCode mapping the server's code. checkFailure looks at requests that
 * already failed and returns a more telling error where the status or page text offers one.
 */
#include "server/http/SubsonicReplyInterceptor.h"

#include "core/text/NestingDepth.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <nlohmann/json.hpp>

namespace vantelo {

namespace {

// What both readers extract. The other fields mean something only when found is true, and hasError
// is kept apart from errorCode because an error element may come without a code.
struct SubsonicEnvelope {
    bool found = false;
    QString status;
    bool hasError = false;
    QString errorCode;
    QString errorMessage;
};

// The JSON form of the envelope, as servers send it for "f=json" and some
// whatever the request asked.
SubsonicEnvelope readJsonEnvelope(const QByteArray& body, QString& parseError)
{
    SubsonicEnvelope envelope;
    // Values below are copied and printed recursively: the depth is refused first.
    const auto document
        = parseJsonOrDiscarded<nlohmann::json>(std::string_view(body.constData(), size_t(body.size())));
    if (document.is_discarded()) {
        parseError = QStringLiteral("The reply is not JSON");
        return envelope;
    }
    const auto response = document.is_object() ? document.find("subsonic-response") : document.end();
    if (!document.is_object() || response == document.end() || !response->is_object())
        return envelope;
    envelope.found = true;
    // Lets the code be a number or a string: 40 is dumped as "40" and so matches the same key in
    // errorForCode as the string does. A missing or null value becomes empty text.
    auto text = [](const nlohmann::json& value) {
        return value.is_string() ? QString::fromStdString(value.get<std::string>())
                                 : value.is_null() ? QString() : QString::fromStdString(value.dump());
    };
    envelope.status = text(response->value("status", nlohmann::json()));
    const auto error = response->find("error");
    if (error != response->end() && error->is_object()) {
        envelope.hasError = true;
        envelope.errorCode = text(error->value("code", nlohmann::json()));
        envelope.errorMessage = text(error->value("message", nlohmann::json()));
    }
    return envelope;
}

// Reads the whole document so a malformed one fails as such.
SubsonicEnvelope readEnvelope(const QByteArray& body, QString& parseError)
{
    SubsonicEnvelope envelope;
    QXmlStreamReader xml(body);
    int depth = 0;
    bool rootSeen = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // Depth counts open elements: the root is 1 and its direct children 2, so an "error"
            // nested deeper is ignored, and the first one at depth 2 is kept.
            if (depth == 1 && !rootSeen) {
                rootSeen = true;
                if (xml.name() == QStringLiteral("subsonic-response")) {
                    envelope.found = true;
                    envelope.status = xml.attributes().value(QStringLiteral("status")).toString();
                }
            } else if (depth == 2 && envelope.found && !envelope.hasError && xml.name() == QStringLiteral("error")) {
                envelope.hasError = true;
                envelope.errorCode = xml.attributes().value(QStringLiteral("code")).toString();
                envelope.errorMessage = xml.attributes().value(QStringLiteral("message")).toString();
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    if (xml.hasError())
        parseError = xml.errorString();
    return envelope;
}

MSErrorInfo errorForCode(const QString& code)
{
    static const QHash<QString, MSExceptionType> known = {
        {QStringLiteral("10"), MSExceptionType::missingParameter},
        {QStringLiteral("20"), MSExceptionType::clientVersionTooLow},
        {QStringLiteral("30"), MSExceptionType::serverVersionTooLow},
        {QStringLiteral("40"), MSExceptionType::invalidUsernameOrPassword},
        {QStringLiteral("41"), MSExceptionType::unsupportedAuthenticationMethod},
        {QStringLiteral("50"), MSExceptionType::insufficientPermissions},
        {QStringLiteral("60"), MSExceptionType::trialExpired},
    };
    // Codes are compared as text, so "40" matches but "040" does not. A code outside the table
    // keeps its text: "70" becomes "SU_70".
    const auto it = known.find(code);
    if (it != known.end())
        return MSErrorInfo(*it);
    return MSErrorInfo(MSExceptionType::serverError, QStringLiteral("SU_") + code);
}

const QString kParseError = QStringLiteral("Response parse error");

} // namespace

std::optional<HttpError> SubsonicReplyInterceptor::checkReply(const HttpResponse& response) const
{
    auto refuse = [&](MSErrorInfo error, const QString& message) {
        return HttpError::refusal(response.request, response, std::move(error), message);
    };
    const QByteArray contentType = response.contentType();
    // JSON is tested first and by substring, so "application/json; charset=utf-8" passes. A type
    // that is neither JSON nor XML is refused without reading the body.
    const bool json = contentType.contains("json");
    if (!json && !contentType.contains("application/xml") && !contentType.contains("text/xml"))
        return refuse(MSErrorInfo(MSExceptionType::responseParseError), kParseError);
    QString parseError;
    const SubsonicEnvelope envelope =
        json ? readJsonEnvelope(response.body, parseError) : readEnvelope(response.body, parseError);
    // Checked before the envelope, as the XML reader may have seen status "ok" before the document
    // broke off; such a reply must not pass as a success.
    if (!parseError.isEmpty())
        return HttpError(HttpErrorKind::unknown, response.request, response, parseError);
    if (!envelope.found)
        return refuse(MSErrorInfo(MSExceptionType::responseParseError), kParseError);
    // An "ok" status wins even if an error element is present. Any other status, an empty one
    // included, needs that element to name the failure.
    if (envelope.status == QStringLiteral("ok"))
        return std::nullopt;
    if (!envelope.hasError)
        return refuse(MSErrorInfo(MSExceptionType::responseParseError), kParseError);
    return refuse(errorForCode(envelope.errorCode), envelope.errorMessage);
}

std::optional<HttpError> SubsonicReplyInterceptor::checkFailure(const HttpError& error) const
{
    const auto& response = error.response();
    if (!response)
        return std::nullopt;
    if (response->statusCode == 404)
        return HttpError::refusal(error.request(), response, MSErrorInfo(MSExceptionType::notFound),
                                  QStringLiteral("Not found"));
    const QString text = QString::fromUtf8(response->body).trimmed();
    if (text.startsWith(u'<') && text.endsWith(u'>')) {
        // The back reference makes the closing tag match the opening one, and the lazy group stops
        // at the first such close, so a page whose first heading is an h1 reading Bad Gateway
        // yields "Bad Gateway". Opening tags with attributes do not match, nor does text spanning
        // lines, as the dot excludes newlines.
        static const QRegularExpression heading(QStringLiteral("<(h\\d|p)>(.*?)</\\1>"));
        const QRegularExpressionMatch match = heading.match(text);
        if (match.hasMatch())
            return HttpError::refusal(error.request(), response, MSErrorInfo(MSExceptionType::unknown),
                                      match.captured(2));
    }
    return std::nullopt;
}

} // namespace vantelo
