/*
 * Drives the song list's "More" menu over a real page model and database, with scripted dialogs
 * standing in for the user's answers. A test stores songs, opens a page with openPage, then either
 * picks an entry by index and moves the fake clock past the menu's closing delay, or awaits run()
 * to skip that delay. Results are read from the dialogs, the toasts, the emitted signals and the
 * page's rows. Settings and the menu's player must be in place before openPage, which loads the
 * page and builds the menu over it.
 */
#include "ui/songs/SongListMenu.h"

#include "core/settings/DataFetchSettings.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/SharedUiState.h"
#include "library/songs/DeleteSongFiles.h"
#include "playback/player/PlayerController.h"
#include "ui/songs/SongFilterPanel.h"
#include "ui/widgets/dialogs/DeleteLocalFilesModel.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include "FakeClock.h"
#include "PlaybackSettings.h"
#include "QmlScreen.h"
#include "ScriptedPlayerBackend.h"
#include "tests/ui/songs/SongListMenusFrame.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/library/support/ScriptedPlaylistDialogs.h"
#include "tests/ui/songs/ScriptedSongListDialogs.h"

#include <QFile>
#include <QSignalSpy>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

using Action = SongListMenuAction;

class SongListMenuTest : public test::LibraryOpsFixture {
protected:
    // The menu was built over the page, so it goes first, and both go before the fixture whose
    // registry and database they were given.
    void TearDown() override
    {
        menu.reset();
        page.reset();
        LibraryOpsFixture::TearDown();
    }
    // Ids follow from the titles, so "a" is stored as "id-a" and a test can name the ids it
    // expects. The sort keys are computed before storing, since the rows are written with them.
    void storeTitles(const QStringList& titles)
    {
        QList<SongEntity> songs;
        for (const QString& title : titles) {
            SongEntity song = storedSong(QStringLiteral("id-") + title, title);
            songs << computeRowSortKeys(song);
        }
        store(songs);
    }
    // The returned menu belongs to the fixture and lasts until the next openPage or TearDown. A
    // page size below the number of stored songs leaves part of the list unloaded.
    SongListMenu& openPage(const char* source, const QString& title, int pageSize = 100)
    {
        SongListSource list(SongListPageInfo{QString::fromLatin1(source), {}, title});
        list.pageSize = pageSize;
        page = std::make_unique<SongListPageBase>(registry, database, settings.sections, list, bus);
        try {
            // Waiting here means that the first page is in, or has failed, before the menu exists
            // and the test looks at the rows.
            test::awaitTask(page->loadNextPage());
        } catch (...) {
            // A list the fake server does not know stays empty: the menu does not need rows.
        }
        // menuPlayer is read at this moment, so setting it after openPage has no effect on the
        // menu.
        menu = std::make_unique<SongListMenu>(
            SongListMenu::Services{registry, database, dialogs, settings.sections.dataFetch, nullptr, &songDialogs,
                                   menuPlayer},
            *page);
        return *menu;
    }
    // chooseEntry takes a position, and positions shift with the list's source and server, so
    // tests look the action up in the current entries. An action the menu lacks gives -1.
    int indexOf(Action action) const
    {
        const QList<SongListMenuEntry> entries = menu->menuEntries();
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].action == action)
                return i;
        return -1;
    }
    QStringList listedTitles() const
    {
        QStringList titles;
        for (const SongEntity& song : page->songs())
            titles << song.title;
        return titles;
    }

    test::SongListSettingsScope settings;
    test::ScopedFakeClock clock;
    test::ScriptedDialogs dialogs;
    test::ScriptedSongListDialogs songDialogs;
    SharedUiState shared;
    PlayerEventStream playerEvents;
    test::ScriptedPlayerBackend backend{PlayerType::local};
    // The player works on the inherited sections, while the page and the menu get those of
    // `settings`; a value set in one is not thereby set in the other.
    PlayerController player{playerEvents, database, bus, connectivity, shared, sections};
    PlayerController* menuPlayer = nullptr;  // the menu's player; none: nothing plays
    std::unique_ptr<SongListPageBase> page;
    std::unique_ptr<SongListMenu> menu;
};

} // namespace

