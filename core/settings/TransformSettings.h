#pragma once

#include "core/settings/AudioFormat.h"
#include "core/settings/AudioQuality.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

#include <optional>

namespace vantelo {

// Section "transform_settings": streaming, transcoding and download settings.
// Enumerations are stored by index. The never-saved record has no
// auto-download list (written as null); a saved section without it reads empty.
struct TransformSettings {
    static constexpr const char* sectionKey = "transform_settings";

    bool allowMobileStream = false;
    AudioQuality ngOnlineAudioQuality = AudioQuality::standard;
    AudioQuality wifiOnlineAudioQuality = AudioQuality::origin;
    bool dlnaCompatibleMode = false;
    AudioFormat transcodeFormats = AudioFormat::mp3; // one value despite the plural key
    bool saveWhenStreaming = true;
    std::optional<QStringList> autoDownloadSongTypes;
    AudioQuality autoDownloadAudioQuality = AudioQuality::origin;
    int downloadLimit = 2; // GiB
    AudioQuality lastDownloadAudioQuality = AudioQuality::origin;
    std::optional<QString> lastDownloadPath;
    std::optional<QString> songCachePath;

    // "starred_music" and/or "frequently_song"; empty when there is no list.
    QStringList autoDownloadSources() const { return autoDownloadSongTypes.value_or(QStringList()); }
    qint64 downloadLimitBytes() const { return qint64(downloadLimit) * 1024 * 1024 * 1024; }

    static const auto& fields()
    {
        static const auto table = settingsFields(
            field("allowMobileStream", &TransformSettings::allowMobileStream),
            field("ngOnlineAudioQuality", &TransformSettings::ngOnlineAudioQuality),
            field("wifiOnlineAudioQuality", &TransformSettings::wifiOnlineAudioQuality),
            field("dlnaCompatibleMode", &TransformSettings::dlnaCompatibleMode),
            field("transcodeFormats", &TransformSettings::transcodeFormats),
            field("saveWhenStreaming", &TransformSettings::saveWhenStreaming),
            field("autoDownloadSongTypes", &TransformSettings::autoDownloadSongTypes).whenMissing(QStringList()),
            field("autoDownloadAudioQuality", &TransformSettings::autoDownloadAudioQuality),
            field("downloadLimit", &TransformSettings::downloadLimit),
            field("lastDownloadAudioQuality", &TransformSettings::lastDownloadAudioQuality),
            field("lastDownloadPath", &TransformSettings::lastDownloadPath),
            field("songCachePath", &TransformSettings::songCachePath));
        return table;
    }

    Json toJson() const;
    static TransformSettings fromJson(const Json& object);
    bool operator==(const TransformSettings&) const = default;
};

// Replaced as a whole by the per-server-kind defaults.

} // namespace vantelo
