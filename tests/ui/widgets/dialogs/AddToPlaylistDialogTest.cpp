/*
 * Drives the add-to-playlist dialog inside a loaded shell window, with a fake Subsonic server and
 * a database behind it. The fixture installs a factory that builds the dialog's model, and open()
 * starts the dialog as a running task whose end tells that the caller got its answer. Tests click
 * rows or buttons, then compare toasts, the fake server's playlist and the state of that task.
 * Favourite markings and playlist re-reads can outlast the dialog, so they are waited for before a
 * case or test ends.
 */
#include "ui/widgets/dialogs/AddToPlaylistModel.h"
#include "core/settings/SettingsSections.h"

#include "core/settings/SortTypeSettings.h"
#include "core/shell/SharedUiState.h"
#include "library/actions/FavouriteSongs.h"
#include "model/events/AppEvents.h"
#include "playback/player/PlayerController.h"
#include "ui/router/AppRouter.h"
#include "ui/root/PageShell.h"

#include "QmlScreen.h"
#include "RunningTask.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"

#include <QAbstractItemModelTester>
#include <QQmlContext>
#include <QScopeGuard>

using namespace vantelo;

namespace {

// The dialogs need a window to appear in, and this shell with the application's router is the
// smallest one the tests load.
const QByteArray kWindowFrame = R"(
    import Vantelo
    ShellContent { router: AppServices.router })";

// The server's library: songs s1-s4 (s1 a favourite) and the playlist "Mix" holding s1 and s2.
test::FakeSubsonicLibrary libraryWithMix()
{
    test::FakeSubsonicLibrary library;
    library.addArtist(QStringLiteral("ar1"), QStringLiteral("Artist"));
    library.addAlbum(QStringLiteral("al1"), QStringLiteral("Album"), QStringLiteral("ar1"));
    for (int i = 1; i <= 4; ++i)
        library.addSong(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i), QStringLiteral("al1"));
    library.song(QStringLiteral("s1"))->starred = QDateTime::currentDateTimeUtc();
    library.addPlaylist(QStringLiteral("p1"), QStringLiteral("Mix"), {QStringLiteral("s1"), QStringLiteral("s2")});
    return library;
}

// The dialog as the window opens it: the song lists' dialogs of the shell
// with their dialog host, over the loopback Subsonic fake and a real database.
class AddToPlaylistDialogTest : public test::LibraryOpsFixture {
protected:
    test::TestSettings settings;

    // The library goes to the base class, so the server already holds the songs and the playlist
    // when SetUp runs.
    AddToPlaylistDialogTest() : LibraryOpsFixture(libraryWithMix()) {}
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        settings.sections.sortType.set(SortTypeSettings{});
        // Set before the window is loaded, so each dialog opened by a test gets its model from
        // here, with this fixture's registry, database and settings.
        dialogs().setAdditionFactory([this](QStringList ids, QObject* parent) {
            // The model marks favourites through star() rather than directly, which lets the
            // fixture count the markings still in progress.
            auto* model = new AddToPlaylistModel(
                registry, database, settings.sections.sortType, screen.router(),
                [this](QStringList songIds) -> QCoro::Task<> { return star(std::move(songIds)); }, std::move(ids),
                parent);
            // Checks the model against Qt's item model rules whenever it changes. A new dialog's
            // model gets a new tester in place of the previous one.
            tester = std::make_unique<QAbstractItemModelTester>(model);
            return model;
        });
        ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
    }
    void TearDown() override
    {
        // The dialog starts the marking on its own; it uses the database and
        // the player to its end, so they outlive it.
        EXPECT_TRUE(test::waitUntil([this] { return starsRunning == 0; })) << "a favourite marking never ended";
        tester.reset();
        LibraryOpsFixture::TearDown();
    }
    // Wraps the real marking in a counter. The ids are taken by value, so they live in the
    // coroutine's frame for as long as the marking runs.
    QCoro::Task<> star(QStringList songIds)
    {
        ++starsRunning;
        // Counts down however the coroutine ends, by return or by exception, so TearDown cannot
        // wait for a marking that has already failed.
        const auto ended = qScopeGuard([this] { --starsRunning; });
        QCoro::Task<WithOutcome<bool>> marking = markSongsFavourite(registry, database, player, true, std::move(songIds));
        co_await std::move(marking);
    }
    QmlSongListDialogs& dialogs() { return *screen.pageShell().songListDialogs(); }
    // Opens the dialog for the songs and waits for both rows and the playlist's count.
    std::unique_ptr<test::RunningTask<int>> open(QStringList songIds)
    {
        // The lambda captures nothing and takes what it needs as parameters, because these are
        // kept in the coroutine's frame. Captures would belong to the temporary lambda and be gone
        // once this statement ends, while the coroutine is still suspended.
        auto running = std::make_unique<test::RunningTask<int>>([](QmlSongListDialogs& asked, QStringList ids) -> QCoro::Task<int> {
            co_await asked.addToPlaylist(std::move(ids));
            // RunningTask<int> needs a value; the tests use only the fact that the task is done.
            co_return 0;
        }(dialogs(), std::move(songIds)));
        // The two rows are the favourites and "Mix". A timeout is recorded without stopping here,
        // since a fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(test::waitUntil([&] { return screen.texts(QStringLiteral("playlistTargetCount")).size() == 2; }));
        return running;
    }
    QStringList entries() { return server.library().playlistEntries(QStringLiteral("p1")); }

    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    // Built on the event stream, shared state and settings, so it must stay below them and is
    // destroyed before they are.
    PlayerController player{playerEvents, database, bus, connectivity, sharedUiState, settings.sections};
    test::QmlScreen screen{bus};
    std::unique_ptr<QAbstractItemModelTester> tester;
    // TearDown waits for this to come back to zero.
    int starsRunning = 0;
};

} // namespace