TEST_F(SongListMenuTest, WholeListActionsWaitForTheMenuToCloseAndReadEverySong)
{
    storeTitles({"a", "b", "c"});
    // Three songs at two a page leave one unread, so a download of the loaded rows alone would
    // miss it.
    SongListMenu& more = openPage("all_music", QStringLiteral("All"), 2);
    ASSERT_EQ(page->rowCount(), 2);
    more.chooseEntry(indexOf(Action::downloadAll));
    // The action starts 200 ms after the choice: at 199 ms the page still has its 2 rows, and the
    // next millisecond lets the reading of the rest begin.
    clock->advance(199ms);
    EXPECT_EQ(page->rowCount(), 2);
    clock->advance(1ms);
    // The download dialog gets every song of the list, not only the loaded page.
    ASSERT_TRUE(test::waitUntil([&] { return !songDialogs.downloadedIds.isEmpty(); }));
    QStringList downloaded = songDialogs.downloadedIds;
    // The order in which the dialog gets the songs is not part of the check.
    downloaded.sort();
    EXPECT_EQ(downloaded, (QStringList{"id-a", "id-b", "id-c"}));
    EXPECT_TRUE(toasts().isEmpty());
    // From now on the page holds the whole list.
    EXPECT_EQ(page->rowCount(), 3);
    EXPECT_FALSE(page->canFetchMore({}));

    QSignalSpy deletions(&more, &SongListMenu::deleteFilesWanted);
    more.chooseEntry(indexOf(Action::deleteFiles));
    clock->advance(200ms);
    ASSERT_TRUE(test::waitUntil([&] { return deletions.size() == 1; }));
    // The signal carries the deletion model as a QObject, and its message counts all 3 songs, not
    // the 2 first loaded.
    EXPECT_EQ(deletions[0][0].value<QObject*>()->property("message").toString(),
              QStringLiteral("Are you sure you want to delete 3 local files?"));
}

TEST_F(SongListMenuTest, DeletingTheListsFilesReadsThePlayingSongAgain)
{
    const QString music = currentSongFileFolders(settings.sections.transform).musicFolder;
    ASSERT_TRUE(QDir().mkpath(music));
    const QString download = QDir(music).filePath(QStringLiteral("a.mp3"));
    // The temporary QFile closes at the end of the statement and leaves an empty file on disk,
    // which is all the deletion needs.
    ASSERT_TRUE(QFile(download).open(QIODevice::WriteOnly));
    SongEntity playing = storedSong(QStringLiteral("id-a"), QStringLiteral("a"));
    playing.localSong->cachedFilePath = download;
    store({computeRowSortKeys(playing)});
    test::usePlaybackTestSettings(sections);
    // The backend is registered before initPlayers, and the queue starts only after both, so that
    // the player has something to play on.
    player.registerBackend(&backend);
    test::awaitTask(player.initPlayers());
    test::awaitTask(player.playQueue(PlayQueue({toQueueSong(playing)}, 0, {}, {}, PlayMode::all)));
    ASSERT_TRUE(player.currentSong());
    ASSERT_EQ(player.currentSong()->cachedFilePath, download);
    menuPlayer = &player;

    SongListMenu& more = openPage("all_music", QStringLiteral("All"));
    QSignalSpy deletions(&more, &SongListMenu::deleteFilesWanted);
    // Awaiting run() directly avoids the closing delay, so the clock need not move; the signal has
    // been emitted by the time the task ends.
    test::awaitTask(more.run(Action::deleteFiles));
    ASSERT_EQ(deletions.size(), 1);
    auto* deletion = qobject_cast<DeleteLocalFilesModel*>(deletions[0][0].value<QObject*>());
    ASSERT_NE(deletion, nullptr);
    deletion->confirm(false);
    // confirm() gives nothing to await, so the toast serves as the sign that the deletion has
    // finished.
    ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty(); }));

    EXPECT_FALSE(QFile::exists(download));
    ASSERT_TRUE(player.currentSong());
    EXPECT_FALSE(player.currentSong()->cachedFilePath.has_value()) << "the queue no longer points at the deleted file";
}

TEST_F(SongListMenuTest, AnEmptyListSaysSoInsteadOfOpeningADialog)
{
    // No song was stored, so both whole-list actions find zero rows. The download still reports
    // success with a count of 0, while the deletion warns and never emits its signal.
    SongListMenu& more = openPage("all_music", QStringLiteral("All"));
    QSignalSpy deletions(&more, &SongListMenu::deleteFilesWanted);
    test::awaitTask(more.run(Action::downloadAll));
    test::awaitTask(more.run(Action::deleteFiles));
    EXPECT_TRUE(songDialogs.downloadedIds.isEmpty());
    EXPECT_TRUE(deletions.isEmpty());
    EXPECT_EQ(toasts(), (QList<std::pair<ToastKind, QString>>{
                            {ToastKind::success, QStringLiteral("Added 0 songs to the download queue")},
                            {ToastKind::warning, QStringLiteral("No Data")}}));
}

