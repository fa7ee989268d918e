/*
 * Checks the JSON form of the settings records and how they come back from the store. A table from
 * section key to two functions hides the record types, so the same loops can treat all its records
 * as plain JSON: one function gives the never-saved record, the other loads the stored section.
 * The main rules are that an absent section gives the never-saved record, that one bad value drops
 * the whole section to it with one log line, and that reals stay reals across a restart. The last
 * tests cover listeners and values computed from a record.
 */
#include "core/settings/CustomContentSettings.h"
#include "core/settings/DesktopSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/LanguageSettings.h"
#include "core/settings/LyricsSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/ReplayGainSettings.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/ThemeSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/settings/WindowFrameSettings.h"

#include "SettingsFixture.h"

#include <functional>
#include <map>

using namespace vantelo;

namespace {

// Each record seen from outside: its never-saved JSON, and the JSON of what
// loading the stored section gives.
struct RecordOps {
    // Not the same as loading an empty object: a missing key may read as something other than the
    // never-saved value.
    std::function<Json()> neverSaved;
    // The store is passed in at each call because the table lives for the whole run, while every
    // test has a store of its own.
    std::function<Json(const SettingsStore&)> load;
};

// The record type is known only inside these two lambdas; callers see JSON alone. Neither lambda
// captures anything, so the pair can be kept for as long as needed.
template<SettingsRecord R>
RecordOps opsOf()
{
    return {[] { return R{}.toJson(); }, [](const SettingsStore& store) { return store.loadSection<R>().toJson(); }};
}

// The keys must match those of the records: tests store text under the key given here, but
// loadSection finds its key from the record type. With a wrong key the load would miss the stored
// text and quietly give the never-saved record.
const std::map<std::string, RecordOps>& records()
{
    static const std::map<std::string, RecordOps> all{
        {"player_settings", opsOf<PlayerSettings>()},
        {"transform_settings", opsOf<TransformSettings>()},
        {"play_mode_settings", opsOf<PlayModeSettings>()},
        {"replay_gain_settings", opsOf<ReplayGainSettings>()},
        {"other", opsOf<LanguageSettings>()},
        {"theme_settings", opsOf<ThemeSettings>()},
        {"personalization", opsOf<OtherSettings>()},
        {"sort_type_settings", opsOf<SortTypeSettings>()},
        {"gesture_settings", opsOf<GestureSettings>()},
        {"custom_content_settings", opsOf<CustomContentSettings>()},
        {"lyrics", opsOf<LyricsSettings>()},
        {"desktop_settings", opsOf<DesktopSettings>()},
        {"window_frame_settings", opsOf<WindowFrameSettings>()},
    };
    return all;
}

class SettingsRecordsTest : public test::SettingsFixture {
protected:
    // Stores `json` under `key` and loads the section through the store.
    Json loadStored(const std::string& key, const Json& json)
    {
        // Replaces the whole section, so keys stored by an earlier call in the same test are gone.
        putJson(key.c_str(), json);
        // at() throws on an unknown key, so a mistyped section name in a table fails the test.
        return records().at(key).load(settingsStore);
    }
    // Counts over the whole log of the test so far. A test that loads a section repeatedly has to
    // subtract an earlier count or expect the running total.
    int failureLines(const std::string& key)
    {
        return logMessagesContaining(QStringLiteral("读取配置 ") + QString::fromStdString(key) + QStringLiteral(" 失败: "))
            .size();
    }
};

} // namespace