TEST_F(AddToPlaylistDialogTest, ListsTheFavouritesAndThePlaylistsWithTheirCounts)
{
    // The favourites are counted in the library's local copy.
    SongEntity starred = storedSong(QStringLiteral("s1"), QStringLiteral("Song 1"));
    starred.starred = QDateTime::currentDateTimeUtc();
    // One of the two stored songs is starred, which gives the favourites row its count of 1. The 2
    // for "Mix" is the number of entries in the server's playlist.
    store({starred, storedSong(QStringLiteral("s2"), QStringLiteral("Song 2"))});
    auto running = open({QStringLiteral("s3")});
    EXPECT_EQ(screen.texts(QStringLiteral("playlistTargetTitle")), (QStringList{"Favorites", "Mix"}));
    // open() waits until two count texts exist, not until they hold their final values, so the
    // values get a wait of their own.
    EXPECT_TRUE(test::waitUntil([&] {
        return screen.texts(QStringLiteral("playlistTargetCount")) == QStringList{"1 songs", "2 songs"};
    })) << screen.texts(QStringLiteral("playlistTargetCount")).join(u',').toStdString();
    // No row was chosen, so the dialog has to be closed by hand for its task to end.
    dialogs().dismiss();
}

TEST_F(AddToPlaylistDialogTest, ChoosingAPlaylistClosesTheDialogAndTheSongsLandInIt)
{
    // Both cases add s1 and s3 to a playlist that already holds s1 and s2. Without skipping, both
    // are appended and s1 stands there twice; with skipping, s3 alone is added.
    const struct {
        const char* name;
        bool skipDuplicates;
        QStringList expected;
    } cases[] = {
        {"duplicates sent again", false, {"s1", "s2", "s1", "s3"}},
        {"duplicates skipped", true, {"s1", "s2", "s3"}},
    };
    // The playlist is read again after the outcome shows; each case waits for
    // that read to end, so none is left running into the next case or test.
    QObject listening;
    int rereads = 0;
    bus.eventsOfType<PlaylistChangedEvent>().listen(&listening, [&](const PlaylistChangedEvent&) { ++rereads; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the dialog opens, so the wait at the end of the case asks for a new read
        // and is not met by one from the case before.
        const int readsBefore = rereads;
        // Undoes what the previous case added, so both start from the same two entries.
        server.library().playlist(QStringLiteral("p1"))->entries = {QStringLiteral("s1"), QStringLiteral("s2")};
        // A toast left from the previous case would end the wait for this one's outcome at once.
        ToastCenter::instance().clear();
        auto running = open({QStringLiteral("s1"), QStringLiteral("s3")});
        // The option starts switched off, so a single click turns it on; the first case leaves it
        // alone.
        if (c.skipDuplicates)
            ASSERT_TRUE(screen.click(screen.item(QStringLiteral("skipDuplicatesRow"))));
        ASSERT_TRUE(screen.click(screen.item(QStringLiteral("playlistTarget"), QStringLiteral("Mix"))));
        ASSERT_TRUE(test::waitUntil([&] { return running->done(); }));
        ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty(); }));
        EXPECT_EQ(toasts().last(), std::pair(ToastKind::success, QStringLiteral("Added successfully")));
        EXPECT_EQ(entries(), c.expected);
        // The dialog's item may stay a little longer than its task, so its removal is waited for
        // as well.
        EXPECT_TRUE(test::waitUntil([&] { return screen.item(QStringLiteral("addToPlaylistDialog")) == nullptr; }));
        EXPECT_TRUE(test::waitUntil([&] { return rereads > readsBefore; })) << "the playlist was not read again";
    }
}

