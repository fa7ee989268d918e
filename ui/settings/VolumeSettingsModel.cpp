/*
 * Backs the volume settings page with two settings sections, the player's and the replay gain's.
 * The getters answer from the values in memory, or with a fallback until both sections are loaded,
 * and the setters do nothing until then. A replay gain change goes into its section first, then
 * through one shared path that saves it, emits changed and hands the settings to the player.
 * Dragging the pre-amplifier stops after the memory step, so the release must follow for the value
 * to be saved and heard. The fade switch has its own path, which goes to the local back end alone.
 */
#include "ui/settings/VolumeSettingsModel.h"

#include "core/async/StartLogged.h"
#include "core/text/Message.h"
#include "playback/player/LocalPlayer.h"
#include "playback/player/PlayerController.h"
#include "playback/volume/ReplayGainApply.h"

#include <algorithm>
#include <cmath>

namespace vantelo {

namespace {
// Each message gives its key, then the text in Simplified Chinese, Traditional Chinese, Spanish
// and English; the order decides which language gets which text.
const Message kVolumeTitle{"volumeTitle", "音量", "音量", "Volumen", "Volume"};
const Message kVolumeFade{"volumeFade", "淡入淡出", "淡入淡出", "Fundido Entrada/Salida", "Fade In/Out"};
const Message kVolumeReplayGain{"volumeReplayGain", "回放增益", "回放增益", "Ganancia", "Replay Gain"};
const Message kVolumeReplayGainNote{
    "volumeReplayGainNote", "启用回放增益，可以让音量更加平衡。\n回放增益标签可通过 foobar2000 等软件添加。",
    "啟用回放增益，可以讓音量更加平衡。\n回放增益標籤可通過 foobar2000 等軟件添加。",
    "Balancea el volumen automáticamente.",
    "Enabling replay gain can make the volume more balanced. Replay gain tags can be added through software like "
    "foobar2000."};
const Message kVolumePrefer{"volumePrefer", "偏好设置", "偏好設置", "Preferencias", "Prefer Settings"};
const Message kVolumePreferAlbum{"volumePreferAlbum", "优先应用专辑回放增益", "優先應用專輯回放增益",
                                 "Priorizar álbum", "Prefer Album Replay Gain"};
const Message kVolumePreferTrack{"volumePreferTrack", "优先应用音轨回放增益", "優先應用音軌回放增益",
                                 "Priorizar pista", "Prefer Track Replay Gain"};
const Message kVolumeAlbumNote{
    "volumeAlbumNote",
    "专辑回放增益可以更好地还原创作者想要表达的情感。\nfoobar2000 "
    "等软件扫描专辑回放增益时是将专辑内所有音轨合并为一个音频文件分析的，因此若您的曲库中专辑数据不全，则分析结果可能并不"
    "准确。",
    "專輯回放增益可以更好地還原創作者想要表達的情感。\nfoobar2000 "
    "等軟件掃描專輯回放增益時是將專輯內所有音軌合併為一個音頻文件分析的，因此若您的曲庫中專輯數據不全，則分析結果可能並不"
    "準確。",
    "El ajuste de álbum preserva la intención artística.",
    "Album replay gain can better restore the emotions that the creator wants to express.\nWhen software like "
    "foobar2000 scans for album replay gain, it analyzes by merging all tracks in the album into one audio file. "
    "Therefore, if the album data in your music library is incomplete, the analysis results may not be accurate."};
const Message kVolumePreamp{"volumePreamp", "前置放大器", "前置放大器", "Preamplificador", "Preamplifier"};
const Message kVolumeReset{"volumeReset", "重置", "重置", "Reiniciar", "Reset"};
const Message kVolumeValue{"volumeValue", "预设值", "預設值", "Valor predeterminado", "Value"};
const Message kVolumePreampNote{
    "volumePreampNote", "回放增益会使安静的音乐音量变大，流行音乐的音量变小，您可通过前置放大器微调音量大小。",
    "回放增益會使安靜的音樂音量變大，流行音樂的音量變小，您可通過前置放大器微調音量大小。", "Ajuste fino de volumen.",
    "Replay gain will increase the volume of quiet music and decrease the volume of pop music. You can fine-tune the "
    "volume through the preamplifier."};
} // namespace

VolumeSettingsModel::VolumeSettingsModel(QObject* parent) : SettingsPageModel(parent) {}

// Both sections must be loaded before either is used, so even the fade switch waits for the replay
// gain section. The null test comes first because the other two terms dereference m_services.
bool VolumeSettingsModel::loaded() const
{
    return m_services && m_services->settings().player.isLoaded() && m_services->settings().replayGain.isLoaded();
}

// Reads as on until the sections are loaded.
bool VolumeSettingsModel::fadeInOut() const { return !loaded() || m_services->settings().player.read().volumeFadeInOut; }

// Reads as off until loaded, which keeps showsPreamplifier false as well.
bool VolumeSettingsModel::replayGain() const { return loaded() && m_services->settings().replayGain.read().enable; }

bool VolumeSettingsModel::preferAlbumGain() const
{
    return !loaded() || m_services->settings().replayGain.read().preferAlbumGain;
}

double VolumeSettingsModel::preAmplification() const
{
    return loaded() ? m_services->settings().replayGain.read().preAmplification : 0.0;
}

QString VolumeSettingsModel::preAmplificationText() const
{
    // Written the same in every language (a point, never a comma); no "-0.0".
    const double shown = std::round(preAmplification() * 10.0) / 10.0;
    // A value of -0.04 rounds to -0.0, which compares equal to 0.0 and is replaced by it, so the
    // text is "0.0 dB"; 2.96 gives "3.0 dB".
    return QString::number(shown == 0.0 ? 0.0 : shown, 'f', 1) + QStringLiteral(" dB");
}

void VolumeSettingsModel::setFadeInOut(bool on)
{
    if (!loaded())
        return;
    // The local back end fades from now on, whichever output plays.
    if (PlayerController* player = m_services->player()) {
        // The cast gives null when there is no LocalPlayer behind that type; the setting is still
        // stored below.
        if (auto* local = qobject_cast<LocalPlayer*>(player->playerForType(PlayerType::local)))
            local->setVolumeFadeInOut(on);
    }
    m_services->settings().player.get().volumeFadeInOut = on;
    saveSection(m_services->settings().player);
    emit changed();
}

void VolumeSettingsModel::setReplayGain(bool on)
{
    if (!loaded())
        return;
    m_services->settings().replayGain.get().enable = on;
    saveAndApply();
}

void VolumeSettingsModel::setPreferAlbumGain(bool on)
{
    if (!loaded())
        return;
    m_services->settings().replayGain.get().preferAlbumGain = on;
    saveAndApply();
}

void VolumeSettingsModel::dragPreAmplification(double decibels)
{
    // NaN compares false with both limits and would pass through std::clamp unchanged, so it is
    // turned away here before it can reach the settings.
    if (!loaded() || std::isnan(decibels))
        return;
    // Clamps first, then rounds to tenths: 3.14 becomes 3.1 and 20 becomes 15.0. Both limits are
    // whole tenths, so the rounding cannot leave the range.
    const double stepped = std::round(std::clamp(decibels, kLeastPreAmplification, kMostPreAmplification) * 10.0) / 10.0;
    m_services->settings().replayGain.get().preAmplification = stepped;
    emit changed();
}

// Takes no value of its own: it saves and applies whatever the last drag left in memory.
void VolumeSettingsModel::finishPreAmplification()
{
    if (!loaded())
        return;
    saveAndApply();
}

void VolumeSettingsModel::resetPreAmplification()
{
    if (!loaded())
        return;
    m_services->settings().replayGain.get().preAmplification = 0.0;
    saveAndApply();
}

// Callers must have checked loaded(), since m_services is dereferenced here without a test.
void VolumeSettingsModel::saveAndApply()
{
    saveSection(m_services->settings().replayGain);
    emit changed();
    applyReplayGain();
}

void VolumeSettingsModel::applyReplayGain() const
{
    const PlayerController* player = m_services ? m_services->player() : nullptr;
    if (!player)
        return;
    // The namespace is spelled out because the member of the same name hides the free function
    // inside this class.
    startLogged(vantelo::applyReplayGain(*player, m_services->settings().replayGain.read()), "applyReplayGain");
}

} // namespace vantelo
