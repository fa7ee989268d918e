/*
 * Sends one text per signed GET request and returns the first translated text of the reply.
 * translate picks the language code and calls request, which waits out the spacing, signs the
 * query and decodes the answer. m_lastRequest is shared by successive requests of this object, so
 * separate translators are not spaced against each other. Exceptions from request end in
 * translate's catch.
 */
#include "playback/lyrics/translation/BaiduLyricsTranslator.h"

#include "core/logging/Log.h"
#include "core/text/RandomText.h"
#include "core/time/Delay.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/http/QueryItems.h"
#include "server/translation/BaiduTranslation.h"

#include <stdexcept>

namespace vantelo {

namespace {

constexpr int kSaltLength = 6;

std::runtime_error serviceError(const QString& code, const nlohmann::json& reply)
{
    QString message = QStringLiteral("error_code ") + code;
    // error_msg is added only when it is a string, as get would throw on another type and hide the
    // error code.
    const auto text = reply.find("error_msg");
    if (text != reply.end() && text->is_string())
        message += QStringLiteral(": ") + QString::fromStdString(text->get<std::string>());
    return std::runtime_error(message.toStdString());
}

} // namespace

BaiduLyricsTranslator::BaiduLyricsTranslator(NativeHttpClientHolder& http, QString appId, QString appKey, QUrl base)
    : m_http(http), m_appId(std::move(appId)), m_appKey(std::move(appKey)), m_endpoint(std::move(base))
{
    m_endpoint.setPath(QString::fromLatin1(kBaiduTranslatePath));
}

QCoro::Task<std::optional<nlohmann::json>> BaiduLyricsTranslator::request(QString text, QString to)
{
    Clock& clock = Clock::instance();
    if (m_lastRequest) {
        // The spacing runs from start to start: 300 ms after the previous request this waits 700
        // ms more, and after 1 s or longer not at all.
        const Clock::Duration since = clock.monotonic() - *m_lastRequest;
        if (since < kRequestSpacing)
            co_await delayFor(kRequestSpacing - since);
    }
    // Read again, because the wait above has moved the clock on.
    m_lastRequest = clock.monotonic();

    // One salt goes into both the query and the signature; the service compares them, so they must
    // not differ.
    const QString salt = randomAlphanumeric(kSaltLength);
    const QueryItems query{{QStringLiteral("q"), text},          {QStringLiteral("from"), QStringLiteral("auto")},
                           {QStringLiteral("to"), to},           {QStringLiteral("appid"), m_appId},
                           {QStringLiteral("salt"), salt},       {QStringLiteral("sign"), baiduSign(m_appId, text, salt, m_appKey)}};
    const auto client = m_http.nativeHttpClient();
    try {
        const HttpResponse reply = co_await client->get(withQuery(m_endpoint, query));
        if (reply.statusCode != 200)
            co_return std::nullopt;
        co_return reply.json();
    } catch (const HttpError& error) {
        // Another status is no translation; a transport failure is an error.
        if (!error.response())
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<QString> BaiduLyricsTranslator::translate(QString text, TargetLanguage target)
{
    const QString to = target == TargetLanguage::zhCn ? QStringLiteral("zh") : QStringLiteral("en");
    try {
        std::optional<nlohmann::json> reply = co_await request(text, to);
        // The second request waits out the spacing by itself. If it is refused as too frequent
        // again, that answer is thrown below as a service error.
        if (reply && baiduErrorCode(*reply) == QString::fromLatin1(kBaiduTooFrequent))
            reply = co_await request(text, to);
        if (!reply)
            co_return QString();
        if (const std::optional<QString> code = baiduErrorCode(*reply))
            throw serviceError(*code, *reply);
        const BaiduTranslationReply read = readBaiduTranslation(*reply);
        if (read.texts.isEmpty())
            throw std::runtime_error("trans_result is empty");
        co_return read.texts.constFirst().value_or(QString());
    } catch (const std::exception& error) {
        logError(QStringLiteral("百度翻译请求异常：") + QString::fromUtf8(error.what()));
    }
    co_return QString();
}

} // namespace vantelo
