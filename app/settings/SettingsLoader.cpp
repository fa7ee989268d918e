#include "app/settings/SettingsLoader.h"

#include "core/logging/Log.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/CustomContentSettings.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/DesktopSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/LanguageSettings.h"
#include "core/settings/LyricsSettings.h"
#include "core/settings/NetworkSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/ReplayGainSettings.h"
#include "core/settings/SavedPlayQueue.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/ThemeSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/settings/WindowFrameSettings.h"
#include "server/records/ServerConfig.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/MusicServerSettings.h"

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
    const int to = from + 1;
    if (settingsVersion() >= to)
        return true;
    const QString step = QStringLiteral("升级配置文件版本 %1 -> %2").arg(from).arg(to);
    logDebug(step);
    try {
        change();
    } catch (const std::exception& error) {
        logError(step + QStringLiteral(" 失败: ") + QString::fromUtf8(error.what()));
        return false;
    }
    setSettingsVersion(to);
    writeSettingsVersion();
    return true;
}

} // namespace

QCoro::Task<> loadAllSettings(SecretStore& secrets, QString appVersion, MachineIdentityReader readMachineIdentity)
{
    const MachineIdentity identity = co_await readMachineIdentity();
    co_await loadMusicServerSection(secrets, appVersion, identity);
    loadSectionInto(transformSettingsHolder());
    loadSectionInto(playModeSettingsHolder());
    loadSectionInto(sortTypeSettingsHolder());
    musicServerSettingsHolder().set(loadSettingsSection<MusicServerSettings>());
    savedPlayQueueJson() = loadOptionalSettingsSection(QString::fromLatin1(kSavedPlayQueueKey),
                                                       [](const Json& object) { return object; });
    loadSectionInto(playerSettingsHolder());
    loadSectionInto(gestureSettingsHolder());
    co_await loadCustomApiSettings(secrets);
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

    setSettingsVersion(readSettingsVersion());
    migrateSettings0to1(secrets) && migrateSettings1to2() && migrateSettings2to3();
    co_return;
}

namespace {

bool isBlankLegacyText(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

// An address of the legacy record: kept as given, not editable, no cellular preference.
HostInfo migratedHost(const QString& url) { return HostInfo{url, false, false, std::nullopt}; }

// The login data of the legacy record for its server kind. Values are texts;
// a missing one reads as none, or as the empty text where the token needs a text.
void copyLegacyLogin(const MusicServerSettings& legacy, ServerCredentials& credentials)
{
    if (legacy.loginInfo.empty())
        return;
    const JsonFields login(legacy.loginInfo);
    switch (legacy.apiType) {
    case MusicServerType::audioStation:
        credentials.cookies = login.optionalText("cookies");
        credentials.audioStationToken = AudioStationToken{QString(), login.optionalText("deviceId")};
        break;
    case MusicServerType::emby:
    case MusicServerType::jellyfin:
        credentials.token = login.optionalText("Token");
        credentials.userId = login.optionalText("UserId");
        break;
    case MusicServerType::navidrome: {
        NavidromeToken token;
        token.subsonicSalt = login.text("s", QString());
        token.subsonicToken = login.text("t", QString());
        token.username = login.text("u", QString());
        credentials.navidromeToken = token;
        break;
    }
    case MusicServerType::subsonic:
    case MusicServerType::plex:
        break;
    }
}

} // namespace

bool migrateSettings0to1(SecretStore& secrets)
{
    return runMigrationStep(0, [&secrets] {
        const MusicServerSettings legacy = musicServerSettings().value();
        if (isBlankLegacyText(legacy.mainHost)) {
            // No server to carry them over to: the login data only sat in the clear.
            dropLegacyServerSecrets();
            return;
        }
        QList<HostInfo> hosts{migratedHost(*legacy.mainHost)};
        if (!isBlankLegacyText(legacy.bakHost))
            hosts << migratedHost(*legacy.bakHost);

        ServerCredentials credentials;
        credentials.username = legacy.username.value_or(QString());
        credentials.password = legacy.password.value_or(QString());
        credentials.qcId = legacy.synoConnectId;
        copyLegacyLogin(legacy, credentials);

        const ServerConfigPtr server = newServerConfig({credentials}, hosts, legacy.apiType);
        addServerToClientDevice(*currentClientDevice(), server);
        saveMusicServerConfig(secrets);
        // The password and login data now live with the server record (and
        // its secrets in the secret store): the legacy copy goes.
        dropLegacyServerSecrets();
    });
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
