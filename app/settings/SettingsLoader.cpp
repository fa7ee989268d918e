/*
 * Fills the settings holders from the store, brings records of an older configuration version up
 * to date, and reads the secrets in a separate pass. loadPlainSettings binds the store, loads the
 * server records and sections, and only then reads the version and runs the migrations, because
 * these change holders that are already filled and save from them. Each migration goes through
 * runMigrationStep, which compares versions, runs the change and records the new version.
 */
#include "app/settings/SettingsLoader.h"

#include "core/logging/Log.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/SettingsSections.h"
#include "server/records/ServerConfig.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/MusicServerSettings.h"
#include "server/settings/ServerSettingsSections.h"

#include <stdexcept>

namespace vantelo {

namespace {

template<SettingsRecord Record>
void loadSectionInto(SettingsStore& store, SectionHolder<Record>& holder)
{
    holder.set(store.loadSection<Record>());
}

SettingsStore& boundStore(SettingsStore* store)
{
    // A missing store means a wrong order of calls, not a failed step. The migrations call this
    // before entering runMigrationStep, so the exception passes by its catch and reaches the
    // caller.
    if (!store)
        throw std::logic_error("settings sections loaded without a store");
    return *store;
}

// Runs one step from `from` to `from` + 1 when the version is below it.
bool runMigrationStep(SettingsStore& store, int from, const std::function<void()>& change)
{
    const int to = from + 1;
    // A step that is already done counts as success, so the chain goes on. With stored version 1,
    // the step from 0 is skipped (1 >= 1), and the step from 1 runs (1 < 2) and leaves version 2.
    if (store.version() >= to)
        return true;
    const QString step = QStringLiteral("升级配置文件版本 %1 -> %2").arg(from).arg(to);
    logDebug(step);
    try {
        change();
    } catch (const std::exception& error) {
        // Changes made to the holders before the exception are not undone, and the version stays.
        // The step runs again at the next start, so a change has to stand being repeated.
        logError(step + QStringLiteral(" 失败: ") + QString::fromUtf8(error.what()));
        return false;
    }
    // Written after each step and not once at the end, so finished steps are kept when a later one
    // fails.
    store.setVersion(to);
    store.writeVersion();
    return true;
}

} // namespace

QCoro::Task<> loadPlainSettings(SettingsSections& settings, ServerSettingsSections& serverSettings, SecretStore& secrets,
                                QString appVersion, MachineIdentityReader readMachineIdentity)
{
    SettingsStore& store = boundStore(settings.store());
    // Bound first: loading the server records takes only serverSettings, and the step from 0 asks
    // its music-server holder for the store.
    serverSettings.bindStore(&store);
    const MachineIdentity identity = co_await readMachineIdentity();
    loadMusicServerRecords(serverSettings, appVersion, identity);
    loadSectionInto(store, settings.transform);
    loadSectionInto(store, settings.playMode);
    loadSectionInto(store, settings.sortType);
    // This holds the legacy single-server record that the step from 0 reads, so it has to be
    // loaded before the migrations.
    serverSettings.musicServer.set(store.loadSection<MusicServerSettings>());
    // The saved queue is kept as its JSON object, which is why the reader hands it back unchanged.
    store.savedPlayQueue() =
        store.loadOptionalSection(QString::fromLatin1(kSavedPlayQueueKey), [](const Json& object) { return object; });
    loadSectionInto(store, settings.player);
    loadSectionInto(store, settings.gesture);
    // Loads the record only; its secrets follow in loadSettingsSecrets.
    loadCustomApiRecord(settings.customApi);
    loadSectionInto(store, settings.customContent);
    loadSectionInto(store, settings.theme);
    loadSectionInto(store, settings.dataFetch);
    loadSectionInto(store, settings.replayGain);
    loadSectionInto(store, settings.windowFrame);
    loadSectionInto(store, settings.desktop);
    loadSectionInto(store, settings.other);
    loadSectionInto(store, settings.lyrics);
    loadSectionInto(store, settings.language);
    loadSectionInto(store, settings.network);

    store.setVersion(store.readVersion());
    // The chain relies on && stopping at the first false: a failed step from 0 keeps the next two
    // from running on records it did not finish. The result is dropped, so loading goes on with
    // what is in the holders.
    migrateSettings0to1(serverSettings, secrets) && migrateSettings1to2(settings) && migrateSettings2to3(settings);
    co_return;
}

QCoro::Task<> loadSettingsSecrets(SettingsSections& settings, ServerSettingsSections& serverSettings, SecretStore& secrets)
{
    co_await loadServerSecrets(serverSettings, secrets);
    co_await loadCustomApiSecrets(settings.customApi, secrets);
}

QCoro::Task<> loadAllSettings(SettingsSections& settings, ServerSettingsSections& serverSettings, SecretStore& secrets,
                              QString appVersion, MachineIdentityReader readMachineIdentity)
{
    co_await loadPlainSettings(settings, serverSettings, secrets, std::move(appVersion), std::move(readMachineIdentity));
    // Comes second because the secrets belong to the server records and the custom API record that
    // the first part loads.
    co_await loadSettingsSecrets(settings, serverSettings, secrets);
}

namespace {

bool isBlankLegacyText(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

// An address of the legacy record: kept as given, not editable, no cellular preference.
HostInfo migratedHost(const QString& url) { return HostInfo{url, false, false, std::nullopt}; }

// The login data of the legacy record for its server kind. Values are texts;
// a missing one reads as none, or as the empty text where the token needs a text.
void copyLegacyLogin(const MusicServerSettings& legacy, ServerCredentials& credentials)
{
    // Without login data no token is set at all; otherwise Navidrome would get a token made of
    // three empty texts.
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
    // Nothing is taken from the login data for these kinds; the caller has already set username
    // and password.
    case MusicServerType::subsonic:
    case MusicServerType::plex:
        break;
    }
}

} // namespace

bool migrateSettings0to1(ServerSettingsSections& serverSettings, SecretStore& secrets)
{
    return runMigrationStep(boundStore(serverSettings.musicServer.store()), 0, [&serverSettings, &secrets] {
        const MusicServerSettings legacy = serverSettings.musicServer.get().value();
        if (isBlankLegacyText(legacy.mainHost)) {
            // No server to carry them over to: the login data only sat in the clear.
            dropLegacyServerSecrets(serverSettings.musicServer);
            // A normal return counts as success, so the version still goes to 1 and the step is
            // not repeated.
            return;
        }
        // The main address comes first and the backup after it: "a" and "b" give [a, b], and a
        // blank backup gives [a].
        QList<HostInfo> hosts{migratedHost(*legacy.mainHost)};
        if (!isBlankLegacyText(legacy.bakHost))
            hosts << migratedHost(*legacy.bakHost);

        ServerCredentials credentials;
        credentials.username = legacy.username.value_or(QString());
        credentials.password = legacy.password.value_or(QString());
        credentials.qcId = legacy.synoConnectId;
        copyLegacyLogin(legacy, credentials);

        const ServerConfigPtr server = newServerConfig({credentials}, hosts, legacy.apiType);
        // The order protects the login data: the record joins the device, is saved, and only then
        // does the legacy copy go. An exception before that leaves the copy for the next try.
        addServerToClientDevice(*serverSettings.clientDevice.get(), server);
        // Nothing follows saves while the settings load.
        saveMusicServerConfig(serverSettings, secrets, nullptr);
        // The password and login data now live with the server record (and
        // its secrets in the secret store): the legacy copy goes.
        dropLegacyServerSecrets(serverSettings.musicServer);
    });
}

bool migrateSettings1to2(SettingsSections& settings)
{
    return runMigrationStep(boundStore(settings.store()), 1, [&settings] {
        // Only this one choice is rewritten. With another sort type nothing is saved, but the
        // version still goes to 2.
        if (settings.sortType.get().albumSongSortType == SortType::albumAsc) {
            settings.sortType.get().albumSongSortType = SortType::trackAsc;
            saveSection(settings.sortType);
        }
    });
}

bool migrateSettings2to3(SettingsSections& settings)
{
    return runMigrationStep(boundStore(settings.store()), 2, [&settings] {
        // Only this exact colour is cleared; another one is kept. As a qint64 the number is
        // 4294967295, not the -1 it would be as a signed 32-bit value.
        if (settings.theme.get().playingLyricColor.value() == qint64(0xFFFFFFFF)) {
            settings.theme.get().playingLyricColor = std::nullopt;
            saveSection(settings.theme);
        }
    });
}

} // namespace vantelo
