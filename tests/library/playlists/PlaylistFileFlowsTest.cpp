/*
 * Drives importPlaylistFile and exportPlaylist with scripted dialog answers against a fake server
 * and a local database holding the same two songs. A test sets the answers, runs a flow through
 * import() or exportSongs(), and compares the toasts its outcome asks for, then the playlists on
 * the server. Both helpers also check that the flow showed no toast by itself. The dialog answers
 * and the counters live in the fixture and carry over from one run to the next within a test.
 */
#include "library/playlists/PlaylistFileFlows.h"

#include "library/playlists/PlaylistDialogs.h"
#include "library/playlists/PlaylistFiles.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/library/support/ScriptedPlaylistDialogs.h"

#include <QFile>

using namespace vantelo;

namespace {

using test::ScriptedDialogs;

// The library of the server is synchronised: the same songs are stored locally.
class PlaylistFileFlowsTest : public test::LibraryOpsFixture {
protected:
    PlaylistFileFlowsTest() : LibraryOpsFixture(library()) {}

    // Static because the constructor calls it for the base class, before this object's own members
    // exist. The names hold a dash, a " - " and a comma on purpose: these are the separators of
    // the playlist formats.
    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar1"), QStringLiteral("AC-DC"));
        library.addAlbum(QStringLiteral("al1"), QStringLiteral("Live"), QStringLiteral("ar1"));
        library.addSong(QStringLiteral("s1"), QStringLiteral("Thunder - Live, 1991"), QStringLiteral("al1"));
        library.addSong(QStringLiteral("s2"), QStringLiteral("Back"), QStringLiteral("al1"));
        library.addPlaylist(QStringLiteral("old1"), QStringLiteral("Old"), {});
        return library;
    }
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        SongEntity thunder = storedSong(QStringLiteral("s1"), QStringLiteral("Thunder - Live, 1991"));
        thunder.artists = {QStringLiteral("AC-DC")};
        // Only this song has a path, so an export covers both an entry with a path and one
        // without.
        thunder.path = QStringLiteral("AC-DC\\Live\\thunder.flac");
        SongEntity back = storedSong(QStringLiteral("s2"), QStringLiteral("Back"));
        back.artists = {QStringLiteral("AC-DC")};
        store({thunder, back});
        songs = {thunder, back};
    }
    // The toasts the import's outcome asks for; the import shows none itself.
    QList<std::pair<ToastKind, QString>> import(std::optional<QString> playlistId = std::nullopt)
    {
        // The null pointer still carries a deleter, which runs when the last copy of the guard
        // goes. busyOpen thus falls back to 0 once the flow lets go, while busyOpened keeps the
        // total.
        const BusyScope busy = [this] {
            ++busyOpened;
            ++busyOpen;
            return std::shared_ptr<void>(nullptr, [this](void*) { --busyOpen; });
        };
        const Outcome outcome =
            test::awaitTask(importPlaylistFile(registry, database, dialogs, [this] { ++reloads; }, playlistId, busy));
        EXPECT_TRUE(toasts().isEmpty());
        EXPECT_EQ(busyOpen, 0) << "busy ends on every path";
        return toastsOf(outcome);
    }
    // Always exports the two songs of the fixture; the name only labels the playlist.
    QList<std::pair<ToastKind, QString>> exportSongs(const QString& name)
    {
        const Outcome outcome = test::awaitTask(exportPlaylist(dialogs, name, songs));
        EXPECT_TRUE(toasts().isEmpty());
        return toastsOf(outcome);
    }
    QList<std::pair<ToastKind, QString>> only(ToastKind kind, const char* text)
    {
        return {{kind, QString::fromUtf8(text)}};
    }

    ScriptedDialogs dialogs;
    int busyOpen = 0;
    int busyOpened = 0;
    QList<Song> songs;
    int reloads = 0;
};

