/*
 * Checks how loadAllSettings() fills the settings sections from stored texts, falls back to
 * defaults for unreadable ones and brings older configurations up to version 3. A test writes raw
 * sections and a version number, calls load(), then compares the values in memory, the stored
 * texts and the log lines. The steps run in order, 0 -> 1, 1 -> 2 and 2 -> 3, and a failed step
 * holds back those after it. Calling restart() and then load() shows what the next start reads
 * back.
 */
#include "app/settings/SettingsLoader.h"
#include "core/settings/SettingsSections.h"
#include "server/settings/ServerSettingsSections.h"
#include "core/settings/LanguageSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/ThemeSettings.h"
#include "server/records/ServerConfig.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/MusicServerSettings.h"

#include "EventLoop.h"
#include "tests/core/settings/SettingsFixture.h"

using namespace vantelo;

namespace {

// Adds the section holders and the loader call to the shared settings fixture. The holders stay
// the same objects across several loads in one test, while load() replaces what they hold.
class SettingsLoaderTest : public test::SettingsFixture {
protected:
    void load()
    {
        // Waits until the load has finished, so a test can check the results on the next line. The
        // version and the machine identity are fixed, which keeps the device record the same on
        // each machine.
        test::awaitTask(loadAllSettings(settings, serverSettings, *secrets,
                                        QStringLiteral("2.1.0"), [] {
            // The coroutine lambda captures nothing, so it does not matter that the lambda object
            // is gone once its task has been returned.
            return []() -> QCoro::Task<MachineIdentity> {
                co_return MachineIdentity{QStringLiteral("MacBookPro"), QStringLiteral("18,3"),
                                          QStringLiteral("zhangsandeMacBookPro")};
            }();
        }));
    }
    // Sets only the stored number and runs no step. A test that skips this call begins at version
    // 0, as a first start does.
    void storeVersion(int version) { store().set(QStringLiteral("version"), qint64(version)); }
    // Lines of failed steps begin with the same words, so an empty list means that no step ran and
    // none failed.
    QStringList migrationLines() { return logMessagesContaining(QStringLiteral("升级配置文件版本")); }

    SettingsSections settings{settingsStore};
    ServerSettingsSections serverSettings{settingsStore};
};

} // namespace

TEST_F(SettingsLoaderTest, EachSectionFallsBackAlone)
{
    storeVersion(3);
    // Valid JSON, but a list where the section needs an object. The three sections after it are
    // well formed and must load as usual.
    putText("theme_settings", QStringLiteral("[\"not\",\"an\",\"object\"]"));
    putJson("player_settings", Json{{"macStatusBarWidth", 420}});
    putJson("play_mode_settings", Json{{"loopMode", true}});
    putJson("other", Json{{"debugMode", true}, {"language", "es"}});
    load();
    EXPECT_EQ(settings.theme.get(), ThemeSettings{});
    EXPECT_EQ(settings.player.get().macStatusBarWidth, 420);
    EXPECT_TRUE(settings.playMode.get().loopMode.value());
    EXPECT_EQ(settings.playMode.get().allSong, PlayMode::shuffle); // missing from a saved section
    EXPECT_TRUE(settings.language.get().isDebugMode());
    EXPECT_EQ(settings.language.get().language, QStringLiteral("es"));
    // The first count takes in the read failures of every section and the second names one
    // section. Both being 1 means that the theme alone failed.
    EXPECT_EQ(logMessagesContaining(QStringLiteral("读取配置 ")).size(), 1);
    EXPECT_EQ(logMessagesContaining(QStringLiteral("读取配置 theme_settings 失败: ")).size(), 1);
    // Nothing is written back at load.
    EXPECT_EQ(storedText("theme_settings"), QStringLiteral("[\"not\",\"an\",\"object\"]"));
    EXPECT_TRUE(migrationLines().isEmpty());
    EXPECT_EQ(settingsStore.version(), 3);
}

