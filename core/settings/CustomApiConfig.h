#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

class SecretStore;

// Machine translation service for lyrics.
enum class TranslationType { none, google, baidu };
template<>
struct EnumNames<TranslationType> {
    static constexpr std::array<std::string_view, 3> names{"none", "google", "baidu"};
};

// Language lyrics are translated into.
enum class TargetLanguage { zhCn, enUs };
template<>
struct EnumNames<TargetLanguage> {
    static constexpr std::array<std::string_view, 2> names{"zhCn", "enUs"};
};

// Section "custom_api": the user's own lyric, cover, song-detail and
// translation interfaces. "authentication" and "translationAppKey" are
// secrets: the settings file keeps them empty and the secret store holds them.
struct CustomApiConfig {
    static constexpr const char* sectionKey = "custom_api";

    std::optional<QString> authentication;
    bool preferServerApi = true;
    std::optional<QString> lyricUrl;
    std::optional<QString> lyricConfirmUrl;
    std::optional<QString> coverUrl;
    bool requestAlbumCover = true;
    bool requestArtistImage = true;
    std::optional<QString> songDetailUrl;
    std::optional<QString> songDetailPathRegex;
    TranslationType translationType = TranslationType::none;
    std::optional<QString> translationAppId;
    std::optional<QString> translationAppKey;
    std::optional<QString> googleTranslateBaseUrl;
    // A device that never saved the section translates into English; a saved
    // section without the key reads as Chinese.
    TargetLanguage targetLanguage = TargetLanguage::enUs;

    static const auto& fields()
    {
        static const auto table = settingsFields(
            field("authentication", &CustomApiConfig::authentication),
            field("preferServerApi", &CustomApiConfig::preferServerApi),
            field("lyricUrl", &CustomApiConfig::lyricUrl),
            field("lyricConfirmUrl", &CustomApiConfig::lyricConfirmUrl),
            field("coverUrl", &CustomApiConfig::coverUrl),
            field("requestAlbumCover", &CustomApiConfig::requestAlbumCover),
            field("requestArtistImage", &CustomApiConfig::requestArtistImage),
            field("songDetailUrl", &CustomApiConfig::songDetailUrl),
            field("songDetailPathRegex", &CustomApiConfig::songDetailPathRegex),
            field("translationType", &CustomApiConfig::translationType),
            field("translationAppId", &CustomApiConfig::translationAppId),
            field("translationAppKey", &CustomApiConfig::translationAppKey),
            field("googleTranslateBaseUrl", &CustomApiConfig::googleTranslateBaseUrl),
            field("targetLanguage", &CustomApiConfig::targetLanguage).whenMissing(TargetLanguage::zhCn));
        return table;
    }

    // The whole record, secrets included (the settings bundle).
    Json toJson() const;
    static CustomApiConfig fromJson(const Json& object);
    bool operator==(const CustomApiConfig&) const = default;
};

} // namespace vantelo
