#include "core/settings/TransformSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

Json TransformSettings::toJson() const
{
    Json j;
    j["allowMobileStream"] = allowMobileStream;
    j["ngOnlineAudioQuality"] = jsonIndexOf(ngOnlineAudioQuality);
    j["wifiOnlineAudioQuality"] = jsonIndexOf(wifiOnlineAudioQuality);
    j["dlnaCompatibleMode"] = dlnaCompatibleMode;
    j["transcodeFormats"] = jsonIndexOf(transcodeFormats);
    j["saveWhenStreaming"] = saveWhenStreaming;
    j["autoDownloadSongTypes"] = jsonOf(autoDownloadSongTypes);
    j["autoDownloadAudioQuality"] = jsonIndexOf(autoDownloadAudioQuality);
    j["downloadLimit"] = downloadLimit;
    j["lastDownloadAudioQuality"] = jsonIndexOf(lastDownloadAudioQuality);
    j["lastDownloadPath"] = jsonOf(lastDownloadPath);
    j["songCachePath"] = jsonOf(songCachePath);
    return j;
}

TransformSettings TransformSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    TransformSettings s;
    s.allowMobileStream = f.boolean("allowMobileStream", false);
    s.ngOnlineAudioQuality = f.enumByIndex("ngOnlineAudioQuality", AudioQuality::standard);
    s.wifiOnlineAudioQuality = f.enumByIndex("wifiOnlineAudioQuality", AudioQuality::origin);
    s.dlnaCompatibleMode = f.boolean("dlnaCompatibleMode", false);
    s.transcodeFormats = f.enumByIndex("transcodeFormats", AudioFormat::mp3);
    s.saveWhenStreaming = f.boolean("saveWhenStreaming", true);
    s.autoDownloadSongTypes = f.textList("autoDownloadSongTypes");
    s.autoDownloadAudioQuality = f.enumByIndex("autoDownloadAudioQuality", AudioQuality::origin);
    s.downloadLimit = f.integer("downloadLimit", 2);
    s.lastDownloadAudioQuality = f.enumByIndex("lastDownloadAudioQuality", AudioQuality::origin);
    s.lastDownloadPath = f.optionalText("lastDownloadPath");
    s.songCachePath = f.optionalText("songCachePath");
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(TransformSettings, transformSettings, saveTransformSettings)

} // namespace vantelo