TEST_F(SongListMenuTest, SortSheetStoresANewOrderAndReloadsOnlyForIt)
{
    storeTitles({"b", "c", "a"});
    // Set before the page opens, because the first load already sorts by it: b, c, a comes out as
    // a, b, c.
    settings.sections.sortType.get().allSongSortType = SortType::nameAsc;
    SongListMenu& more = openPage("all_music", QStringLiteral("All"));
    EXPECT_EQ(listedTitles(), (QStringList{"a", "b", "c"}));
    QSignalSpy wanted(&more, &SongListMenu::sheetWanted);
    more.chooseEntry(indexOf(Action::sort));
    clock->advance(200ms);
    ASSERT_EQ(wanted.size(), 1);
    EXPECT_EQ(more.sheetTitle(), QStringLiteral("Please Select Sorting Method"));
    const QVariantList items = more.sheetItems();
    // add time, add time descending, track, then the checked song name order
    EXPECT_TRUE(items[3].toMap()[QStringLiteral("checked")].toBool());

    // Watching starts after the first load, so only reloads count. Waiting for exactly one reset
    // also shows that choosing the order in force caused none.
    QSignalSpy resets(page.get(), &QAbstractItemModel::modelReset);
    more.chooseSheetOption(3); // the order in force: nothing happens
    EXPECT_FALSE(page->listLoading());
    more.chooseSheetOption(4); // song name descending
    ASSERT_TRUE(test::waitUntil([&] { return resets.size() == 1 && !page->listLoading(); }));
    EXPECT_EQ(listedTitles(), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(settings.sections.sortType.get().allSongSortType, SortType::nameDesc);
}

TEST_F(SongListMenuTest, ExportWritesTheWholeListInTheChosenFormat)
{
    SongEntity song = storedSong(QStringLiteral("t"), QStringLiteral("T"));
    song.artists = {QStringLiteral("A"), QStringLiteral("B")};
    song.duration = 215;
    song.path = QStringLiteral("music/t.flac");
    store({song});
    SongListMenu& more = openPage("all_music", QStringLiteral("Mix"));
    // The odd extension shows that the export writes to the path the dialog returned, without
    // adding one of its own.
    const QString path = QDir(dirs.root()).filePath(QStringLiteral("Mix.out"));
    dialogs.savePath = path;
    // The answer to the info dialog picks the format: true writes the playlist with its headers,
    // false one "title - artists" line. The artists are joined by a slash in both, and neither
    // ends in a line break.
    const struct {
        bool m3u;
        QByteArray content;
    } cases[] = {
        {true, "#EXTM3U\n#PLAYLIST:Mix\n#EXTINF:215,A/B - T\nmusic/t.flac"},
        {false, "T - A/B"},
    };
    for (const auto& c : cases) {
        dialogs.infoAnswer = c.m3u;
        test::awaitTask(more.run(Action::exportPlaylist));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Both rounds write to the same path, so the exact match in the second also proves that
        // nothing of the longer first file remains.
        EXPECT_EQ(file.readAll(), c.content);
    }
    EXPECT_TRUE(dialogs.asked.contains(QStringLiteral("Export Playlist|Mix.m3u8|m3u,m3u8")));
}

TEST_F(SongListMenuTest, HeadRowRefreshesOnlyListsThatChangeOnTheServer)
{
    const struct {
        const char* source;
        bool refreshes;
    } cases[] = {{"starred_music", true}, {"suggest", true}, {"song_list", true}, {"album", false}};
    // Each round replaces the page and the menu of the one before, so `more` is taken anew from
    // openPage.
    for (const auto& c : cases) {
        SongListMenu& more = openPage(c.source, QStringLiteral("Title"));
        EXPECT_EQ(more.headRefreshes(), c.refreshes) << c.source;
        EXPECT_EQ(more.headSubtitle() == QStringLiteral("Tap to refresh"), c.refreshes) << c.source;
    }
}

TEST_F(SongListMenuTest, OnScreenTheMenuAsksBeforeDeletingThePlaylist)
{
    SongListMenu& more = openPage("song_list", QStringLiteral("Mix"));
    SongFilterPanel filters(registry, *page);
    // Declared after the filter panel and so destroyed before it, as the loaded frame holds a
    // pointer to that panel.
    test::QmlScreen screen(bus, QSize(800, 600));
    ASSERT_TRUE(screen.loadData(test::kSongListMenusFrame,
                                {{QStringLiteral("filterPanel"), QVariant::fromValue<QObject*>(&filters)},
                                 {QStringLiteral("listMenu"), QVariant::fromValue<QObject*>(&more)},
                                 {QStringLiteral("multiSelect"), true}}))
        << screen.errors().toStdString();
    // In multi-select mode the menu stays shut.
    QMetaObject::invokeMethod(screen.root(), "open", Q_ARG(QVariant, false));
    screen.grab();
    EXPECT_EQ(screen.item(QStringLiteral("songListMenuEntry")), nullptr);

    screen.root()->setProperty("multiSelect", false);
    // The same call that did nothing above now opens the menu, so the multi-select flag alone made
    // the difference.
    QMetaObject::invokeMethod(screen.root(), "open", Q_ARG(QVariant, false));
    screen.grab();
    EXPECT_EQ(screen.texts(QStringLiteral("songListMenuEntry")),
              (QStringList{"Add to Favorites", "Download All", "Sort Method", "Edit Playlist", "Import Playlist",
                           "Export Playlist", "Delete Playlist", "Delete File"}));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("songListMenuEntry"), QStringLiteral("Delete Playlist"))));
    // A click waits out the same 200 ms as chooseEntry before the confirmation appears.
    clock->advance(200ms);
    screen.grab();
    QQuickItem* confirm = screen.item(QStringLiteral("deletePlaylistDialog"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->property("message").toString(), QStringLiteral("Are you sure you want to delete the playlist Mix?"));
    EXPECT_EQ(confirm->property("title").toString(), QStringLiteral("Tips"));
}
