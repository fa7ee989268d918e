/*
 * Loads the song tools' QML pages over a stored library and drives them by clicks on named items.
 * A test stores songs, lets show() wire the shell services and load a page with its route query,
 * then takes the page's model through modelOf(), which waits until the songs are read. Results
 * come back through model roles, item texts, the router, the clipboard and the scripted dialogs.
 * Songs and a playing player have to be in place before show(), as the page gets them when it
 * loads.
 */
#include "core/shell/SharedUiState.h"
#include "library/artists/ArtistRouteArgs.h"
#include "library/songs/DeleteSongFiles.h"
#include "playback/player/PlayerController.h"
#include "ui/router/AppRouteTable.h"
#include "ui/tools/DuplicateDetailModel.h"
#include "ui/tools/DuplicateDetectionModel.h"
#include "ui/tools/UnorganizedSongsModel.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "MemoryClipboard.h"
#include "PlaybackSettings.h"
#include "QmlScreen.h"
#include "ScriptedPlayerBackend.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/songs/ScriptedSongListDialogs.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QQuickItem>
#include <optional>

using namespace vantelo;

namespace {

// The song tools' pages over a real library file and the Subsonic fake, for
// the artist "ar-1".
class SongToolPagesTest : public test::LibraryOpsFixture {
protected:
    void TearDown() override
    {
        // Accessibility is one switch for the whole process. A failed ASSERT leaves a test before
        // it can turn it off again, so it is turned off here for the next test.
        QAccessible::setActive(false);
        // The page goes first, while the services, player and dialogs handed to it in show() still
        // exist.
        screen.reset();
        LibraryOpsFixture::TearDown();
    }
    // Ties the song to "ar-1", the artist that artistQuery() names, so a page opened with that
    // query finds it. What is not set here, such as the album, comes from storedSong().
    SongEntity song(const QString& id, const QString& title, const QString& path, int rating = 0) const
    {
        SongEntity entity = storedSong(id, title);
        entity.artistIds = {QStringLiteral("ar-1")};
        entity.path = path;
        entity.rating = rating;
        entity.canDelete = true;
        entity.createTime = QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC);
        return entity;
    }
    QVariantMap artistQuery() const
    {
        Artist artist;
        artist.serverType = QStringLiteral("subsonic");
        artist.serverId = serverId();
        artist.sectionId = QStringLiteral("default");
        artist.itemId = QStringLiteral("ar-1");
        artist.name = QStringLiteral("Band");
        QVariantMap query;
        // An argument without a value is entered as an empty string, so its key stays in the
        // query.
        for (const auto& [key, value] : artistRouteArgs(buildArtistEntity(artist)))
            query.insert(key, value.value_or(QString()));
        return query;
    }
    // Reads shellPlayer at the time of the call, so a test with a player sets it beforehand. A
    // failed load is reported with its QML errors but does not end the test.
    QQuickItem* show(const QString& file, const QVariantMap& query)
    {
        // Set before the load, so the page finds the shell while it is built, and again on each
        // call, since the router and playlist dialogs belong to the present screen, which a test
        // may have replaced.
        services.setShell({*screen->pageShell().playlistDialogs(), dialogs, screen->router(), shellPlayer, {}, nullptr});
        const bool loaded =
            screen->load(file, {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                {QStringLiteral("router"), QVariant::fromValue<QObject*>(&screen->router())},
                                {QStringLiteral("route"), QVariantMap{{QStringLiteral("queryParameters"), query}}}});
        EXPECT_TRUE(loaded) << screen->errors().toStdString();
        return screen->root();
    }
    // The result is null if the property is missing or holds another type. EXPECT_NE does not stop
    // the test, so callers check the pointer before they use it.
    template<typename Model>
    Model* modelOf(const char* property)
    {
        auto* model = qobject_cast<Model*>(screen->root()->property(property).template value<QObject*>());
        EXPECT_NE(model, nullptr);
        if (model) {
            EXPECT_TRUE(test::waitUntil([&] { return model->loaded(); }));
            // Fatal mode ends the process at the first broken model rule, until the tester is
            // replaced or destroyed.
            tester.emplace(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
            // Qt Quick views build their rows while a frame is prepared, so one is drawn before
            // tests look for row items.
            screen->grab();
        }
        return model;
    }
    // False both for a hidden item and for one that does not exist. isVisible() takes parents into
    // account, so an item inside a hidden panel is not shown either.
    bool shown(const char* name) const
    {
        QQuickItem* item = screen->item(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    static QString accessibleName(QQuickItem* item)
    {
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return face ? face->text(QAccessible::Name) : QString();
    }

    // Members are made in the order of declaration, so what `player` is built from stays above it.
    SharedUiState shared;
    PlayerEventStream playerEvents;
    test::ScriptedPlayerBackend backend{PlayerType::local};
    PlayerController player{playerEvents, database, bus, connectivity, shared, sections};
    PlayerController* shellPlayer = nullptr;  // the pages' player; none: nothing plays
    SongsPageServices services{registry, database, sections, bus, [] { return nullptr; }, SongListPlayer{}};
    test::ScriptedSongListDialogs dialogs;
    test::MemoryClipboard clipboard;
    std::optional<test::QmlScreen> screen{std::in_place, bus, QSize(900, 700)};
    std::optional<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(SongToolPagesTest, TheRoutesShowTheToolPages)
{
    const struct {
        const char* name;
        const char* location;
        const char* page;
    } routes[] = {
        {"", "/duplicate_detection?name=A", "ui/tools/DuplicateDetectionPage.qml"},
        {"duplicateDetail", "/duplicate_detail?songIds=a,b", "ui/tools/DuplicateDetailPage.qml"},
        {"unorganizedDetail", "/unorganized_detail?name=A", "ui/tools/UnorganizedSongsPage.qml"},
    };
    for (const auto& route : routes) {
        // The locations keep their query strings here, so the lookup has to find the page in spite
        // of them.
        const QVariantMap page = screen->router().pageOf(QString::fromLatin1(route.location));
        EXPECT_EQ(page.value(QStringLiteral("page")).toString(), QString::fromLatin1(route.page)) << route.location;
    }
}

TEST_F(SongToolPagesTest, GroupsShowTheirCountsAndOpenTheirDetailMarkedVisited)
{
    QList<SongEntity> songs;
    // Even numbers are titled "tide" and odd ones "Tide (Live)", five of each. One group of ten is
    // expected, so neither case nor the bracketed ending separates titles, and ten is the first
    // count written as "9+".
    for (int i = 0; i < 10; ++i)
        songs << song(QStringLiteral("t%1").arg(i), i % 2 ? QStringLiteral("Tide (Live)") : QStringLiteral("tide"),
                      QStringLiteral("/m/t%1.flac").arg(i));
    songs << song(QStringLiteral("r1"), QStringLiteral("Rain"), QStringLiteral("/m/r1.flac"), 5)
          << song(QStringLiteral("r2"), QStringLiteral("Rain"), QStringLiteral("/m/r2.flac"), 4);
    // Index 11 is r2, after ten tides and r1. With an album of its own it splits the twelve songs
    // into 11 and 1, as the album text below counts them.
    songs[11].albumId = QStringLiteral("al-2");
    songs[11].album = QStringLiteral("Second");
    store(songs);
    show(QStringLiteral("ui/tools/DuplicateDetectionPage.qml"), artistQuery());
    auto* groups = modelOf<DuplicateDetectionModel>("groups");
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(screen->texts(QStringLiteral("duplicateGroupTitle")), (QStringList{QStringLiteral("tide"), QStringLiteral("Rain")}));
    EXPECT_EQ(screen->texts(QStringLiteral("duplicateGroupCount")), (QStringList{QStringLiteral("9+"), QStringLiteral("2")}));
    EXPECT_TRUE(shown("loadMoreFooter"));
    EXPECT_FALSE(shown("emptyPlaceholder"));

    const QList<QQuickItem*> rows = screen->items(QStringLiteral("duplicateGroupRow"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(accessibleName(rows[1]), QStringLiteral("Rain · 2"));
    ASSERT_TRUE(screen->click(rows[1]));
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("duplicateDetail"));
    const QVariantMap opened = screen->router().pages().last().toMap();
    const QVariantMap query = opened.value(QStringLiteral("queryParameters")).toMap();
    EXPECT_EQ(query.value(QStringLiteral("songIds")).toString(), QStringLiteral("r1,r2"));
    // The counts add up to 12: the text covers all the artist's songs, not just the two of the
    // opened group.
    EXPECT_EQ(query.value(QStringLiteral("albumText")).toString(), QStringLiteral("Album: 11\nSecond: 1"));
    EXPECT_EQ(groups->data(groups->index(1), DuplicateDetectionModel::VisitedRole), true);
    EXPECT_EQ(groups->data(groups->index(0), DuplicateDetectionModel::VisitedRole), false);
}

TEST_F(SongToolPagesTest, AnArtistWithoutDuplicatesShowsThePlaceholder)
{
    store({song(QStringLiteral("a"), QStringLiteral("One"), QStringLiteral("/m/a.flac")),
           song(QStringLiteral("b"), QStringLiteral("Two"), QStringLiteral("/m/b.flac"))});
    show(QStringLiteral("ui/tools/DuplicateDetectionPage.qml"), artistQuery());
    // modelOf() waits for the end of the load, so the placeholder answers to two different titles
    // and not to a list still being read.
    ASSERT_NE(modelOf<DuplicateDetectionModel>("groups"), nullptr);
    EXPECT_TRUE(shown("emptyPlaceholder"));
    EXPECT_FALSE(shown("loadMoreFooter"));
}

TEST_F(SongToolPagesTest, CopiesShowTheirCommandsMarkedWhereTheyDifferAndAskBeforeKeepingOne)
{
    store({song(QStringLiteral("x1"), QStringLiteral("X"), QStringLiteral("/m/x.flac")),
           song(QStringLiteral("x2"), QStringLiteral("X"), QStringLiteral("/m/x (1).flac"))});
    show(QStringLiteral("ui/tools/DuplicateDetailPage.qml"),
         {{QStringLiteral("songIds"), QStringLiteral("x1,x2")}, {QStringLiteral("albumText"), QStringLiteral("Album: 2")}});
    auto* copies = modelOf<DuplicateDetailModel>("copies");
    ASSERT_NE(copies, nullptr);
    ASSERT_EQ(copies->rowCount(), 2);
    EXPECT_EQ(screen->texts(QStringLiteral("toolHintAlbums")), QStringList{QStringLiteral("Album: 2")});
    // The order of the copies is not fixed here, so both marks are gathered and looked for
    // anywhere. The paths differ in " (1)", which is marked in one command; the other command has
    // nothing to mark.
    QStringList marked;
    for (int row = 0; row < 2; ++row)
        marked << copies->data(copies->index(row), DuplicateDetailModel::CommandMarkedRole).toString();
    EXPECT_TRUE(marked.contains(QStringLiteral(" (1)")));
    EXPECT_TRUE(marked.contains(QString()));
    EXPECT_EQ(screen->items(QStringLiteral("toolCommandMark")).size(), 1);

    QList<QQuickItem*> copyButtons = screen->items(QStringLiteral("duplicateCopyButton"));
    ASSERT_EQ(copyButtons.size(), 2);
    ASSERT_TRUE(screen->click(copyButtons[0]));
    test::drainEvents();
    // Both paths begin with /m/x, so the check holds for either row. The -- ends the options of
    // rm, and the quotes keep a path with a space, such as x (1).flac, in one argument.
    EXPECT_TRUE(clipboard.held.startsWith(QStringLiteral("rm -- '/m/x"))) << clipboard.held.toStdString();
    EXPECT_EQ(copies->data(copies->index(0), DuplicateDetailModel::CopiedRole), true);
    EXPECT_EQ(copies->data(copies->index(1), DuplicateDetailModel::CopiedRole), false);

    // The answer has to be in place before the click that makes the page ask.
    dialogs.confirmAnswer = false;
    ASSERT_TRUE(screen->click(screen->items(QStringLiteral("duplicateKeepButton")).value(1)));
    ASSERT_TRUE(test::waitUntil([&] { return !dialogs.asked.isEmpty(); }));
    EXPECT_EQ(dialogs.asked.first(),
              QStringLiteral("Warning|Are you sure you want to delete the duplicate songs of \"X\" from the server?"));
    EXPECT_EQ(copies->rowCount(), 2) << "declined: nothing deleted";
}

// Keeping x1 deletes x2, which is playing from a downloaded file. Before the click the file exists
// and the player points at it; afterwards both the file and the player's path to it are gone.
TEST_F(SongToolPagesTest, KeepingOneCopyReadsThePlayingOtherCopyAgain)
{
    test::usePlaybackTestSettings(sections);
    // The download lies in the song cache the page deletes from.
    const QString cache = currentSongFileFolders(sections.transform).songCacheFolder;
    ASSERT_TRUE(QDir().mkpath(cache));
    const QString download = QDir(cache).filePath(QStringLiteral("x2.flac"));
    // Opening creates the file, and the temporary QFile closes it at the end of the statement. It
    // stays empty, as just its existence is checked.
    ASSERT_TRUE(QFile(download).open(QIODevice::WriteOnly));
    SongEntity playingCopy = song(QStringLiteral("x2"), QStringLiteral("X"), QStringLiteral("/m/x (1).flac"));
    playingCopy.localSong->cachedFilePath = download;
    store({song(QStringLiteral("x1"), QStringLiteral("X"), QStringLiteral("/m/x.flac")), playingCopy});
    player.registerBackend(&backend);
    test::awaitTask(player.initPlayers());
    test::awaitTask(player.playQueue(PlayQueue({toQueueSong(playingCopy)}, 0, {}, {}, PlayMode::all)));
    ASSERT_TRUE(player.currentSong());
    // Without this, the last check could pass for a song that had no cached path to begin with.
    ASSERT_EQ(player.currentSong()->cachedFilePath, download);
    shellPlayer = &player;

    show(QStringLiteral("ui/tools/DuplicateDetailPage.qml"), {{QStringLiteral("songIds"), QStringLiteral("x1,x2")}});
    auto* copies = modelOf<DuplicateDetailModel>("copies");
    ASSERT_NE(copies, nullptr);
    ASSERT_EQ(copies->rowCount(), 2);
    // The copy without the counter is kept.
    const int kept = copies->data(copies->index(0), DuplicateDetailModel::CommandMarkedRole).toString().isEmpty() ? 0 : 1;
    ASSERT_TRUE(screen->click(screen->items(QStringLiteral("duplicateKeepButton")).value(kept)));
    // The toast is taken as the end of the deletion; before it, the file and the queue may still
    // be untouched.
    ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty(); }));

    EXPECT_FALSE(QFile::exists(download));
    ASSERT_TRUE(player.currentSong());
    EXPECT_FALSE(player.currentSong()->cachedFilePath.has_value()) << "the queue no longer points at the deleted file";
}

TEST_F(SongToolPagesTest, UnorganizedSongsAreListedWithTheirPathsToCopy)
{
    // Seven of the ten songs lie two folders below /m, as in /m/Band/A/o0.flac, and three directly
    // in D:\m. The common depth counts as organized, so the three are listed.
    QList<SongEntity> songs;
    for (int i = 0; i < 7; ++i)
        songs << song(QStringLiteral("o%1").arg(i), QStringLiteral("Ok %1").arg(i),
                      QStringLiteral("/m/Band/A/o%1.flac").arg(i), 5);
    for (int i = 0; i < 3; ++i)
        songs << song(QStringLiteral("l%1").arg(i), QStringLiteral("Loose %1").arg(i),
                      QStringLiteral("D:\\m\\l%1.flac").arg(i), 3);
    store(songs);
    show(QStringLiteral("ui/tools/UnorganizedSongsPage.qml"), artistQuery());
    auto* unorganized = modelOf<UnorganizedSongsModel>("songs");
    ASSERT_NE(unorganized, nullptr);
    EXPECT_EQ(screen->items(QStringLiteral("unorganizedSongCard")).size(), 3);
    EXPECT_EQ(screen->texts(QStringLiteral("toolCardTitle")).value(0), QStringLiteral("Loose 0 - Album"));
    EXPECT_EQ(screen->texts(QStringLiteral("toolHintText")),
              QStringList{QStringLiteral(
                  "After moving the song on the server, remember to manually synchronize the application data~")});
    ASSERT_TRUE(screen->click(screen->items(QStringLiteral("unorganizedCopyButton")).value(0)));
    EXPECT_EQ(clipboard.held, QStringLiteral("D:\\m\\l0.flac"));
    ASSERT_TRUE(screen->click(screen->items(QStringLiteral("unorganizedDetailsButton")).value(0)));
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("songInfo"));
}

// A page kept for its route and shown again for another artist reads that
// artist's songs, not the first one's.
TEST_F(SongToolPagesTest, APageShownAgainForAnotherArtistStartsAfresh)
{
    store({song(QStringLiteral("a"), QStringLiteral("Song"), QStringLiteral("/m/a.flac")),
           song(QStringLiteral("b"), QStringLiteral("song"), QStringLiteral("/m/b.flac"))});
    show(QStringLiteral("ui/tools/DuplicateDetectionPage.qml"), artistQuery());
    auto* groups = modelOf<DuplicateDetectionModel>("groups");
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->rowCount(), 1);
    // Opening the group gives the model something to carry over, such as the visited mark.
    groups->open(0);

