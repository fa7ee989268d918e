/*
 * Stores the answer "Lift" of the mobile-data prompt: it finds the transform section in the given
 * settings, allows mobile streaming there and saves it. The prompt's texts are defined here too.
 */
#include "ui/songs/CellularPromptModel.h"

#include "core/settings/TransformSettings.h"
#include "core/text/Message.h"

namespace vantelo {

namespace {

const Message kCellularTitle{"cellularPromptTitle", "提示", "提示", "Consejos", "Tips"};
const Message kCellularMessage{"cellularPromptMessage", "当前已禁止移动网络下传输歌曲，是否解除限制继续播放？",
                       "當前已禁止移動網絡下傳輸歌曲，是否解除限制繼續播放？",
                       "¿Continuar reproducción con datos móviles?",
                       "The current setting prohibits the transfer of songs under mobile networks. Do you want to "
                       "lift the restriction and continue playing?"};
const Message kCellularLift{"cellularPromptLift", "解除", "解除", "Eliminar límite", "Lift"};
const Message kCellularLiftOnce{"cellularPromptLiftOnce", "仅本次解除", "僅本次解除", "Solo esta vez", "Lift this time only"};
const Message kCellularCancel{"cellularPromptCancel", "取消", "取消", "Cancelar", "Cancel"};

} // namespace

void CellularPromptModel::setSettings(ScreenSettings* settings)
{
    if (settings == m_settings)
        return;
    // Held in a QPointer, so it turns null by itself when the settings object is destroyed.
    m_settings = settings;
    emit settingsChanged();
}

void CellularPromptModel::liftRestriction()
{
    SectionHolder<TransformSettings>* transform = loadedSection<TransformSettings>(m_settings);
    // With no section to be had, the answer changes nothing.
    if (!transform)
        return;
    // The flag is set in the holder first, because saveSection receives the holder and no separate
    // value.
    transform->get().allowMobileStream = true;
    saveSection(*transform);
}

} // namespace vantelo
