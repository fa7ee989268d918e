/*
 * Maps the target to a language code and passes the text to translateWithGoogle; nothing is caught
 * here, so an exception reaches whoever awaits the task.
 */
#include "playback/lyrics/translation/GoogleLyricsTranslator.h"

#include "server/translation/GoogleTranslation.h"

namespace vantelo {

GoogleLyricsTranslator::GoogleLyricsTranslator(NativeHttpClientHolder& http, QUrl endpoint)
    : m_http(http), m_endpoint(std::move(endpoint))
{
}

QCoro::Task<QString> GoogleLyricsTranslator::translate(QString text, TargetLanguage target)
{
    const QString to = target == TargetLanguage::zhCn ? QStringLiteral("zh-cn") : QStringLiteral("en");
    co_return co_await translateWithGoogle(m_http, m_endpoint, std::move(text), QStringLiteral("auto"), to);
}

} // namespace vantelo
