#include "core/startup/StartupSettings.h"

namespace vantelo::StartupSettings {

// WIRING POINT: these read the settings records once the settings sections
// exist; until then every value is its default and nothing is saved.

bool storedDebugMode() { return false; }

AppLanguage language() { return AppLanguage::system; }

bool tvMode() { return false; }

QSizeF windowFrameSize() { return {1000.0, 600.0}; }

void saveWindowFrameSize(QSizeF) {}

} // namespace vantelo::StartupSettings