// The never-saved record of every section, as written: every key in order,
// nulls included, enumerations in their stated form, reals as reals.
TEST_F(SettingsRecordsTest, NeverSavedRecordsAsWritten)
{
    // Kept as text and compared with the dump, so the order of the keys and the difference between
    // 16 and 16.0 both count.
    const std::map<std::string, std::string> expected{
        {"player_settings",
         R"({"enableLockLyric":false,"enableStatusBarLyric":false,"enableSystemStatusBarLyric":false,)"
         R"("showAllSongList":false,"privacyVersion":1,"stopWhenSongFinished":false,"autoPlayOnStart":false,)"
         R"("macStatusBarWidth":300,"longAudioMinDuration":7,"excludeLongAudio":false,"saveLongAudioProgress":false,)"
         R"("longAudioSpeed":1.0,"mpvAudioFormat":"s16","mpvAudioOutDriver":"auto","localVolume":1.0,)"
         R"("dlnaVolume":0.5,"userTipsFlags":[],"volumeFadeInOut":true})"},
        {"transform_settings",
         R"({"allowMobileStream":false,"ngOnlineAudioQuality":2,"wifiOnlineAudioQuality":0,"dlnaCompatibleMode":false,)"
         R"("transcodeFormats":1,"saveWhenStreaming":true,"autoDownloadSongTypes":null,"autoDownloadAudioQuality":0,)"
         R"("downloadLimit":2,"lastDownloadAudioQuality":0,"lastDownloadPath":null,"songCachePath":null})"},
        {"play_mode_settings",
         R"({"loopMode":false,"allSong":0,"localSong":0,"starredSong":0,"suggestSong":0,"albumSong":0,)"
         R"("playlistSong":0,"folderSong":0,"artistSong":0})"},
        {"replay_gain_settings", R"({"enable":false,"preferAlbumGain":true,"preAmplification":0.0})"},
        {"other", R"({"debugMode":null,"outputAudioTrack":false,"language":"system"})"},
        {"theme_settings",
         R"({"themeType":0,"transparentWindow":true,"customBackground":null,"customBackgroundBlur":null,)"
         R"("primaryColor":null,"ignoreEmptyLine":true,"playingLyricColor":null,"playingLyricTextSize":16.0,)"
         R"("controllerStyle":0,"albumCoverStyle":0,"musicControllerOffset":0,"powerSaveMode":true,)"
         R"("playingLyricCenter":true,"showSettingIcon":false})"},
        {"personalization",
         R"({"autoOpenPlayingPage":true,"autoKeepScreenOn":true,"allowPlayWithOtherApps":false,)"
         R"("showHomeSuggestion":false,"homeSuggestionType":0,"artistGrid":false,"showTitleInControlBar":false,)"
         R"("doubleClickToPlay":false,"rewindSeconds":15,"rememberLongAudioSpeed":false,"musicRoamingMode":false,)"
         R"("tvMode":false})"},
        {"sort_type_settings",
         R"({"albumSortType":1,"artistSortType":4,"allSongSortType":1,"localSongSortType":1,)"
         R"("starredSongSortType":10,"albumSongSortType":20,"songListSongSortType":18,"folderSortType":2,)"
         R"("genreSortType":2})"},
        {"gesture_settings",
         R"({"doubleTapBarCover":false,"doubleTapBarLyric":false,"doubleTapNowPlayingList":false,)"
         R"("preferTranslationLyricBar":false,"enableMusicBarSlideUpGesture":true})"},
        {"custom_content_settings", R"({"lyricEndingTips":null,"listEndingTips":null,"hitokotoForList":null,"quoteServiceUrl":null,)"
         R"("updateFileServerUrl":null,"updateDocsSiteUrl":null})"},
        {"lyrics",
         R"({"ignoreShortLyrics":false,"pipLyrics":0,"overlayLyrics":false,"overlayLyricsHeightOffset":0,)"
         R"("lockOverlayLyrics":false,"singleLineOverlayLyrics":false,"overlayLyricsColor":null,)"
         R"("overlayLyricsFontSize":16,"overlayLyricsWidthPercent":0.1,"overlayLyricsLeftPercent":0.1,)"
         R"("lyricsNotificationOffset":0.0})"},
        {"desktop_settings", R"({"systemHotkeyActions":[]})"},
        {"window_frame_settings", R"({"width":null,"height":null})"},
    };
    // Together with at() below, which throws on a missing key, equal sizes mean that both tables
    // hold the same sections.
    ASSERT_EQ(expected.size(), records().size());
    for (const auto& [key, ops] : records()) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ops.neverSaved().dump(), expected.at(key));
        // An absent section loads as the never-saved record, silently.
        EXPECT_EQ(ops.load(settingsStore), ops.neverSaved());
        // An object without keys reads every key's missing value; the records
        // whose missing values differ from their never-saved record differ here.
        Json fromEmpty = loadStored(key, Json::object());
        // A copy to be patched with the known differences, so the comparison at the end still
        // covers every other key.
        Json neverSaved = ops.neverSaved();
        // The never-saved record holds 0 for the eight modes, while a saved section that lacks one
        // of these keys reads it as 1.
        if (key == "play_mode_settings") {
            for (const char* k : {"allSong", "localSong", "starredSong", "suggestSong", "albumSong", "playlistSong",
                                  "folderSong", "artistSong"}) {
                EXPECT_EQ(fromEmpty[k], 1) << k; // shuffle
                neverSaved[k] = 1;
            }
        }
        // Null and an empty list are kept apart: the never-saved record has null, a saved section
        // without the key reads as [].
        if (key == "transform_settings") {
            EXPECT_EQ(fromEmpty["autoDownloadSongTypes"], Json::array());
            neverSaved["autoDownloadSongTypes"] = Json::array();
        }
        EXPECT_EQ(fromEmpty, neverSaved);
        // Missing keys are no failure: neither the absent section nor the empty object may log a
        // line.
        EXPECT_EQ(failureLines(key), 0);
    }
}