TEST_F(PlaylistFileFlowsTest, OwnExportsReimportToTheSameSongs)
{
    for (const char* format : {"m3u8", "txt"}) {
        ToastCenter::instance().clear();
        dialogs.asked.clear();
        // In the export this answer picks the format: true writes m3u8, false writes txt.
        dialogs.infoAnswer = QLatin1String(format) == QLatin1String("m3u8");
        dialogs.savePath = QDir(dirs.root()).filePath(QStringLiteral("out.") + QLatin1String(format));
        EXPECT_EQ(exportSongs(QStringLiteral("Best/Of")), only(ToastKind::success, "Export Success")) << format;
        // The slash in "Best/Of" becomes an underscore in the suggested name. The dialog record
        // joins title, suggested name and allowed extensions with bars.
        EXPECT_EQ(dialogs.asked.last(), QStringLiteral("Export Playlist|Best_Of.") + QLatin1String(format) + QLatin1Char('|')
                                            + playlistFileExtensions(dialogs.infoAnswer == true ? PlaylistFileType::m3u8
                                                                                                : PlaylistFileType::txt)
                                                  .join(QLatin1Char(',')));

        QFile written(*dialogs.savePath);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        dialogs.file = ChosenFile{QStringLiteral("out.") + QLatin1String(format), written.readAll()};
        // The import reads the same answer as its confirmation, so the false of the txt round has
        // to be overwritten or the import would count as declined.
        dialogs.infoAnswer = true;
        ToastCenter::instance().clear();
        EXPECT_EQ(import(QStringLiteral("old1")), only(ToastKind::success, "Import Success")) << format;
        EXPECT_EQ(server.library().playlistEntries(QStringLiteral("old1")), (QStringList{QStringLiteral("s1"), QStringLiteral("s2")}))
            << format;
        // Emptied so that the entries found in the txt round come from that round's import.
        server.library().playlist(QStringLiteral("old1"))->entries.clear();
    }
    // One reload for each of the two imports.
    EXPECT_EQ(reloads, 2);
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
}

TEST_F(PlaylistFileFlowsTest, ANewPlaylistIsNamedByTheFileOrAfterIt)
{
    // The first path belongs to no stored song and is dropped without failing the import; the
    // second equals the stored path of s1. With no #PLAYLIST line the name comes from the file
    // name without its extension.
    dialogs.file = ChosenFile{QStringLiteral("road trip.m3u"), "C:/other/x.mp3\r\nAC-DC\\Live\\thunder.flac\r\n"};
    EXPECT_EQ(import(), only(ToastKind::success, "Import Success"));
    // The new playlist is appended behind "Old", so it is the last one.
    const test::FakeSubsonicPlaylist& created = server.library().playlists.last();
    EXPECT_EQ(created.name, QStringLiteral("road trip"));
    EXPECT_EQ(created.entries, QStringList{QStringLiteral("s1")});
}

TEST_F(PlaylistFileFlowsTest, EveryEndingAnswersItsOutcomeAndClosesTheOverlay)
{
    struct Case {
        const char* name;
        std::optional<bool> confirm;
        std::optional<ChosenFile> file;
        QList<std::pair<ToastKind, QString>> toasts;
    };
    // An unknown extension ends like a file without matches, although its text would name a stored
    // song in the txt format. A line that cannot be parsed is an error instead.
    const QList<Case> cases = {
        {"declined", false, std::nullopt, {}},
        {"no file", true, std::nullopt, only(ToastKind::info, "No file selected")},
        {"unknown extension", true, ChosenFile{QStringLiteral("list.wpl"), "Back - AC-DC"},
         only(ToastKind::info, "No song found")},
        {"an empty file", true, ChosenFile{QStringLiteral("list.txt"), "\n\n"}, only(ToastKind::info, "No song found")},
        {"#EXTINF without a comma", true, ChosenFile{QStringLiteral("list.m3u8"), "#EXTINF:200 Back"},
         only(ToastKind::error, "Import Failed")},
    };
    for (const Case& c : cases) {
        ToastCenter::instance().clear();
        dialogs.infoAnswer = c.confirm;
        dialogs.file = c.file;
        EXPECT_EQ(import(QStringLiteral("old1")), c.toasts) << c.name;
        EXPECT_FALSE(ToastCenter::instance().loadingVisible()) << c.name;
    }
    // Five cases run and the declined one opens no busy scope, which leaves four.
    EXPECT_EQ(busyOpened, 4) << "busy from the file choice on, not for a declined import";
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(server.library().playlistEntries(QStringLiteral("old1")).isEmpty());
}

TEST_F(PlaylistFileFlowsTest, NoServerNoDialog)
{
    // Taken away after SetUp, so the songs are still stored and only the current server is
    // missing.
    records.device->currentServerId = std::nullopt;
    const QList<std::pair<ToastKind, QString>> outcome = import();
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(outcome, only(ToastKind::warning, "Not connected to the music service"));
}

TEST_F(PlaylistFileFlowsTest, CancelledExportWritesNothing)
{
    // No answer is different from false, which would pick txt: the export stops at the format
    // question.
    dialogs.infoAnswer = std::nullopt;
    EXPECT_TRUE(exportSongs(QStringLiteral("Mix")).isEmpty());
    dialogs.infoAnswer = true;
    // Here the format is chosen and the save dialog is cancelled.
    dialogs.savePath = std::nullopt;
    EXPECT_TRUE(exportSongs(QStringLiteral("Mix")).isEmpty());
    EXPECT_EQ(QDir(dirs.root()).entryList({QStringLiteral("Mix*")}, QDir::Files), QStringList{});
}

} // namespace
