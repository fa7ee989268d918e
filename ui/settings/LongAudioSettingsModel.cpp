/*
 * Reads and writes the long audio settings, which are spread over two sections: player and other.
 * Getters fall back to fixed values until both sections are loaded, and setters do nothing until
 * then. Each accepted change is first written into the section in memory and then passed to
 * saveSection().
 */
#include "ui/settings/LongAudioSettingsModel.h"

#include "core/text/Message.h"
#include "core/text/Toasts.h"

#include <QVariantMap>

namespace vantelo {

namespace {
const Message kLongAudioTitle{"longAudioTitle", "长音频", "長音頻", "Audio largo", "Long Audio"};
const Message kLongAudioCondition{"longAudioCondition", "长音频判定条件", "長音頻判定條件",
                                  "Condición para audio largo", "Long Audio Determination Condition"};
// The trailing space here and the leading one in kLongAudioMinutes belong to the texts: placed
// around the field they read "Duration longer than 10 minutes".
const Message kLongAudioLongerThan{"longAudioLongerThan", "时长大于 ", "時長大於 ", "Duración mayor a ",
                                   "Duration longer than "};
const Message kLongAudioEnterDuration{"longAudioEnterDuration", "请输入时长", "請輸入時長", "Ingrese duración",
                                      "Please enter duration"};
const Message kLongAudioMinutes{"longAudioMinutes", " 分钟", " 分鐘", " minutos", " minutes"};
const Message kLongAudioIgnore{"longAudioIgnore", "播放时忽略长音频", "播放時忽略長音頻", "Ignorar audios largos",
                               "Ignore long audio during playback"};
const Message kLongAudioRememberSpeed{"longAudioRememberSpeed", "记住播放速度", "記住播放速度",
                                      "Recordar velocidad de reproducción", "Remember Playback Speed"};
const Message kLongAudioRememberProgress{"longAudioRememberProgress", "记住播放进度", "記住播放進度",
                                         "Recordar progreso de reproducción", "Remember Playback Progress"};
const Message kLongAudioRewind{"longAudioRewind", "快退时长", "快退時長", "Retroceder duración", "Rewind Duration"};
const Message kLongAudioTenSeconds{"longAudioTenSeconds", "10 秒", "10 秒", "10 segundos", "10 s"};
const Message kLongAudioFifteenSeconds{"longAudioFifteenSeconds", "15 秒", "15 秒", "15 segundos", "15 s"};
// The limit is spelled out in all four languages, so it has to change together with
// kLongAudioLeastMinutes.
const Message kLongAudioTooShort{"longAudioTooShort", "时长不能低于3分钟", "時長不能低於3分鐘", "Mínimo 3 minutos",
                                 "Duration cannot be less than 3 minutes"};

constexpr int kLongAudioLeastMinutes = 3;
} // namespace

LongAudioSettingsModel::LongAudioSettingsModel(QObject* parent) : SettingsPageModel(parent) {}

bool LongAudioSettingsModel::loaded() const
{
    // The null test must come first, since the services pointer is dereferenced right after it.
    // Both sections are required even by getters that read just one.
    return m_services && m_services->settings().player.isLoaded() && m_services->settings().other.isLoaded();
}

QString LongAudioSettingsModel::storedDuration() const
{
    // Empty rather than a number before loading, so the field does not present a value that was
    // never stored.
    return loaded() ? QString::number(m_services->settings().player.read().longAudioMinDuration) : QString();
}

bool LongAudioSettingsModel::excludeLongAudio() const
{
    return loaded() && m_services->settings().player.read().excludeLongAudio;
}

bool LongAudioSettingsModel::rememberLongAudioSpeed() const
{
    return loaded() && m_services->settings().other.read().rememberLongAudioSpeed;
}

bool LongAudioSettingsModel::saveLongAudioProgress() const
{
    return loaded() && m_services->settings().player.read().saveLongAudioProgress;
}

int LongAudioSettingsModel::rewindSeconds() const
{
    return loaded() ? m_services->settings().other.read().rewindSeconds.value() : 15;
}

QVariantList LongAudioSettingsModel::rewindChoices() const
{
    // The values must stay in step with the check in chooseRewindSeconds(), which ignores anything
    // but 10 and 15.
    return {QVariantMap{{QStringLiteral("value"), 10}, {QStringLiteral("label"), kLongAudioTenSeconds.text()}},
            QVariantMap{{QStringLiteral("value"), 15}, {QStringLiteral("label"), kLongAudioFifteenSeconds.text()}}};
}

void LongAudioSettingsModel::applyLongAudioDuration(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !loaded())
        return;
    bool ok = false;
    // For example "99999999999" does not fit an int, so ok becomes false and the stored duration
    // stays as it was, without a toast.
    const int minutes = trimmed.toInt(&ok);
    // The field takes digits only; a number too long for an int is no duration.
    if (!ok)
        return;
    // This runs after each edit, so typing "15" first passes "1", which brings the toast and
    // stores nothing, and then "15", which is stored. Exactly 3 is accepted.
    if (minutes < kLongAudioLeastMinutes) {
        showInfoToast(kLongAudioTooShort.text());
        return;
    }
    // Unlike the other setters, this one does not emit changed() itself, as the new value came
    // from the field that shows it.
    m_services->settings().player.get().longAudioMinDuration = minutes;
    saveSection(m_services->settings().player);
}

void LongAudioSettingsModel::setSwitch(const QString& key, bool value)
{
    if (!loaded())
        return;
    SettingsSections& sections = m_services->settings();
    // The keys are compared exactly, including case, and each decides which section is modified
    // and saved. An unknown key returns before the emit, so nothing is saved or announced.
    if (key == QLatin1String("excludeLongAudio")) {
        sections.player.get().excludeLongAudio = value;
        saveSection(sections.player);
    } else if (key == QLatin1String("saveLongAudioProgress")) {
        sections.player.get().saveLongAudioProgress = value;
        saveSection(sections.player);
    } else if (key == QLatin1String("rememberLongAudioSpeed")) {
        sections.other.get().rememberLongAudioSpeed = value;
        saveSection(sections.other);
    } else {
        return;
    }
    // All getters share this one signal, so every bound property is read again after a switch.
    emit changed();
}

void LongAudioSettingsModel::chooseRewindSeconds(int seconds)
{
    if (!loaded() || (seconds != 10 && seconds != 15))
        return;
    // The value is changed through set() rather than by assigning the member, because it is an
    // observable whose listeners are told of the change.
    m_services->settings().other.get().rewindSeconds.set(seconds);
    saveSection(m_services->settings().other);
    emit changed();
}

} // namespace vantelo