// One stored key at a time: what the section reads as, or "fail" when the
// whole section falls back to its defaults (with one failure line).
TEST_F(SettingsRecordsTest, StoredValuesReadStrictly)
{
    // Real fields come in two kinds. longAudioSpeed and the window width also accept an integer
    // and give it back as a real, so 2 becomes 2.0 and 1280 becomes 1280.0. playingLyricTextSize
    // and preAmplification refuse integers: 18.5 and 3.0 are read, 16 and 3 fail the section.
    struct Case {
        std::string section;
        std::string key;
        // Raw JSON text, parsed in the loop, so the table can tell 1 from 1.0 and a quoted "true"
        // from a bare one.
        std::string stored;
        std::string readAs; // the key's value after loading, or "fail"
    };
    // Enumerations go wrong in two ways. An unknown name becomes a fallback value and the section
    // survives: "f64" reads as "s16", "sndio" as "auto", and "dance" in the hotkey list as "none".
    // An index outside the range fails the whole section: themeType accepts 3 but not 4, and
    // albumSongSortType accepts 21 but not 22. A null isn't a failure for the fields tried here;
    // it reads as the missing value, as language gives "system".
    const Case cases[] = {
        {"player_settings", "enableLockLyric", "\"true\"", "fail"},
        {"player_settings", "privacyVersion", "1.0", "fail"},
        {"player_settings", "macStatusBarWidth", "4294967296", "fail"},
        {"player_settings", "longAudioSpeed", "2", "2.0"},
        {"player_settings", "localVolume", "0.25", "0.25"},
        {"player_settings", "dlnaVolume", "\"0.5\"", "fail"},
        {"player_settings", "mpvAudioFormat", "\"float\"", "\"float\""},
        {"player_settings", "mpvAudioFormat", "\"f64\"", "\"s16\""},
        {"player_settings", "mpvAudioFormat", "1", "fail"},
        {"player_settings", "mpvAudioOutDriver", "\"coreAudio\"", "\"coreAudio\""},
        {"player_settings", "mpvAudioOutDriver", "\"sndio\"", "\"auto\""},
        {"player_settings", "userTipsFlags", "[\"genre_partition_user_tips_flag\"]", "[\"genre_partition_user_tips_flag\"]"},
        {"player_settings", "userTipsFlags", "[1]", "fail"},
        {"transform_settings", "ngOnlineAudioQuality", "5", "5"},
        {"transform_settings", "ngOnlineAudioQuality", "6", "fail"},
        {"transform_settings", "wifiOnlineAudioQuality", "-1", "fail"},
        {"transform_settings", "transcodeFormats", "3", "3"},
        {"transform_settings", "transcodeFormats", "4", "fail"},
        {"transform_settings", "downloadLimit", "2.5", "fail"},
        {"transform_settings", "songCachePath", "\"/music/cache\"", "\"/music/cache\""},
        {"transform_settings", "songCachePath", "7", "fail"},
        {"play_mode_settings", "allSong", "2", "2"},
        {"play_mode_settings", "allSong", "3", "fail"},
        {"play_mode_settings", "loopMode", "1", "fail"},
        {"replay_gain_settings", "preAmplification", "3.0", "3.0"},
        {"replay_gain_settings", "preAmplification", "-2.5", "-2.5"},
        {"replay_gain_settings", "preAmplification", "3", "fail"},
        {"other", "debugMode", "true", "true"},
        {"other", "debugMode", "\"yes\"", "fail"},
        {"other", "language", "\"zhHant\"", "\"zhHant\""},
        {"other", "language", "null", "\"system\""},
        {"theme_settings", "themeType", "3", "3"},
        {"theme_settings", "themeType", "4", "fail"},
        {"theme_settings", "playingLyricTextSize", "18.5", "18.5"},
        {"theme_settings", "playingLyricTextSize", "16", "fail"},
        {"theme_settings", "customBackgroundBlur", "12.7", "12.7"},
        {"theme_settings", "customBackgroundBlur", "12", "fail"},
        {"theme_settings", "playingLyricColor", "4294967295", "4294967295"},
        {"theme_settings", "playingLyricColor", "\"#fff\"", "fail"},
        {"theme_settings", "controllerStyle", "2", "fail"},
        {"personalization", "homeSuggestionType", "1", "1"},
        {"personalization", "homeSuggestionType", "2", "fail"},
        {"personalization", "rewindSeconds", "10", "10"},
        {"personalization", "tvMode", "0", "fail"},
        {"sort_type_settings", "albumSongSortType", "21", "21"},
        {"sort_type_settings", "albumSongSortType", "22", "fail"},
        {"gesture_settings", "doubleTapBarCover", "true", "true"},
        {"gesture_settings", "enableMusicBarSlideUpGesture", "null", "true"},
        {"custom_content_settings", "hitokotoForList", "[\"a\",\"k\"]", "[\"a\",\"k\"]"},
        {"custom_content_settings", "lyricEndingTips", "[]", "fail"},
        // Written as an index; a name written by an earlier version still reads.
        {"lyrics", "pipLyrics", "\"doubleLine\"", "2"},
        {"lyrics", "pipLyrics", "\"tripleLine\"", "0"},
        {"lyrics", "pipLyrics", "1", "1"},
        {"lyrics", "pipLyrics", "3", "fail"},
        {"lyrics", "pipLyrics", "true", "fail"},
        {"lyrics", "overlayLyricsFontSize", "16.0", "fail"},
        {"lyrics", "overlayLyricsWidthPercent", "1", "fail"},
        {"lyrics", "lyricsNotificationOffset", "0.5", "0.5"},
        {"desktop_settings", "systemHotkeyActions", R"(["next","volumeUp","dance"])", R"(["next","volumeUp","none"])"},
        {"desktop_settings", "systemHotkeyActions", R"(["next",3])", "fail"},
        {"window_frame_settings", "width", "1280", "1280.0"},
        {"window_frame_settings", "width", "\"1280\"", "fail"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all rows fail at the same source lines.
        SCOPED_TRACE(c.section + " " + c.key + "=" + c.stored);
        // The log grows over the loop and many cases share a section, so only the difference
        // belongs to this case.
        const int before = failureLines(c.section);
        // The object holds just this one key and missing keys are accepted, so a failure can only
        // come from the value under test.
        const Json loaded = loadStored(c.section, Json{{c.key, Json::parse(c.stored)}});
        const int lines = failureLines(c.section) - before;
        if (c.readAs == "fail") {
            // A failure gives the never-saved record, not the missing values: allSong 3 leaves the
            // modes at 0, whereas an object without keys would give 1.
            EXPECT_EQ(loaded, records().at(c.section).neverSaved());
            EXPECT_EQ(lines, 1);
        } else {
            // Compared as dumped text, so that an integer 2 stored for longAudioSpeed has to come
            // back as 2.0.
            EXPECT_EQ(loaded[c.key].dump(), c.readAs);
            EXPECT_EQ(lines, 0);
        }
    }
}

TEST_F(SettingsRecordsTest, SectionsThatAreNotObjectsFallBackWithOneLine)
{
    // An array, text that doesn't parse and a bare number: each has to end in the same fallback,
    // without an exception reaching the caller.
    for (const QString& text : {QStringLiteral("[1,2]"), QStringLiteral("not json"), QStringLiteral("16")}) {
        putText("theme_settings", text);
        EXPECT_EQ(settingsStore.loadSection<ThemeSettings>().toJson(), ThemeSettings{}.toJson());
    }
    // One line for each of the three loads; the count must still be 3 after the empty text.
    EXPECT_EQ(failureLines("theme_settings"), 3);
    // The empty text is a missing section: no line.
    putText("theme_settings", QString());
    EXPECT_EQ(settingsStore.loadSection<ThemeSettings>().toJson(), ThemeSettings{}.toJson());
    EXPECT_EQ(failureLines("theme_settings"), 3);
}

TEST_F(SettingsRecordsTest, ChangedRecordsSurviveARestartWithRealsKept)
{
    ThemeSettings theme;
    // Whole-numbered reals are the critical case: written as 16, this size would be refused on
    // reading and take the whole section back to its defaults.
    theme.playingLyricTextSize = 16.0;
    theme.customBackgroundBlur = 3.0;
    // Above the signed 32-bit range, so this also checks that a colour keeps its full value.
    theme.primaryColor = 0xFF336699;
    theme.themeType = ThemeType::darkTheme;
    // Asserted, because after a failed save the checks below the restart would say nothing about
    // reading.
    ASSERT_TRUE(settingsStore.saveSection(theme));
    WindowFrameSettings frame{1280.0, 720.0};
    ASSERT_TRUE(settingsStore.saveSection(frame));
    // Filled by position: enable, preferAlbumGain, preAmplification. All three differ from the
    // never-saved false, true and 0.0, so a field lost on the way would show.
    ReplayGainSettings gain{true, false, 3.0};
    ASSERT_TRUE(settingsStore.saveSection(gain));
    DesktopSettings desktop{{HotKeyAction::next, HotKeyAction::closeWindow}};
    ASSERT_TRUE(settingsStore.saveSection(desktop));

    // Reopens the store from its file, so the checks below depend on what was written there.
    restart();
    // 16.0 is also the default size, so the loaded size alone couldn't tell a kept value from a
    // fallback; the stored text can.
    EXPECT_TRUE(storedText("theme_settings").contains(QStringLiteral("\"playingLyricTextSize\":16.0")));
    EXPECT_TRUE(storedText("theme_settings").contains(QStringLiteral("\"customBackgroundBlur\":3.0")));
    EXPECT_EQ(storedText("replay_gain_settings"),
              QStringLiteral(R"({"enable":true,"preferAlbumGain":false,"preAmplification":3.0})"));
    // Actions are stored by name, not by index as the play modes are. A renamed action would
    // therefore make saved files read as "none" for it.
    EXPECT_EQ(storedText("desktop_settings"), QStringLiteral(R"({"systemHotkeyActions":["next","closeWindow"]})"));
    EXPECT_EQ(settingsStore.loadSection<ThemeSettings>(), theme);
    EXPECT_EQ(settingsStore.loadSection<WindowFrameSettings>(), frame);
    EXPECT_EQ(settingsStore.loadSection<ReplayGainSettings>(), gain);
    EXPECT_EQ(settingsStore.loadSection<DesktopSettings>(), desktop);
    EXPECT_EQ(failureLines("theme_settings") + failureLines("replay_gain_settings"), 0);
}

TEST_F(SettingsRecordsTest, ObservableFieldsNotifyTheirListeners)
{
    ThemeSettings theme = settingsStore.loadSection<ThemeSettings>();
    std::vector<std::optional<qint64>> colours;
    theme.playingLyricColor.listen([&](const std::optional<qint64>& c) { colours.push_back(c); });
    theme.playingLyricColor = qint64(0xFF00FF00);
    theme.playingLyricColor = std::nullopt;
    // The colour starts out empty, so both assignments are changes and each calls the listener
    // once. Clearing the colour reaches it as an empty optional.
    EXPECT_EQ(colours, (std::vector<std::optional<qint64>>{0xFF00FF00, std::nullopt}));
    // A freshly loaded record has its own holders.
    EXPECT_EQ(settingsStore.loadSection<ThemeSettings>().playingLyricColor.listenerCount(), 0);
}

TEST(WindowFrameSettings, RestoredSizeAndLogLine)
{
    WindowFrameSettings onlyWidth{1280.0, std::nullopt};
    // Each side falls back alone: the missing height becomes 600 while the saved width stays 1280.
    EXPECT_EQ(onlyWidth.restoredSize(), QSizeF(1280, 600));
    // Whole sizes are logged with one decimal as well, so 1280 appears as 1280.0.
    EXPECT_EQ(onlyWidth.restoreLogLine(), QStringLiteral("恢复窗口信息：width:1280.0,height:600.0"));
    EXPECT_EQ(WindowFrameSettings{}.restoreLogLine(), QStringLiteral("恢复窗口信息：width:1000.0,height:600.0"));
    EXPECT_EQ((WindowFrameSettings{812.5, 640.0}.restoreLogLine()), QStringLiteral("恢复窗口信息：width:812.5,height:640.0"));
}

TEST(TransformSettings, DownloadLimitInBytesAndAutoDownloadSources)
{
    TransformSettings s;
    // The never-saved limit is 2, counted in units of 1024 * 1024 * 1024 bytes. That makes
    // 2147483648, one more than a signed 32-bit integer holds, so the multiplication has to start
    // from a qint64.
    EXPECT_EQ(s.downloadLimitBytes(), qint64(2) * 1024 * 1024 * 1024);
    // The never-saved list is null; callers get an empty list for it and need no null check of
    // their own.
    EXPECT_TRUE(s.autoDownloadSources().isEmpty());
    s.autoDownloadSongTypes = QStringList{QStringLiteral("starred_music")};
    EXPECT_EQ(s.autoDownloadSources(), QStringList{QStringLiteral("starred_music")});
}
