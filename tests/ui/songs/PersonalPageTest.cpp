/*
 * Loads PersonalPage.qml over a HomeDataBloc and checks which rows it shows and which list each
 * click opens. Data enters through feed(), which gives the bloc an update event, and show() then
 * hands the bloc and the settings to the page. A click leads to a new entry on the screen's
 * router, whose query parameters openedList() turns back into a SongListPageInfo for comparison.
 * The fake clock sets the date that the daily list displays.
 */
#include "core/bus/AppEventBus.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/SettingsSections.h"
#include "library/home/HomeDataBloc.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/PlaylistEntity.h"
#include "ui/router/RouteArguments.h"
#include "tests/ui/support/TestSettings.h"
#include "ui/root/QmlTypes.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The personal page over a home data holder without a server, fed as its
// loaders would feed it.
class PersonalPageTest : public ::testing::Test {
protected:
    // The settings are in place before any page is loaded. The suggestion id begins with a date,
    // which lets a test tell the stored id from the current day.
    PersonalPageTest()
    {
        settings.sections.other.set(OtherSettings{});
        DataFetchSettings fetch;
        fetch.suggestionListId = QStringLiteral("2026-12-13 abcdefghi");
        settings.sections.dataFetch.set(fetch);
    }
    bool show()
    {
        // The settings are handed to the engine before the page is loaded, so they are there when
        // its bindings first run.
        setQmlSettings(screen.engine(), settings.screen);
        // The page gets a plain pointer to the bloc, and the fixture keeps owning it.
        const bool loaded = screen.load(QStringLiteral("ui/songs/PersonalPage.qml"),
                                        {{QStringLiteral("homeData"), QVariant::fromValue<QObject*>(&home)}});
        // Pending events run even when loading failed, but the result returned is that of the
        // load.
        test::drainEvents();
        return loaded;
    }
    // The update is taken by value and moved into the bloc. Events are drained so that the new
    // state has settled when the call returns.
    void feed(UpdateHomeDataEvent update)
    {
        home.add(std::move(update));
        test::drainEvents();
    }
    // Reads the top of the router's stack, so a list has to be opened before the call.
    SongListPageInfo openedList()
    {
        return pageInfoFromMap(screen.router().stack().back().match.queryParameters);
    }
    // An item that was not created and one that is hidden both count as not visible, so the tests
    // do not depend on how the page leaves out a row.
    bool visible(const char* name) const
    {
        QQuickItem* item = screen.item(QString::fromLatin1(name));
        return item && item->isVisible();
    }

    // The order of these members matters: the bloc is built from the servers, database, settings
    // and bus, and so comes after them. The screen is last and is destroyed first, while the bloc
    // its page points to still exists.
    test::TestSettings settings;
    test::ScopedFakeClock clock;
    ServerRegistry servers;
    LibraryDatabase database;
    AppEventBus bus;
    HomeDataBloc home{servers, database, settings.sections, bus};
    test::QmlScreen screen;
};

} // namespace

// Nothing is fed here, so each row has to stay away for lack of data. The three tiles do not
// depend on the library.
TEST_F(PersonalPageTest, AnEmptyLibraryShowsOnlyTheThreeTiles)
{
    ASSERT_TRUE(show()) << screen.errors().toStdString();
    EXPECT_EQ(screen.items(QStringLiteral("personalTile")).size(), 3);
    for (const char* row : {"personalPlaylistsRow", "recentPlayedRow", "oftenPlayedRow", "randomAlbumsRow"})
        EXPECT_FALSE(visible(row)) << row;
}

TEST_F(PersonalPageTest, TilesOpenTheirListsAndTheDailyOneIsDatedButKeepsItsId)
{
    ASSERT_TRUE(show()) << screen.errors().toStdString();
    const struct {
        int tile;
        QString type, title;
    } cases[] = {
        {1, QStringLiteral("starred_music"), QStringLiteral("Favorite Songs")},
        {2, QStringLiteral("local_music"), QStringLiteral("Local")},
    };
    for (const auto& c : cases) {
        // The tiles are looked up again for each click instead of being kept from an earlier
        // round.
        ASSERT_TRUE(screen.click(screen.items(QStringLiteral("personalTile"))[c.tile]));
        test::drainEvents();
        // The whole struct is compared, so an id that slips into these two lists, or an unexpected
        // subtitle, fails as well.
        EXPECT_EQ(openedList(), (SongListPageInfo{c.type, QString(), c.title}));
    }
    QStringList subtitles;
    // Two days with the same stored id: the subtitle follows the clock from the 13th to the 14th,
    // while the id keeps its 2026-12-13 and so still names the same list.
    for (const QDate day : {QDate(2026, 12, 13), QDate(2026, 12, 14)}) {
        clock->setNow(QDateTime(day, QTime(9, 0)));
        ASSERT_TRUE(screen.click(screen.items(QStringLiteral("personalTile"))[0]));
        test::drainEvents();
        const SongListPageInfo daily = openedList();
        EXPECT_EQ(daily.type, QStringLiteral("suggest"));
        EXPECT_EQ(daily.id, QStringLiteral("2026-12-13 abcdefghi"));
        subtitles << daily.pageSubTitle;
    }
    EXPECT_EQ(subtitles, (QStringList{"2026-12-13", "2026-12-14"}));
}

TEST_F(PersonalPageTest, APlaylistOpensItsListOnTopOfThePage)
{
    Playlist playlist;
    playlist.itemId = QStringLiteral("p1");
    playlist.name = QStringLiteral("Road trip");
    // Nothing else set here marks the playlist as a smart one, which the last check of the test
    // expects.
    playlist.rules = QStringLiteral("{}");
    UpdateHomeDataEvent update;
    update.playlists = QList<PlaylistEntity>{buildPlaylistEntity(playlist)};
    // Fed before the page is shown, so the row has to come from state the bloc already holds and
    // not from a change seen later.
    feed(update);
    ASSERT_TRUE(show()) << screen.errors().toStdString();
    ASSERT_TRUE(visible("personalPlaylistsRow"));
    // One playlist was fed and the other rows have no data, so there is a single card to find.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("homeCard"))));
    test::drainEvents();
    const SongListPageInfo opened = openedList();
    EXPECT_EQ(opened.type, QStringLiteral("song_list"));
    EXPECT_EQ(opened.id, QStringLiteral("p1"));
    EXPECT_EQ(opened.pageTitle, QStringLiteral("Road trip"));
    EXPECT_TRUE(opened.isSmartPlaylist);
}
