#include "core/shell/StartupSettings.h"

#include "core/settings/DesktopSettings.h"
#include "core/settings/LanguageSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/WindowFrameSettings.h"

namespace vantelo::StartupSettings {

bool storedDebugMode()
{
    // Read before the sections are loaded, straight from the store. An
    // unreadable section counts as off: failing here would skip loading the
    // settings, so the broken section would never be replaced and every later
    // start would fail the same way. Loading the sections logs the failure.
    try {
        const auto other =
            readSettingsSection(QString::fromLatin1(LanguageSettings::sectionKey), &LanguageSettings::fromJson);
        return other && other->isDebugMode();
    } catch (const std::exception&) {
        return false;
    }
}

AppLanguage language()
{
    return languageSettingsHolder().isLoaded() ? appLanguageFromName(languageSettings().language)
                                               : AppLanguage::system;
}

bool tvMode() { return otherSettingsHolder().isLoaded() && otherSettings().tvMode; }

QSizeF windowFrameSize()
{
    return windowFrameSettingsHolder().isLoaded() ? windowFrameSettings().restoredSize() : QSizeF(1000.0, 600.0);
}

void saveWindowFrameSize(QSizeF size)
{
    if (!windowFrameSettingsHolder().isLoaded())
        return;
    windowFrameSettings().width = size.width();
    windowFrameSettings().height = size.height();
    saveWindowFrameSettings();
}

QList<HotKeyAction> systemHotkeyActions()
{
    return desktopSettingsHolder().isLoaded() ? desktopSettings().systemHotkeyActions : QList<HotKeyAction>{};
}

void saveSystemHotkeyActions(const QList<HotKeyAction>& actions)
{
    if (!desktopSettingsHolder().isLoaded())
        return;
    desktopSettings().systemHotkeyActions = actions;
    saveDesktopSettings();
}

QString windowRestoreLogLine()
{
    return windowFrameSettingsHolder().isLoaded() ? windowFrameSettings().restoreLogLine()
                                                  : WindowFrameSettings{}.restoreLogLine();
}

} // namespace vantelo::StartupSettings