    QVariantMap other = artistQuery();
    // Just the artist id changes. No stored song has "ar-2", so a row still listed would come from
    // the first artist.
    other.insert(QStringLiteral("item_id"), QStringLiteral("ar-2"));
    groups->setQuery(other);
    // loaded() was true for the first artist. setQuery() has to take that back, or this wait could
    // end at once with the old group still counted.
    ASSERT_TRUE(test::waitUntil([&] { return groups->loaded(); }));
    EXPECT_EQ(groups->rowCount(), 0);
}

// Each tool page's list reads as a list of items to a screen reader, also
// when the reader comes after the rows are built (Qt Quick's controls then
// write their own role over the one they name).
TEST_F(SongToolPagesTest, EachListReadsAsAListOfItemsToAScreenReader)
{
    // Two copies of "Tide"; one song of ten at an unusual folder depth.
    QList<SongEntity> songs{song(QStringLiteral("d1"), QStringLiteral("Tide"), QStringLiteral("/m/Band/A/d1.flac")),
                            song(QStringLiteral("d2"), QStringLiteral("tide"), QStringLiteral("/m/Band/A/d2.flac")),
                            song(QStringLiteral("l1"), QStringLiteral("Loose"), QStringLiteral("/m/l1.flac"))};
    for (int i = 0; i < 7; ++i)
        songs << song(QStringLiteral("o%1").arg(i), QStringLiteral("Ok %1").arg(i),
                      QStringLiteral("/m/Band/A/o%1.flac").arg(i));
    store(songs);
    const QVariantMap copiesQuery{{QStringLiteral("songIds"), QStringLiteral("d1,d2")}};
    // The row counts follow from the songs: d1 and d2 form one group and, as copies, two cards; l1
    // is the one unorganized song.
    const struct {
        const char* page;
        QVariantMap query;
        const char* list;
        const char* row;
        const char* title;
        int rows;
    } cases[] = {
        {"ui/tools/DuplicateDetectionPage.qml", artistQuery(), "duplicateGroupList", "duplicateGroupRow",
         "Duplicate Song Detection", 1},
        {"ui/tools/DuplicateDetailPage.qml", copiesQuery, "duplicateDetailList", "duplicateCopyCard", "Details", 2},
        {"ui/tools/UnorganizedSongsPage.qml", artistQuery(), "unorganizedSongList", "unorganizedSongCard",
         "Unorganized Songs Detection", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // A new window for each page: emplace() destroys the old one first, and show() then hands
        // its successor's router to the services.
        screen.emplace(bus, QSize(900, 700));
        show(QString::fromLatin1(c.page), c.query);
        ASSERT_TRUE(test::waitUntil([&] { return screen->items(QString::fromLatin1(c.row)).size() == c.rows; }));
        screen->grab();
        // Turned on after the wait for the rows, so they were built with no reader present.
        QAccessible::setActive(true);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(screen->item(QString::fromLatin1(c.list)));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->role(), QAccessible::List);
        EXPECT_EQ(list->text(QAccessible::Name), QString::fromLatin1(c.title));
        QStringList itemNames;
        // The list may have children of other roles, which are left out of the comparison.
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* child = list->child(i);
            if (child && child->role() == QAccessible::ListItem)
                itemNames << child->text(QAccessible::Name);
        }
        QStringList rowNames;
        for (QQuickItem* row : screen->items(QString::fromLatin1(c.row)))
            rowNames << accessibleName(row);
        // The accessible children need not come in the order of the items found by name, so both
        // lists are sorted.
        itemNames.sort();
        rowNames.sort();
        EXPECT_EQ(itemNames, rowNames) << "every row is an item of the list, read by its name";
        QAccessible::setActive(false);
    }
}
