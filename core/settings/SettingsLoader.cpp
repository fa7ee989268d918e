/*
 * Fills the settings holders at start-up, then migrates what was loaded. loadAllSettings loads the
 * sections one after another, reads the stored version last and runs the migration steps from
 * there. The steps edit records already in the holders and save them. Both go through
 * runMigrationStep, which raises the version only once the change has returned without throwing.
 */
#include "core/settings/SettingsLoader.h"

#include "core/logging/Log.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/CustomContentSettings.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/DesktopSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/LanguageSettings.h"
#include "core/settings/LyricsSettings.h"
#include "core/settings/MusicServerSection.h"
#include "core/settings/MusicServerSettings.h"
#include "core/settings/NetworkSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/ReplayGainSettings.h"
#include "core/settings/SavedPlayQueue.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/ThemeSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/settings/WindowFrameSettings.h"

namespace vantelo {

namespace {

template<SettingsRecord Record>
void loadSectionInto(SectionHolder<Record>& holder)
{
    holder.set(loadSettingsSection<Record>());
}

// Runs one step from `from` to `from` + 1 when the version is below it.
bool runMigrationStep(int from, const std::function<void()>& change)
{
    // For `from` 1, `to` is 2: a store at version 2 or 3 skips the change and still reports
    // success, which lets the chain go on to the next step.
    const int to = from + 1;
    if (settingsVersion() >= to)
        return true;
    const QString step = QStringLiteral("升级配置文件版本 %1 -> %2").arg(from).arg(to);
    logDebug(step);
    try {
        change();
    } catch (const std::exception& error) {
        logError(step + QStringLiteral(" 失败: ") + QString::fromUtf8(error.what()));
        // The version stays as it was, so the step is still due; a change must cope with records
        // it has already partly altered.
        return false;
    }
    setSettingsVersion(to);
    writeSettingsVersion();
    return true;
}

} // namespace

// Taken by value, the parameters live in the coroutine frame; a reference to appVersion could
// dangle by the time the first co_await resumes.
QCoro::Task<> loadAllSettings(QString appVersion, MachineIdentityReader readMachineIdentity)
{
    const MachineIdentity identity = co_await readMachineIdentity();
    co_await loadMusicServerSection(appVersion, identity);
    loadSectionInto(transformSettingsHolder());
    loadSectionInto(playModeSettingsHolder());
    loadSectionInto(sortTypeSettingsHolder());
    musicServerSettingsHolder().set(loadSettingsSection<MusicServerSettings>());
    savedPlayQueueJson() = loadOptionalSettingsSection(QString::fromLatin1(kSavedPlayQueueKey),
                                                       [](const Json& object) { return object; });
    loadSectionInto(playerSettingsHolder());
    loadSectionInto(gestureSettingsHolder());
    co_await loadCustomApiSettings();
    loadSectionInto(customContentSettingsHolder());
    loadSectionInto(themeSettingsHolder());
    loadSectionInto(dataFetchSettingsHolder());
    loadSectionInto(replayGainSettingsHolder());
    loadSectionInto(windowFrameSettingsHolder());
    loadSectionInto(desktopSettingsHolder());
    loadSectionInto(otherSettingsHolder());
    loadSectionInto(lyricsSettingsHolder());
    loadSectionInto(languageSettingsHolder());
    loadSectionInto(networkSettingsHolder());

    // Must follow the loads above, because the steps below work on the loaded records. At version
    // 1 both steps are due, at 2 only the second, at 3 neither; the && chain stops at a failed
    // step.
    setSettingsVersion(readSettingsVersion());
    // The step from 0 joins when the server records it builds are in place;
    // until then a version-0 store waits for it instead of skipping it.
    settingsVersion() >= 1 && migrateSettings1to2() && migrateSettings2to3();
    co_return;
}

bool migrateSettings1to2()
{
    return runMigrationStep(1, [] {
        if (sortTypeSettings().albumSongSortType == SortType::albumAsc) {
            sortTypeSettings().albumSongSortType = SortType::trackAsc;
            saveSortTypeSettings();
        }
    });
}

// Call this only after migrateSettings1to2 has succeeded: from version 1 it would set 3 directly,
// and the earlier step would then count as done.
bool migrateSettings2to3()
{
    return runMigrationStep(2, [] {
        if (themeSettings().playingLyricColor.value() == qint64(0xFFFFFFFF)) {
            themeSettings().playingLyricColor = std::nullopt;
            saveThemeSettings();
        }
    });
}

} // namespace vantelo
