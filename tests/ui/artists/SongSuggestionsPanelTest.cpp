/*
 * Checks song suggestions from the plain functions that cut and label a list, through the two
 * section models, up to the QML panel. In the panel tests a playing song makes the suggestion
 * holder load, and the holder's state fills the rows of the similar and hot sections. A test can
 * also feed lists with an UpdateSuggestionEvent, whose first list is the hot songs and second the
 * similar ones. Starting a song brings a load of its own, so a test that has played something
 * waits for that load before feeding lists, or they would be replaced.
 */
#include "ui/artists/SongSuggestionsModel.h"

#include "core/shell/SharedUiState.h"
#include "library/home/SuggestionBloc.h"
#include "library/lists/ListRequests.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/player/PlayerController.h"
#include "playback/sleep/SleepTimer.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"

#include "QmlScreen.h"
#include "tests/library/support/SuggestionFixture.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// The number is in both the id and the title, so song 1 is "s1" with the title "Song 1" and can be
// recognised after a list is cut.
SongEntity namedSong(int n)
{
    Song song;
    song.serverType = QStringLiteral("subsonic");
    song.id = QStringLiteral("s%1").arg(n);
    song.title = QStringLiteral("Song %1").arg(n);
    return buildSongModel(song);
}

// Counting starts at 1, so a list that is not empty begins with "s1". The limit test relies on
// this.
QList<SongEntity> namedSongs(int count)
{
    QList<SongEntity> songs;
    for (int n = 1; n <= count; ++n)
        songs.append(namedSong(n));
    return songs;
}

// The table holds two rules. Rows are the smaller of song count and limit: 25 songs at limit 10
// give 10, and 2 at limit 3 give 2. Loading is passed on only when there are no songs, so 5 songs
// under refresh show 3 rows and no spinner.
TEST(SuggestionSection, ListsAtMostItsLimitAndShowsLoadingOnlyWhenEmpty)
{
    const struct {
        const char* name;
        int songs;
        bool loading;
        qsizetype limit;
        qsizetype shown;
        bool shownLoading;
    } cases[] = {
        {"25 hot songs", 25, false, 10, 10, false},
        {"2 similar songs", 2, false, 3, 2, false},
        {"rows stay while a refresh runs", 5, true, 3, 3, false},
        {"first load", 0, true, 10, 0, true},
        {"nothing found", 0, false, 10, 0, false},
    };
    for (const auto& c : cases) {
        const SuggestionSection section = suggestionSection(namedSongs(c.songs), c.loading, c.limit);
        EXPECT_EQ(section.songs.size(), c.shown) << c.name;
        EXPECT_EQ(section.loading, c.shownLoading) << c.name;
        // The cut takes songs from the front. An empty list has no first song to look at.
        if (!section.songs.isEmpty())
            EXPECT_EQ(section.songs.first().id, QStringLiteral("s1")) << c.name;
    }
}

// Artists are joined by a slash and the album follows " - ". Without artists the separator stays,
// so the subtitle begins with it.
TEST(SuggestionSubtitle, JoinsArtistsThenTheAlbum)
{
    SongEntity song = namedSong(1);
    song.artists = {QStringLiteral("A"), QStringLiteral("B")};
    song.album = QStringLiteral("Album");
    EXPECT_EQ(suggestionSubtitle(song), QStringLiteral("A/B - Album"));
    song.artists.clear();
    EXPECT_EQ(suggestionSubtitle(song), QStringLiteral(" - Album"));
}

// The panel over a real suggestion holder and player, its songs stored
// from the Subsonic fake.
class SongSuggestionsPanelTest : public test::SuggestionFixture {
protected:
    void TearDown() override
    {
        // The panel goes first, while the holder, the services and the player it is bound to still
        // exist.
        screen.reset();
        SuggestionFixture::TearDown();
    }
    // The screen is built here and not with the fixture, so a test can change the server kind
    // before the panel exists. The panel gets plain pointers; the fixture keeps the objects.
    bool showPanel()
    {
        screen.emplace(bus, QSize(480, 900));
        return screen->load(QStringLiteral("ui/artists/SongSuggestionsPanel.qml"),
                            {{QStringLiteral("suggestions"), QVariant::fromValue<QObject*>(&suggestions)},
                             {QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)}});
    }
    // The rows of a section ("similarSongsSection", "hotSongsSection"), by title.
    QList<QQuickItem*> rowsOf(const QString& section) const
    {
        QList<QQuickItem*> rows;
        // Both sections use the same object name for their rows, so a row is assigned by its
        // visual parent.
        QQuickItem* parent = screen->item(section);
        for (QQuickItem* row : screen->items(QStringLiteral("suggestionRow")))
            if (row->parentItem() == parent)
                rows.append(row);
        return rows;
    }
    // Gives null when no row has the title; playNextOf() accepts that and returns null in turn.
    QQuickItem* rowTitled(const QString& section, const QString& title) const
    {
        for (QQuickItem* row : rowsOf(section))
            if (row->property("title").toString() == title)
                return row;
        return nullptr;
    }
    static QQuickItem* playNextOf(QQuickItem* row)
    {
        return row ? row->findChild<QQuickItem*>(QStringLiteral("suggestionPlayNext")) : nullptr;
    }

    // Members are built in this order and destroyed in reverse. The services take the sleep timer,
    // so it must stand before them, and the screen stands last because it shows the others.
    SleepTimer sleepTimer{player, bus};
    NowPlayingServices services{player, playerEvents, sleepTimer, registry, database};
    SuggestionBloc suggestions{registry, database, player, playerEvents, bus};
    std::optional<test::QmlScreen> screen;
};

