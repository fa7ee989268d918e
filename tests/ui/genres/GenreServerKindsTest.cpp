/*
 * Runs the genre pages against a fake Emby and a fake Jellyfin server, with the server kind as the
 * test parameter. SetUp() opens a library file, starts the fake, attaches it to the registry and
 * logs in; the pages then work through `services`, built on that same registry and database. One
 * test compares where a genre leads on the two kinds, and the other looks at the artists row on
 * Emby. The screen is dropped before the server is detached.
 */
#include "core/bus/AppEventBus.h"
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerKinds.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"
#include "ui/genres/GenreDetailModel.h"
#include "ui/genres/GenreRoutes.h"
#include "ui/genres/GenresPageModel.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "tests/ui/songs/SongListMenusFrame.h"
#include "EventLoop.h"
#include "QmlScreen.h"
#include "TempAppDirs.h"
#include "fakes/FakeMediaBrowserServer.h"
#include "fakes/TestServerRecords.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The genre pages on the two servers that speak the same protocol but show a
// genre differently: Emby has a genre page, Jellyfin the genre's albums.
class GenreServerKindsTest : public ::testing::TestWithParam<MusicServerType> {
protected:
    // One artist, one album and one song, so Jazz is the single genre and the tests can take the
    // first entry.
    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar1"), QStringLiteral("Miles"));
        library.addAlbum(QStringLiteral("al1"), QStringLiteral("Kind of Blue"), QStringLiteral("ar1"), 1959).genre =
            QStringLiteral("Jazz");
        library.addSong(QStringLiteral("s1"), QStringLiteral("So What"), QStringLiteral("al1"));
        return library;
    }
    void SetUp() override
    {
        test::awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        // The factories are in place before the server is attached and its api() is asked to log
        // in.
        installServerApis(registry.apiFactories());
        // The first branch is converted to the base pointer by hand, because unique pointers to
        // two sibling classes have no common type for the conditional.
        server = GetParam() == MusicServerType::emby
                     ? std::unique_ptr<test::FakeMediaBrowserServer>(std::make_unique<test::FakeEmbyServer>(library()))
                     : std::make_unique<test::FakeJellyfinServer>(library());
        // Must match the credentials below, or the login at the end of SetUp() fails.
        server->addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
        ServerCredentials ann;
        ann.username = QStringLiteral("ann");
        ann.password = QStringLiteral("s3cret");
        records = test::makeTestServer(GetParam(), QUrl(server->hostUrl()), ann);
        test::attachTestServer(registry, records);
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs without
        // a session.
        ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
    }
    void TearDown() override
    {
        // The pages use the registry through `services`, so they go before the device is detached.
        screen.reset();
        registry.detachClientDevice();
    }
    // Loads `page` with the test's services and waits until `ready`.
    QQuickItem* load(const char* page, const QVariantMap& route, const std::function<bool()>& ready)
    {
        const bool loaded =
            screen->load(QString::fromLatin1(page), {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                                     {QStringLiteral("route"), route}});
        EXPECT_TRUE(loaded) << screen->errors().toStdString();
        // `ready` runs repeatedly and after the load, so it may look up items of the new page.
        EXPECT_TRUE(test::waitUntil(ready));
        test::drainEvents();
        return screen->root();
    }

    // The order of the members matters: they are built from top to bottom and destroyed in
    // reverse. `services` is initialised from the registry, database, settings and bus and must
    // stay below them, and the temporary directory outlives the database opened in it.
    test::TempAppDirs dirs;
    AppEventBus bus;
    LibraryDatabase database;
    ServerRegistry registry;
    std::unique_ptr<test::FakeMediaBrowserServer> server;
    test::TestServerRecords records;
    test::SongListSettingsScope settings;
    SongsPageServices services{registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{}};
    // Optional so that TearDown() can destroy it ahead of the other members.
    std::optional<test::QmlScreen> screen{std::in_place, bus, QSize(1000, 640)};
};

TEST_P(GenreServerKindsTest, AGenreOpensWhatTheServerCanShow)
{
    QQuickItem* page = load("ui/genres/GenresPage.qml", {}, [&] { return !screen->items("genreTile").isEmpty(); });
    auto* genres = qobject_cast<GenresPageModel*>(page->property("genres").value<QObject*>());
    ASSERT_NE(genres, nullptr);
    ASSERT_EQ(genres->count(), 1);
    EXPECT_EQ(genres->genres().first().name, QStringLiteral("Jazz"));
    // Opens through the model and not by a press, since the route chosen is what matters here.
    genres->open(0);
    const bool ownPage = GetParam() == MusicServerType::emby;
    EXPECT_EQ(screen->router().currentName(), ownPage ? QStringLiteral("genresDetail") : QStringLiteral("albums"));
    // Both routes carry the genre in `extra`, so this check holds whichever page was opened.
    const std::optional<Genre> opened = genreFromRouteExtra(screen->router().stack().back().extra);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(*opened, genres->genres().first());
}

// Emby names a genre's artists too: their row leads to the artist's page
// (Jellyfin opens the album list instead).
class EmbyGenrePageTest : public GenreServerKindsTest {};

TEST_P(EmbyGenrePageTest, TheGenrePageShowsItsArtistsAndAlbums)
{
    // Taken from the server's own list, not made by hand, so the page asks for an id that the
    // server knows.
    const QList<Genre> found = test::awaitTask(records.config->api()->getGenres());
    ASSERT_EQ(found.size(), 1);
    QQuickItem* page = load("ui/genres/GenreDetailPage.qml", {{QStringLiteral("extra"), genreRouteExtra(found.first())}},
                            [&] {
                                // Artists and albums are both awaited, so neither row is checked
                                // before its card is there.
                                return screen->items("genreArtistsCard").size() == 1
                                       && screen->items("genreAlbumsCard").size() == 1;
                            });
    EXPECT_EQ(page->property("title").toString(), QStringLiteral("Jazz"));
    EXPECT_TRUE(screen->item(QStringLiteral("genreArtists"))->isVisible());
    QQuickItem* artist = screen->item(QStringLiteral("genreArtistsCard"));
    // This class does not derive from the fixture that has press(), so the accessible interface is
    // fetched here, for the name as well as for the press.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(artist);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("Miles"));
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    test::drainEvents();
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("artistInfo"));
}

// Names the cases after the server kind and not by index. GoogleTest accepts letters, digits and
// underscores in such names and needs them to be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, GenreServerKindsTest,
                         ::testing::Values(MusicServerType::emby, MusicServerType::jellyfin),
                         [](const ::testing::TestParamInfo<MusicServerType>& info) {
                             return serverTypeName(info.param).toStdString();
                         });
// A suite of its own: parameters are bound to a suite, and the tests of the base class are not
// repeated for the derived one.
INSTANTIATE_TEST_SUITE_P(Emby, EmbyGenrePageTest, ::testing::Values(MusicServerType::emby));

} // namespace
