#include "core/settings/SortTypeSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(SortTypeSettings)

VANTELO_DEFINE_SETTINGS_SECTION(SortTypeSettings, sortTypeSettings, saveSortTypeSettings)

} // namespace vantelo
