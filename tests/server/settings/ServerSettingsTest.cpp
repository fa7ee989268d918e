/*
 * Checks how server records, their credentials and the other settings sections are saved and
 * loaded: secrets go to a SecretStore over a keyring, the rest to the settings file. The
 * ServerSettings fixture keeps one in-memory keyring and one settings file across startRun()
 * calls, so a test can save in one run and load in the next. ServerAddition adds a registry with
 * fake clients and covers completing a login, carrying settings to another device as a bundle, and
 * the start-up wiring. The secret test values contain the word SECRET, so one text search of the
 * file finds a leak.
 */
#include "core/bus/AppEventBus.h"
#include "core/secrets/MemorySecretBackend.h"
#include "core/secrets/SecretStore.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/NetworkSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/TransformSettings.h"
#include "model/events/AppEvents.h"
#include "server/clients/MusicServerApi.h"
#include "server/core/addresses/HostChangeNotice.h"
#include "server/http/ServerHttpClient.h"
#include "server/http/SessionRenewal.h"
#include "server/registry/MusicServerStartup.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/MusicServerSettings.h"
#include "server/settings/ServerKindDefaults.h"
#include "server/settings/ServerSettingsSections.h"
#include "server/settings/SettingsBundle.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "fakes/RequestOutcome.h"
#include "FakeServerApi.h"
#include "tests/core/settings/FieldTableRoundTrip.h"
#include "tests/core/settings/SettingsFixture.h"
#include "TestSecrets.h"

using namespace vantelo;
using test::awaitTask;

namespace {

// On a first start the first two strings come out as the new device's `device` and `osVersion`.
const MachineIdentity kMachine{QStringLiteral("MacBookPro"), QStringLiteral("18,3"), QStringLiteral("zspc")};

// Each secret carries its own number, so a leaked value tells which field it came from. The user
// names, the user id and the Navidrome id have no such mark, because they may stay in the settings
// file.
ServerCredentials secretUser()
{
    ServerCredentials c;
    c.username = QStringLiteral("alice");
    c.password = QStringLiteral("pw-SECRET-1");
    c.token = QStringLiteral("tok-SECRET-2");
    c.cookies = QStringLiteral("id=SECRET-3;");
    c.userId = QStringLiteral("user-7");
    c.navidromeToken = NavidromeToken{"nid", false, "Alice", "salt-SECRET-4", "stok-SECRET-5", "bearer-SECRET-6", "alice"};
    c.audioStationToken = AudioStationToken{QStringLiteral("sid-SECRET-7"), QStringLiteral("did-SECRET-8")};
    return c;
}

// Fills the credentials and a Plex resource token whatever the kind, so that one record covers
// both keyring entries: "server/<id>" for the credentials and "server/<id>/plexResources" for the
// resource tokens.
ServerConfigPtr serverWithSecrets(const char* id, MusicServerType kind = MusicServerType::navidrome)
{
    NewServerConfigOptions options;
    options.id = QString::fromLatin1(id);
    options.nickname = QStringLiteral("Home");
    PlexResource resource;
    resource.name = QStringLiteral("Den");
    resource.clientIdentifier = QStringLiteral("machine-den");
    resource.accessToken = QStringLiteral("res-SECRET-11");
    options.plexResources = QList<PlexResource>{resource};
    return newServerConfig({secretUser()}, {HostInfo{"http://127.0.0.1:4533/", true, false, std::nullopt}}, kind,
                           options);
}

class ServerSettings : public test::SettingsFixture {
protected:
    // Begins with one run on an empty keyring, so every test finds a loaded device.
    ServerSettings() { startRun(); }

    // A new run: the settings file and the keyring as the last run left them.
    void startRun()
    {
        // The sections are emptied as well as the store restarted; otherwise a value left in
        // memory could pass for one that was read back. The server section's knowledge of stored
        // secrets is reset too, because it belongs to a single run.
        restart();
        serverSections.clientDevice.clear();
        serverSections.serverSecrets = {};
        // Each run gets a new SecretStore over a view of the same keyring, so the entries outlive
        // the store that wrote them. This must come before the loads below, which read through it.
        secrets = std::make_unique<SecretStore>(std::make_unique<test::KeyringView>(keyring), [this] { ++notices; });
        // Waits for the secrets as well as the records, so a test can read credentials as soon as
        // startRun() returns.
        awaitTask(loadMusicServerSection(serverSections, *secrets, QStringLiteral("2.1.0"), kMachine));
        sections.customApi.clear();
        awaitTask(loadCustomApiSettings(sections.customApi, *secrets));
    }

