/*
 * Loads the select-artist page from its QML against a fake server and a database, then compares
 * the model behind the page with the tiles drawn from it. Set-up stores two songs and three
 * artists; open() loads the page with chosen query parameters, waits for its loading to end and
 * hands back the page's model. namesOf() and shownNames() turn the two sides into name lists that
 * can be compared. Each test reads the model from its latest open(). The grid test at the end
 * needs no page and checks arithmetic alone.
 */
#include "ui/artists/SelectArtistModel.h"

#include "library/lists/ListRequests.h"
#include "model/records/Artist.h"
#include "ui/router/AppRouteTable.h"

#include "tests/ui/songs/SongsRoutePageFixture.h"

#include <QQuickItem>

using namespace vantelo;

namespace {

// The select-artist page over a library database and the Subsonic fake, which
// gives each artist's details; the page reached through its route.
class SelectArtistPageTest : public test::SongsRoutePageFixture {
protected:
    // The base set-up runs first because the server and the store filled below come from the base
    // fixture.
    void SetUp() override
    {
        SongsRoutePageFixture::SetUp();
        server.library().addArtist(QStringLiteral("ar-1"), QStringLiteral("Ann"));
        server.library().addArtist(QStringLiteral("ar-2"), QStringLiteral("Bo"));
        server.library().addArtist(QStringLiteral("ar-3"), QString());
        // A duet whose album artist is one of the two singers.
        SongEntity duet = storedSong(QStringLiteral("s1"), QStringLiteral("Duet"));
        // Names and ids are parallel lists, so "Ann" belongs to "ar-1". The ids match the artists
        // registered above, which lets the page's lookups succeed.
        duet.artists = {QStringLiteral("Ann"), QStringLiteral("Bo")};
        duet.artistIds = {QStringLiteral("ar-1"), QStringLiteral("ar-2")};
        duet.albumArtists = {QStringLiteral("Ann")};
        duet.albumArtistIds = {QStringLiteral("ar-1")};
        // One artist the server no longer has, one without a name.
        SongEntity other = storedSong(QStringLiteral("s2"), QStringLiteral("Other"));
        other.artists = {QStringLiteral("Gone"), QString()};
        other.artistIds = {QStringLiteral("ar-gone"), QStringLiteral("ar-3")};
        // Bo appears in this song as album artist only, so both lists have something to show.
        other.albumArtists = {QStringLiteral("Bo")};
        other.albumArtistIds = {QStringLiteral("ar-2")};
        store({duet, other});
    }

    // The page with the route's query parameters, once its loading ended.
    SelectArtistModel* open(const QString& songId, const QString& albumId, const QString& only)
    {
        // All three keys are present in every call; a test that leaves one out passes an empty
        // string.
        const QVariantMap query{{QStringLiteral("songId"), songId},
                                {QStringLiteral("albumId"), albumId},
                                {QStringLiteral("onlyLoadAlbumArtist"), only}};
        const bool loaded = screen->load(
            QStringLiteral("ui/artists/SelectArtistPage.qml"),
            {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
             {QStringLiteral("route"), QVariantMap{{QStringLiteral("queryParameters"), query}}}});
        EXPECT_TRUE(loaded) << screen->errors().toStdString();
        auto* model = loaded ? qobject_cast<SelectArtistModel*>(screen->root()->property("choices").value<QObject*>())
                             : nullptr;
        // The function returns a value, so gtest's ASSERT macros cannot be used here. A failure is
        // recorded and null returned, and the callers do the ASSERT.
        EXPECT_NE(model, nullptr);
        if (model)
            EXPECT_TRUE(test::waitUntil([&] { return !model->loading(); }));
        screen->grab();
        return model;
    }

    static QStringList namesOf(const QList<ArtistEntity>& artists)
    {
        QStringList names;
        for (const ArtistEntity& artist : artists)
            names << artist.name;
        return names;
    }

    // Names come from the accessibility interface and not from the model, so this is what a screen
    // reader is told. Hidden tiles are left out.
    QStringList shownNames()
    {
        QStringList names;
        for (QQuickItem* tile : screen->items(QStringLiteral("selectArtistTile")))
            if (tile->isVisible())
                names << QAccessible::queryAccessibleInterface(tile)->text(QAccessible::Name);
        return names;
    }
};

} // namespace