TEST_F(AddToPlaylistDialogTest, TheFavouritesRowStarsTheSongsOnTheServer)
{
    auto running = open({QStringLiteral("s3"), QStringLiteral("s4")});
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("playlistTarget"), QStringLiteral("Favorites"))));
    // s4 is the last id handed over, so once it is starred s3 is expected to be starred already
    // and is checked without a wait.
    ASSERT_TRUE(test::waitUntil([&] { return server.library().song(QStringLiteral("s4"))->starred.has_value(); }));
    EXPECT_TRUE(server.library().song(QStringLiteral("s3"))->starred.has_value());
    EXPECT_TRUE(running->done());
}

TEST_F(AddToPlaylistDialogTest, WithoutAServerTheDialogStaysOpenWithAWarning)
{
    auto running = open({QStringLiteral("s3")});
    // Detached after the dialog has opened, because its rows could not be filled without a server.
    registry.detachClientDevice();
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("playlistTarget"), QStringLiteral("Mix"))));
    // Nothing should be sent or closed here, so there is no change to wait for; the queued events
    // are run and the state is checked afterwards.
    test::drainEvents();
    EXPECT_EQ(toasts(), (QList<std::pair<ToastKind, QString>>{
                            {ToastKind::warning, QStringLiteral("Not connected to the music service")}}));
    // The caller is still waiting, so another row could be chosen or the dialog dismissed.
    EXPECT_FALSE(running->done());
    EXPECT_NE(screen.item(QStringLiteral("addToPlaylistDialog")), nullptr);
    EXPECT_EQ(entries(), (QStringList{"s1", "s2"}));
    dialogs().dismiss();
}

TEST_F(AddToPlaylistDialogTest, CreatePlaylistOpensTheEditorWithTheSongs)
{
    auto running = open({QStringLiteral("s2"), QStringLiteral("s3"), QStringLiteral("s4")});
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("createPlaylistButton"))));
    ASSERT_TRUE(test::waitUntil([&] { return running->done(); }));
    EXPECT_EQ(screen.router().currentName(), QStringLiteral("playlistsEdit"));
    // The songs travel in the extra data of the topmost route, in the order they were given to the
    // dialog.
    EXPECT_EQ(screen.router().stack().back().extra.toMap().value(QStringLiteral("songIds")).toStringList(),
              (QStringList{"s2", "s3", "s4"}));
}

TEST_F(AddToPlaylistDialogTest, ARefusedBatchStillRereadsWhatTheServerKept)
{
    // 45 songs go in batches of 20: the third is refused after two were taken.
    QStringList ids;
    // The songs must exist on the server as well, so that the refusal set up below is the one
    // reason for the add to fail.
    for (int i = 1; i <= 45; ++i) {
        ids << QStringLiteral("n%1").arg(i);
        server.library().addSong(ids.last(), QStringLiteral("New %1").arg(i), QStringLiteral("al1"));
    }
    // Starting from an empty playlist makes its content afterwards exactly what the server
    // accepted.
    server.library().playlist(QStringLiteral("p1"))->entries.clear();
    // Batches of 20, 20 and 5 make three calls, and the third one is refused.
    server.quirks().refusedCalls[QStringLiteral("updatePlaylist")] = {3};
    QObject listening;
    QList<qint64> reread; // the song counts of the playlist as read again
    bus.eventsOfType<PlaylistChangedEvent>().listen(
        &listening, [&](const PlaylistChangedEvent& changed) { reread << changed.playlist.songCount; });
    auto running = open(ids);
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("playlistTarget"), QStringLiteral("Mix"))));
    ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts().last(), std::pair(ToastKind::error, QStringLiteral("Add failed")));
    // The add is reported as failed although the first two batches, 40 songs, stay in the
    // playlist; nothing is rolled back.
    EXPECT_EQ(entries(), ids.mid(0, 40));
    ASSERT_TRUE(test::waitUntil([&] { return !reread.isEmpty(); })) << "the playlist was not read again";
    // One re-read has arrived and it carries the 40 songs kept, so the local copy follows the
    // server even after a failure.
    EXPECT_EQ(reread, QList<qint64>{40});
}

TEST_F(AddToPlaylistDialogTest, AnotherUsersPublicPlaylistRefusesTheAdd)
{
    server.addUser(QStringLiteral("bob"), QStringLiteral("b0b"));
    // A reference into the server's own library, so the changes below take effect there.
    test::FakeSubsonicPlaylist& mix = *server.library().playlist(QStringLiteral("p1"));
    mix.owner = QStringLiteral("bob");
    // Being public keeps the playlist listed for the test's user, who no longer owns it; open()
    // needs its row to appear.
    mix.isPublic = true;
    auto running = open({QStringLiteral("s3")});
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("playlistTarget"), QStringLiteral("Mix"))));
    ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts().last(), std::pair(ToastKind::error, QStringLiteral("Add failed")));
    // The server refused the whole add, so the two original entries remain and s3 is not among
    // them.
    EXPECT_EQ(entries(), (QStringList{"s1", "s2"}));
}
