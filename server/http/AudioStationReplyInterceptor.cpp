/*
 * Logs Audio Station requests and turns each reply into either acceptance or one typed error.
 * checkReply parses the body, lets a 200 reply through unless it says "success" false, and
 * otherwise reads the code, the second-factor types and a token from "error", which together
 * settle the kind of refusal. No state is kept between replies.
 */
#include "server/http/AudioStationReplyInterceptor.h"

#include "core/logging/Log.h"
#include "core/text/NestingDepth.h"

namespace vantelo {

namespace {

// Codes may come as number or text: both forms of 403 give the same string, so one comparison
// below is enough.
QString textOf(const nlohmann::json& value)
{
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

} // namespace

std::optional<HttpError> AudioStationReplyInterceptor::checkReply(const HttpResponse& response) const
{
    auto refuse = [&](MSErrorInfo error, const QString& message) {
        return HttpError::refusal(response.request, response, std::move(error), message);
    };
    const auto parseError = [&] {
        return refuse(MSErrorInfo(MSExceptionType::responseParseError), QStringLiteral("Response parse error"));
    };
    // The error values are copied and printed recursively: the depth is refused first.
    const auto data = parseJsonOrDiscarded<nlohmann::json>(
        std::string_view(response.body.constData(), size_t(response.body.size())));
    if (data.is_discarded())
        return parseError();
    // Only a literal false refuses. A 200 reply that has no "success", or is not an object, is
    // accepted.
    const bool refused = data.is_object() && data.contains("success") && data["success"] == false;
    if (response.statusCode == 200 && !refused)
        return std::nullopt;
    // From here the reply is a failure; without a code in an "error" object there is nothing to
    // name it by, so it becomes a parse error whatever the status.
    if (!data.is_object() || !data.contains("error") || !data["error"].is_object()
        || !data["error"].contains("code"))
        return parseError();
    const auto& error = data["error"];
    const QString code = textOf(error["code"]);
    QStringList types;
    nlohmann::json token;
    if (error.contains("errors") && error["errors"].is_object()) {
        const auto& errors = error["errors"];
        if (errors.contains("types") && errors["types"].is_array()) {
            for (const auto& entry : errors["types"]) {
                if (entry.is_object() && entry.contains("type"))
                    types << textOf(entry["type"]);
            }
        }
        if (errors.contains("token"))
            token = errors["token"];
    }
    // Stations also ask for a code with a bare 403; one naming only another
    // second factor is a failure this client cannot answer.
    if (code == QStringLiteral("403") && (types.isEmpty() || types.contains(QStringLiteral("otp")))) {
        // An absent token is still JSON null here and, like one that is not text, leaves the
        // pending value empty.
        const QVariant pending = token.is_string() ? QVariant(textOf(token)) : QVariant();
        return refuse(MSErrorInfo(MSExceptionType::twoFactorRequired, std::nullopt, pending),
                      QStringLiteral("Two-factor authentication required"));
    }
    // Code 407 without types reads "SU_407" with "unknown error".
    return refuse(MSErrorInfo(MSExceptionType::serverError, QStringLiteral("SU_") + code),
                  types.isEmpty() ? QStringLiteral("unknown error") : types.join(u','));
}

QCoro::Task<HttpRequest> AudioStationReplyInterceptor::onRequest(HttpRequest request)
{
    if (request.extras.isOfType(MusicServerType::audioStation))
        logDebug(QStringLiteral("AudioStation Request: ") + request.describe());
    co_return request;
}

} // namespace vantelo
