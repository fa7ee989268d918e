#include "core/shell/StartupSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo::StartupSettings {

bool storedDebugMode(const SettingsStore& store)
{
    // Read before the sections are loaded, straight from the store. An
    // unreadable section counts as off: failing here would skip loading the
    // settings, so the broken section would never be replaced and every later
    // start would fail the same way. Loading the sections logs the failure.
    try {
        const auto other =
            store.readSection(QString::fromLatin1(LanguageSettings::sectionKey), &LanguageSettings::fromJson);
        return other && other->isDebugMode();
    } catch (const std::exception&) {
        return false;
    }
}

AppLanguage language(SettingsSections& settings)
{
    return settings.language.isLoaded() ? appLanguageFromName(settings.language.get().language) : AppLanguage::system;
}

bool tvMode(SettingsSections& settings) { return settings.other.isLoaded() && settings.other.get().tvMode; }

QSizeF windowFrameSize(SectionHolder<WindowFrameSettings>& frame)
{
    return frame.isLoaded() ? frame.get().restoredSize() : QSizeF(1000.0, 600.0);
}

void saveWindowFrameSize(SectionHolder<WindowFrameSettings>& frame, QSizeF size)
{
    if (!frame.isLoaded())
        return;
    frame.get().width = size.width();
    frame.get().height = size.height();
    saveSection(frame);
}

QList<HotKeyAction> systemHotkeyActions(SectionHolder<DesktopSettings>& desktop)
{
    return desktop.isLoaded() ? desktop.get().systemHotkeyActions : QList<HotKeyAction>{};
}

void saveSystemHotkeyActions(SectionHolder<DesktopSettings>& desktop, const QList<HotKeyAction>& actions)
{
    if (!desktop.isLoaded())
        return;
    desktop.get().systemHotkeyActions = actions;
    saveSection(desktop);
}

QString windowRestoreLogLine(SectionHolder<WindowFrameSettings>& frame)
{
    return frame.isLoaded() ? frame.get().restoreLogLine() : WindowFrameSettings{}.restoreLogLine();
}

} // namespace vantelo::StartupSettings
