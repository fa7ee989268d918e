/*
 * Tests the playlist editor as the router opens it, both for a new playlist and for an existing
 * one. What the page does is decided by the extra values of its route: song ids to add, or the id
 * and stored values of a playlist to change. A press on the save button goes to a fake Subsonic
 * server, and the tests read that server's library, the toasts and the current route. Leaving the
 * page is the sign of success, while a failure keeps it open with a toast. The shell's panel and
 * dialog hosts are loaded next to it, since the public switch asks its question there.
 */
#include "ui/playlists/PlaylistEditModel.h"

#include "ui/router/AppRouter.h"
#include "ui/root/PageShell.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "QmlScreen.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"

#include <QQmlContext>
#include <QQuickItem>

using namespace vantelo;

namespace {

// The page as the router shows it, with the shell's panel for its question.
const QByteArray kEditorWindow = R"(
    import QtQuick
    import Vantelo
    Item {
        required property var routeEntry
        PlaylistEditPage { anchors.fill: parent; route: parent.routeEntry }
        PanelLayer { controller: AppServices.pageShell.panels }
        SongListDialogHost { dialogs: AppServices.pageShell.songListDialogs; panels: AppServices.pageShell.panels }
    })";

// One playlist, "Mix", holds only the first of three songs. The other two are free to be added by
// a test, and the size checks count from this single playlist.
test::FakeSubsonicLibrary libraryForEditing()
{
    test::FakeSubsonicLibrary library;
    library.addArtist(QStringLiteral("ar1"), QStringLiteral("Artist"));
    library.addAlbum(QStringLiteral("al1"), QStringLiteral("Album"), QStringLiteral("ar1"));
    for (int i = 1; i <= 3; ++i)
        library.addSong(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i), QStringLiteral("al1"));
    // A reference into the library's own list, so the comment set through it is part of the
    // library that is returned.
    test::FakeSubsonicPlaylist& mix = library.addPlaylist(QStringLiteral("p1"), QStringLiteral("Mix"), {QStringLiteral("s1")});
    mix.comment = QStringLiteral("old note");
    return library;
}

// The editor as the route shows it in the window, over the loopback Subsonic fake.
class PlaylistEditPageTest : public test::LibraryOpsFixture {
protected:
    PlaylistEditPageTest() : LibraryOpsFixture(libraryForEditing()) {}
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        screen.services().setSongsPageServices(&services);
    }
    void open(const QVariantMap& extra)
    {
        // A page is placed under the editor first, so that the editor has somewhere to go back to
        // when it closes after saving.
        ASSERT_TRUE(screen.router().go(QStringLiteral("/downloads")));
        ASSERT_TRUE(screen.router().pushNamed(QStringLiteral("playlistsEdit"), {}, {}, extra));
        // The page is loaded into a test window and not by the router, so it is handed the same
        // extra values that the route was pushed with.
        const QVariantMap entry{{QStringLiteral("extra"), extra}};
        ASSERT_TRUE(screen.loadData(kEditorWindow, {{QStringLiteral("routeEntry"), entry}}))
            << screen.errors().toStdString();
        ASSERT_TRUE(test::waitUntil([&] { return field("playlistNameField") != nullptr; }));
    }
    // Counts a hidden item as missing. This lets one call serve to wait both for a dialog to
    // appear and for it to go away.
    QQuickItem* field(const char* name) const
    {
        QQuickItem* found = screen.item(QString::fromLatin1(name));
        return found && found->isVisible() ? found : nullptr;
    }
    // Empties the field before typing, since real key input would otherwise be added to the text
    // already there, such as the "Mix" of an edited playlist.
    void typeName(const QString& text)
    {
        QQuickItem* name = field("playlistNameField");
        name->setProperty("text", QString());
        name->forceActiveFocus();
        screen.type(text);
    }
    // Compares the whole name, blanks included, and gives null when the server has no such
    // playlist. The pointer leads into the server's own list.
    const test::FakeSubsonicPlaylist* playlistNamed(const QString& name)
    {
        for (const test::FakeSubsonicPlaylist& playlist : server.library().playlists)
            if (playlist.name == name)
                return &playlist;
        return nullptr;
    }

    test::TestSettings settings;
    SongsPageServices services{registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{}};
    test::QmlScreen screen{bus};
};

} // namespace

TEST_F(PlaylistEditPageTest, CreatingKeepsTheNameAsTypedAddsTheSongsAndLeaves)
{
    open({{QStringLiteral("songIds"), QStringList{"s2", "s3"}}});
    EXPECT_EQ(screen.texts(QStringLiteral("playlistSaveButton")), QStringList{"Create"});
    EXPECT_TRUE(field("playlistPublicSwitch"));
    EXPECT_FALSE(field("playlistPublicSwitch")->property("checked").toBool());
    // The blanks around the name are meant: the lookup below finds the playlist only if the name
    // reached the server untrimmed.
    typeName(QStringLiteral(" Road Trip "));
    ASSERT_TRUE(screen.click(field("playlistSaveButton")));
    // The router leaving the editor marks the end of the save, so the server's library and the
    // toast are read only after it.
    ASSERT_TRUE(test::waitUntil([&] { return screen.router().currentName() != QLatin1String("playlistsEdit"); }));
    const test::FakeSubsonicPlaylist* created = playlistNamed(QStringLiteral(" Road Trip "));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->entries, (QStringList{"s2", "s3"}));
    EXPECT_EQ(toasts().last(), std::pair(ToastKind::success, QStringLiteral("Operation successful")));
    // The loading indicator must not outlive the page that was saving.
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
}

