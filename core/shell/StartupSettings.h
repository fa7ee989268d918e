#pragma once

#include "core/settings/HotKeyAction.h"
#include "core/settings/SectionHolder.h"
#include "core/text/AppLanguage.h"

#include <QList>

#include <QSizeF>

namespace vantelo {

class SettingsSections;
struct DesktopSettings;
struct WindowFrameSettings;

// The settings values start-up and the application-wide holders read and
// write, in one place.
namespace StartupSettings {

// "other".debugMode read straight from the store; false when missing or unreadable.
bool storedDebugMode(const SettingsStore& store);
// "other".language; system when missing or unknown.
AppLanguage language(SettingsSections& settings);
// "personalization".tvMode.
bool tvMode(SettingsSections& settings);
// "window_frame_settings" width and height, 1000 × 600 for missing values.
QSizeF windowFrameSize(SectionHolder<WindowFrameSettings>& frame);
void saveWindowFrameSize(SectionHolder<WindowFrameSettings>& frame, QSizeF size);
// "desktop_settings".systemHotkeyActions (empty before the sections are loaded).
QList<HotKeyAction> systemHotkeyActions(SectionHolder<DesktopSettings>& desktop);
// Puts the list into the desktop settings and saves the section.
void saveSystemHotkeyActions(SectionHolder<DesktopSettings>& desktop, const QList<HotKeyAction>& actions);
// "恢复窗口信息：width:1000.0,height:600.0".
QString windowRestoreLogLine(SectionHolder<WindowFrameSettings>& frame);

} // namespace StartupSettings

} // namespace vantelo