// Only albumAsc is rewritten by the step from 1; the other sort types keep their value, and their
// stored text is left untouched.
TEST_F(SettingsLoaderTest, FromVersionOneAlbumOrderBecomesTrackOrder)
{
    struct Case {
        int albumSongSortType;
        SortType expected;
        bool saved;
    };
    const Case cases[] = {{int(SortType::albumAsc), SortType::trackAsc, true},
                          {int(SortType::albumDesc), SortType::albumDesc, false},
                          {int(SortType::idAsc), SortType::idAsc, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.albumSongSortType);
        storeVersion(1);
        putJson("sort_type_settings", Json{{"albumSongSortType", c.albumSongSortType}});
        // Kept to tell a rewritten section from one left alone. For albumAsc the text must differ
        // after the load, and for the other two cases it must be identical.
        const QString before = storedText("sort_type_settings");
        load();
        EXPECT_EQ(settings.sortType.get().albumSongSortType, c.expected);
        EXPECT_EQ(storedText("sort_type_settings") != before, c.saved);
        EXPECT_EQ(storedJson("sort_type_settings")["albumSongSortType"], int(c.expected));
        // readVersion() looks at the stored number and version() at the one in memory; after a
        // completed step they agree.
        EXPECT_EQ(settingsStore.readVersion(), 3);
        EXPECT_EQ(settingsStore.version(), 3);
    }
    // Each case goes back to version 1, so three loads log the step three times, even in the two
    // cases where it changed nothing.
    EXPECT_EQ(migrationLines().filter(QStringLiteral("1 -> 2")).size(), 3);
}

