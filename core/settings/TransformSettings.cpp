/*
 * Supplies the JSON conversion of TransformSettings, driven by its fields() table.
 */
#include "core/settings/TransformSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(TransformSettings)


} // namespace vantelo
