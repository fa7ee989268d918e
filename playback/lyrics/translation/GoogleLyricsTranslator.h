#pragma once

#include "playback/lyrics/translation/LyricsTranslator.h"

#include <QUrl>

namespace vantelo {

class NativeHttpClientHolder;

// Google's web translation, from "auto" to "zh-cn" or "en". Errors are thrown
// to the caller.
class GoogleLyricsTranslator final : public LyricsTranslator {
public:
    GoogleLyricsTranslator(NativeHttpClientHolder& http, QUrl endpoint);
    QCoro::Task<QString> translate(QString text, TargetLanguage target) override;
    const QUrl& endpoint() const { return m_endpoint; }

private:
    NativeHttpClientHolder& m_http;
    QUrl m_endpoint;
};

} // namespace vantelo
