/*
 * Turns the transform settings into rows for the audio quality page and writes the choices back.
 * The getters build their rows afresh on each read, from the stored settings and, for the formats,
 * from the type of the server in use. Each setter checks its input, changes the section, saves it
 * and emits changed, which makes QML read the getters again. Until the settings are loaded the
 * getters fall back to fixed defaults and the setters do nothing.
 */
#include "ui/settings/AudioQualitySettingsModel.h"

#include "core/text/Message.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "ui/settings/QualityChoiceRows.h"

#include <QVariantMap>

namespace vantelo {

namespace {
const Message kQualityPageTitle{"qualityPageTitle", "在线音乐音质", "在線音樂音質", "Calidad en línea",
                                "Online Music Quality"};
const Message kQualityWifi{"qualityWifi", "Wi-Fi 网络下播放音质", "Wi-Fi 網絡下播放音質", "Calidad en Wi-Fi",
                           "Wifi network Audio Quality"};
const Message kQualityDlnaMode{"qualityDlnaMode", "DLNA 兼容模式", "DLNA 兼容模式", "Modo compatible con DLNA",
                               "DLNA Compatible Mode"};
const Message kQualityDlnaDescription{
    "qualityDlnaDescription", "通过服务器转码解决 DLNA 设备部分格式无法播放的问题",
    "通過服務器轉碼解決 DLNA 設備部分格式無法播放的問題",
    "Soluciona problemas de formato en dispositivos DLNA mediante transcodificación del servidor",
    "Solve the problem of some formats not being playable on DLNA devices through server transcoding"};
const Message kQualityTranscodeFormat{"qualityTranscodeFormat", "转码格式", "轉碼格式", "Formato",
                                      "Transcode Format"};
const Message kQualityAacNote{"qualityAacNote", "AAC 格式可能需要服务端添加配置才能正常播放。",
                              "AAC 格式可能需要服務端添加配置才能正常播放。", "AAC requiere configuración especial.",
                              "The AAC format may require additional server configuration to play properly."};

// Format names are the same in each language, so they are not messages. The origin value is not
// among the offered formats and gets an empty label.
QString transcodeFormatLabel(AudioFormat format)
{
    switch (format) {
    case AudioFormat::mp3: return QStringLiteral("MP3");
    case AudioFormat::opus: return QStringLiteral("OPUS");
    case AudioFormat::aac: return QStringLiteral("AAC");
    case AudioFormat::origin: break;
    }
    return QString();
}
} // namespace

// The order here is the order of the rows: Navidrome gives MP3, OPUS, AAC, and Emby gives MP3,
// AAC. An empty type is unequal to each server type, so MP3 alone is left.
QList<AudioFormat> offeredTranscodeFormats(std::optional<MusicServerType> type)
{
    QList<AudioFormat> formats{AudioFormat::mp3};
    if (type == MusicServerType::navidrome)
        formats << AudioFormat::opus;
    if (type == MusicServerType::subsonic || type == MusicServerType::navidrome || type == MusicServerType::emby
        || type == MusicServerType::jellyfin)
        formats << AudioFormat::aac;
    return formats;
}

AudioQualitySettingsModel::AudioQualitySettingsModel(QObject* parent) : SettingsPageModel(parent) {}

bool AudioQualitySettingsModel::loaded() const { return m_services && m_services->settings().transform.isLoaded(); }

QVariantList AudioQualitySettingsModel::qualities() const
{
    // Before loading, the origin quality is passed as the current one; nothing is stored by that.
    return qualityChoiceRows(loaded() ? m_services->settings().transform.read().wifiOnlineAudioQuality
                                      : AudioQuality::origin);
}

bool AudioQualitySettingsModel::dlnaCompatibleMode() const
{
    return loaded() && m_services->settings().transform.read().dlnaCompatibleMode;
}

QVariantList AudioQualitySettingsModel::transcodeFormats() const
{
    // Stays empty without services or a current server, which reduces the offer to MP3.
    std::optional<MusicServerType> type;
    if (m_services) {
        if (const ServerConfigPtr current = currentServerRecord(m_services->servers()))
            type = current->serverType;
    }
    const AudioFormat stored = loaded() ? m_services->settings().transform.read().transcodeFormats : AudioFormat::mp3;
    QVariantList rows;
    // The value is the enum's number, the same one chooseTranscodeFormat casts back. Only AAC
    // carries a description; the other rows have an empty one, so each row has the same keys.
    for (const AudioFormat format : offeredTranscodeFormats(type))
        rows << QVariantMap{{QStringLiteral("value"), int(format)},
                            {QStringLiteral("label"), transcodeFormatLabel(format)},
                            {QStringLiteral("description"),
                             format == AudioFormat::aac ? kQualityAacNote.text() : QString()},
                            {QStringLiteral("checked"), format == stored}};
    return rows;
}

void AudioQualitySettingsModel::chooseWifiQuality(int quality)
{
    // The number comes from QML and is cast to the enum below, so it has to be tested first. This
    // relies on unknown standing after the real qualities: it and anything above it are refused.
    if (!loaded() || quality < 0 || quality >= int(AudioQuality::unknown))
        return;
    // The order matters: the change comes before the save so that it is written, and the signal
    // comes last so that QML reads the new value.
    m_services->settings().transform.get().wifiOnlineAudioQuality = AudioQuality(quality);
    saveSection(m_services->settings().transform);
    emit changed();
}

void AudioQualitySettingsModel::setDlnaCompatibleMode(bool on)
{
    if (!loaded())
        return;
    m_services->settings().transform.get().dlnaCompatibleMode = on;
    saveSection(m_services->settings().transform);
    emit changed();
}

void AudioQualitySettingsModel::chooseTranscodeFormat(int format)
{
    // Here the lower bound is exclusive and the upper one inclusive: origin is refused, opus
    // accepted. A format placed after opus in the enum would be refused until this bound moves.
    if (!loaded() || format <= int(AudioFormat::origin) || format > int(AudioFormat::opus))
        return;
    m_services->settings().transform.get().transcodeFormats = AudioFormat(format);
    saveSection(m_services->settings().transform);
    emit changed();
}

} // namespace vantelo
