/*
 * Opens folders and checks which subfolders and songs come back, from the local database or, for
 * an Emby account in direct mode, from the server. The fixture stores four songs below
 * /music/A/B/C, and the tests read them through localFolderContents, through loadSourceSongs for a
 * song list page, and through foldersExt for a mixed list of folders and songs. SetUp has to store
 * the songs first, because the folder rows are made along with them. A stub client records what it
 * was asked, and the request count of the fake server shows that local reads send nothing.
 */
#include "library/lists/FolderContents.h"
#include "core/settings/SettingsSections.h"
#include "library/lists/SongListSource.h"
#include "library/lists/SourceSongs.h"
#include "core/settings/SortTypeSettings.h"

#include "server/records/ServerConfig.h"
#include "store/db/FolderQueries.h"

#include "FakeServerApi.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/server/core/LoggedLines.h"

using namespace vantelo;

namespace {

// An Emby client whose folder listing is a fixed page (or a failure).
class FolderStubApi : public test::FakeServerApi {
public:
    // The line counts as chosen from the start: song and album requests answer locally without
    // one, and these tests need fetchFolder to be reached.
    explicit FolderStubApi(ServerConfig& config) : FakeServerApi(config, ServerHttpClients{}) { setLineChosen(true); }
    bool fails = false;
    // Folder ids in call order, added before a failure is thrown, so a failed call leaves its id
    // here too.
    QList<std::optional<QString>> asked;
    // Sorts of the latest call, overwritten by the next one.
    QList<SortCriterion> sorts;

protected:
    // Being a coroutine, it keeps a thrown exception in its task, and the caller gets it on
    // awaiting. The query is taken by value so that it lives as long as the coroutine.
    QCoro::Task<PagedResult<FolderEntry>> fetchFolder(FolderQuery query) override
    {
        asked.append(query.folderId);
        sorts = query.sorts;
        if (fails)
            throw std::runtime_error("folder listing down");
        // The song carries the id of the client's own config, which is how the stored row is later
        // found under E1 and e1.
        Song song;
        song.serverType = QStringLiteral("emby");
        song.serverId = config().id();
        song.sectionId = QStringLiteral("default");
        song.id = QStringLiteral("e1");
        song.title = QStringLiteral("Remote");
        PagedResult<FolderEntry> page;
        page.items = {ServerFolder{QStringLiteral("emby"), QStringLiteral("f2"), QStringLiteral("Ärger"), QStringLiteral("/x")},
                      song};
        // Folder and song are counted together: one of each makes 2.
        page.total = 2;
        page.page = query.page;
        page.pageSize = query.pageSize;
        co_return page;
    }
};

class FolderContentsTest : public test::LibraryOpsFixture {
protected:
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        QList<SongEntity> songs{
            song(QStringLiteral("c1"), QStringLiteral("Zeta"), QStringLiteral("/music/A/B/C/z.mp3")),
            song(QStringLiteral("c2"), QStringLiteral("Élan"), QStringLiteral("/music/A/B/C/e.mp3")),
            song(QStringLiteral("d1"), QStringLiteral("Deep"), QStringLiteral("/music/A/B/C/D/d.mp3")),
            song(QStringLiteral("o1"), QStringLiteral("Other"), QStringLiteral("/music/A/B/C/Dance/o.mp3"))};
        // c1 is the one starred song, so a favourite filter has exactly one match.
        songs[0].starred = QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC);
        // Folders come with the song rows, the local state separately.
        store(test::awaitTask(SongQueries(database).saveSongs(songs)));
    }
    // Builds a stored song with its path and an upper-case sort title. By code point É (U+00C9)
    // comes after Z (U+005A), while ELAN comes before ZETA, which gives the order c2, c1 that the
    // tests expect.
    SongEntity song(const QString& id, const QString& title, const QString& path) const
    {
        SongEntity entity = storedSong(id, title);
        entity.path = path;
        entity.titleAlpha = title == QStringLiteral("Élan") ? QStringLiteral("ELAN") : title.toUpper();
        return entity;
    }
    // Without a folder filter the library's root is opened. The result is empty when the folder
    // asked for is not found, which differs from a folder that is found but has nothing to show.
    std::optional<FolderContents> contents(ListFilters filters, SortType sort = SortType::nameAsc)
    {
        return test::awaitTask(localFolderContents(client(), database, std::move(filters), sort));
    }
    // Keeps the order of the folders, so comparisons check the sorting as well.
    static QStringList names(const QList<FolderRecord>& folders)
    {
        QStringList found;
        for (const FolderRecord& folder : folders)
            found << folder.folderName;
        return found;
    }
};

} // namespace

