/*
 * Runs the load of all settings on a store prepared by each test and checks the global sections it
 * leaves behind. A test puts raw values into the store, calls load() and then compares the loaded
 * records, the stored text and the log. The stored version decides which migration steps run; a
 * step saves a section only when it changed something. A section that can't be read takes its
 * defaults without disturbing the others.
 */
#include "core/settings/LanguageSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SavedPlayQueue.h"
#include "core/settings/SettingsLoader.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/ThemeSettings.h"

#include "EventLoop.h"
#include "SettingsFixture.h"

using namespace vantelo;

namespace {

class SettingsLoaderTest : public test::SettingsFixture {
protected:
    // Waits for the loading task to finish, so a test can check the global sections right after
    // the call. The machine identity is made up and keeps the result independent of the computer.
    void load()
    {
        test::awaitTask(loadAllSettings(QStringLiteral("2.1.0"), [] {
            // The closure of this inner lambda is gone at the end of the statement while its
            // coroutine may still run, so it must stay free of captures.
            return []() -> QCoro::Task<MachineIdentity> {
                co_return MachineIdentity{QStringLiteral("MacBookPro"), QStringLiteral("18,3"),
                                          QStringLiteral("zhangsandeMacBookPro")};
            }();
        }));
    }
    void storeVersion(int version) { store().set(QStringLiteral("version"), qint64(version)); }
    QStringList migrationLines() { return logMessagesContaining(QStringLiteral("升级配置文件版本")); }
};

} // namespace

TEST_F(SettingsLoaderTest, EachSectionFallsBackAlone)
{
    // No migration step runs from version 3, so a log line or a write can't come from one.
    storeVersion(3);
    putText("theme_settings", QStringLiteral("[\"not\",\"an\",\"object\"]"));
    putJson("player_settings", Json{{"macStatusBarWidth", 420}});
    putJson("play_mode_settings", Json{{"loopMode", true}});
    putJson("other", Json{{"debugMode", true}, {"language", "es"}});
    load();
    EXPECT_EQ(themeSettings(), ThemeSettings{});
    EXPECT_EQ(playerSettings().macStatusBarWidth, 420);
    EXPECT_TRUE(playModeSettings().loopMode.value());
    EXPECT_EQ(playModeSettings().allSong, PlayMode::shuffle); // missing from a saved section
    EXPECT_TRUE(languageSettings().isDebugMode());
    EXPECT_EQ(languageSettings().language, QStringLiteral("es"));
    // One line in all, and the next check ties it to theme_settings: sections absent from the
    // store log nothing.
    EXPECT_EQ(logMessagesContaining(QStringLiteral("读取配置 ")).size(), 1);
    EXPECT_EQ(logMessagesContaining(QStringLiteral("读取配置 theme_settings 失败: ")).size(), 1);
    // Nothing is written back at load.
    EXPECT_EQ(storedText("theme_settings"), QStringLiteral("[\"not\",\"an\",\"object\"]"));
    EXPECT_TRUE(migrationLines().isEmpty());
    EXPECT_EQ(settingsVersion(), 3);
}

TEST_F(SettingsLoaderTest, FromVersionOneAlbumOrderBecomesTrackOrder)
{
    struct Case {
        int albumSongSortType;
        SortType expected;
        // Whether the step writes the section back, which it does only when it changed the order.
        bool saved;
    };
    const Case cases[] = {{int(SortType::albumAsc), SortType::trackAsc, true},
                          {int(SortType::albumDesc), SortType::albumDesc, false},
                          {int(SortType::idAsc), SortType::idAsc, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.albumSongSortType);
        storeVersion(1);
        putJson("sort_type_settings", Json{{"albumSongSortType", c.albumSongSortType}});
        const QString before = storedText("sort_type_settings");
        load();
        EXPECT_EQ(sortTypeSettings().albumSongSortType, c.expected);
        // The text put in has a single key and a save writes the whole record, so even a needless
        // save would change the text.
        EXPECT_EQ(storedText("sort_type_settings") != before, c.saved);
        EXPECT_EQ(storedJson("sort_type_settings")["albumSongSortType"], int(c.expected));
        // Starting from 1, the step from 2 follows in the same load, so the version ends at 3 and
        // not at 2.
        EXPECT_EQ(readSettingsVersion(), 3);
        EXPECT_EQ(settingsVersion(), 3);
    }
    // The log runs on through the loop: three loads leave three lines, whether or not the step
    // changed a value.
    EXPECT_EQ(migrationLines().filter(QStringLiteral("1 -> 2")).size(), 3);
}

