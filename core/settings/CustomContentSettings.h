#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

#include <optional>

namespace vantelo {

// Section "custom_content_settings": custom texts at the end of lyrics and
// lists, and the hosts of the outside services behind them and the update check.
struct CustomContentSettings {
    static constexpr const char* sectionKey = "custom_content_settings";

    // May hold "{nTitle}", "{nArtist}" and "{nAlbum}", replaced with song data.
    std::optional<QString> lyricEndingTips;
    std::optional<QString> listEndingTips;
    // Category codes passed as "c=" to the quote service shown at list ends.
    std::optional<QStringList> hitokotoForList;
    // The quote service; absent: the public one.
    std::optional<QString> quoteServiceUrl;
    // The maker's file server (version file) and documentation site (versions
    // page); absent: the deployment's HTTPS hosts.
    std::optional<QString> updateFileServerUrl;
    std::optional<QString> updateDocsSiteUrl;

    static const auto& fields()
    {
        static const auto table = settingsFields(
            field("lyricEndingTips", &CustomContentSettings::lyricEndingTips),
            field("listEndingTips", &CustomContentSettings::listEndingTips),
            field("hitokotoForList", &CustomContentSettings::hitokotoForList),
            field("quoteServiceUrl", &CustomContentSettings::quoteServiceUrl),
            field("updateFileServerUrl", &CustomContentSettings::updateFileServerUrl),
            field("updateDocsSiteUrl", &CustomContentSettings::updateDocsSiteUrl));
        return table;
    }

    Json toJson() const;
    static CustomContentSettings fromJson(const Json& object);
    bool operator==(const CustomContentSettings&) const = default;
};


} // namespace vantelo
