/*
 * Makes and picks the translator for the service named in the custom API settings.
 * createTranslators fills the slot of the chosen service, and selectTranslator reads the settings
 * again at each call and returns that slot. A service chosen since the last createTranslators call
 * may therefore still have an empty slot, which gives null.
 */
#include "playback/lyrics/translation/LyricsTranslators.h"

#include "playback/lyrics/translation/BaiduLyricsTranslator.h"
#include "playback/lyrics/translation/GoogleLyricsTranslator.h"
#include "server/translation/BaiduTranslation.h"
#include "server/translation/GoogleTranslation.h"

namespace vantelo {

namespace {

bool isFilledIn(const std::optional<QString>& value) { return value && !value->trimmed().isEmpty(); }

bool hasBaiduCredentials(const CustomApiConfig& config)
{
    return isFilledIn(config.translationAppId) && isFilledIn(config.translationAppKey);
}

} // namespace

LyricsTranslators::LyricsTranslators(NativeHttpClientHolder& http, SectionHolder<CustomApiConfig>& customApi,
                                     QUrl baiduBase)
    : m_http(http), m_customApi(customApi), m_baiduBase(std::move(baiduBase))
{
}

QUrl LyricsTranslators::defaultBaiduBase() { return QUrl(QString::fromLatin1(kBaiduTranslateBase)); }

void createTranslators(LyricsTranslators& translators)
{
    const CustomApiConfig& config = translators.customApi().get();
    switch (config.translationType) {
    case TranslationType::google:
        // Replaces the slot with a new object; a caller still holding the previous shared pointer
        // keeps that one alive until its translation is done.
        translators.google = std::make_shared<GoogleLyricsTranslator>(translators.http(),
                                                                      googleTranslateEndpoint(config.googleTranslateBaseUrl));
        break;
    case TranslationType::baidu:
        if (hasBaiduCredentials(config))
            translators.baidu = std::make_shared<BaiduLyricsTranslator>(
                translators.http(), *config.translationAppId, *config.translationAppKey, translators.baiduBase());
        break;
    case TranslationType::none: break;
    }
}

std::shared_ptr<LyricsTranslator> selectTranslator(const LyricsTranslators& translators)
{
    const CustomApiConfig& config = translators.customApi().get();
    switch (config.translationType) {
    case TranslationType::google: return translators.google;
    // The credentials are checked as they are now, but the translator keeps the id and key it was
    // made with, so changed ones take effect through createTranslators.
    case TranslationType::baidu: return hasBaiduCredentials(config) ? translators.baidu : nullptr;
    case TranslationType::none: break;
    }
    return nullptr;
}

} // namespace vantelo