TEST_F(SettingsLoaderTest, FromVersionTwoWhiteLyricColourFollowsTheTheme)
{
    struct Case {
        Json stored;
        std::optional<qint64> expected;
        bool saved;
    };
    // Only exactly 0xFFFFFFFF, opaque white, is cleared; one less, 0xFFFFFFFE, counts as a chosen
    // colour and stays.
    const Case cases[] = {{qint64(0xFFFFFFFF), std::nullopt, true},
                          {qint64(0xFFFFFFFE), qint64(0xFFFFFFFE), false},
                          {nullptr, std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        storeVersion(2);
        putJson("sort_type_settings", Json{{"albumSongSortType", int(SortType::albumAsc)}});
        // The size 20.0 differs from the default 16.0 and so shows that rewriting the colour keeps
        // the other fields.
        putJson("theme_settings", Json{{"playingLyricColor", c.stored}, {"playingLyricTextSize", 20.0}});
        const QString before = storedText("theme_settings");
        load();
        EXPECT_EQ(themeSettings().playingLyricColor.value(), c.expected);
        EXPECT_EQ(themeSettings().playingLyricTextSize.value(), 20.0);
        EXPECT_EQ(storedText("theme_settings") != before, c.saved);
        // The step from 1 has been done already: album order stays.
        EXPECT_EQ(sortTypeSettings().albumSongSortType, SortType::albumAsc);
        EXPECT_EQ(readSettingsVersion(), 3);
    }
    EXPECT_EQ(migrationLines(), QStringList(3, QStringLiteral("升级配置文件版本 2 -> 3")));
}

TEST_F(SettingsLoaderTest, NoStepRunsFromVersionThreeOrLater)
{
    // 7 is beyond the last step: the file loads as it is and its number isn't lowered to 3.
    for (int version : {3, 7}) {
        storeVersion(version);
        // This order and the white colour below are what the steps would rewrite, so a step run by
        // mistake would show.
        putJson("sort_type_settings", Json{{"albumSongSortType", int(SortType::albumAsc)}});
        putJson("theme_settings", Json{{"playingLyricColor", qint64(0xFFFFFFFF)}});
        load();
        EXPECT_EQ(sortTypeSettings().albumSongSortType, SortType::albumAsc);
        EXPECT_EQ(themeSettings().playingLyricColor.value(), qint64(0xFFFFFFFF));
        EXPECT_EQ(readSettingsVersion(), version);
    }
    EXPECT_TRUE(migrationLines().isEmpty());
}

TEST_F(SettingsLoaderTest, ClosedStoreGivesDefaults)
{
    // Written before the store closes, so getting the default width of 300 proves that this 420
    // was not read.
    putJson("player_settings", Json{{"macStatusBarWidth", 420}});
    closeSettingsStore();
    load();
    EXPECT_EQ(playerSettings(), PlayerSettings{});
    EXPECT_EQ(settingsVersion(), 0);
}

TEST_F(SettingsLoaderTest, EveryLoadGivesFreshObservableHolders)
{
    storeVersion(3);
    load();
    int calls = 0;
    themeSettings().showSettingIcon.listen([&](bool) { ++calls; });
    load();
    // A change from false to true, but the second load has replaced the holder that the listener
    // was added to. Listeners have to be added again after a load.
    themeSettings().showSettingIcon = true;
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(themeSettings().showSettingIcon.listenerCount(), 0);
}

TEST_F(SettingsLoaderTest, SavedPlayQueueIsOptional)
{
    storeVersion(3);
    load();
    EXPECT_EQ(savedPlayQueueJson(), std::nullopt);

    putJson("last_playlist", Json{{"id", "all_music"}, {"currentIndex", 2}});
    load();
    EXPECT_EQ(savedPlayQueueJson(), (Json{{"id", "all_music"}, {"currentIndex", 2}}));

    // Valid JSON but no object: the queue from the load before is dropped, not kept.
    putText("last_playlist", QStringLiteral("[2]"));
    load();
    EXPECT_EQ(savedPlayQueueJson(), std::nullopt);
    EXPECT_EQ(logMessagesContaining(QStringLiteral("读取配置 last_playlist 失败: ")).size(), 1);
}
