#pragma once

#include "core/settings/CustomApiConfig.h"
#include "core/settings/SectionHolder.h"
#include "playback/lyrics/translation/LyricsTranslator.h"

#include <QUrl>
#include <memory>

namespace vantelo {

class NativeHttpClientHolder;

// The translators the screens may use, one per service; made from the custom
// API settings by createTranslators and kept for the whole run.
class LyricsTranslators {
public:
    // `customApi`: the section that chooses the service and holds its keys;
    // `baiduBase`: the Baidu service's address (scheme, host and port).
    LyricsTranslators(NativeHttpClientHolder& http, SectionHolder<CustomApiConfig>& customApi,
                      QUrl baiduBase = defaultBaiduBase());
    static QUrl defaultBaiduBase();

    NativeHttpClientHolder& http() const { return m_http; }
    const QUrl& baiduBase() const { return m_baiduBase; }
    SectionHolder<CustomApiConfig>& customApi() const { return m_customApi; }

    std::shared_ptr<LyricsTranslator> google;
    std::shared_ptr<LyricsTranslator> baidu;

private:
    NativeHttpClientHolder& m_http;
    SectionHolder<CustomApiConfig>& m_customApi;
    QUrl m_baiduBase;
};

// (Re)creates the translator of the chosen service from the custom API
// settings: Google at "googleTranslateBaseUrl" (or its public host); Baidu only
// with a non-blank app id and key. "none" changes nothing, and no translator
// is ever removed.
void createTranslators(LyricsTranslators& translators);

// The translator of the chosen service; none for "none", or for Baidu without
// an app id and key.
std::shared_ptr<LyricsTranslator> selectTranslator(const LyricsTranslators& translators);

} // namespace vantelo