// Which lists fill: none both, "false" the track artists, "true" the album
// artists; a person in both lists shows once, in the first that found them.
TEST_F(SelectArtistPageTest, TheRouteChoosesTheListsAndEachArtistShowsOnce)
{
    // open() loads the QML file by its path, so this check ties that path to the route.
    const RouteDefinition* route = routeNamed(QStringLiteral("selectArtist"));
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(pageFileOf(*route, false), QStringLiteral("ui/artists/SelectArtistPage.qml"));
    struct Case {
        const char* only;
        QStringList artists;
        QStringList albumArtists;
    };
    // Ann is both a singer and the album artist of s1. With "" she is found among the track
    // artists first, which leaves the album list empty; with "true" the track list is not filled,
    // so she shows in the album list.
    const QList<Case> cases{
        {"", {QStringLiteral("Ann"), QStringLiteral("Bo")}, {}},
        {"false", {QStringLiteral("Ann"), QStringLiteral("Bo")}, {}},
        {"true", {}, {QStringLiteral("Ann")}},
    };
    for (const Case& c : cases) {
        SelectArtistModel* model = open(QStringLiteral("s1"), QString(), QString::fromLatin1(c.only));
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(namesOf(model->artists()), c.artists) << c.only;
        EXPECT_EQ(namesOf(model->albumArtists()), c.albumArtists) << c.only;
        // Tiles stand in the order of the two lists, track artists before album artists.
        EXPECT_EQ(shownNames(), c.artists + c.albumArtists) << c.only;
    }
}

// An artist the server does not give is skipped; a nameless one shows "#".
TEST_F(SelectArtistPageTest, MissingArtistsAreSkippedAndNamelessOnesShowAHash)
{
    SelectArtistModel* model = open(QStringLiteral("s2"), QString(), QString());
    ASSERT_NE(model, nullptr);
    // The song names two track artists; "ar-gone" was never added to the server, so one remains.
    EXPECT_EQ(model->artists().size(), 1);
    EXPECT_EQ(model->artists().first().itemId, QStringLiteral("ar-3"));
    EXPECT_EQ(namesOf(model->albumArtists()), QStringList{QStringLiteral("Bo")});
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("#"), QStringLiteral("Bo")}));
}

// Without a stored song the album's artists are offered; neither: nothing.
TEST_F(SelectArtistPageTest, AnAlbumOrNothing)
{
    server.library().addAlbum(QStringLiteral("al-7"), QStringLiteral("Seven"), QStringLiteral("ar-2"));
    AlbumsRequest albums;
    albums.forceRemote = true;
    // The page gets an album id only, so the albums are requested from the server beforehand, with
    // the database handed along.
    test::awaitTask(albumsExt(client(), database, albums));
    SelectArtistModel* model = open(QString(), QStringLiteral("al-7"), QString());
    ASSERT_NE(model, nullptr);
    // The lists are joined because only Bo being offered once matters here, not which list holds
    // him.
    EXPECT_EQ(namesOf(model->artists() + model->albumArtists()), QStringList{QStringLiteral("Bo")});

    model = open(QString(), QString(), QString());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->artists().isEmpty() && model->albumArtists().isEmpty());
    EXPECT_TRUE(shownNames().isEmpty());
    // The count covers both openings: one request for Bo, and none for the page without ids.
    EXPECT_EQ(server.callsOf(QStringLiteral("getArtist")).size(), 1) << "only the album's artist was asked for";
}

// A tile is a named button that opens its artist's page with the record.
TEST_F(SelectArtistPageTest, ATileOpensItsArtist)
{
    SelectArtistModel* model = open(QStringLiteral("s1"), QString(), QString());
    ASSERT_NE(model, nullptr);
    QQuickItem* second = nullptr;
    for (QQuickItem* tile : screen->items(QStringLiteral("selectArtistTile")))
        if (tile->isVisible() && tile->property("name").toString() == QStringLiteral("Bo"))
            second = tile;
    ASSERT_NE(second, nullptr);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(second);
    ASSERT_NE(access->actionInterface(), nullptr);
    // The press goes through the accessibility action, the way a screen reader activates the tile.
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    test::drainEvents();
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("artistInfo"));
    // The opened page is the last of the router's pages, and the artist record travels in its
    // "extra" map.
    const QVariant artist =
        screen->router().pages().last().toMap().value(QStringLiteral("extra")).toMap().value(QStringLiteral("artist"));
    EXPECT_EQ(artist.value<ArtistEntity>().itemId, QStringLiteral("ar-2"));
}

// The metrics are a static calculation, so no fixture is needed.
TEST(SelectArtistGrid, CellsFillTheRow)
{
    struct Case {
        double width;
        int columns;
        double cell;
    };
    // In each case the width is the cells plus 16 per column and 16 once more: 5 * 100.8 + 6 * 16
    // = 600, 8 * 107 + 9 * 16 = 1000, and 68 + 2 * 16 = 100. A narrow width still gets one column.
    for (const Case& c : {Case{600, 5, 100.8}, Case{1000, 8, 107}, Case{100, 1, 68}}) {
        const CoverGridMetrics metrics = SelectArtistModel::gridMetrics(c.width);
        EXPECT_EQ(metrics.columns, c.columns) << c.width;
        EXPECT_DOUBLE_EQ(metrics.tileWidth, c.cell) << c.width;
    }
}
