/*
 * Checks where a request for the current song's artist leads: one artist opens the artist page,
 * several open the chooser, and none gives an error toast. Tests store a song or an album, run the
 * operation through open, and then read the recorded navigation, the returned toasts and the now
 * playing panel's flag. The artists are gathered from the stored row, with a setting that picks
 * track artists, album artists or both.
 */
#include "library/artists/CurrentSongArtist.h"
#include "core/settings/SettingsSections.h"

#include "core/bus/AppEventBus.h"
#include "core/shell/SharedUiState.h"
#include "library/actions/ActionMessages.h"
#include "library/hotkeys/AppNavigator.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/PlayerController.h"
#include "store/db/AlbumQueries.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/server/core/LoggedLines.h"

using namespace vantelo;

namespace {

// Records pushes instead of showing pages. The two lists grow together, so equal positions
// describe the same push; go and pop leave no trace.
class RecordingNavigator : public AppNavigator {
public:
    QStringList pushed;
    QList<QVariantMap> arguments;
    QString currentLocation() const override { return QStringLiteral("/"); }
    bool canPop() const override { return false; }
    void pop() override {}
    void go(const QString&) override {}
    void push(const QString& location, const QVariantMap& args) override
    {
        pushed << location;
        arguments << args;
    }
    // Finishes at once, so code that awaits it isn't held up.
    QCoro::Task<> settled() override { co_return; }
};

class CurrentSongArtistTest : public test::LibraryOpsFixture {
protected:
    CurrentSongArtistTest() : LibraryOpsFixture(library()) {}

    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar1"), QStringLiteral("Band"));
        library.addArtist(QStringLiteral("ar2"), QStringLiteral("Guest"));
        library.addAlbum(QStringLiteral("al1"), QStringLiteral("First"), QStringLiteral("ar1"));
        return library;
    }
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        // The panel starts shown, so a test can tell that a successful jump closed it and a failed
        // one did not.
        shared.setNowPlayingPanelShown(true);
    }
    // Names are rebuilt to match the ids one to one. Any id other than ar1 is named "Guest", which
    // includes the ar9 that the server doesn't have.
    void storeSong(const QString& id, const QStringList& artistIds, const QStringList& albumArtistIds)
    {
        SongEntity song = storedSong(id, id);
        song.artistIds = artistIds;
        song.artists = {};
        for (const QString& artist : artistIds)
            song.artists << (artist == QStringLiteral("ar1") ? QStringLiteral("Band") : QStringLiteral("Guest"));
        song.albumArtistIds = albumArtistIds;
        store({song});
    }
    // The toasts the outcome asks for (the operation shows none itself).
    QList<std::pair<ToastKind, QString>> open(ArtistPageOfSong request)
    {
        // The operation holds the returned pointer for as long as it is busy. The pointer itself
        // is null, but a shared_ptr made with a deleter still runs it when the last copy goes, and
        // that lowers busyOpen. busyOpened only grows and so counts how often a busy step began.
        const BusyScope busy = [this]() -> std::shared_ptr<void> {
            ++busyOpened;
            ++busyOpen;
            return std::shared_ptr<void>(nullptr, [this](void*) { --busyOpen; });
        };
        const Outcome outcome = test::awaitTask(
            openArtistPageOfCurrentSong(registry, database, player, navigator, shared, std::move(request), busy));
        EXPECT_TRUE(toasts().isEmpty());
        EXPECT_EQ(busyOpen, 0) << "the busy step ended";
        return toastsOf(outcome);
    }
    // Leaves the album and the album artist choice unset, so tests add just what they vary.
    ArtistPageOfSong ofSong(const QString& id)
    {
        ArtistPageOfSong request;
        request.songId = id;
        return request;
    }

    PlayerEventStream playerEvents;
    SharedUiState shared;
    // Built from members of this fixture, so playerEvents and shared must stay declared above it:
    // members are initialised in order of declaration and destroyed in reverse.
    PlayerController player{playerEvents, database, bus, connectivity, shared, sections};
    RecordingNavigator navigator;
    int busyOpened = 0;
    int busyOpen = 0;
};

} // namespace

// With no choice set, both lists count, and ar1 and ar2 are two different artists. The chooser
// receives ids only, with unset values passed as empty texts, and the stored song is enough to
// decide without asking the server.
TEST_F(CurrentSongArtistTest, SeveralArtistsOpenTheChooser)
{
    storeSong(QStringLiteral("s1"), {QStringLiteral("ar1"), QStringLiteral("ar2")}, {QStringLiteral("ar1")});
    open(ofSong(QStringLiteral("s1")));
    ASSERT_EQ(navigator.pushed, QStringList{QStringLiteral("/select_artist")});
    EXPECT_EQ(navigator.arguments.first(), (QVariantMap{{QStringLiteral("songId"), QStringLiteral("s1")},
                                                        {QStringLiteral("albumId"), QString()},
                                                        {QStringLiteral("onlyLoadAlbumArtist"), QString()}}));
    EXPECT_FALSE(shared.nowPlayingPanelShown());
    EXPECT_EQ(server.requestCount(), 0);
}