TEST_F(SongSuggestionsPanelTest, ListsThreeSimilarAndTenHotSongsOfTheSongPlaying)
{
    // The panel is up before anything plays, so the lists have to reach it through the holder's
    // change of state.
    ASSERT_TRUE(showPanel()) << screen->errors().toStdString();
    play({QStringLiteral("s1"), QStringLiteral("s2")});
    ASSERT_TRUE(test::waitUntil([&] { return suggestions.state().phase == SuggestionPhase::loaded; }));
    // The state can be loaded before QML has made the rows; draining the events lets the panel
    // catch up.
    test::drainEvents();
    EXPECT_EQ(rowsOf(QStringLiteral("similarSongsSection")).size(), 3);
    EXPECT_EQ(rowsOf(QStringLiteral("hotSongsSection")).size(), 10);
    EXPECT_EQ(screen->texts(QStringLiteral("suggestionSectionTitle")),
              (QStringList{QStringLiteral("Similar Songs"), QStringLiteral("Hot Songs")}));
}

// A queued song has no play-next button and plays at its place; another
// song is queued after the current one by its button.
TEST_F(SongSuggestionsPanelTest, QueuedSongsHaveNoPlayNextButtonAndPlayInPlace)
{
    ASSERT_TRUE(showPanel()) << screen->errors().toStdString();
    play({QStringLiteral("s1"), QStringLiteral("s2")});
    // The holder's own load first, so that it does not replace the lists fed here.
    ASSERT_TRUE(test::waitUntil([&] { return suggestions.state().phase == SuggestionPhase::loaded; }));
    // The queue holds s1 and s2, so of these hot songs s2 is already queued and s5 is not.
    suggestions.add(UpdateSuggestionEvent{{stored(QStringLiteral("s2")), stored(QStringLiteral("s5"))}, {}});
    test::drainEvents();
    QQuickItem* queued = rowTitled(QStringLiteral("hotSongsSection"), stored(QStringLiteral("s2")).title);
    QQuickItem* fresh = rowTitled(QStringLiteral("hotSongsSection"), stored(QStringLiteral("s5")).title);
    ASSERT_NE(queued, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(playNextOf(queued)->isVisible());
    EXPECT_TRUE(playNextOf(fresh)->isVisible());

    // The click lands on the row itself, which should move the player to the s2 already in the
    // queue.
    ASSERT_TRUE(screen->click(queued));
    ASSERT_TRUE(test::waitUntil([&] { return player.currentSong() && player.currentSong()->itemId.text() == QStringLiteral("s2"); }));
    EXPECT_EQ(queuedIds(), (QStringList{QStringLiteral("s1"), QStringLiteral("s2")})) << "no second copy";

    // The new song playing brings its own suggestions: feed the lists again once they are in.
    ASSERT_TRUE(test::waitUntil([&] { return suggestions.state().phase == SuggestionPhase::loaded; }));
    suggestions.add(UpdateSuggestionEvent{{stored(QStringLiteral("s2")), stored(QStringLiteral("s5"))}, {}});
    test::drainEvents();
    const QString freshTitle = stored(QStringLiteral("s5")).title;
    // The row is looked up again because feeding the lists may have replaced the items found
    // earlier.
    ASSERT_TRUE(screen->click(playNextOf(rowTitled(QStringLiteral("hotSongsSection"), freshTitle))));
    ASSERT_TRUE(test::waitUntil([&] { return queuedIds().size() == 3; }));
    // s2 is current, so "next" is the place after it, here the end of the queue.
    EXPECT_EQ(queuedIds(), (QStringList{QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s5")}));
    test::drainEvents();
    // No new lists were fed since the click, so the button has to follow the queue itself.
    EXPECT_FALSE(playNextOf(rowTitled(QStringLiteral("hotSongsSection"), freshTitle))->isVisible()) << "queued now";
}

// While the first suggestions load both sections spin, and their rows
// replace the spinners; a holder that found nothing shows "No Data" twice.
TEST_F(SongSuggestionsPanelTest, LoadingShowsSpinnersAndNothingFoundShowsNoData)
{
    ASSERT_TRUE(showPanel()) << screen->errors().toStdString();
    // Both sections hold items of the same name, so a count of 2 means both show it and 0 means
    // neither does.
    const auto visibleCount = [&](const char* name) {
        int visible = 0;
        for (QQuickItem* item : screen->items(QString::fromLatin1(name)))
            visible += item->isVisible() ? 1 : 0;
        return visible;
    };
    EXPECT_EQ(visibleCount("suggestionSectionNoData"), 2) << "nothing playing";
    // The delay has to be set before play() sends the request; it keeps the loading state open
    // long enough to be looked at.
    server.quirks().replyDelayMs.insert(QStringLiteral("getSimilarSongs"), 1000);
    play({QStringLiteral("s1")});
    ASSERT_TRUE(test::waitUntil([&] { return suggestions.state().loading(); }));
    test::drainEvents();
    EXPECT_EQ(visibleCount("suggestionSectionLoading"), 2);
    EXPECT_EQ(visibleCount("suggestionSectionNoData"), 0);
    // Each poll moves the clock by 100 ms, so about ten polls pass the 1000 ms delay.
    ASSERT_TRUE(test::waitUntil([&] {
        clock->advance(100ms); // the server's delayed answer
        return !suggestions.state().loading();
    }));
    test::drainEvents();
    EXPECT_EQ(visibleCount("suggestionSectionLoading"), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("hotSongsSection")).size(), 10);

    // With an empty registry this second holder has no server to ask, yet it still reaches the
    // loaded phase.
    ServerRegistry noServer;
    SuggestionBloc lonely(noServer, database, player, playerEvents, bus);
    ASSERT_TRUE(test::waitUntil([&] { return lonely.state().phase == SuggestionPhase::loaded; }));
    // The holder is exchanged on the living panel, which must drop the ten hot rows of the old one
    // and show the empty state of the new one.
    screen->item(QStringLiteral("songSuggestionsPanel"))->setProperty("suggestions", QVariant::fromValue<QObject*>(&lonely));
    test::drainEvents();
    EXPECT_EQ(visibleCount("suggestionSectionLoading"), 0);
    EXPECT_EQ(visibleCount("suggestionSectionNoData"), 2);
}

TEST_F(SongSuggestionsPanelTest, AnAudioStationServerShowsOnlyHotSongs)
{
    // The kind is changed before the panel is built.
    records.config->serverType = MusicServerType::audioStation;
    ASSERT_TRUE(showPanel()) << screen->errors().toStdString();
    // The similar list is given a song on purpose, so the section is hidden because of the server
    // kind and not because it is empty.
    suggestions.add(UpdateSuggestionEvent{{stored(QStringLiteral("s3"))}, {stored(QStringLiteral("s11"))}});
    test::drainEvents();
    EXPECT_FALSE(screen->item(QStringLiteral("similarSongsSection"))->isVisible());
    EXPECT_EQ(rowsOf(QStringLiteral("hotSongsSection")).size(), 1);
    // Put back so that the tear-down meets the server kind the fixture was set up with.
    records.config->serverType = MusicServerType::subsonic;
}

// The testers are attached while the models are still empty, so they watch the rows arrive. In
// Fatal mode the first broken model rule ends the test program.
TEST_F(SongSuggestionsPanelTest, SectionModelsPassTheModelTester)
{
    SongSuggestionsModel model;
    QAbstractItemModelTester similar(model.similar(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester hot(model.hot(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setServices(&services);
    model.setSuggestions(&suggestions);
    suggestions.add(UpdateSuggestionEvent{{stored(QStringLiteral("s3")), stored(QStringLiteral("s4"))},
                                          {stored(QStringLiteral("s11"))}});
    test::drainEvents();
    // Two hot songs and one similar song went in, so exchanged lists would show up in the counts.
    EXPECT_EQ(model.hot()->count(), 2);
    EXPECT_EQ(model.similar()->count(), 1);
}

} // namespace
