/*
 * Supplies the JSON conversion of SortTypeSettings, driven by its fields() table.
 */
#include "core/settings/SortTypeSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(SortTypeSettings)


} // namespace vantelo
