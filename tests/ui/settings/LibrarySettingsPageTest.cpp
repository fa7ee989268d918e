/*
 * Drives the library settings page and its model against loopback fakes. The tests configure
 * servers, open a library by its route, act through a row or a model task, and then compare the
 * recorded actions with the registry, the database, the settings text, the toasts and the router.
 * The model is looked up on the page on top each time, so a signal connection made for one page
 * has to be made again for the next. Much of what is checked turns on whether the library shown is
 * the one in use, which configure makes the first server.
 */
#include "LibraryPagesFixture.h"

#include "server/records/MSSection.h"
#include "ui/settings/LibrarySettingsModel.h"

#include "MemoryClipboard.h"
#include "fakes/FakeMediaBrowserServer.h"
#include "fakes/FakeSubsonicServer.h"

namespace vantelo::test {
namespace {

// A Jellyfin fake holding 5 songs on 3 albums by 2 artists and 1 playlist;
// alice signs in with "s3cret".
FakeSubsonicLibrary smallLibrary()
{
    FakeSubsonicLibrary library;
    library.addArtist(QStringLiteral("ar1"), QStringLiteral("One"));
    library.addArtist(QStringLiteral("ar2"), QStringLiteral("Two"));
    // All three albums belong to "ar1"; "ar2" has none and still counts as an artist.
    for (const char* album : {"al1", "al2", "al3"})
        library.addAlbum(QString::fromLatin1(album), QString::fromLatin1(album), QStringLiteral("ar1"));
    // The remainder spreads the songs over the albums: songs 1 to 5 land on al2, al3, al1, al2 and
    // al3.
    for (int n = 1; n <= 5; ++n)
        library.addSong(QStringLiteral("s%1").arg(n), QStringLiteral("Song %1").arg(n),
                        QStringLiteral("al%1").arg(1 + n % 3));
    library.addPlaylist(QStringLiteral("pl1"), QStringLiteral("Mix"), {QStringLiteral("s1")});
    return library;
}

class LibrarySettingsPageTest : public LibraryPagesFixture {
protected:
    void SetUp() override
    {
        // The base SetUp gives the screen its library services, so the pages are loaded with them
        // already set.
        LibraryPagesFixture::SetUp();
        loadPages();
    }
    LibrarySettingsModel* page() const { return model<LibrarySettingsModel>("librarySettingsPage"); }
    void openLibrary(const QString& id)
    {
        open(QStringLiteral("/settings/libraries/") + id, "librarySettingsPage");
        // Every library uses the same page name, so open() alone could be content with another
        // library's page. Waiting for the id makes sure the model belongs to the one asked for.
        ASSERT_TRUE(waitUntil([&] { return page() && page()->serverId() == id; }));
    }
    QStringList counts() const
    {
        return {page()->songCount(), page()->albumCount(), page()->artistCount(), page()->playlistCount()};
    }
    // Requests other than logins the fake received.
    static int queries(const FakeMusicServer& server)
    {
        // Paths containing "Authenticate" are left out. Subsonic pings do not contain it and are
        // counted, which the test on missing counts allows for.
        int count = 0;
        for (const RecordedRequest& request : server.requests())
            count += request.path.contains(QStringLiteral("Authenticate")) ? 0 : 1;
        return count;
    }
    ServerConfigPtr jellyfin(FakeMediaBrowserServer& fake, const QString& password = QStringLiteral("s3cret"))
    {
        // The password is replaced on alice's credentials, so a value other than the one the fake
        // knows gives a server that refuses the login.
        ServerCredentials user = aliceCredentials();
        user.password = password;
        return server(MusicServerType::jellyfin, QUrl(fake.hostUrl()), user);
    }
};

TEST_F(LibrarySettingsPageTest, CountsLoadOnceAndRefreshAsksAgain)
{
    FakeJellyfinServer fake(smallLibrary());
    fake.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    const ServerConfigPtr config = jellyfin(fake);
    configure({config});
    openLibrary(config->id());
    // loading() can be false before a load has begun, so the wait also asks for a known playlist
    // count.
    ASSERT_TRUE(waitUntil([&] { return !page()->loading() && page()->playlistCount() != "Unknown"; }));
    EXPECT_EQ(counts(), (QStringList{"5", "3", "2", "1"}));
    // Kept as the mark to compare with: opening the page again must leave this number as it is.
    const int firstLoad = queries(fake);
    EXPECT_GE(firstLoad, 4) << "the four counts";

    // Known counts are shown again without asking the server.
    screen.router().pop();
    openLibrary(config->id());
    EXPECT_EQ(counts(), (QStringList{"5", "3", "2", "1"}));
    // Settling first gives a late request time to arrive, so the comparison below would notice it.
    settleDatabase();
    EXPECT_EQ(queries(fake), firstLoad);

    // "Refresh" asks again; a failing count keeps what was known.
    fake.library().addSong(QStringLiteral("s6"), QStringLiteral("Song 6"), QStringLiteral("al1"));
    // The third artist makes the failure visible: had /Artists answered, the count would be 3,
    // while the expected 2 is the value kept from before.
    fake.library().addArtist(QStringLiteral("ar3"), QStringLiteral("Three"));
    fake.answerNext(QStringLiteral("/Artists"), 500, 3);
    ASSERT_TRUE(pressRow("libraryRefreshButton"));
    // The song count going from 5 to 6 shows that the refresh has taken effect, since loading()
    // may still be false right after the press.
    ASSERT_TRUE(waitUntil([&] { return !page()->loading() && page()->songCount() == "6"; }));
    EXPECT_EQ(counts(), (QStringList{"6", "3", "2", "1"}));
}

TEST_F(LibrarySettingsPageTest, NoCountsForSubsonicAFailedLoginOrAnUnknownId)
{
    FakeSubsonicServer subsonic;
    subsonic.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    FakeJellyfinServer jelly(smallLibrary());
    jelly.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    const ServerConfigPtr sub = server(MusicServerType::subsonic, subsonic.baseUrl(), aliceCredentials());
    // The fake knows alice by another password, so this library never gets past its login.
    const ServerConfigPtr refused = jellyfin(jelly, QStringLiteral("wrong"));
    configure({sub, refused});

    struct Case {
        QString id;
        QString title;
    };
    // No server has the id "404", so its page falls back to the title "Library"; the other two
    // have no nickname and show their server type.
    for (const Case& c : {Case{sub->id(), "Subsonic"}, Case{refused->id(), "Jellyfin"}, Case{"404", "Library"}}) {
        openLibrary(c.id);
        // Settling before the wait lets a load begin, and settling after it lets a late result
        // arrive; "Unknown" would otherwise be seen merely because nothing had happened yet.
        settleDatabase();
        ASSERT_TRUE(waitUntil([&] { return !page()->loading(); }));
        settleDatabase();
        EXPECT_EQ(page()->title(), c.title);
        EXPECT_EQ(counts(), (QStringList{"Unknown", "Unknown", "Unknown", "Unknown"})) << c.title.toStdString();
        EXPECT_FALSE(page()->loading());
        screen.router().pop();
    }
    // Every request the Subsonic fake received must be a ping under one of its two paths, so the
    // total equals the sum of both.
    EXPECT_EQ(queries(subsonic), subsonic.requestsTo(QStringLiteral("/rest/ping")).size()
                                     + subsonic.requestsTo(QStringLiteral("/rest/ping.view")).size());
    // Logins are not counted here, so zero means the refused library was not asked for anything
    // else.
    EXPECT_EQ(queries(jelly), 0);

    // The unknown library's actions do nothing.
    openLibrary(QStringLiteral("404"));
    EXPECT_EQ(page()->username(), "Unknown");
    EXPECT_EQ(page()->alias(), "Not Set");
    EXPECT_TRUE(page()->logo().isEmpty());
    // With no server behind the page, neither call may send an action or remove one of the two
    // configured libraries.
    page()->setDirectMode(true);
    page()->deleteLibrary();
    settleDatabase();
    EXPECT_TRUE(sent.isEmpty()) << sent.join(u',').toStdString();
    EXPECT_EQ(registry.clientDevice()->servers().size(), 2);
}

TEST_F(LibrarySettingsPageTest, DirectModeTellsOnlyTheLibraryInUse)
{
    FakeJellyfinServer fake(smallLibrary());
    fake.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    // Both configurations point at the same fake with the same user, so being in use is the only
    // difference that matters between them.
    const ServerConfigPtr inUse = jellyfin(fake);
    const ServerConfigPtr other = jellyfin(fake);
    configure({inUse, other});
    int syncQuestions = 0;

    openLibrary(inUse->id());
    // The page's model is the context object, so this connection ends with it. The second
    // library's page needs its own, and both add to the same counter.
    QObject::connect(page(), &LibrarySettingsModel::syncPromptWanted, page(), [&] { ++syncQuestions; });
    EXPECT_TRUE(rowShown("librarySyncRow"));
    EXPECT_FALSE(rowShown("libraryUseRow"));
    // Turning direct mode on refreshes the library information but asks no question; only turning
    // it off leads to the sync prompt.
    page()->setDirectMode(true);
    EXPECT_EQ(sent, QStringList{"RefreshLibraryInfoEvent"});
    EXPECT_EQ(syncQuestions, 0);
    EXPECT_FALSE(rowShown("librarySyncRow")) << "no sync while reading the server directly";
    EXPECT_TRUE(serverConfigById(registry, inUse->id())->directMode);
    // Backslashes are dropped so that the text matches even where the quotes are stored escaped.
    EXPECT_TRUE(settingsText().remove(u'\\').contains(QStringLiteral("\"directMode\":true")));

    sent.clear();
    page()->setDirectMode(false);
    EXPECT_EQ(sent, QStringList{"RefreshLibraryInfoEvent"});
    EXPECT_EQ(syncQuestions, 1);
    // The prompt by itself starts nothing: the sync event comes only after this confirmation.
    page()->confirmSync();
    EXPECT_EQ(sent.last(), "StartServerDataSyncEvent");
    EXPECT_EQ(syncedServer, inUse->id());

    sent.clear();
    screen.router().pop();
    openLibrary(other->id());
    QObject::connect(page(), &LibrarySettingsModel::syncPromptWanted, page(), [&] { ++syncQuestions; });
    EXPECT_TRUE(rowShown("libraryUseRow"));
    EXPECT_FALSE(rowShown("librarySyncRow"));
    // For a library not in use both changes stay silent, and the question count remains at the 1
    // reached above.
    page()->setDirectMode(true);
    page()->setDirectMode(false);
    EXPECT_TRUE(sent.isEmpty()) << sent.join(u',').toStdString();
    EXPECT_EQ(syncQuestions, 1);
}

TEST_F(LibrarySettingsPageTest, SectionChoiceLeavesTheQueueOnlyOfTheLibraryInUse)
{
    FakeJellyfinServer fake(smallLibrary());
    fake.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    const ServerConfigPtr inUse = jellyfin(fake);
    const ServerConfigPtr other = jellyfin(fake);
    const ServerConfigPtr plex = server(MusicServerType::plex, fake.baseUrl(), aliceCredentials());
    // The second section has no name on purpose; the Plex check at the end depends on it. The
    // sections are set before configure, which saves the servers.
    for (const ServerConfigPtr& config : {inUse, other, plex})
        config->sections = QList<MSSection>{MSSection{QStringLiteral("k1"), QStringLiteral("music"), QStringLiteral("Music")},
                                            MSSection{QStringLiteral("k2"), QStringLiteral("music"), QString()}};
    configure({inUse, other, plex});
    // Only the library in use gets songs, and only in section "default", so a choice of "k1" finds
    // nothing stored for it.
    seed(inUse->id());

    // `choice` is an index into the page's section choices, where 0 is "All Sections" for the
    // Jellyfin servers and 1 is "k1".
    struct Case {
        ServerConfigPtr server;
        bool directMode;
        int choice;
        QStringList sent;
    };
    // The seeded songs are in section "default" ("All Sections" of a Jellyfin server).
    const Case cases[] = {
        {inUse, false, 1, {"stopAndClearPlayback", "StartServerDataSyncEvent"}},
        {inUse, false, 0, {"stopAndClearPlayback", "LoadHomeDataEvent"}},
        {inUse, true, 2, {"stopAndClearPlayback", "LoadHomeDataEvent"}},
        {other, false, 1, {}},
    };
    // Choice 1 has no stored songs and starts a sync, while choice 0 finds the seeded song and
    // loads the home data. Choice 2 has no songs either but loads the home data, because direct
    // mode is on. The other library sends nothing.
    for (const Case& c : cases) {
        // Set on the shared configuration and not through the model, so the change itself sends no
        // event.
        c.server->directMode = c.directMode;
        openLibrary(c.server->id());
        int homeQuestions = 0;
        QObject::connect(page(), &LibrarySettingsModel::homePromptWanted, page(), [&] { ++homeQuestions; });
        sent.clear();
        // An exception is turned into a failure naming the choice, so the remaining cases still
        // run.
        try {
            awaitTask(page()->chooseSectionTask(c.choice));
        } catch (...) {
            ADD_FAILURE() << "section choice " << c.choice << " threw";
        }
        EXPECT_EQ(sent, c.sent) << c.choice;
        // The question about going home is asked once for each choice in the library in use,
        // whether or not a sync starts.
        EXPECT_EQ(homeQuestions, c.server == inUse ? 1 : 0);
        EXPECT_EQ(page()->selectedSection(), c.choice);
        screen.router().pop();
    }
    // The choice is kept for a library not in use too, although no action was sent for it.
    EXPECT_EQ(serverConfigById(registry, other->id())->selectedSectionKey, std::optional<QString>("k1"));

    openLibrary(plex->id());
    QStringList labels;
    // Two sections give two labels, so nothing was put in front of them as it is for Jellyfin. The
    // second label stands for "k2", whose name is empty.
    for (const QVariant& choice : page()->sectionChoices())
        labels << choice.toMap().value(QStringLiteral("label")).toString();
    EXPECT_EQ(labels, (QStringList{"Music", "All Sections"})) << "Plex has no \"All Sections\" of its own";
}

TEST_F(LibrarySettingsPageTest, UseThisLibraryMakesItCurrentAndRestarts)
{
    FakeSubsonicServer fake;
    fake.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    const ServerConfigPtr first = server(MusicServerType::subsonic, fake.baseUrl(), aliceCredentials());
    const ServerConfigPtr second = server(MusicServerType::subsonic, fake.baseUrl(), aliceCredentials());
    configure({first, second});
    // Has to exist before the row is pressed, since the copied username is read from it.
    MemoryClipboard clipboard;
    openLibrary(second->id());
    ASSERT_TRUE(pressRow("libraryUsernameRow"));
    EXPECT_EQ(clipboard.held, "alice");
    EXPECT_EQ(toasts(), QStringList{"Copy Success"});
    awaitTask(page()->useLibraryTask());
    EXPECT_EQ(registry.clientDevice()->currentServerId, second->id());
    // Playback is stopped before the restart is asked for, and the list compares that order as
    // well.
    EXPECT_EQ(sent, (QStringList{"stopAndClearPlayback", "RestartAppEvent"}));
    // The event carries the library that was left, although the registry already names the second
    // one as current.
    EXPECT_EQ(restartedFrom, first->id());
    EXPECT_TRUE(settingsText().contains(second->id()));
}

TEST_F(LibrarySettingsPageTest, DeletingClearsTheServersRowsAndEndsWhereTheLibrariesLeaveIt)
{
    FakeSubsonicServer fake;
    fake.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    const ServerConfigPtr a = server(MusicServerType::subsonic, fake.baseUrl(), aliceCredentials());
    const ServerConfigPtr b = server(MusicServerType::subsonic, fake.baseUrl(), aliceCredentials());
    const ServerConfigPtr c = server(MusicServerType::subsonic, fake.baseUrl(), aliceCredentials());
    configure({a, b, c});
    for (const ServerConfigPtr& config : {a, b, c})
        seed(config->id());
    // Seven entries, one for each count of rowsOf and in its order.
    const QList<int> none{0, 0, 0, 0, 0, 0, 0};
    const QList<int> one{1, 1, 1, 1, 1, 1, 1};
    // Without this check and the next, the later zeros and the empty secret could come from
    // seeding or saving that never worked.
    ASSERT_EQ(rowsOf(a->id()), one);
    ASSERT_FALSE(secretOf(a->id()).isEmpty());

    // `currentAfter` is the current server expected after the deletion, and `pagesLeft` the size
    // of the router's stack.
    struct Case {
        ServerConfigPtr deleted;
        std::optional<QString> currentAfter;
        QStringList sent;
        int pagesLeft;
    };
    // The cases build on one another and must stay in this order: deleting b leaves a and c,
    // deleting a makes c current, and deleting c leaves no library.
    const Case cases[] = {
        // Another library: only the page goes.
        {b, a->id(), {"CancelServerDataSyncEvent"}, 2},
        // The one in use of two: the app restarts on the other.
        {a, c->id(), {"CancelServerDataSyncEvent", "stopAndClearPlayback", "RestartAppEvent"}, 3},
        // The only one: the connect flow.
        {c,
         std::nullopt,
         {"CancelServerDataSyncEvent", "stopAndClearPlayback", "CancelServerDataSyncEvent",
          "CancelOfflineModeCheckEvent", "CancelDownloadAudioEvent", "ClearHomeDataEvent", "connectFlow"},
         2},
    };
    for (const Case& k : cases) {
        // Each round starts from the same stack, which has three entries once the library page is
        // open. Two left means that the page is gone, three that it stayed for the restart.
        screen.router().go(QStringLiteral("/settings"));
        openLibrary(k.deleted->id());
        sent.clear();
        awaitTask(page()->deleteLibraryTask());
        drainEvents();
        EXPECT_EQ(sent, k.sent) << sent.join(u',').toStdString();
        EXPECT_EQ(rowsOf(k.deleted->id()), none);
        EXPECT_EQ(registry.clientDevice()->server(k.deleted->id()), nullptr);
        EXPECT_EQ(registry.clientDevice()->currentServerId, k.currentAfter);
        EXPECT_FALSE(settingsText().contains(k.deleted->id()));
        // The keyring entry may go a little after the task has finished, so this waits instead of
        // checking once.
        EXPECT_TRUE(waitUntil([&] { return secretOf(k.deleted->id()).isEmpty(); }));
        EXPECT_FALSE(ToastCenter::instance().loadingVisible());
        EXPECT_EQ(int(screen.router().stack().size()), k.pagesLeft) << screen.router().currentLocation().toStdString();
        if (k.deleted == a)
            EXPECT_EQ(restartedFrom, a->id());
    }
    // An id that was never seeded gives zeros and not -1, which shows that all seven queries run
    // and that the zeros above mean empty tables.
    EXPECT_EQ(rowsOf(QStringLiteral("unseeded")), none);
}

TEST_F(LibrarySettingsPageTest, AFailingStepKeepsTheLibrarySoDeleteAgainFinishes)
{
    FakeSubsonicServer fake;
    fake.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    const ServerConfigPtr a = server(MusicServerType::subsonic, fake.baseUrl(), aliceCredentials());
    configure({a});
    // The trigger fires for each deleted row, so it can refuse only if there is a download task to
    // delete.
    seed(a->id());
    // The fifth step (download tasks) fails while this trigger is there.
    const auto setTrigger = [&](bool on) {
        // RAISE(ABORT) fails the one DELETE statement and undoes its changes, which leaves the
        // task row in place.
        awaitTask(database.run([on](QSqlDatabase& db) {
            QSqlQuery(db).exec(on ? QStringLiteral("CREATE TRIGGER refuse_task_delete BEFORE DELETE ON download_task "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                  : QStringLiteral("DROP TRIGGER refuse_task_delete"));
        }));
    };
    setTrigger(true);
    openLibrary(a->id());
    awaitTask(page()->deleteLibraryTask());
    EXPECT_EQ(toasts(), QStringList{"Unknown Error"});
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
    // The four steps before the download tasks have done their work and stay done; tasks, folder
    // and song are untouched. The song being kept is also what lets rowsOf still find the task.
    EXPECT_EQ(rowsOf(a->id()), (QList<int>{0, 0, 0, 0, 1, 1, 1}));
    EXPECT_NE(registry.clientDevice()->server(a->id()), nullptr);
    // After a failure the page stays open on the same library, so the user can delete again from
    // there.
    EXPECT_EQ(screen.router().currentLocation(), QStringLiteral("/settings/libraries/") + a->id());
    EXPECT_FALSE(sent.contains("connectFlow"));

    setTrigger(false);
    sent.clear();
    // The second run passes over the four tables already empty and goes on through the rest, so
    // repeating the deletion needs no special preparation.
    awaitTask(page()->deleteLibraryTask());
    EXPECT_EQ(rowsOf(a->id()), (QList<int>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(registry.clientDevice()->server(a->id()), nullptr);
    EXPECT_TRUE(sent.contains("connectFlow"));
}

TEST_F(LibrarySettingsPageTest, RowsOpenTheirPagesAndTelevisionLeavesOutIconsAndTheAddressPage)
{
    FakeSubsonicServer fake;
    fake.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    const ServerConfigPtr a = server(MusicServerType::subsonic, fake.baseUrl(), aliceCredentials());
    // A nickname takes the place of the server type as the page's title.
    a->nickname = QStringLiteral("Home NAS");
    configure({a});
    const QString base = QStringLiteral("/settings/libraries/") + a->id();
    struct Case {
        const char* row;
        QString location;
    };
    // The server address row must stay last, because the check after the loop looks at the entry
    // it leaves on top of the stack. Its location carries no library id, unlike the other two.
    for (const Case& c : {Case{"libraryPasswordRow", base + "/password"}, Case{"libraryAliasRow", base + "/nickname"},
                          Case{"libraryServerUrlsRow", "/settings/libraries/hosts"}}) {
        screen.router().go(QStringLiteral("/settings"));
        openLibrary(a->id());
        EXPECT_EQ(page()->title(), "Home NAS");
        ASSERT_TRUE(pressRow(c.row));
        EXPECT_EQ(currentLocation(), c.location) << c.row;
    }
    // The address page gets the page's orderer.
    EXPECT_TRUE(screen.router().stack().back().extra.value<QObject*>() != nullptr);

    screen.router().go(QStringLiteral("/settings"));
    openLibrary(a->id());
    // The spinner stands in for Refresh while the page signs in.
    ASSERT_TRUE(waitUntil([&] { return !page()->loading(); }));
    EXPECT_TRUE(rowShown("libraryRefreshButton"));
    EXPECT_EQ(page()->serverUrl(), fake.baseUrl().toString());
    // The mode changes while the page is open, so the rows have to follow it without being loaded
    // again.
    screen.tvMode().setActive(true);
    drainEvents();
    EXPECT_FALSE(rowShown("libraryRefreshButton"));
    EXPECT_FALSE(rowShown("libraryListButton"));
    EXPECT_FALSE(rowShown("libraryAddButton"));
    // The row can still be pressed in television mode, but it shows a toast and leaves the
    // location as it was.
    ASSERT_TRUE(pressRow("libraryServerUrlsRow"));
    EXPECT_EQ(currentLocation(), base);
    EXPECT_EQ(toasts(), QStringList{"Temporarily Unavailable"});
    // The actions behind the hidden buttons still work when asked for through the model; only the
    // buttons are left out.
    EXPECT_TRUE(page()->open(QStringLiteral("add")));
    EXPECT_EQ(sent, QStringList{"addLibrary"});
    EXPECT_TRUE(page()->open(QStringLiteral("libraryList")));
    EXPECT_EQ(currentLocation(), "/settings/libraries");
    screen.tvMode().setActive(false);
}

TEST_F(LibrarySettingsPageTest, TheSettingsLibraryRowOpensThePageEvenWithoutALibraryInUse)
{
    // No user is added to the fake, so the page has to open without a successful login.
    FakeSubsonicServer fake;
    const ServerConfigPtr a = server(MusicServerType::subsonic, fake.baseUrl(), aliceCredentials());
    // The order matters: the second round keeps the device configured in the first and only takes
    // away its current server.
    for (const bool inUse : {true, false}) {
        if (inUse)
            configure({a});
        else
            registry.clientDevice()->currentServerId.reset();
        screen.router().go(QStringLiteral("/settings"));
        ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("libraryRow")) != nullptr; }));
        ASSERT_TRUE(pressRow("libraryRow"));
        ASSERT_TRUE(waitUntil([&] { return page() != nullptr; }));
        // Without a library in use the page still opens, with an empty id and the same fallback
        // title as for an unknown one.
        EXPECT_EQ(page()->serverId(), inUse ? a->id() : QString());
        EXPECT_EQ(page()->title(), inUse ? "Subsonic" : "Library");
    }
}

} // namespace
} // namespace vantelo::test