// The value 0xFFFFFFFF is replaced by no colour at all. 0xFFFFFFFE, just one less, counts as the
// user's own choice and stays.
TEST_F(SettingsLoaderTest, FromVersionTwoWhiteLyricColourFollowsTheTheme)
{
    struct Case {
        // Held as Json so that a case can store null as well as a number. Null already means no
        // colour, so nothing is saved for it.
        Json stored;
        std::optional<qint64> expected;
        bool saved;
    };
    // The cast keeps 0xFFFFFFFF as 4294967295, which a signed 32-bit integer could not hold.
    const Case cases[] = {{qint64(0xFFFFFFFF), std::nullopt, true},
                          {qint64(0xFFFFFFFE), qint64(0xFFFFFFFE), false},
                          {nullptr, std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        storeVersion(2);
        // A value the step from 1 would change, stored here to show that a start at version 2 does
        // not run that step.
        putJson("sort_type_settings", Json{{"albumSongSortType", int(SortType::albumAsc)}});
        putJson("theme_settings", Json{{"playingLyricColor", c.stored}, {"playingLyricTextSize", 20.0}});
        const QString before = storedText("theme_settings");
        load();
        EXPECT_EQ(settings.theme.get().playingLyricColor.value(), c.expected);
        // The text size shares the section with the colour and must survive when the section is
        // rewritten.
        EXPECT_EQ(settings.theme.get().playingLyricTextSize.value(), 20.0);
        EXPECT_EQ(storedText("theme_settings") != before, c.saved);
        // The step from 1 has been done already: album order stays.
        EXPECT_EQ(settings.sortType.get().albumSongSortType, SortType::albumAsc);
        EXPECT_EQ(settingsStore.readVersion(), 3);
    }
    // One line for each of the three cases and no others, so the step 1 -> 2 was not even logged.
    EXPECT_EQ(migrationLines(), QStringList(3, QStringLiteral("升级配置文件版本 2 -> 3")));
}

TEST_F(SettingsLoaderTest, NoStepRunsFromVersionThreeOrLater)
{
    // Both sections hold values that the steps would rewrite if they ran. Version 7 lies above the
    // newest known one and must stay 7, not fall back to 3.
    for (int version : {3, 7}) {
        storeVersion(version);
        putJson("sort_type_settings", Json{{"albumSongSortType", int(SortType::albumAsc)}});
        putJson("theme_settings", Json{{"playingLyricColor", qint64(0xFFFFFFFF)}});
        load();
        EXPECT_EQ(settings.sortType.get().albumSongSortType, SortType::albumAsc);
        EXPECT_EQ(settings.theme.get().playingLyricColor.value(), qint64(0xFFFFFFFF));
        EXPECT_EQ(settingsStore.readVersion(), version);
    }
    EXPECT_TRUE(migrationLines().isEmpty());
}

TEST_F(SettingsLoaderTest, ClosedStoreGivesDefaults)
{
    putJson("player_settings", Json{{"macStatusBarWidth", 420}});
    // Closed only after 420 was written, so finding the default below shows that the load did not
    // get the stored value.
    settingsStore.close();
    load();
    EXPECT_EQ(settings.player.get(), PlayerSettings{});
    // The steps run on the defaults; nothing can be written.
    EXPECT_EQ(settingsStore.version(), 3);
    // A closed store reads as version 0, although the version in memory has moved on to 3.
    EXPECT_EQ(settingsStore.readVersion(), 0);
}

TEST_F(SettingsLoaderTest, EveryLoadGivesFreshObservableHolders)
{
    storeVersion(3);
    load();
    int calls = 0;
    // This listener sits on the holder made by the first load. The second load puts a new one in
    // its place, so the change below does not reach it and `calls` stays 0. Code that wants to
    // follow a setting has to listen after the load.
    settings.theme.get().showSettingIcon.listen([&](bool) { ++calls; });
    load();
    settings.theme.get().showSettingIcon = true;
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(settings.theme.get().showSettingIcon.listenerCount(), 0);
}

TEST_F(SettingsLoaderTest, SavedPlayQueueIsOptional)
{
    storeVersion(3);
    load();
    EXPECT_EQ(settingsStore.savedPlayQueue(), std::nullopt);

    putJson("last_playlist", Json{{"id", "all_music"}, {"currentIndex", 2}});
    load();
    EXPECT_EQ(settingsStore.savedPlayQueue(), (Json{{"id", "all_music"}, {"currentIndex", 2}}));

    // A list is valid JSON but no saved queue, so the result is empty, as for a missing section.
    putText("last_playlist", QStringLiteral("[2]"));
    load();
    EXPECT_EQ(settingsStore.savedPlayQueue(), std::nullopt);
    // The log covers all three loads, so a single line also shows that a missing queue is not
    // reported as a failure.
    EXPECT_EQ(logMessagesContaining(QStringLiteral("读取配置 last_playlist 失败: ")).size(), 1);
}

namespace {

// `levels` lists inside one another, as JSON text.
std::string nestedLists(int levels) { return std::string(size_t(levels), '[') + std::string(size_t(levels), ']'); }

} // namespace

TEST_F(SettingsLoaderTest, SectionsNestedTooDeeplyFallBackAndStartUpGoesOn)
{
    storeVersion(3);
    // Code that calls itself once per level could run out of stack at this depth. Both sections
    // holding it must be refused with a log line, while the player section still loads.
    const std::string deep = nestedLists(100'000);
    putText("last_playlist", QString::fromStdString(R"({"id":"all_music","songs":)" + deep + "}"));
    putText("library_settings", QString::fromStdString(R"({"apiType":0,"loginInfo":)" + deep + "}"));
    putJson("player_settings", Json{{"macStatusBarWidth", 420}});
    load();
    EXPECT_EQ(settingsStore.savedPlayQueue(), std::nullopt);
    // The section falls back to its default, just as it does for a value of the wrong shape.
    EXPECT_EQ(serverSettings.musicServer.get().value().loginInfo, MusicServerSettings{}.loginInfo);
    EXPECT_EQ(settings.player.get().macStatusBarWidth, 420);
    EXPECT_EQ(logMessagesContaining(QStringLiteral("读取配置 last_playlist 失败: ")).size(), 1);
    EXPECT_EQ(logMessagesContaining(QStringLiteral("读取配置 library_settings 失败: ")).size(), 1);

    // Nesting a real section could have still reads.
    putText("last_playlist", QString::fromStdString(R"({"id":"all_music","songs":)" + nestedLists(200) + "}"));
    load();
    // 200 lists inside the outer object are accepted, so the limit lies somewhere between that and
    // the 100,000 refused above.
    EXPECT_TRUE(settingsStore.savedPlayQueue());
}

namespace {

// A "library_settings" record of configuration version 0.
Json legacyServer(MusicServerType kind, Json loginInfo, const char* mainHost = "http://10.0.0.2:4533/")
{
    // The cases vary only the server type, the login data and the main host. `mainHost` and
    // `bakHost` are expected to become the first and second host of the new record.
    return Json{{"apiType", int(kind)},
                {"mainHost", mainHost},
                {"bakHost", "https://music.example.org/"},
                {"synoConnectId", "qc-id"},
                {"loginInfo", std::move(loginInfo)},
                {"username", "alice"},
                {"password", "pw"},
                {"lastScanTime", "2021-05-01 08:00:00"},
                {"searchHistory", {"jazz", "周杰伦"}}};
}

} // namespace

TEST_F(SettingsLoaderTest, FirstStartWritesOnlyTheVersion)
{
    load();
    // All three steps run and are logged even though the store is empty and there is nothing to
    // convert.
    EXPECT_EQ(migrationLines(), (QStringList{QStringLiteral("升级配置文件版本 0 -> 1"), QStringLiteral("升级配置文件版本 1 -> 2"),
                                             QStringLiteral("升级配置文件版本 2 -> 3")}));
    // No section of defaults is saved by the steps or the load; the version is the only key
    // written.
    EXPECT_EQ(store().keys(), QStringList{QStringLiteral("version")});
    restart();
    EXPECT_EQ(settingsStore.readVersion(), 3);
    EXPECT_TRUE(serverSettings.clientDevice.get()->servers().isEmpty());
    EXPECT_EQ(serverSettings.clientDevice.get()->clientVersion, QStringLiteral("2.1.0"));
}

TEST_F(SettingsLoaderTest, FromVersionZeroABlankMainHostAddsNoServer)
{
    // An empty text and one of spaces both count as no host. The backup host is filled in both
    // cases, so it does not make a server by itself.
    for (const char* blank : {"", "   "}) {
        storeVersion(0);
        putJson("library_settings", legacyServer(MusicServerType::subsonic, Json::object(), blank));
        load();
        EXPECT_TRUE(serverSettings.clientDevice.get()->servers().isEmpty());
        EXPECT_FALSE(store().contains(QStringLiteral("music_server")));
        EXPECT_EQ(settingsStore.readVersion(), 3);
        // Both search entries stay although no server was made; only the login data is dropped.
        EXPECT_EQ(serverSettings.musicServer.get().value().searchHistory.size(), 2);
        // Its login data has no server to go with and leaves the settings file.
        EXPECT_EQ(serverSettings.musicServer.get().value().password, std::nullopt);
        EXPECT_FALSE(storedText("library_settings").contains(QLatin1String("\"pw\"")));
    }
}

TEST_F(SettingsLoaderTest, FromVersionZeroTheLegacyServerBecomesAServerRecord)
{
    struct Case {
        MusicServerType kind;
        Json loginInfo;
        // Looks at the part of the credentials that depends on the server type; what the types
        // share is checked in the loop.
        std::function<void(const ServerCredentials&)> check;
    };
    // Each row shows where the login data of one type ends up. For Navidrome `s`, `t` and `u`
    // become salt, token and user name; for Emby and Jellyfin `Token` and `UserId` become `token`
    // and `userId`; a `Token` of Plex is not taken over.
    const Case cases[] = {
        {MusicServerType::navidrome, Json{{"s", "salt"}, {"t", "tok"}, {"u", "alice"}},
         [](const ServerCredentials& c) {
             // A failed ASSERT returns from this lambda only, which is enough to keep the next
             // line from reading an empty optional.
             ASSERT_TRUE(c.navidromeToken);
             EXPECT_EQ(*c.navidromeToken, (NavidromeToken{QString(), false, QString(), QStringLiteral("salt"),
                                                          QStringLiteral("tok"), QString(), QStringLiteral("alice")}));
         }},
        // Missing legacy values read as empty texts.
        {MusicServerType::navidrome, Json{{"s", "salt"}},
         [](const ServerCredentials& c) {
             ASSERT_TRUE(c.navidromeToken);
             EXPECT_EQ(c.navidromeToken->subsonicSalt, QStringLiteral("salt"));
             EXPECT_EQ(c.navidromeToken->subsonicToken, QString());
             EXPECT_EQ(c.navidromeToken->username, QString());
         }},
        {MusicServerType::audioStation, Json{{"cookies", "id=abc"}, {"deviceId", "dev-1"}},
         [](const ServerCredentials& c) {
             EXPECT_EQ(c.cookies, QStringLiteral("id=abc"));
             EXPECT_EQ(c.audioStationToken, (AudioStationToken{QString(), QStringLiteral("dev-1")}));
             EXPECT_EQ(c.qcId, QStringLiteral("qc-id"));
         }},
        {MusicServerType::emby, Json{{"Token", "emby-token"}, {"UserId", "u-1"}},
         [](const ServerCredentials& c) {
             EXPECT_EQ(c.token, QStringLiteral("emby-token"));
             EXPECT_EQ(c.userId, QStringLiteral("u-1"));
         }},
        {MusicServerType::jellyfin, Json{{"Token", "jf-token"}},
         [](const ServerCredentials& c) {
             EXPECT_EQ(c.token, QStringLiteral("jf-token"));
             // A missing user id stays without a value here, unlike the missing Navidrome texts,
             // which become empty.
             EXPECT_EQ(c.userId, std::nullopt);
         }},
        {MusicServerType::plex, Json{{"Token", "ignored"}},
         [](const ServerCredentials& c) {
             EXPECT_EQ(c.token, std::nullopt);
             EXPECT_FALSE(c.navidromeToken);
         }},
        {MusicServerType::subsonic, Json::object(),
         [](const ServerCredentials& c) { EXPECT_FALSE(c.audioStationToken); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(serverTypeName(c.kind).toStdString() + " " + c.loginInfo.dump());
        // Removes the record written by the case before, so that the server counted below comes
        // from this case alone.
        store().remove(QStringLiteral("music_server"));
        storeVersion(0);
        putJson("library_settings", legacyServer(c.kind, c.loginInfo));
        load();
        ASSERT_EQ(serverSettings.clientDevice.get()->servers().size(), 1);
        const ServerConfig& server = *serverSettings.clientDevice.get()->servers().first();
        // The converted server is also made the current one, so the user need not choose it after
        // the upgrade.
        EXPECT_EQ(serverSettings.clientDevice.get()->currentServerId, server.id());
        EXPECT_EQ(server.serverType, c.kind);
        ASSERT_EQ(server.hosts.size(), 2);
        // The order matters: the main host comes first and the backup host second.
        EXPECT_EQ(server.hosts[0].url, QStringLiteral("http://10.0.0.2:4533/"));
        EXPECT_EQ(server.hosts[1].url, QStringLiteral("https://music.example.org/"));
        for (const HostInfo& host : server.hosts) {
            EXPECT_FALSE(host.canModify);
            EXPECT_FALSE(host.cellularPreferred);
            EXPECT_EQ(host.audioQuality, std::nullopt);
        }
        EXPECT_EQ(server.username(), QStringLiteral("alice"));
        ASSERT_EQ(server.credentials().size(), 1u);
        EXPECT_EQ(server.credentials()[0].password, QStringLiteral("pw"));
        c.check(server.credentials()[0]);
        EXPECT_EQ(settingsStore.readVersion(), 3);

        // Stored, and read back by the next start.
        restart();
        load();
        // Still one server: the stored version is 3 by now, so the step does not run again and add
        // a second.
        ASSERT_EQ(serverSettings.clientDevice.get()->servers().size(), 1);
        EXPECT_EQ(serverSettings.clientDevice.get()->servers().first()->credentials()[0].password, QStringLiteral("pw"));
        // The legacy record keeps serving its search history, without its secrets.
        EXPECT_EQ(serverSettings.musicServer.get().value().searchHistory,
                  (QStringList{QStringLiteral("jazz"), QStringLiteral("周杰伦")}));
        EXPECT_EQ(serverSettings.musicServer.get().value().password, std::nullopt);
        EXPECT_FALSE(storedText("library_settings").contains(QLatin1String("\"pw\"")));
        // The password field is stored as null and the login data as an empty object; the rest of
        // the record remains for its search history.
        EXPECT_EQ(storedJson("library_settings")["password"], Json());
        EXPECT_EQ(storedJson("library_settings")["loginInfo"], Json::object());
        // The password can be read back from the record, yet its plain text is not in the stored
        // section. The search includes the quotes, so the two letters inside another word would
        // not match.
        EXPECT_FALSE(storedText("music_server").contains(QLatin1String("\"pw\"")));
    }
}

TEST_F(SettingsLoaderTest, AFailedStepIsTriedAgainAtTheNextStart)
{
    storeVersion(0);
    // The number 5 stands where the step needs a text, which makes the step 0 -> 1 fail.
    putJson("library_settings", legacyServer(MusicServerType::navidrome, Json{{"s", 5}, {"t", "tok"}, {"u", "alice"}}));
    putJson("sort_type_settings", Json{{"albumSongSortType", int(SortType::albumAsc)}});
    load();
    const QStringList failures = logMessagesContaining(QStringLiteral("升级配置文件版本 0 -> 1 失败: "));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].endsWith(QStringLiteral("\"s\" is not a text"))) << failures[0].toStdString();
    // Neither the stored version nor the one in memory moves on. That is what makes the next start
    // try the same step again.
    EXPECT_EQ(settingsStore.readVersion(), 0);
    EXPECT_EQ(settingsStore.version(), 0);
    EXPECT_TRUE(serverSettings.clientDevice.get()->servers().isEmpty());
    // The later steps wait for the failed one.
    EXPECT_EQ(settings.sortType.get().albumSongSortType, SortType::albumAsc);
    // The filter also matches a failure line of that step, so none appearing means it was not
    // attempted.
    EXPECT_TRUE(migrationLines().filter(QStringLiteral("1 -> 2")).isEmpty());
    // The legacy record is still whole.
    EXPECT_EQ(storedJson("library_settings")["password"], "pw");

    // The next start finds readable data and completes every step.
    putJson("library_settings", legacyServer(MusicServerType::navidrome, Json{{"s", "5"}, {"t", "tok"}, {"u", "alice"}}));
    restart();
    load();
    EXPECT_EQ(settingsStore.readVersion(), 3);
    ASSERT_EQ(serverSettings.clientDevice.get()->servers().size(), 1);
    EXPECT_EQ(serverSettings.clientDevice.get()->servers().first()->credentials()[0].navidromeToken->subsonicSalt,
              QStringLiteral("5"));
    // albumAsc was still stored, so the step from 1 finds it now and turns it into trackAsc.
    EXPECT_EQ(settings.sortType.get().albumSongSortType, SortType::trackAsc);
}

TEST_F(SettingsLoaderTest, DeviceRecordTakesTheRunningVersionInMemoryOnly)
{
    storeVersion(3);
    load();
    ServerCredentials bob;
    bob.username = QStringLiteral("bob");
    addServerToClientDevice(*serverSettings.clientDevice.get(),
                            newServerConfig({bob}, {HostInfo{QStringLiteral("http://127.0.0.1:4040/")}},
                                            MusicServerType::subsonic));
    saveMusicServerConfig(serverSettings, *secrets, nullptr);
    // An explicit save does write the running version, which gives the second load an older number
    // to meet.
    EXPECT_EQ(storedJson("music_server")["clientVersion"], "2.1.0");
    restart();
    // Called directly because load() always passes 2.1.0, and here a newer program has to start on
    // the same data.
    test::awaitTask(loadAllSettings(settings, serverSettings, *secrets,
                                    QStringLiteral("2.2.0"), [] {
        return []() -> QCoro::Task<MachineIdentity> { co_return MachineIdentity{}; }();
    }));
    EXPECT_EQ(serverSettings.clientDevice.get()->clientVersion, QStringLiteral("2.2.0"));
    // The load updates the version in memory but saves nothing, so the stored record keeps 2.1.0.
    EXPECT_EQ(storedJson("music_server")["clientVersion"], "2.1.0");
    EXPECT_EQ(serverSettings.clientDevice.get()->servers().size(), 1);
}
