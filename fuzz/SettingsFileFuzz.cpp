// The settings file as start-up loads it: the store file, every section and
// the migrations. An input starting with "{" is the whole file; any other
// input is the text of every section at once.
#include "FuzzSupport.h"
#include "core/settings/SettingsSections.h"
#include "server/settings/ServerSettingsSections.h"
#include "core/secrets/MemorySecretBackend.h"
#include "core/secrets/SecretStore.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/CustomContentSettings.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/DesktopSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/LanguageSettings.h"
#include "core/settings/LyricsSettings.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/MusicServerSettings.h"
#include "core/settings/NetworkSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/ReplayGainSettings.h"
#include "app/settings/SettingsLoader.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/ThemeSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/settings/WindowFrameSettings.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace vantelo;

namespace {

const char* const kSectionKeys[] = {kMusicServerSectionKey, MusicServerSettings::sectionKey,
    TransformSettings::sectionKey, PlayModeSettings::sectionKey, SortTypeSettings::sectionKey, kSavedPlayQueueKey,
    PlayerSettings::sectionKey, GestureSettings::sectionKey, CustomApiConfig::sectionKey,
    CustomContentSettings::sectionKey, ThemeSettings::sectionKey, DataFetchSettings::sectionKey,
    ReplayGainSettings::sectionKey, WindowFrameSettings::sectionKey, DesktopSettings::sectionKey,
    OtherSettings::sectionKey, LyricsSettings::sectionKey, LanguageSettings::sectionKey, NetworkSettings::sectionKey};

QByteArray everySectionHolding(const QByteArray& text)
{
    Json file = Json::object();
    file["version"] = Json{{"kind", "Int"}, {"value", 0}};
    for (const char* key : kSectionKeys)
        file[key] = Json{{"kind", "String"}, {"value", QString::fromUtf8(text).toStdString()}};
    return QByteArray::fromStdString(file.dump());
}

QCoro::Task<MachineIdentity> machineIdentity()
{
    co_return MachineIdentity{QStringLiteral("Fuzz"), QStringLiteral("1,1"), QStringLiteral("fuzz-host")};
}

QCoro::Task<> loadCatchingAll(SettingsStore& store)
{
    // The secrets the file's servers name, in memory: the fuzzer never reaches a keyring.
    static SecretStore secrets(std::make_unique<MemorySecretBackend>(), nullptr);
    // Fresh sections per input, as at start-up.
    SettingsSections sections(store);
    ServerSettingsSections serverSections(store);
    try {
        co_await loadAllSettings(sections, serverSections, secrets,
                                 QStringLiteral("2.1.0"), [] { return machineIdentity(); });
    } catch (const std::exception&) {
        std::abort(); // start-up must never see one

    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    // Every save syncs the file to disk: in memory where the system has such a folder.
    static const QString folder = QDir(QStringLiteral("/dev/shm")).exists()
                                      ? QStringLiteral("/dev/shm")
                                      : QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    static const QString path = QDir(folder).filePath(
        QStringLiteral("vantelo-fuzz-settings-%1.json").arg(QCoreApplication::applicationPid()));
    const QByteArray input = fuzz::bytesOf(data, size);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(input.startsWith('{') ? input : everySectionHolding(input));
    file.close();
    SettingsStore store(path);
    QCoro::waitFor(loadCatchingAll(store));
    return 0;
}
