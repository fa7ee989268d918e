/*
 * Reads and writes three on/off values in the gesture section of the settings that the page
 * services hold. The model keeps no copy: each getter goes to the section itself, and setGesture()
 * finds the value by its key, sets it, notifies and saves. All of this waits for the services and
 * for the section to be loaded.
 */
#include "ui/settings/GestureSettingsModel.h"

#include "core/text/Message.h"

namespace vantelo {

namespace {
const Message kGestureTitle{"gestureSettingsTitle", "增强手势", "增強手勢", "Gestos mejorados", "Enhanced Gestures"};
const Message kGestureControlBar{"gestureSettingsControlBar", "控制栏", "控制欄", "Barra", "Control Bar"};
const Message kGestureCover{"gestureSettingsCover", "双击封面收藏歌曲", "雙擊封面收藏歌曲", "Doble toque: Favorito",
                            "Double Tap Cover to Favorite Song"};
const Message kGestureLyric{"gestureSettingsLyric", "双击歌词切换翻译/下一句", "雙擊歌詞切換翻譯/下一句",
                            "Doble toque: Traducción", "Double Tap Lyric to Toggle Translation/Next Line"};
const Message kGestureList{"gestureSettingsList", "双击列表图标跳转播放列表", "雙擊列表圖標跳轉播放列表",
                           "Doble toque: Lista", "Double Tap List Icon to Jump to Playing List"};

// Returns a pointer into the section itself, so setting through it changes the stored settings.
// The keys are spelled like the model's properties, and an unknown key gives nullptr.
ObservableValue<bool>* gestureField(GestureSettings& gestures, const QString& key)
{
    if (key == QLatin1String("doubleTapBarCover"))
        return &gestures.doubleTapBarCover;
    if (key == QLatin1String("doubleTapBarLyric"))
        return &gestures.doubleTapBarLyric;
    if (key == QLatin1String("doubleTapNowPlayingList"))
        return &gestures.doubleTapNowPlayingList;
    return nullptr;
}
} // namespace

void GestureSettingsModel::setServices(SettingsPageServices* services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit changed();
}

bool GestureSettingsModel::doubleTapBarCover() const
{
    // The tests run from left to right, so the section is read only when there are services and it
    // is loaded; until then the switch shows as off.
    return m_services && m_services->settings().gesture.isLoaded() &&
           m_services->settings().gesture.read().doubleTapBarCover.value();
}

bool GestureSettingsModel::doubleTapBarLyric() const
{
    return m_services && m_services->settings().gesture.isLoaded() &&
           m_services->settings().gesture.read().doubleTapBarLyric.value();
}

bool GestureSettingsModel::doubleTapNowPlayingList() const
{
    return m_services && m_services->settings().gesture.isLoaded() &&
           m_services->settings().gesture.read().doubleTapNowPlayingList.value();
}

void GestureSettingsModel::setGesture(const QString& key, bool value)
{
    // A change made before the section is loaded is dropped, with no signal and no save.
    if (!m_services || !m_services->settings().gesture.isLoaded())
        return;
    ObservableValue<bool>* field = gestureField(m_services->settings().gesture.get(), key);
    if (!field)
        return;
    // The value is set first, so the getters called through changed() and the save after it both
    // meet the new one. An equal value is not filtered out: it notifies and saves again.
    field->set(value);
    emit changed();
    saveSection(m_services->settings().gesture);
}

} // namespace vantelo
