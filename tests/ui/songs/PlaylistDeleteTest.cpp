/*
 * Runs the deletion of a playlist from the menu click down to the server and back. openMix() loads
 * the home data, builds the page of playlist p1 with its menu and filter panel, and puts them on
 * screen; deleteAnswering() then picks the entry and presses one button of the dialog. The results
 * are read in separate places: the fake server's library, the home holder's state, the menu's
 * playlistDeleted signal and the toasts. Time in the dialog is moved by a fake clock, while
 * answers from the server are waited for.
 */
#include "library/home/HomeDataBloc.h"
#include "app/outcome/ShowOutcome.h"
#include "core/settings/SettingsSections.h"
#include "ui/songs/SongFilterPanel.h"
#include "ui/songs/SongListMenu.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include "FakeClock.h"
#include "QmlScreen.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/library/support/ScriptedPlaylistDialogs.h"
#include "tests/ui/songs/SongListMenusFrame.h"

#include <QSignalSpy>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// Built from the top down, since an album names its artist, a song its album and a playlist its
// songs. The second playlist shows that a deletion removes just the chosen one.
test::FakeSubsonicLibrary twoPlaylists()
{
    test::FakeSubsonicLibrary library;
    library.addArtist(QStringLiteral("ar1"), QStringLiteral("Artist"));
    library.addAlbum(QStringLiteral("al1"), QStringLiteral("Album"), QStringLiteral("ar1"));
    library.addSong(QStringLiteral("s1"), QStringLiteral("Song 1"), QStringLiteral("al1"));
    library.addPlaylist(QStringLiteral("p1"), QStringLiteral("Mix"), {QStringLiteral("s1")});
    library.addPlaylist(QStringLiteral("p2"), QStringLiteral("Road"), {QStringLiteral("s1")});
    return library;
}

// Keeps the order of the state, so a caller that does not care about order has to sort.
QStringList playlistIds(const HomeDataState& state)
{
    QStringList ids;
    for (const PlaylistEntity& playlist : state.playlists)
        ids << playlist.itemId;
    return ids;
}

// The "Delete Playlist" entry of a playlist page's menu, on screen, over the
// loopback Subsonic fake and the home data holder the app uses.
class PlaylistDeleteTest : public test::LibraryOpsFixture {
protected:
    PlaylistDeleteTest() : LibraryOpsFixture(twoPlaylists()) {}
    void TearDown() override
    {
        // The menu was built on a reference to the page and has to go before it. Both go before
        // the base fixture is torn down.
        menu.reset();
        page.reset();
        LibraryOpsFixture::TearDown();
    }
    // Has to run first in a test: the page, menu and filter panel do not exist before it. It
    // returns void because the ASSERT macros leave a function with a plain return.
    void openMix()
    {
        home.add(LoadHomeDataEvent{.loadPlaylist = true});
        // Both playlists have to be in the home state before anything is deleted, otherwise a list
        // of p2 alone could just be one still loading.
        ASSERT_TRUE(test::waitUntil([&] { return home.state().playlists.size() == 2; }));
        page = std::make_unique<SongListPageBase>(
            registry, database, settings.sections, SongListSource(SongListPageInfo{QStringLiteral("song_list"), QStringLiteral("p1"),
                                                                QStringLiteral("Mix")}),
            bus);
        // The first page of songs is complete before the menu is built over the page.
        test::awaitTask(page->loadNextPage());
        // The menu is given the home holder too, the one whose state the tests look at afterwards.
        menu = std::make_unique<SongListMenu>(SongListMenu::Services{registry, database, dialogs, settings.sections.dataFetch, &home}, *page);
        filters = std::make_unique<SongFilterPanel>(registry, *page);
        ASSERT_TRUE(screen.loadData(test::kSongListMenusFrame,
                                    {{QStringLiteral("filterPanel"), QVariant::fromValue<QObject*>(filters.get())},
                                     {QStringLiteral("listMenu"), QVariant::fromValue<QObject*>(menu.get())}}))
            << screen.errors().toStdString();
    }
    // Opens the menu, picks "Delete Playlist" and answers the confirmation.
    void deleteAnswering(const char* button)
    {
        // The menu is opened through the frame's own open function, and a frame is drawn before
        // the entry is looked up and clicked.
        QMetaObject::invokeMethod(screen.root(), "open", Q_ARG(QVariant, false));
        screen.grab();
        ASSERT_TRUE(screen.click(screen.item(QStringLiteral("songListMenuEntry"), QStringLiteral("Delete Playlist"))));
        // The dialog is looked for only after 200 ms of fake time and another frame, without any
        // real waiting.
        clock->advance(200ms);
        screen.grab();
        // Checked before the answer, so a dialog that does not open is reported as such and not as
        // a missing button.
        ASSERT_NE(screen.item(QStringLiteral("deletePlaylistDialog")), nullptr);
        ASSERT_TRUE(screen.click(screen.item(QString::fromLatin1(button))));
        screen.grab();
    }

    test::SongListSettingsScope settings;
    test::ScopedFakeClock clock;
    test::ScriptedDialogs dialogs;
    // Built from the settings declared above and from the base fixture's registry, database and
    // bus, so it has to stay below settings.
    HomeDataBloc home{registry, database, settings.sections, bus};
    // Shows the outcomes the home holder publishes, as the application does.
    OutcomeListener outcomes{bus};
    test::QmlScreen screen{bus, QSize(800, 600)};
    std::unique_ptr<SongListPageBase> page;
    std::unique_ptr<SongListMenu> menu;
    std::unique_ptr<SongFilterPanel> filters;
};

} // namespace

TEST_F(PlaylistDeleteTest, CancelKeepsThePlaylist)
{
    openMix();
    // The spy needs the menu, so it comes after openMix(), and it has to listen before the click
    // that could raise the signal.
    QSignalSpy left(menu.get(), &SongListMenu::playlistDeleted);
    deleteAnswering("cancelButton");
    // A second of fake time passes before the checks, so that an action delayed by a timer would
    // have its chance to run.
    clock->advance(1s);
    screen.grab();
    EXPECT_TRUE(test::waitUntil([&] { return screen.item(QStringLiteral("deletePlaylistDialog")) == nullptr; }));
    EXPECT_NE(server.library().playlist(QStringLiteral("p1")), nullptr);
    // Sorted because the test is about which playlists remain, not about their order.
    QStringList kept = playlistIds(home.state());
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"p1", "p2"}));
    EXPECT_EQ(left.count(), 0);
}

TEST_F(PlaylistDeleteTest, ConfirmDeletesOnTheServerAndFromTheHomeList)
{
    openMix();
    QSignalSpy left(menu.get(), &SongListMenu::playlistDeleted);
    deleteAnswering("confirmButton");
    // The home list is waited for first, as the deletion goes through the server. The checks below
    // then read a finished result.
    ASSERT_TRUE(test::waitUntil([&] { return playlistIds(home.state()) == QStringList{"p2"}; }));
    EXPECT_EQ(server.library().playlist(QStringLiteral("p1")), nullptr);
    // The other playlist must survive on the server too, not just in the home list.
    EXPECT_NE(server.library().playlist(QStringLiteral("p2")), nullptr);
    EXPECT_EQ(left.count(), 1);  // the page of the deleted playlist is left
    // Only the latest toast is compared, so earlier messages do not matter.
    EXPECT_EQ(toasts().last(), std::make_pair(ToastKind::success, QStringLiteral("Delete Success")));
}