TEST_F(FolderContentsTest, AChainOfSingleFoldersOpensAtItsEnd)
{
    // From /music the way leads through A and B with one subfolder and no songs of their own. C is
    // the first folder with songs and more than one subfolder, so the opening stops there.
    const std::optional<FolderContents> root = contents({});
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->folder.folderPath, QStringLiteral("/music/A/B/C"));
    EXPECT_EQ(names(root->subfolders), (QStringList{"D", "Dance"}));
    EXPECT_EQ(idsOf(root->songs), (QStringList{"c2", "c1"})) << "by title";

    // Another server's library is not this one's root.
    ListFilters elsewhere{ListFilter{FilterType::folder, QStringLiteral("no-such-folder")}};
    EXPECT_FALSE(contents(elsewhere).has_value());
}

TEST_F(FolderContentsTest, AKeywordNarrowsSongsAndSubfolders)
{
    // The lower-case é has to match the capital in Élan. Neither D nor Dance contains it, so the
    // subfolders go, yet the folder itself is still found.
    const std::optional<FolderContents> found = contents({ListFilter{FilterType::keyword, QStringLiteral("é")}});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(idsOf(found->songs), QStringList{"c2"}) << "any case, beyond ASCII";
    EXPECT_TRUE(found->subfolders.isEmpty());

    // Capitals match Dance, while D lacks the rest of the keyword. Songs inside Dance are not
    // pulled up into this level.
    const std::optional<FolderContents> dance = contents({ListFilter{FilterType::keyword, QStringLiteral("DAN")}});
    EXPECT_EQ(names(dance->subfolders), QStringList{"Dance"});
    EXPECT_TRUE(dance->songs.isEmpty());
}

TEST_F(FolderContentsTest, EveryListFilterNarrowsTheSongsButNotTheFolders)
{
    // Neither D nor Dance holds a starred song, and both stay listed: a favourite filter leaves
    // the way down open.
    const std::optional<FolderContents> starred = contents({ListFilter{FilterType::favorite, true}});
    ASSERT_TRUE(starred.has_value());
    EXPECT_EQ(idsOf(starred->songs), QStringList{"c1"});
    EXPECT_EQ(names(starred->subfolders), (QStringList{"D", "Dance"}));

    // Filters must all hold at once: c1 is starred and c2 matches the keyword, but no song does
    // both.
    const std::optional<FolderContents> none =
        contents({ListFilter{FilterType::favorite, true}, ListFilter{FilterType::keyword, QStringLiteral("élan")}});
    EXPECT_TRUE(none->songs.isEmpty());
}