// The same id stands in the track and the album artists. It must be merged before counting, or
// this song would open the chooser.
TEST_F(CurrentSongArtistTest, OneArtistListedTwiceOpensItsPage)
{
    storeSong(QStringLiteral("s1"), {QStringLiteral("ar1")}, {QStringLiteral("ar1")});
    EXPECT_TRUE(open(ofSong(QStringLiteral("s1"))).isEmpty()) << "nothing to show";
    ASSERT_EQ(navigator.pushed, QStringList{QStringLiteral("/artist_info")});
    const ArtistEntity artist = navigator.arguments.first().value(QStringLiteral("artist")).value<ArtistEntity>();
    EXPECT_EQ(artist.itemId, QStringLiteral("ar1"));
    EXPECT_EQ(artist.name, QStringLiteral("Band"));
    EXPECT_FALSE(shared.nowPlayingPanelShown());
    EXPECT_EQ(busyOpened, 1) << "busy while the artist was read";
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
}

// The track artist is ar2 and the album artist ar1. Unset takes both and opens the chooser, true
// takes only ar1, and false takes only ar2.
TEST_F(CurrentSongArtistTest, TheArtistListsFollowTheAlbumArtistChoice)
{
    storeSong(QStringLiteral("s1"), {QStringLiteral("ar2")}, {QStringLiteral("ar1")});
    struct Case {
        std::optional<bool> onlyAlbumArtists;
        const char* opened;
        // Null marks the cases that open an artist page, where the artist's id is checked instead
        // of the flag.
        const char* flag;
    };
    const Case cases[] = {{std::nullopt, "/select_artist", ""}, {true, "/artist_info", nullptr},
                          {false, "/artist_info", nullptr}};
    for (const Case& c : cases) {
        // The navigator is shared by all cases, so old pushes must go before first() can mean this
        // case's push.
        navigator.pushed.clear();
        navigator.arguments.clear();
        ArtistPageOfSong request = ofSong(QStringLiteral("s1"));
        request.onlyLoadAlbumArtist = c.onlyAlbumArtists;
        open(request);
        ASSERT_EQ(navigator.pushed, QStringList{QString::fromLatin1(c.opened)});
        if (c.flag)
            EXPECT_EQ(navigator.arguments.first().value(QStringLiteral("onlyLoadAlbumArtist")),
                      QString::fromLatin1(c.flag));
        else
            EXPECT_EQ(navigator.arguments.first().value(QStringLiteral("artist")).value<ArtistEntity>().itemId,
                      c.onlyAlbumArtists == true ? QStringLiteral("ar1") : QStringLiteral("ar2"));
    }
}

// The request names a song too, but s1 is never stored here, so the artists can only come from the
// album. With false the album gives ar1 alone and opens its page; unset adds ar2 and opens the
// chooser, whose song id is then blank.
TEST_F(CurrentSongArtistTest, AnAlbumsArtistsOpenTheChooserWithoutTheSong)
{
    AlbumEntity album;
    album.serverType = QStringLiteral("subsonic");
    album.serverId = serverId();
    album.sectionId = QStringLiteral("default");
    album.id = QStringLiteral("al1");
    album.title = QStringLiteral("First");
    album.artistIds = {QStringLiteral("ar1")};
    album.albumArtistIds = {QStringLiteral("ar2")};
    album = buildAlbumEntity(album);
    test::awaitTask(AlbumQueries(database).saveAlbumDetail(album));
    ArtistPageOfSong request = ofSong(QStringLiteral("s1"));
    request.albumId = QStringLiteral("al1");
    request.onlyLoadAlbumArtist = false;
    open(request);
    ASSERT_EQ(navigator.pushed, QStringList{QStringLiteral("/artist_info")});
    request.onlyLoadAlbumArtist = std::nullopt;
    open(request);
    // Pushes add up here because the list isn't cleared, so the chooser is the second entry.
    ASSERT_EQ(navigator.pushed.size(), 2);
    EXPECT_EQ(navigator.arguments.last(), (QVariantMap{{QStringLiteral("songId"), QString()},
                                                       {QStringLiteral("albumId"), QStringLiteral("al1")},
                                                       {QStringLiteral("onlyLoadAlbumArtist"), QString()}}));
}

// Three ways to find nobody end in the same toast: a stored song without artist ids, a song whose
// only artist, ar9, the server doesn't have, and a song that isn't stored. In each case the page
// stays where it is and the panel stays open.
TEST_F(CurrentSongArtistTest, NoArtistFoundShowsTheFailure)
{
    storeSong(QStringLiteral("none"), {}, {});
    storeSong(QStringLiteral("ghost"), {QStringLiteral("ar9")}, {});
    for (const char* id : {"none", "ghost", "unknown"}) {
        EXPECT_EQ(open(ofSong(QString::fromLatin1(id))),
                  (QList<std::pair<ToastKind, QString>>{{ToastKind::error, msg::artistInfoNotFound.text()}}))
            << id;
    }
    EXPECT_TRUE(navigator.pushed.isEmpty());
    EXPECT_TRUE(shared.nowPlayingPanelShown());
}

// An empty request falls back to the queue's current song, and there is none. The second request
// names a stored song but has no server. Both log the same line, hence the count of 2, and neither
// puts a toast in its outcome.
TEST_F(CurrentSongArtistTest, WithoutASongOrAServerOnlyAWarningIsLogged)
{
    test::LoggedLines log;
    EXPECT_TRUE(open({}).isEmpty()); // the queue is empty
    storeSong(QStringLiteral("s1"), {QStringLiteral("ar1")}, {});
    registry.detachClientDevice();
    EXPECT_TRUE(open(ofSong(QStringLiteral("s1"))).isEmpty());
    EXPECT_EQ(log.text().count(QStringLiteral("当前歌曲或专辑不存在，禁止跳转歌手页面")), 2);
    EXPECT_TRUE(navigator.pushed.isEmpty());
    EXPECT_TRUE(toasts().isEmpty());
}