TEST_F(PlaylistEditPageTest, RefusedInputAndFailuresKeepThePageOpen)
{
    const struct {
        const char* name;
        QString typed;
        bool serverDown;
        std::pair<ToastKind, QString> toast;
    } cases[] = {
        {"blank name", QStringLiteral("   "), false, {ToastKind::warning, QStringLiteral("Playlist Name cannot be empty")}},
        {"server refuses", QStringLiteral("Fresh"), true, {ToastKind::error, QStringLiteral("Operation failed")}},
    };
    open({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the wait below would end at once on the toast of the previous case.
        ToastCenter::instance().clear();
        // The override stays in place once set, so the case that needs a failing server comes
        // last.
        if (c.serverDown)
            server.overrideMethod(QStringLiteral("createPlaylist"), [](const test::RecordedRequest&) {
                return test::FakeReply::text("down", "text/plain", 500);
            });
        typeName(c.typed);
        ASSERT_TRUE(screen.click(field("playlistSaveButton")));
        ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty(); }));
        EXPECT_EQ(toasts().last(), c.toast);
        EXPECT_EQ(screen.router().currentName(), QStringLiteral("playlistsEdit"));
        // Still only "Mix": neither the blank name nor the refused call left a playlist behind.
        EXPECT_EQ(server.library().playlists.size(), 1);
    }
}

TEST_F(PlaylistEditPageTest, EditingShowsTheStoredValuesAndRenamesThePlaylist)
{
    open({{QStringLiteral("playlistId"), QStringLiteral("p1")},
          {QStringLiteral("playlistName"), QStringLiteral("Mix")},
          {QStringLiteral("comment"), QStringLiteral("old note")},
          {QStringLiteral("isPublic"), false}});
    // With a playlist id in the route the same button reads "Save" where a new playlist reads
    // "Create".
    EXPECT_EQ(screen.texts(QStringLiteral("playlistSaveButton")), QStringList{"Save"});
    EXPECT_EQ(field("playlistNameField")->property("text").toString(), QStringLiteral("Mix"));
    EXPECT_EQ(field("playlistCommentField")->property("text").toString(), QStringLiteral("old note"));
    typeName(QStringLiteral("Mix 2"));
    ASSERT_TRUE(screen.click(field("playlistSaveButton")));
    ASSERT_TRUE(test::waitUntil([&] { return screen.router().currentName() != QLatin1String("playlistsEdit"); }));
    EXPECT_EQ(server.library().playlist(QStringLiteral("p1"))->name, QStringLiteral("Mix 2"));
    // The rename went to the same id and left its song list alone.
    EXPECT_EQ(server.library().playlist(QStringLiteral("p1"))->entries, QStringList{"s1"});
}

TEST_F(PlaylistEditPageTest, ThePublicSwitchTurnsOnOnlyAfterTheWarningIsConfirmed)
{
    open({});
    // One switch is kept for both rounds. Cancelling leaves it off, so the second round again
    // starts from off and asks again, and confirming turns it on.
    QQuickItem* toggle = field("playlistPublicSwitch");
    const struct {
        const char* answer;
        bool on;
    } answers[] = {{"cancelButton", false}, {"confirmButton", true}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        ASSERT_TRUE(screen.click(toggle));
        ASSERT_TRUE(test::waitUntil([&] { return field("songListConfirmDialog") != nullptr; }));
        EXPECT_EQ(screen.texts(QStringLiteral("confirmMessage")),
                  QStringList{"Creating public playlists on others' servers is usually an unwelcome behavior. Do you "
                              "want to continue?"});
        ASSERT_TRUE(screen.click(screen.item(QString::fromLatin1(a.answer))));
        // The dialog closes before its answer has surely reached the switch, so the drain below
        // comes between the closing and the check.
        ASSERT_TRUE(test::waitUntil([&] { return field("songListConfirmDialog") == nullptr; }));
        test::drainEvents();
        EXPECT_EQ(toggle->property("checked").toBool(), a.on);
    }
    // Off never asks.
    ASSERT_TRUE(screen.click(toggle));
    test::drainEvents();
    EXPECT_EQ(field("songListConfirmDialog"), nullptr);
    EXPECT_FALSE(toggle->property("checked").toBool());
}

TEST_F(PlaylistEditPageTest, SongsRefusedAfterCreatingAreAddedToThatPlaylistNextTime)
{
    // The first update sets the new playlist's public flag; the second brings its songs.
    server.quirks().refusedCalls[QStringLiteral("updatePlaylist")] = {2};
    open({{QStringLiteral("songIds"), QStringList{"s2", "s3"}}});
    typeName(QStringLiteral("Road Trip"));
    ASSERT_TRUE(screen.click(field("playlistSaveButton")));
    ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts().last(), std::pair(ToastKind::error, QStringLiteral("Operation failed")));
    EXPECT_EQ(screen.router().currentName(), QStringLiteral("playlistsEdit"));
    // The failed save has already left the playlist on the server, so a second save that created
    // again would make a duplicate.
    ASSERT_NE(playlistNamed(QStringLiteral("Road Trip")), nullptr);

    // Clears the error toast so that the last toast read below belongs to the second save.
    ToastCenter::instance().clear();
    ASSERT_TRUE(screen.click(field("playlistSaveButton")));
    ASSERT_TRUE(test::waitUntil([&] { return screen.router().currentName() != QLatin1String("playlistsEdit"); }));
    EXPECT_EQ(toasts().last(), std::pair(ToastKind::success, QStringLiteral("Operation successful")));
    EXPECT_EQ(server.library().playlists.size(), 2) << "one playlist made, besides Mix";
    // Each song is there once: the second save filled the playlist made by the first.
    EXPECT_EQ(playlistNamed(QStringLiteral("Road Trip"))->entries, (QStringList{"s2", "s3"}));
}
