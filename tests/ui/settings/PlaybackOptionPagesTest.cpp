/*
 * Works the rows and fields of three settings pages as a user would, then checks what reached the
 * settings file. A press goes from the row into the settings section in memory and on to the file,
 * which stored() and storedHas() read back through a second store on the same path. A value a test
 * puts into `settings` is therefore not in the file until saveSection() or a page writes it, and
 * several checks lean on that. Playlists go from the database into the rows instead, and the
 * closing test calls autoDownloadChoices() with no page.
 */
#include "SettingsPagesFixture.h"

#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/TransformSettings.h"
#include "store/db/PlaylistQueries.h"
#include "ui/settings/AudioQualitySettingsModel.h"
#include "ui/settings/AutoDownloadChoices.h"

#include <QTest>

namespace vantelo::test {
namespace {

// The long audio, streaming quality and automatic download pages on screen,
// over the real settings file and library database.
class PlaybackOptionPagesTest : public SettingsPagesFixture {
protected:
    void SetUp() override
    {
        // The base has to run first: it fills the optional `services`, which the next line
        // dereferences. The pages are loaded last, so they find the database already in place.
        SettingsPagesFixture::SetUp();
        services->setDatabase(&database);
        loadPages();
    }
    // Needs a server in use, so a test calls useServer() before this or storePlaylists().
    QString currentServerId() const { return currentServerRecord(registry)->id(); }
    // Ties each list to the server in use through serverId. The type is navidrome whichever server
    // that is, and the Audio Station test still finds its list.
    void storePlaylists(const QList<std::pair<QString, QString>>& lists)
    {
        QList<PlaylistEntity> entities;
        for (const auto& [itemId, name] : lists) {
            Playlist playlist;
            playlist.type = QStringLiteral("navidrome");
            playlist.serverId = currentServerId();
            playlist.sectionId = QStringLiteral("default");
            playlist.itemId = itemId;
            playlist.name = name;
            entities << buildPlaylistEntity(playlist);
        }
        // Waits for the save to finish, so a page opened after this call can read the lists.
        awaitTask(PlaylistQueries(database).saveSongLists(entities));
    }
};

TEST_F(PlaybackOptionPagesTest, TypedDurationIsStoredFromThreeMinutesAndASmallerOneOnlyTells)
{
    // Set in memory only. The file has no player_settings key yet, so the storedHas() checks below
    // can tell that the field wrote nothing.
    settings.player.get().longAudioMinDuration = 9;
    open("/settings/long_audio", "longAudioSettingsPage");
    QQuickItem* field = screen.item(QStringLiteral("longAudioDurationField"));
    EXPECT_EQ(field->property("text").toString(), "9");

    // Emptied: nothing stored, nothing said.
    field->forceActiveFocus();
    // End puts the cursor behind the "9" wherever focusing left it; without it Backspace could
    // have nothing to delete.
    QTest::keyClick(&screen.window(), Qt::Key_End);
    QTest::keyClick(&screen.window(), Qt::Key_Backspace);
    drainEvents();
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_FALSE(storedHas("player_settings"));

    // "2": the toast, the stored duration stays.
    screen.type(QStringLiteral("2"));
    drainEvents();
    EXPECT_EQ(toasts(), QStringList{"Duration cannot be less than 3 minutes"});
    EXPECT_FALSE(storedHas("player_settings"));

    // "20" typed on: stored at its second digit, the typing goes on in the field.
    screen.type(QStringLiteral("0"));
    drainEvents();
    EXPECT_EQ(stored<PlayerSettings>().longAudioMinDuration, 20);
    // Still the one toast from the "2": storing 20 adds none.
    EXPECT_EQ(toasts().size(), 1);
    EXPECT_TRUE(field->hasActiveFocus());

    // Letters never reach the field.
    screen.type(QStringLiteral("x"));
    EXPECT_EQ(field->property("text").toString(), "20");
}

TEST_F(PlaybackOptionPagesTest, EachLongAudioSwitchWritesOnlyItsOwnSection)
{
    open("/settings/long_audio", "longAudioSettingsPage");
    ASSERT_TRUE(pressRow("excludeLongAudioRow"));
    EXPECT_TRUE(stored<PlayerSettings>().excludeLongAudio);
    // Asks for the key itself, because stored() returns a record whether or not the section was
    // ever written.
    EXPECT_FALSE(storedHas("personalization"));

    ASSERT_TRUE(pressRow("rememberLongAudioSpeedRow"));
    EXPECT_TRUE(stored<OtherSettings>().rememberLongAudioSpeed);
    ASSERT_TRUE(pressRow("saveLongAudioProgressRow"));
    EXPECT_TRUE(stored<PlayerSettings>().saveLongAudioProgress);
    // The speed switch lives in another section than the row pressed after it, and must still show
    // as on once that other section is written.
    EXPECT_TRUE(screen.item(QStringLiteral("rememberLongAudioSpeedRow"))->property("checked").toBool());

    // The rewind step reaches its listeners at once.
    int heard = 0;
    // rewindSeconds is an observable value, hence listen() here and value() below, where the other
    // switches are plain fields.
    settings.other.get().rewindSeconds.listen([&](const int& seconds) { heard = seconds; });
    QQuickItem* rewind = screen.item(QStringLiteral("rewindSecondsRow"));
    // Calls the row's `chosen` directly instead of opening its popup. The argument is passed as a
    // QVariant because invokeMethod matches the declared parameter type, and an untyped QML
    // parameter is a QVariant.
    QMetaObject::invokeMethod(rewind, "chosen", Q_ARG(QVariant, QVariant(10)));
    drainEvents();
    EXPECT_EQ(heard, 10);
    EXPECT_EQ(stored<OtherSettings>().rewindSeconds.value(), 10);
}

TEST_F(PlaybackOptionPagesTest, TranscodeFormatsFollowTheServerAndAnUnofferedOneIsKept)
{
    struct Case {
        const char* name;
        std::optional<MusicServerType> server;
        QStringList shown;
    };
    // The case without a server has to stay first: useServer() is not undone inside the loop, so
    // each later case replaces the server before it.
    const Case cases[] = {{"no server", std::nullopt, {"MP3"}},
                          {"plex", MusicServerType::plex, {"MP3"}},
                          {"audio station", MusicServerType::audioStation, {"MP3"}},
                          {"jellyfin", MusicServerType::jellyfin, {"MP3", "AAC"}},
                          {"navidrome", MusicServerType::navidrome, {"MP3", "OPUS", "AAC"}}};
    // Opus goes to the file before the first page opens. Navidrome, the last case, is the only one
    // that offers it, so the four before it show that merely opening the page does not replace a
    // stored format it cannot list.
    settings.transform.get().transcodeFormats = AudioFormat::opus;
    saveSection(settings.transform);
    for (const Case& c : cases) {
        if (c.server)
            useServer(*c.server, false);
        open("/settings/audio_quality", "audioQualitySettingsPage");
        EXPECT_EQ(rowTitles("transcodeFormatRow"), c.shown) << c.name;
        // With Plex the shown list is just MP3, so no row is checked, though opus stays stored.
        // With Navidrome the OPUS row exists and is the checked one.
        EXPECT_EQ(rowTitles("transcodeFormatRow", true),
                  c.shown.contains("OPUS") ? QStringList{"OPUS"} : QStringList{}) << c.name;
        EXPECT_EQ(stored<TransformSettings>().transcodeFormats, AudioFormat::opus) << c.name;
        // Leaves the page so that the next case comes to it afresh; open() only waits for an item
        // of that name and would be content with the previous case's page.
        screen.router().go(QStringLiteral("/"));
        drainEvents();
    }
    // Picking a row stores its format.
    open("/settings/audio_quality", "audioQualitySettingsPage");
    // Navidrome is still in use after the loop, which is why an AAC row is there to press.
    ASSERT_TRUE(pressTitled("transcodeFormatRow", QStringLiteral("AAC")));
    EXPECT_EQ(stored<TransformSettings>().transcodeFormats, AudioFormat::aac);
    EXPECT_EQ(rowTitles("transcodeFormatRow", true), QStringList{"AAC"});
}

TEST_F(PlaybackOptionPagesTest, QualityRowsRunHighestFirstAndTheDlnaSwitchIsNotOnTelevision)
{
    open("/settings/audio_quality", "audioQualitySettingsPage");
    const QStringList qualities{"Lossless (No transcoding)", "Very High (320K)", "High (256K)", "Standard (192K)",
                                "Low (128K)"};
    EXPECT_EQ(rowTitles("wifiQualityRow"), qualities);
    EXPECT_EQ(rowTitles("wifiQualityRow", true), QStringList{"Lossless (No transcoding)"});
    ASSERT_TRUE(pressTitled("wifiQualityRow", QStringLiteral("High (256K)")));
    // The row reading "High (256K)" stands for AudioQuality::higher; label and enumerator do not
    // match word for word.
    EXPECT_EQ(stored<TransformSettings>().wifiOnlineAudioQuality, AudioQuality::higher);
    EXPECT_EQ(rowTitles("wifiQualityRow", true), QStringList{"High (256K)"});
    ASSERT_TRUE(pressRow("dlnaCompatibleModeRow"));
    EXPECT_TRUE(stored<TransformSettings>().dlnaCompatibleMode);

    // Switched while the page is open, so the section must hide on a page already built, and the
    // quality rows must stay.
    screen.tvMode().setActive(true);
    drainEvents();
    EXPECT_FALSE(rowShown("dlnaModeSection"));
    EXPECT_EQ(rowTitles("wifiQualityRow"), qualities);
}

TEST_F(PlaybackOptionPagesTest, AudioStationOffersNoMostPlayedAndKeepsAnEarlierChoiceOfIt)
{
    // Comes before storePlaylists(), which reads this server's id.
    useServer(MusicServerType::audioStation, false);
    storePlaylists({{QStringLiteral("p1"), QStringLiteral("Road")}});
    // A choice this server has no row for. It must neither show up as a checked row nor be dropped
    // when another row is pressed.
    settings.transform.get().autoDownloadSongTypes = QStringList{"frequently_song"};
    saveSection(settings.transform);
    open("/settings/transform/auto_download", "autoDownloadSettingsPage");
    // The playlists come out of the database, so the test waits for the second row instead of
    // expecting it right after open().
    ASSERT_TRUE(waitUntil([&] { return rowTitles("autoDownloadRow").size() == 2; }));
    EXPECT_EQ(rowTitles("autoDownloadRow"), (QStringList{"Favorite Songs", "Road"}));
    EXPECT_TRUE(rowTitles("autoDownloadRow", true).isEmpty());

    ASSERT_TRUE(pressTitled("autoDownloadRow", QStringLiteral("Road")));
    // The press adds to the stored list: "frequently_song" stays in front and "song_list=" plus
    // the item id p1 follows. The second press takes out just that entry.
    EXPECT_EQ(stored<TransformSettings>().autoDownloadSongTypes, (QStringList{"frequently_song", "song_list=p1"}));
    ASSERT_TRUE(pressTitled("autoDownloadRow", QStringLiteral("Road")));
    EXPECT_EQ(stored<TransformSettings>().autoDownloadSongTypes, QStringList{"frequently_song"});
}

TEST_F(PlaybackOptionPagesTest, AutomaticDownloadListsTheLibrarysPlaylistsAndTheLastRowTellsWhen)
{
    useServer(MusicServerType::navidrome, false);
    open("/settings/transform/auto_download", "autoDownloadSettingsPage");
    // No playlists: the two built-in lists, the second one with the note.
    EXPECT_EQ(rowTitles("autoDownloadRow"), (QStringList{"Favorite Songs", "Frequently Played"}));
    const QString note = QStringLiteral(
        "After the application starts, if it is on a Wi-Fi network, it will automatically download the songs in the "
        "playlist.");
    // Reads every row of that name, shown or not, unlike rowTitles(), which skips hidden ones.
    const auto descriptions = [&] {
        QStringList texts;
        for (QQuickItem* row : screen.items(QStringLiteral("autoDownloadRow")))
            texts << row->property("description").toString();
        return texts;
    };
    EXPECT_EQ(descriptions(), (QStringList{"", note}));

    storePlaylists({{QStringLiteral("p1"), QStringLiteral("Road")}, {QStringLiteral("p2"), QStringLiteral("Rain")}});
    screen.router().go(QStringLiteral("/"));
    open("/settings/transform/auto_download", "autoDownloadSettingsPage");
    // Two built-in rows plus the two stored playlists make four.
    ASSERT_TRUE(waitUntil([&] { return rowTitles("autoDownloadRow").size() == 4; }));
    EXPECT_EQ(descriptions().last(), note);
    // The note has moved to the new last row; a copy left on "Frequently Played" would make this
    // 2.
    EXPECT_EQ(descriptions().count(note), 1);

    ASSERT_TRUE(pressTitled("autoDownloadRow", QStringLiteral("Favorite Songs")));
    ASSERT_TRUE(pressTitled("autoDownloadRow", QStringLiteral("Rain")));
    // Keys are stored in the order pressed, and a playlist's key carries its item id, p2, not its
    // name "Rain".
    EXPECT_EQ(stored<TransformSettings>().autoDownloadSongTypes, (QStringList{"starred_music", "song_list=p2"}));
    EXPECT_EQ(rowTitles("autoDownloadRow", true), (QStringList{"Favorite Songs", "Rain"}));

    ASSERT_TRUE(pressTitled("autoDownloadQualityRow", QStringLiteral("Low (128K)")));
    EXPECT_EQ(stored<TransformSettings>().autoDownloadAudioQuality, AudioQuality::low);
}

TEST(AutoDownloadChoicesTest, ALaterPlaylistWithTheSameKeyTakesTheEarlierOnesPlace)
{
    // The other two are copies of this one, so the three differ in nothing but itemId and name.
    Playlist first;
    first.itemId = QStringLiteral("7");
    first.name = QStringLiteral("Old name");
    Playlist other = first;
    other.itemId = QStringLiteral("8");
    other.name = QStringLiteral("Other");
    Playlist renamed = first;
    renamed.name = QStringLiteral("New name");
    const QList<AutoDownloadChoice> choices =
        autoDownloadChoices(MusicServerType::subsonic, {first, other, renamed});
    QStringList keys;
    QStringList texts;
    for (const AutoDownloadChoice& choice : choices) {
        keys << choice.key;
        texts << choice.text;
    }
    // Item 7 comes in twice, before and after 8. It is listed once, at the place of its first
    // appearance, with the name of its last.
    EXPECT_EQ(keys, (QStringList{"starred_music", "frequently_song", "song_list=7", "song_list=8"}));
    // mid(2) skips the two built-in choices, leaving "New name" for 7 and "Other" for 8.
    EXPECT_EQ(texts.mid(2), (QStringList{"New name", "Other"}));
}

} // namespace
} // namespace vantelo::test