TEST_F(FolderContentsTest, AFolderSongListShowsTheSongsOfItsFolder)
{
    // Default sort settings are put in place before the first load, and the order by name checked
    // below rests on them.
    sections.sortType.set(SortTypeSettings{});
    SongListSource root(SongListPageInfo{QStringLiteral("folder"), QStringLiteral(" "), QStringLiteral("Folders")});
    std::optional<SourceSongsPage> page = test::awaitTask(loadSourceSongs(registry, database, sections, root));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(idsOf(page->songs.items), (QStringList{"c2", "c1"})) << "a blank id opens the library's root, by name";
    EXPECT_EQ(page->songs.page, 1);
    EXPECT_EQ(page->songs.pageSize, root.pageSize);

    // The filter is set on the same source, so the root is read again with one more condition.
    root.filter = ListFilter{FilterType::favorite, true};
    EXPECT_EQ(idsOf(test::awaitTask(loadSourceSongs(registry, database, sections, root))->songs.items), QStringList{"c1"});

    const std::optional<FolderContents> top = contents({});
    // The id of D is read from the listing instead of being written out here. This relies on D
    // sorting before Dance.
    const QString deep = *top->subfolders.first().id;
    SongListSource inner(SongListPageInfo{QStringLiteral("folder"), deep, QStringLiteral("D")});
    page = test::awaitTask(loadSourceSongs(registry, database, sections, inner));
    EXPECT_EQ(idsOf(page->songs.items), QStringList{"d1"});
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(FolderContentsTest, SubsonicFoldersAreReadLocallyEvenInDirectMode)
{
    setDirectMode(true);
    // Page 3 of 50 would be empty if local reads were paged, but all four entries come back: D,
    // Dance, c1, c2. The first sort type orders the songs, so Zeta leads, while the folders stay
    // ascending. Page and size are handed back as asked, and the total stays 0.
    const PagedResult<FolderItem> page =
        test::awaitTask(foldersExt(client(), database, {}, 3, 50, {SortType::nameDesc, SortType::nameAsc}));
    ASSERT_EQ(page.items.size(), 4);
    EXPECT_EQ(std::get<FolderRecord>(page.items[0]).folderName, QStringLiteral("D"));
    EXPECT_EQ(std::get<SongEntity>(page.items[2]).id, QStringLiteral("c1"));
    EXPECT_EQ(page.total, 0);
    EXPECT_EQ(page.page, 3);
    EXPECT_EQ(page.pageSize, 50);
    EXPECT_EQ(server.requestCount(), 0);
    // An empty list of sort types is refused with an exception even though the read is local.
    EXPECT_THROW(test::awaitTask(foldersExt(client(), database, {}, 1, 50, {})), std::invalid_argument);
}

TEST_F(FolderContentsTest, EmbyInDirectModeAsksTheServerAndFallsBackLocally)
{
    NewServerConfigOptions options;
    options.id = QStringLiteral("E1");
    options.username = QStringLiteral("ann");
    // The stub is built on a reference to this record, so the record is declared first and
    // outlives it. Direct mode is switched on before the first request.
    ServerConfigPtr record = newServerConfig({}, {}, MusicServerType::emby, options);
    record->directMode = true;
    FolderStubApi emby(*record);
    const ListFilters inFolder{ListFilter{FilterType::folder, QStringLiteral("f1")}};

    const PagedResult<FolderItem> page =
        test::awaitTask(foldersExt(emby, database, inFolder, 1, 20, {SortType::nameDesc, SortType::random}));
    ASSERT_EQ(page.items.size(), 2);
    const FolderRecord& folder = std::get<FolderRecord>(page.items[0]);
    // Lower-casing reaches beyond ASCII and keeps the umlaut: Ärger becomes ärger.
    EXPECT_EQ(folder.folderNameAlpha, QStringLiteral("ärger"));
    // The server's answer names no parent, so f1 comes from the folder filter of the request.
    EXPECT_EQ(folder.parentId, QStringLiteral("f1"));
    EXPECT_EQ(std::get<SongEntity>(page.items[1]).title, QStringLiteral("Remote"));
    EXPECT_EQ(page.total, 2);
    EXPECT_TRUE(test::awaitTask(SongQueries(database).querySongByServerItemId(QStringLiteral("E1"), QStringLiteral("e1")))
                    .has_value())
        << "the listed songs are stored";
    EXPECT_EQ(emby.asked, (QList<std::optional<QString>>{QStringLiteral("f1")}));
    // Sort types turn into a field and a descending flag: nameDesc gives title with true, random
    // gives random with false. Both are passed on, in order.
    EXPECT_EQ(emby.sorts, (QList<SortCriterion>{{Sort::title, true}, {Sort::random, false}}));

    // Capturing has to start before the failing request, or its log line would be missed.
    test::LoggedLines log;
    emby.fails = true;
    // Direct mode is still on, so the server is tried first. Its exception does not reach this
    // caller; it is logged and the local database answers.
    const PagedResult<FolderItem> local = test::awaitTask(foldersExt(emby, database, inFolder, 1, 20, {SortType::nameAsc}));
    EXPECT_TRUE(local.items.isEmpty()) << "E1 has no stored folder f1";
    EXPECT_TRUE(log.text().contains(QStringLiteral("foldersExt error: ")));
}
