#pragma once

#include "core/time/Clock.h"
#include "playback/lyrics/translation/LyricsTranslator.h"

#include <QUrl>
#include <nlohmann/json.hpp>
#include <optional>

namespace vantelo {

class NativeHttpClientHolder;

// Baidu's general translation with the user's app id and key (from the secret
// store through the custom API settings; neither is ever logged). The
// standard tier takes one request a second: requests are spaced 1 s apart on
// the clock, and a "too frequent" answer (54003) is tried once more. Never
// throws: a failure is logged as "百度翻译请求异常：" and gives the empty text.
class BaiduLyricsTranslator final : public LyricsTranslator {
public:
    static constexpr Clock::Duration kRequestSpacing = std::chrono::seconds(1);

    BaiduLyricsTranslator(NativeHttpClientHolder& http, QString appId, QString appKey, QUrl base);
    QCoro::Task<QString> translate(QString text, TargetLanguage target) override;

private:
    // The decoded reply of one request, none for a status other than 200.
    QCoro::Task<std::optional<nlohmann::json>> request(QString text, QString to);

    NativeHttpClientHolder& m_http;
    QString m_appId;
    QString m_appKey;
    QUrl m_endpoint;
    std::optional<Clock::Duration> m_lastRequest; // monotonic
};

} // namespace vantelo
