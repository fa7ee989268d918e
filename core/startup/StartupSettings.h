#pragma once

#include "core/text/AppLanguage.h"

#include <QSizeF>

namespace vantelo {

// The settings values start-up and the application-wide holders read and
// write, in one place.
namespace StartupSettings {

// "other".debugMode read straight from the store; false when missing.
bool storedDebugMode();
// "other".language; system when missing or unknown.
AppLanguage language();
// "personalization".tvMode.
bool tvMode();
// "window_frame_settings" width and height, 1000 × 600 for missing values.
QSizeF windowFrameSize();
void saveWindowFrameSize(QSizeF size);

} // namespace StartupSettings

} // namespace vantelo
