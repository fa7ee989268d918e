#include "core/settings/TransformSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(TransformSettings)

VANTELO_DEFINE_SETTINGS_SECTION(TransformSettings, transformSettings, saveTransformSettings)

} // namespace vantelo
