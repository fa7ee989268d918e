/*
 * Generates the section's toJson and fromJson from its field table.
 */
#include "core/settings/OtherSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(OtherSettings)


} // namespace vantelo