    // Gives an empty text when the file cannot be opened. A check that a secret is absent
    // therefore means something only when the file is known to have content, as the first test
    // makes sure.
    QString settingsFileText()
    {
        QFile file(storePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Null as long as the section is not loaded. startRun() makes a new device, so call this again
    // after it instead of keeping an older pointer.
    ClientDevicePtr currentDevice()
    {
        return serverSections.clientDevice.isLoaded() ? serverSections.clientDevice.get() : nullptr;
    }

    ServerSettingsSections serverSections{settingsStore};
    MemorySecretBackend keyring;
    // Counts the store's callback calls over the whole test; startRun() does not reset it.
    int notices = 0;
};

} // namespace

TEST_F(ServerSettings, SecretsNeverReachTheSettingsFileAndSurviveARestart)
{
    // This reference is good only until the startRun() below, which clears the section and loads
    // another device.
    ClientDevice& device = *currentDevice();
    EXPECT_EQ(device.clientName, "Vantelo");
    EXPECT_EQ(device.deviceId.size(), 24);
    EXPECT_EQ(device.device, "MacBookPro");
    EXPECT_EQ(device.osVersion, "18,3");
    addServerToClientDevice(device, serverWithSecrets("1"));
    // The first server added to a device without one becomes the current server.
    EXPECT_EQ(device.currentServerId, "1");
    ASSERT_TRUE(saveMusicServerConfig(serverSections, *secrets, nullptr));
    // The first two fields are secret and the app id is not, so the checks below show that the
    // split is made field by field and not for the whole section.
    sections.customApi.get().authentication = QStringLiteral("auth-SECRET-9");
    sections.customApi.get().translationAppKey = QStringLiteral("key-SECRET-10");
    sections.customApi.get().translationAppId = QStringLiteral("app-id-public");
    saveCustomApiSettings(sections.customApi, *secrets);

    const QString file = settingsFileText();
    EXPECT_FALSE(file.isEmpty());
    EXPECT_FALSE(file.contains(QStringLiteral("SECRET"))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("user-7"))) << "the other fields keep their place";
    EXPECT_TRUE(file.contains(QStringLiteral("app-id-public")));
    const Json stored = storedJson("music_server");
    // The record keeps its shape in the file: the secret fields are still there without their
    // values, and a token object keeps the parts that are not secret, such as the id "nid".
    EXPECT_EQ(stored["servers"][0]["credentials"][0]["password"], "");
    EXPECT_TRUE(stored["servers"][0]["credentials"][0]["token"].is_null());
    EXPECT_EQ(stored["servers"][0]["credentials"][0]["navidromeToken"]["id"], "nid");
    // The masked value is 0 only when neither the group nor other users may read the file.
    EXPECT_EQ(QFile(storePath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // From here on every value has to come from the file or the keyring, as nothing is left in
    // memory.
    startRun();
    const ServerConfigPtr server = currentDevice()->server("1");
    ASSERT_TRUE(server);
    const ServerCredentials& restored = *currentCredentials(*server);
    EXPECT_EQ(restored.password, "pw-SECRET-1");
    EXPECT_EQ(restored.token, "tok-SECRET-2");
    EXPECT_EQ(restored.cookies, "id=SECRET-3;");
    // Comparing whole tokens also checks the joining: the id and name come from the file, the salt
    // and tokens from the keyring.
    EXPECT_EQ(restored.navidromeToken, secretUser().navidromeToken);
    EXPECT_EQ(restored.audioStationToken, secretUser().audioStationToken);
    ASSERT_TRUE(server->plexResources);
    EXPECT_EQ(server->plexResources->first().accessToken, "res-SECRET-11");
    EXPECT_EQ(sections.customApi.get().authentication, "auth-SECRET-9");
    EXPECT_EQ(sections.customApi.get().translationAppKey, "key-SECRET-10");
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(serverSections.serverSecrets.lost.isEmpty()) << "every sign-in was kept";

    // A removed server takes its secrets with it.
    currentDevice()->removeServer("1");
    // The save compares the list with what was stored before and removes both entries of the
    // missing server, the credentials and the Plex tokens.
    saveMusicServerConfig(serverSections, *secrets, nullptr);
    EXPECT_FALSE(keyring.entries().contains("server/1"));
    EXPECT_FALSE(keyring.entries().contains("server/1/plexResources"));
}

TEST_F(ServerSettings, SecretsInAnOlderSettingsFileMoveToTheSecretStore)
{
    // clientDeviceToJson() writes the secrets in plain text, and putJson() stores that without
    // going through saveMusicServerConfig(). The result is a file like one written before secrets
    // had a store of their own.
    auto device = newClientDevice(DeviceIdentity{"d", "Vantelo", "1.0", "Mac", "pc", ""}, {serverWithSecrets("5")});
    putJson("music_server", clientDeviceToJson(*device));
    Json api = CustomApiConfig().toJson();
    api["authentication"] = "auth-SECRET-9";
    putJson("custom_api", api);
    // Makes sure the secrets are in the file to begin with; without this the check after the start
    // could pass for nothing.
    ASSERT_TRUE(settingsFileText().contains("SECRET"));

    // The test calls no save after this, so loading alone has to move the secrets and rewrite the
    // file.
    startRun();
    EXPECT_FALSE(settingsFileText().contains(QStringLiteral("SECRET")));
    EXPECT_TRUE(keyring.entries().value("server/5").contains("pw-SECRET-1"));
    EXPECT_TRUE(keyring.entries().value("custom_api").contains("auth-SECRET-9"));
    EXPECT_EQ(currentDevice()->clientVersion, "2.1.0") << "the running version replaces the stored one";
    EXPECT_EQ(currentCredentials(*currentDevice()->server("5"))->password, "pw-SECRET-1");
    EXPECT_TRUE(keyring.entries().value("server/5/plexResources").contains("res-SECRET-11"));
}

TEST_F(ServerSettings, EachRecordsSecretsAreOneObjectInTheSecretStore)
{
    addServerToClientDevice(*currentDevice(), serverWithSecrets("1"));
    saveMusicServerConfig(serverSections, *secrets, nullptr);
    sections.customApi.get().authentication = QStringLiteral("auth-SECRET-9");
    // A key without content is left out of the stored object: the "custom_api" entry below has
    // only "authentication".
    sections.customApi.get().translationAppKey = QString();
    saveCustomApiSettings(sections.customApi, *secrets);
    // Lets queued keyring work finish before the entries are read.
    test::drainEvents();

    // The object is keyed by user name, so the secrets of several accounts fit in one entry. Parts
    // that are not secret, such as the Navidrome id, are absent. The text is compared exactly, so
    // a renamed or reordered key fails here, as it would no longer match entries already stored.
    EXPECT_EQ(keyring.entries().value("server/1"),
              R"({"alice":{"password":"pw-SECRET-1","token":"tok-SECRET-2","cookies":"id=SECRET-3;",)"
              R"("navidromeToken":{"token":"bearer-SECRET-6","subsonicToken":"stok-SECRET-5",)"
              R"("subsonicSalt":"salt-SECRET-4"},"audioStationToken":{"sid":"sid-SECRET-7","did":"did-SECRET-8"}}})");
    // Resource tokens are keyed by the client identifier "machine-den", not by the display name
    // "Den".
    EXPECT_EQ(keyring.entries().value("server/1/plexResources"), R"({"machine-den":"res-SECRET-11"})");
    EXPECT_EQ(keyring.entries().value("custom_api"), R"({"authentication":"auth-SECRET-9"})");

    // The file's side of the same split: the token objects and their keys remain, but hold no
    // secret.
    const Json credentials = storedJson("music_server")["servers"][0]["credentials"][0];
    EXPECT_EQ(credentials["audioStationToken"].dump(), R"({"sid":"","did":null})");
    EXPECT_EQ(credentials["navidromeToken"]["subsonicSalt"], "");
    EXPECT_TRUE(credentials["cookies"].is_null());
    EXPECT_TRUE(credentials["otpCode"].is_null());
    const Json api = storedJson("custom_api");
    EXPECT_TRUE(api["authentication"].is_null());
    EXPECT_TRUE(api["translationAppKey"].is_null());
    EXPECT_EQ(api.size(), CustomApiConfig().toJson().size()) << "every other key stays";
}

// Start-up shows the servers from the settings file and reads their secrets
// after the first frame; a save in between keeps the entries it has not read.
TEST_F(ServerSettings, ServersComeBeforeTheirSecretsAndASaveMeanwhileKeepsTheUnreadOnes)
{
    // Server 1 is a Plex server with both kinds of entry and stays unread below; server 2 is there
    // to be removed before its secrets are read.
    addServerToClientDevice(*currentDevice(), serverWithSecrets("1", MusicServerType::plex));
    addServerToClientDevice(*currentDevice(), serverWithSecrets("2"));
    saveMusicServerConfig(serverSections, *secrets, nullptr);
    sections.customApi.get().authentication = QStringLiteral("auth-SECRET-9");
    saveCustomApiSettings(sections.customApi, *secrets);
    test::drainEvents();

    // The next run, before its first frame.
    restart();
    // These are the steps of startRun() without the waiting: the two record loaders read only the
    // settings file, which leaves the secrets for the later calls.
    serverSections.clientDevice.clear();
    serverSections.serverSecrets = {};
    secrets = std::make_unique<SecretStore>(std::make_unique<test::KeyringView>(keyring), nullptr);
    loadMusicServerRecords(serverSections, QStringLiteral("2.1.0"), kMachine);
    loadCustomApiRecord(sections.customApi);
    const ClientDevicePtr device = currentDevice();
    ASSERT_EQ(device->servers().size(), 2);
    EXPECT_EQ(device->currentServerId, "1");
    // Not read yet, which is different from having no password. A save that wrote this value to
    // the keyring would destroy the stored one.
    EXPECT_EQ(currentCredentials(*device->server("1"))->password, QString());
    EXPECT_EQ(device->server("1")->plexResources->first().accessToken, QString());
    EXPECT_EQ(sections.customApi.get().authentication, std::nullopt);

    // Gives the save three cases at once: server 1 listed but unread, server 2 removed while
    // unread, and server 3 new with its secrets in memory. Only the last one has anything to
    // write.
    device->removeServer("2");
    addServerToClientDevice(*device, serverWithSecrets("3"));
    ASSERT_TRUE(saveMusicServerConfig(serverSections, *secrets, nullptr));
    test::drainEvents();
    EXPECT_TRUE(keyring.entries().value("server/1").contains("pw-SECRET-1")) << "unread: left as stored";
    EXPECT_TRUE(keyring.entries().value("server/1/plexResources").contains("res-SECRET-11"));
    EXPECT_FALSE(keyring.entries().contains("server/2")) << "a removed server's entry goes, read or not";
    EXPECT_TRUE(keyring.entries().value("server/3").contains("pw-SECRET-1"));

    // After the first frame.
    awaitTask(loadServerSecrets(serverSections, *secrets));
    // Each section has its own second step, so both must run before all the secrets are back.
    awaitTask(loadCustomApiSecrets(sections.customApi, *secrets));
    // `device` was taken before the secrets were read, so loading has to fill in the existing
    // records and not replace them; anyone holding a record sees its password appear.
    EXPECT_EQ(currentCredentials(*device->server("1"))->password, "pw-SECRET-1");
    EXPECT_EQ(device->server("1")->plexResources->first().accessToken, "res-SECRET-11");
    // Server 3 was added between the two steps, and the later load must not overwrite its
    // credentials.
    EXPECT_EQ(currentCredentials(*device->server("3"))->password, "pw-SECRET-1");
    EXPECT_EQ(sections.customApi.get().authentication, "auth-SECRET-9");
    EXPECT_FALSE(settingsFileText().contains(QStringLiteral("SECRET")));

    // Read now: a save writes its secrets again.
    currentCredentials(*device->server("1"))->password = QStringLiteral("pw-SECRET-new");
    // The same call left this entry alone before. Now that the secrets have been read, the value
    // in memory counts and replaces "pw-SECRET-1".
    saveMusicServerConfig(serverSections, *secrets, nullptr);
    test::drainEvents();
    EXPECT_TRUE(keyring.entries().value("server/1").contains("pw-SECRET-new"));
}

// What a run knows of stored secrets belongs to its own sections: another
// run's sections, listing no servers, remove nothing they never stored.
TEST_F(ServerSettings, AnotherRunsSectionsRemoveOnlyTheSecretsTheyStored)
{
    addServerToClientDevice(*currentDevice(), serverWithSecrets("1"));
    saveMusicServerConfig(serverSections, *secrets, nullptr);
    test::drainEvents();

    // Shares the settings store and the SecretStore with the first sections, but starts with no
    // knowledge of stored secrets. To its save, server 1 is not a removed server but one it never
    // had.
    ServerSettingsSections other(settingsStore);
    other.clientDevice.set(newClientDevice(DeviceIdentity{"d", "Vantelo", "1.0", "Mac", "pc", ""}, {}));
    saveMusicServerConfig(other, *secrets, nullptr);
    test::drainEvents();
    EXPECT_TRUE(keyring.entries().contains("server/1"));
}

// Needs neither file nor keyring, so it runs without the fixture.
TEST(ServerSettingsFields, LibraryRecordRoundTrips) { test::expectEveryFieldRoundTrips<MusicServerSettings>(); }

TEST_F(ServerSettings, WithoutASecretServiceNothingFallsBackToTheFile)
{
    // Switched off before the new run starts, so that loading meets the missing service as well as
    // saving.
    keyring.setAvailable(false);
    startRun();
    addServerToClientDevice(*currentDevice(), serverWithSecrets("1"));
    saveMusicServerConfig(serverSections, *secrets, nullptr);
    test::drainEvents();
    EXPECT_FALSE(settingsFileText().contains(QStringLiteral("SECRET")));
    // The record has two entries that cannot be stored, the credentials and the Plex tokens, yet
    // the callback runs once.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(currentCredentials(*currentDevice()->server("1"))->password, "pw-SECRET-1")
        << "the run keeps its credentials";

    startRun();
    // `lost` holds server ids and not entry names: "1" appears once although both of its entries
    // are missing.
    EXPECT_EQ(serverSections.serverSecrets.lost, QSet<QString>{"1"}) << "the next run cannot read them back";
    EXPECT_TRUE(currentCredentials(*currentDevice()->server("1"))->password.isEmpty());
}

TEST_F(ServerSettings, SectionRecordsReadTheirDefaults)
{
    // network: "enableProxy" is required.
    EXPECT_THROW(NetworkSettings::fromJson(Json{{"proxyAddress", "127.0.0.1:7890"}}), SettingsReadError);
    // The address is optional, so leaving it out is no error.
    EXPECT_EQ(NetworkSettings::fromJson(Json{{"enableProxy", true}}).proxyAddress, std::nullopt);
    const std::tuple<bool, std::optional<QString>, const char*> rules[] = {
        {false, QStringLiteral("127.0.0.1:7890"), "DIRECT"},
        {true, std::nullopt, "DIRECT"},
        {true, QStringLiteral("127.0.0.1"), "DIRECT"},
        {true, QStringLiteral("127.0.0.1:7890"), "PROXY 127.0.0.1:7890; DIRECT"},
    };
    for (const auto& [enabled, address, rule] : rules)
        EXPECT_EQ(proxyRuleFor(enabled, address), rule);

    // custom_api: a saved section without "targetLanguage" is Chinese, a
    // device that never saved it English.
    EXPECT_EQ(CustomApiConfig::fromJson(Json::object()).targetLanguage, TargetLanguage::zhCn);
    EXPECT_EQ(CustomApiConfig().targetLanguage, TargetLanguage::enUs);
    EXPECT_TRUE(CustomApiConfig::fromJson(Json::object()).preferServerApi);
    // Only a missing key falls back to its default. A number the enumeration does not accept, or
    // text in place of a boolean, makes the read fail.
    EXPECT_THROW(CustomApiConfig::fromJson(Json{{"translationType", 3}}), SettingsReadError);
    EXPECT_THROW(CustomApiConfig::fromJson(Json{{"requestAlbumCover", "yes"}}), SettingsReadError);

    // data_fetch_settings: key order and the time in milliseconds.
    DataFetchSettings fetch;
    // The time ends in 123 ms, so rounding to whole seconds anywhere would break the comparison
    // below.
    fetch.lastFetchTimeOfFavorite = QDateTime::fromMSecsSinceEpoch(1709978400123);
    const Json fetchJson = fetch.toJson();
    EXPECT_EQ(fetchJson.dump(), R"({"incrementalSync":true,"suggestionListId":"","suggestionSize":50,"fetchIntervalOfSongList":1,"fetchIntervalOfSong":1,"fetchIntervalOfAlbum":1,"fetchIntervalOfArtist":1,"lastFetchTimeOfFavorite":1709978400123})");
    EXPECT_EQ(DataFetchSettings::fromJson(fetchJson), fetch);
    // 50.0 is a floating-point number in JSON, and an integer field refuses it even though its
    // value is whole.
    EXPECT_THROW(DataFetchSettings::fromJson(Json{{"suggestionSize", 50.0}}), SettingsReadError);

    // library_settings: "apiType" and a parsable "lastScanTime" are required.
    const MusicServerSettings library = MusicServerSettings::fromJson(
        Json{{"apiType", 1}, {"lastScanTime", "2024-01-02 03:04:05"}, {"searchHistory", {"a", "b"}}});
    // The kind is stored as a number: 1 is read as Navidrome, and 6 is refused below. Reordering
    // the enumeration would change what existing files mean.
    EXPECT_EQ(library.apiType, MusicServerType::navidrome);
    // The text names no time zone and is read as local time, which is also what this QDateTime
    // constructor uses.
    EXPECT_EQ(library.lastScanTime, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(library.searchHistory, (QStringList{"a", "b"}));
    EXPECT_TRUE(library.loginInfo.empty());
    EXPECT_THROW(MusicServerSettings::fromJson(Json{{"apiType", 1}}), SettingsReadError);
    EXPECT_THROW(MusicServerSettings::fromJson(Json{{"apiType", 6}, {"lastScanTime", "2024-01-02 03:04:05"}}),
                 SettingsReadError);
    EXPECT_THROW(MusicServerSettings::fromJson(Json{{"apiType", 0}, {"lastScanTime", "yesterday"}}), SettingsReadError);
    // A record without a scan time is written with the current time.
    EXPECT_EQ(MusicServerSettings().toJson()["lastScanTime"], "2024-03-09 10:15:02");
}

namespace {

// The other sections a server addition touches, loaded with defaults, and a
// registry holding the section's device with fake clients.
class ServerAddition : public ServerSettings {
protected:
    ServerAddition()
    {
        // completeServerLogin() and the bundle functions read and change these sections, so they
        // need values first. The custom API section is not in the list because startRun() has
        // already loaded it.
        sections.transform.set(TransformSettings{});
        sections.other.set(OtherSettings{});
        sections.dataFetch.set(DataFetchSettings{});
        sections.network.set(NetworkSettings{});
        test::installFakeServerApis(registry.apiFactories());
        // The base constructor has loaded the device by now. The registry stays attached to this
        // one, so calling startRun() in these tests would leave the registry and the section with
        // different devices.
        registry.attachClientDevice(currentDevice());
    }
    // Runs before the members and the base are destroyed, so the registry lets go of the device
    // while both still exist.
    ~ServerAddition() override { registry.detachClientDevice(); }

    AppEventBus bus;
    ServerRegistry registry;
};

} // namespace

TEST_F(ServerAddition, AddingAServerKeepsTheUsersTranscodingAndFolderChoices)
{
    // The values set here are a user's own choices. Of these only the transcoding format is
    // expected to be replaced by the login.
    TransformSettings& transform = sections.transform.get();
    transform.songCachePath = QStringLiteral("/music/cache");
    transform.lastDownloadPath = QStringLiteral("/music/downloads");
    transform.wifiOnlineAudioQuality = AudioQuality::high;
    transform.allowMobileStream = true;
    transform.transcodeFormats = AudioFormat::opus;

    auto plex = serverWithSecrets("10", MusicServerType::plex);
    // Gives the record its device and client. The device does not list the record until
    // completeServerLogin() stores it.
    registry.createServerApi(*plex);
    EXPECT_EQ(plex->device(), currentDevice().get());
    // Returns the id of the server that was current before the login: none here, and "10" for the
    // second login below.
    EXPECT_EQ(completeServerLogin(registry, sections, plex), std::nullopt) << "no server was current before";

    // Read from the section again, so the check holds even if the login replaced the whole value.
    const TransformSettings after = sections.transform.get();
    // Opus was chosen above, and the login puts the format back to MP3. The folders, the quality
    // and the mobile streaming choice stay.
    EXPECT_EQ(after.transcodeFormats, AudioFormat::mp3);
    EXPECT_EQ(after.songCachePath, "/music/cache");
    EXPECT_EQ(after.lastDownloadPath, "/music/downloads");
    EXPECT_EQ(after.wifiOnlineAudioQuality, AudioQuality::high);
    EXPECT_TRUE(after.allowMobileStream);
    EXPECT_TRUE(sections.dataFetch.get().incrementalSync);
    // The test saves nothing itself, so the login must have written the section to the file.
    EXPECT_EQ(storedJson("transform_settings")["songCachePath"], "/music/cache");
    EXPECT_EQ(currentDevice()->currentServerId, "10");
    // The two log lines say that the login succeeded with the library being set up, and that the
    // set-up is done. Each appears once per login.
    EXPECT_EQ(logMessagesContaining(QStringLiteral("登录成功，正在初始化音乐库")).size(), 1);
    EXPECT_EQ(logMessagesContaining(QStringLiteral("初始化完成")).size(), 1);

    // A Subsonic server in direct mode: album suggestions, no incremental sync.
    auto subsonic = serverWithSecrets("11", MusicServerType::subsonic);
    subsonic->directMode = true;
    registry.createServerApi(*subsonic);
    EXPECT_EQ(completeServerLogin(registry, sections, subsonic), "10");
    EXPECT_EQ(sections.other.get().homeSuggestionType, HomeSuggestionType::album);
    // The Plex login above left this true, so the change comes from this login.
    EXPECT_FALSE(sections.dataFetch.get().incrementalSync);
}

TEST_F(ServerAddition, BundleCarriesCredentialsAndIsAppliedOnlyWithConsent)
{
    addServerToClientDevice(*currentDevice(), serverWithSecrets("1"));
    addServerToClientDevice(*currentDevice(), serverWithSecrets("2", MusicServerType::emby));
    sections.network.get().enableProxy = true;
    sections.network.get().proxyAddress = QStringLiteral("127.0.0.1:7890");
    sections.customApi.get().authentication = QStringLiteral("auth-SECRET-9");

    // Only server 2 is picked by id; the two flags bring along the network and custom API
    // settings.
    const QString bundle = settingsBundle(registry, sections, SettingsBundleChoices{true, true, {"2"}});
    const Json json = Json::parse(bundle.toStdString());
    ASSERT_EQ(json["servers"].size(), 1u);
    EXPECT_EQ(json["servers"][0]["id"], "2");
    EXPECT_EQ(json["servers"][0]["credentials"][0]["password"], "pw-SECRET-1") << "the other device must log in";
    EXPECT_EQ(json["customApi"]["authentication"], "auth-SECRET-9");
    EXPECT_EQ(json["network"]["proxyAddress"], "127.0.0.1:7890");
    // A default transfer is an outgoing one, so the list comes from the device and not from a
    // bundle.
    EXPECT_EQ(loadServersSetting(registry, SettingsTransfer{}).size(), 2) << "outgoing: the local list";

    // Received on another device: two servers, one Jellyfin then one Subsonic.
    Json received = Json::object();
    // The order matters for the result: the servers are applied one after another, so the Subsonic
    // server comes last. The bundle has no "customApi" entry.
    received["servers"] = Json::array({serverConfigToJson(*serverWithSecrets("20", MusicServerType::jellyfin)),
                                       serverConfigToJson(*serverWithSecrets("21", MusicServerType::subsonic))});
    received["network"] = Json{{"enableProxy", false}, {"proxyAddress", nullptr}};
    // The first field marks the bundle as received, and the last three are the consents, all still
    // withheld.
    SettingsTransfer transfer{true, QString::fromStdString(received.dump()), false, false, false};

    awaitTask(applyServerList(registry, sections, transfer));
    // False means that nothing was restored, so a caller can tell a refusal from a change.
    EXPECT_FALSE(restoreNetworkSettings(sections.network, transfer));
    EXPECT_EQ(currentDevice()->servers().size(), 2) << "nothing applied without consent";
    EXPECT_TRUE(sections.network.get().enableProxy);

    transfer.acceptServers = transfer.acceptNetwork = true;
    awaitTask(applyServerList(registry, sections, transfer));
    // The two received servers join the two that were there; the list is extended and not
    // replaced.
    EXPECT_EQ(currentDevice()->servers().size(), 4);
    EXPECT_EQ(currentDevice()->currentServerId, "21") << "each is made current in turn";
    EXPECT_FALSE(sections.dataFetch.get().incrementalSync) << "the defaults follow the last server's kind";
    // Received records also get their client at this point, not only at the next start.
    EXPECT_NE(currentDevice()->server("20")->api(), nullptr);
    EXPECT_TRUE(restoreNetworkSettings(sections.network, transfer));
    EXPECT_FALSE(sections.network.get().enableProxy);
    EXPECT_EQ(logMessagesContaining(QStringLiteral("网络配置已恢复")).size(), 1);
    EXPECT_FALSE(restoreCustomApiConfig(sections.customApi, transfer, *secrets)) << "the bundle has no customApi entry";

    // Received secrets are stored like any others.
    saveMusicServerConfig(serverSections, *secrets, nullptr);
    EXPECT_FALSE(settingsFileText().contains(QStringLiteral("SECRET")));

    // Every consent is given, so only the unreadable text stands in the way. Both readers then
    // give an empty result instead of throwing, and the local servers are not offered in place of
    // the bundle's.
    const SettingsTransfer broken{true, QStringLiteral("not json"), true, true, true};
    EXPECT_TRUE(loadServersSetting(registry, broken).isEmpty());
    EXPECT_FALSE(networkSettingsFromBundle(broken));
}

TEST_F(ServerAddition, StartUpWiresSavesAndAddressChangesOfTheDeviceRecord)
{
    QObject context;
    QList<bool> hostChanges;
    int saves = 0;
    bus.eventsOfType<ServerHostChangedEvent>().listen(&context, [&](const ServerHostChangedEvent& e) {
        hostChanges.append(e.isFirst);
    });
    bus.eventsOfType<MusicServerConfigSavedEvent>().listen(&context, [&](const auto&) { ++saves; });

    // Must come before the server is added, because it connects the device's change notices to
    // saving and to the bus. The device is already attached by the fixture.
    setUpMusicServerApi(registry, *secrets, serverSections, sections.network, bus);
    addServerToClientDevice(*currentDevice(), serverWithSecrets("1"));
    currentDevice()->onHostChange(HostChangeNotice{true});
    // The test never calls a save. Both events come from the wiring and may arrive only after the
    // event loop has run, so the test waits for them.
    ASSERT_TRUE(test::waitUntil([&] { return saves == 1 && hostChanges.size() == 1; }));
    EXPECT_EQ(storedJson("music_server")["currentServerId"], "1") << "adding a server saves the section";
    // The flag in the HostChangeNotice given above is passed on unchanged as `isFirst`.
    EXPECT_TRUE(hostChanges.first());
    // The logged text says that the music server configuration is being saved, once for the one
    // addition.
    EXPECT_EQ(logMessagesContaining(QStringLiteral("保存音乐服务器配置")).size(), 1);
}

TEST_F(ServerAddition, StartUpGivesServerRequestsTheirChainAndTheReloginNotice)
{
    setUpMusicServerApi(registry, *secrets, serverSections, sections.network, bus);
    // A second set-up keeps the shared HTTP objects.
    setUpMusicServerApi(registry, *secrets, serverSections, sections.network, bus);
    const ServerHttpClients& http = registry.http();
    ASSERT_TRUE(http.main && http.retry) << "clients are created with the registry's shared HTTP objects";
    // A request sent through `main` passes six interceptors, and one sent through `retry` passes
    // none, so a repeated request does not enter the chain again. Adding or removing an
    // interceptor means changing this number.
    EXPECT_EQ(http.main->interceptors().size(), 6u);
    EXPECT_TRUE(http.retry->interceptors().empty());

    // A session renewal started by the registry's chain shows the re-login notice.
    test::FakeHttpServer server;
    // Accepts only the renewed token. The request below carries no authorization, so its first
    // attempt gets 401 and only a repeat with the renewed header gets "ok".
    server.setFallback([](const test::RecordedRequest& request) {
        return request.header("authorization") == "Bearer fresh" ? test::FakeReply::text("ok")
                                                                  : test::FakeReply::text("expired", "text/plain", 401);
    });
    // The lambda captures nothing, so its coroutine depends on no local variable after it is
    // suspended.
    auto renewal = std::make_shared<SessionRenewal>([]() -> QCoro::Task<std::optional<HttpHeaders>> {
        co_return HttpHeaders{{"authorization", "Bearer fresh"}};
    });
    HttpRequest request = HttpRequest::get(QUrl(server.url(QStringLiteral("/rest/ping"))));
    // The renewal travels with the request, and the chain calls on it when the server answers 401.
    request.extras.tokenRefresh = renewal;
    const test::RequestOutcome outcome = test::runRequest(http.main->send(request));
    ASSERT_TRUE(outcome.response);
    // One failed request gives one notice, which says that the token has expired or could not be
    // verified.
    EXPECT_EQ(logMessagesContaining(QStringLiteral("Token过期或验证失败")).size(), 1);
    registry.onTokenExpired = {};
}
