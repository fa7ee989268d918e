/*
 * Checks searching from a keyword to the visible rows, on the search page and on the search tab,
 * over a real database filled with a few songs, an album and an artist. A test sets a keyword or
 * picks a history entry, waits for the session's status and then reads the page's items; `seen`
 * collects the status changes, so that skipped or doubled searches show. The rest covers moving
 * the focus by keys: first the pure rules in tables, then the same rules on the loaded tab. The
 * last test only draws pictures and is skipped unless a folder is given.
 */
#include "core/text/Localization.h"
#include "core/text/ToastCenter.h"
#include "library/search/SearchHistory.h"
#include "server/transfer/PairingText.h"
#include "store/db/AlbumQueries.h"
#include "store/db/ArtistQueries.h"
#include "ui/search/SearchPageModel.h"
#include "ui/search/SearchTabFocusMemory.h"
#include "ui/search/SearchTabModel.h"
#include "ui/search/SearchTileModel.h"
#include "ui/theme/Theme.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include "tests/ui/songs/SongsRoutePageFixture.h"

#include <QDir>
#include <QHostAddress>
#include <QTest>

using namespace vantelo;
using test::drainEvents;
using test::waitUntil;

namespace {

// The search page over a real database of the test server, with a history of
// its own (kept in memory).
class SearchPageTest : public test::SongsRoutePageFixture {
protected:
    void SetUp() override
    {
        // The base sets up the database, services and screen used below, so it has to run first.
        SongsRoutePageFixture::SetUp();
        history.set(MusicServerSettings{});
        services.setSearchHistory(&history);
        QList<SongEntity> songs;
        // Three titles contain "love" in different case, which the ranking test relies on. The
        // titles with a slash and a percent sign cover characters that have a meaning in a
        // location or a search pattern.
        const QStringList titles{"Love Story", "Lovely", "love", "Blue", "晴天", "AC/DC Live", "50% Off"};
        for (int i = 0; i < titles.size(); ++i)
            songs << storedSong(QStringLiteral("x%1").arg(i), titles[i]);
        store(songs);
        Album album;
        album.serverType = QStringLiteral("subsonic");
        album.serverId = serverId();
        album.sectionId = QStringLiteral("default");
        album.id = QStringLiteral("al-1");
        album.title = QStringLiteral("Love Songs");
        album.artists = {QStringLiteral("Artist"), QStringLiteral("Guest")};
        // Waits for the save to finish, so that a search started by a test already finds the
        // album. The sort keys are computed before the entity is built from it.
        test::awaitTask(AlbumQueries(database).saveAlbums({buildAlbumEntity(computeAlbumSortKeys(album))}));
        Artist artist;
        artist.serverType = QStringLiteral("subsonic");
        artist.serverId = serverId();
        artist.sectionId = QStringLiteral("default");
        artist.itemId = QStringLiteral("ar-1");
        artist.name = QStringLiteral("Lovebirds");
        test::awaitTask(ArtistQueries(database).saveArtists({buildArtistEntity(artist)}));
    }

    void setHistory(QStringList entries)
    {
        // Starts from an empty record, so any other setting in it returns to its default.
        MusicServerSettings record;
        record.searchHistory = std::move(entries);
        history.get().set(record);
    }

    // The page of the route with `keyword` (none: the route "search").
    SearchPageModel* show(const std::optional<QString>& keyword)
    {
        // Without a keyword the map stays empty, with no pathParameters at all, which is how the
        // page tells the route "search" from a search for an empty text.
        QVariantMap route;
        if (keyword)
            route.insert(QStringLiteral("pathParameters"), QVariantMap{{QStringLiteral("keyword"), *keyword}});
        const bool loaded = screen->load(QStringLiteral("ui/search/SearchPage.qml"),
                                         {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                          {QStringLiteral("route"), route}});
        EXPECT_TRUE(loaded) << screen->errors().toStdString();
        auto* model = qobject_cast<SearchPageModel*>(screen->root()->property("session").value<QObject*>());
        EXPECT_NE(model, nullptr);
        // Recording starts only after the load, so status changes made while the page was being
        // built are missing from `seen`. The drain that follows gives a search started by the
        // route a chance to go on.
        if (model)
            statuses(model);
        drainEvents();
        return model;
    }
    // Records every status the session passes through.
    void statuses(SearchSession* session)
    {
        // The session is also the connection's context, so the recording ends with it. `seen` is
        // shared: a second session adds to the same list.
        QObject::connect(session, &SearchSession::statusChanged, session,
                         [this, session] { seen << session->statusName(); });
    }
    // Also true when no search has begun, so it is only of use once one is under way. False means
    // that the wait ran out.
    bool settled(SearchSession* session)
    {
        return waitUntil([session] { return !session->searching(); });
    }
    QStringList rowTitles() const
    {
        // Hidden rows are left out: an item can exist in the list without being part of what the
        // user sees.
        QStringList titles;
        for (QQuickItem* row : screen->items(QStringLiteral("songsRow")))
            if (row->isVisible())
                titles << row->property("title").toString();
        return titles;
    }
    QStringList chips() const { return screen->texts(QStringLiteral("searchHistoryChip")); }
    // False for a missing item too, so a negative check accepts both "not created" and "created
    // but hidden".
    static bool shown(QQuickItem* item) { return item && item->isVisible(); }

    SearchHistoryHolder history;
    QStringList seen;
};

} // namespace

// With no keyword the page stays idle, and idle differs from empty: "No Data" must not appear,
// because nothing was looked for. Clearing empties the stored history and hides its whole section.
TEST_F(SearchPageTest, WithoutAKeywordTheHistoryShowsAndNothingIsSearched)
{
    setHistory({"b", "a"});
    SearchPageModel* page = show(std::nullopt);
    ASSERT_NE(page, nullptr);

    // The order is that of the stored list, which is neither sorted nor reversed.
    EXPECT_EQ(chips(), (QStringList{"b", "a"}));
    EXPECT_TRUE(shown(screen->item(QStringLiteral("searchHistoryClear"))));
    EXPECT_EQ(page->statusName(), QStringLiteral("idle"));
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u',').toStdString();
    EXPECT_EQ(screen->texts(QStringLiteral("pageTitle")), QStringList{"Search: "});
    EXPECT_FALSE(shown(screen->item(QStringLiteral("searchNoData"))));

    screen->click(screen->item(QStringLiteral("searchHistoryClear")));
    EXPECT_TRUE(searchHistory(history).isEmpty());
    EXPECT_FALSE(shown(screen->item(QStringLiteral("searchHistorySection"))));
}

TEST_F(SearchPageTest, TheRouteKeywordIsSearchedOnceAndShownRanked)
{
    setHistory({"x"});
    SearchPageModel* page = show(QStringLiteral("love"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->statusName() == QStringLiteral("showing"); }));
    drainEvents();

    // The search may have started while the page was being loaded.
    EXPECT_LE(seen.count(QStringLiteral("searching")), 1);
    EXPECT_EQ(seen.last(), QStringLiteral("showing"));
    // Only "love" holds the keyword with its case: it comes first.
    const QStringList rows = rowTitles();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.first(), QStringLiteral("love"));
    EXPECT_TRUE(rows.contains(QStringLiteral("Lovely")) && rows.contains(QStringLiteral("Love Story")));
    // Several artists of one album are joined by a slash in the tile's second line.
    EXPECT_EQ(page->albums()->data(page->albums()->index(0), SearchTileModel::SubtitleRole).toString(),
              QStringLiteral("Artist/Guest"));
    EXPECT_TRUE(shown(screen->item(QStringLiteral("searchAlbumTile"))));
    EXPECT_TRUE(shown(screen->item(QStringLiteral("searchArtistTile"))));
    EXPECT_EQ(page->titleKeyword(), QStringLiteral("love"));
    EXPECT_TRUE(shown(screen->item(QStringLiteral("searchTitleKeyword"))));
    EXPECT_FALSE(shown(screen->item(QStringLiteral("searchHistorySection")))) << "the page holds a keyword";
    auto* list = qobject_cast<SongListPageBase*>(page->songsObject());
    ASSERT_NE(list, nullptr);
    // The list carries the keyword as its id, so two searches can be told apart as sources of
    // songs.
    EXPECT_EQ(list->source().pageInfo.id, QStringLiteral("love")) << "the queue id is search=love";

    // The same keyword again searches nothing.
    const qsizetype before = seen.size();
    // Awaiting the call makes the check firm: any status change it caused would be in `seen` by
    // the time it returns.
    test::awaitTask(page->search());
    EXPECT_EQ(seen.size(), before);
}

// "empty" is a status of its own, reached only after a search ran. The header of the songs goes
// away with the rows, so that "No Data" stands alone.
TEST_F(SearchPageTest, NothingFoundSaysNoData)
{
    SearchPageModel* page = show(QStringLiteral("zzz"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->statusName() == QStringLiteral("empty"); }));
    drainEvents();
    EXPECT_TRUE(shown(screen->item(QStringLiteral("searchNoData"))));
    EXPECT_FALSE(shown(screen->item(QStringLiteral("searchSongsHeader"))));
    EXPECT_TRUE(rowTitles().isEmpty());
}

// Starts two searches without waiting in between. A result may only be applied while its keyword
// is still the latest one; without that rule the late end of "l" could replace the rows of "lo".
TEST_F(SearchPageTest, AnOlderSearchNeverEndsTheNewerOne)
{
    SearchPageModel* page = show(std::nullopt);
    ASSERT_NE(page, nullptr);
    page->setKeyword(QStringLiteral("l"));
    // A QCoro task runs at once up to its first suspension, so this search is already under way
    // when the keyword changes on the next line.
    QCoro::Task<> older = page->search();
    page->setKeyword(QStringLiteral("lo"));
    QCoro::Task<> newer = page->search();
    // Both have to be awaited, the dropped one as well, so that its end falls inside the test and
    // would be seen.
    test::awaitTask(std::move(older));
    test::awaitTask(std::move(newer));
    drainEvents();

    // "l" came back first and was dropped: it neither ended the loading
    // state of "lo" nor showed its own result.
    EXPECT_EQ(seen, (QStringList{"searching", "searching", "showing"}));
    auto* list = qobject_cast<SongListPageBase*>(page->songsObject());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->source().pageInfo.id, QStringLiteral("lo"));
}

TEST_F(SearchPageTest, AFailedSearchShowsItsErrorAndRetry)
{
    // This database is never opened, which makes every query on it fail.
    LibraryDatabase closed;
    SongsPageServices broken{registry, closed, settings.sections, bus, [] { return nullptr; }, services.player()};
    broken.setSearchHistory(&history);
    // Declared after `broken` and so destroyed before it; the page holds a plain pointer to these
    // services.
    SearchPageModel page;
    page.setServices(&broken);
    statuses(&page);
    page.setKeyword(QStringLiteral("love"));

    test::awaitTask(page.search());
    EXPECT_EQ(page.statusName(), QStringLiteral("failed"));
    EXPECT_FALSE(page.searching());
    EXPECT_FALSE(page.errorText().isEmpty());

    // A failed keyword may be searched again, unlike one whose result is showing. The second
    // "searching" in the list below proves that the retry really ran and did not just keep the old
    // error.
    page.retry();
    ASSERT_TRUE(settled(&page));
    EXPECT_EQ(seen, (QStringList{"searching", "failed", "searching", "failed"}));
}

TEST_F(SearchPageTest, HistoryChipsSearchAndALongPressRemoves)
{
    setHistory({"Blue", "love", "zzz"});
    SearchPageModel* page = show(std::nullopt);
    ASSERT_NE(page, nullptr);

    screen->click(screen->item(QStringLiteral("searchHistoryChip"), QStringLiteral("Blue")));
    ASSERT_TRUE(waitUntil([&] { return page->statusName() == QStringLiteral("showing"); }));
    drainEvents();
    EXPECT_EQ(rowTitles(), QStringList{"Blue"});
    EXPECT_EQ(searchHistory(history), (QStringList{"Blue", "love", "zzz"})) << "selecting does not reorder";
    // The title belongs to the route, which had no keyword here; a chip changes the results but
    // not the title.
    EXPECT_EQ(screen->texts(QStringLiteral("pageTitle")), QStringList{"Search: "}) << "the title keeps the route's";

    // Calls the model directly, so this covers the removal and its toast, not the press that leads
    // to it.
    page->removeHistoryEntry(QStringLiteral("love"));
    EXPECT_EQ(searchHistory(history), (QStringList{"Blue", "zzz"}));
    ASSERT_GT(ToastCenter::instance().count(), 0);
    // The toasts are shared by the whole process and may hold earlier ones, so the newest is read
    // from the end.
    EXPECT_EQ(ToastCenter::instance().messageAt(ToastCenter::instance().count() - 1), QStringLiteral("Delete Success"));
}

// A slash or a percent sign in a keyword must survive being put into a location and read back. The
// page receives the plain text, not "AC%2FDC", or the search would look for the encoded form.
TEST_F(SearchPageTest, KeywordsTravelThroughTheRouteAsWritten)
{
    for (const QString& keyword : {QStringLiteral("AC/DC"), QStringLiteral("50%"), QStringLiteral("晴天")}) {
        ASSERT_TRUE(screen->router().pushNamed(QStringLiteral("searchKeyword"), {{QStringLiteral("keyword"), keyword}}))
            << keyword.toStdString();
        const QVariantMap entry = screen->router().pages().last().toMap();
        EXPECT_EQ(entry.value(QStringLiteral("pathParameters")).toMap().value(QStringLiteral("keyword")).toString(),
                  keyword);
        EXPECT_EQ(entry.value(QStringLiteral("page")).toString(), QStringLiteral("ui/search/SearchPage.qml"));
    }
    // The slash reaches the search intact as well: only the one title that contains "AC/DC" is
    // found.
    SearchPageModel* page = show(QStringLiteral("AC/DC"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->statusName() == QStringLiteral("showing"); }));
    drainEvents();
    EXPECT_EQ(rowTitles(), QStringList{"AC/DC Live"});
}

TEST_F(SearchPageTest, APairingTextIsNeitherShownNorSearched)
{
    // The text is only built and never used to connect, so no device has to exist for it.
    const QString pairing = pairingText(QHostAddress(QStringLiteral("192.168.1.23")), 40123, QByteArray(32, '\x5a'));
    SearchPageModel* page = show(pairing);
    ASSERT_NE(page, nullptr);
    drainEvents();
    EXPECT_TRUE(page->titleKeyword().isEmpty());
    EXPECT_TRUE(seen.isEmpty());
    // The history refuses the text even when asked directly, so it is kept out whichever way a
    // keyword arrives.
    page->rememberKeyword(pairing);
    EXPECT_TRUE(searchHistory(history).isEmpty());
}

// `handled` tells whether the key is used up, apart from whether the focus moves. Down in the
// field with nothing below is used up but goes nowhere, while Left is passed on so that the cursor
// can move, and Down in the results is left to the results themselves.
TEST(SearchTabKeys, DownAndUpMoveBetweenTheGroups)
{
    const struct {
        SearchTabGroup group;
        int key;
        // The history comes before the results: with both available, Down from the field goes to
        // the history.
        bool historyShown;
        bool resultsFocusable;
        std::optional<SearchTabGroup> focus;
        bool handled;
    } cases[] = {
        {SearchTabGroup::field, Qt::Key_Down, true, true, SearchTabGroup::history, true},
        {SearchTabGroup::field, Qt::Key_Down, false, true, SearchTabGroup::results, true},
        {SearchTabGroup::field, Qt::Key_Down, false, false, std::nullopt, true},
        {SearchTabGroup::field, Qt::Key_Left, true, true, std::nullopt, false},
        {SearchTabGroup::history, Qt::Key_Up, true, true, SearchTabGroup::field, true},
        {SearchTabGroup::results, Qt::Key_Up, false, true, SearchTabGroup::field, true},
        {SearchTabGroup::results, Qt::Key_Down, false, true, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const SearchTabKeyAction action = searchTabKey(c.group, c.key, c.historyShown, c.resultsFocusable);
        EXPECT_EQ(action.focus, c.focus) << int(c.group) << " " << c.key;
        EXPECT_EQ(action.handled, c.handled) << int(c.group) << " " << c.key;
    }
}

TEST_F(SearchPageTest, TheTabRemembersAConfirmedKeywordAndSearchesAChosenEntry)
{
    setHistory({"Blue"});
    ASSERT_TRUE(screen->load(QStringLiteral("ui/search/SearchTabPage.qml"),
                             {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)}}))
        << screen->errors().toStdString();
    auto* tab = qobject_cast<SearchTabModel*>(screen->root()->property("session").value<QObject*>());
    ASSERT_NE(tab, nullptr);
    // Connected before anything is typed, so that the empty `seen` further down proves that no
    // search ran.
    statuses(tab);
    EXPECT_EQ(chips(), QStringList{"Blue"});

    // Down from the field reaches the history's first chip.
    QQuickItem* field = screen->item(QStringLiteral("searchTabField"));
    ASSERT_NE(field, nullptr);
    // The chip's focus has to be given back to the field, or the keys typed next would not reach
    // it.
    field->forceActiveFocus();
    screen->pressKey(Qt::Key_Down);
    EXPECT_TRUE(screen->item(QStringLiteral("searchHistoryChip"))->hasActiveFocus());

    // Confirming a typed keyword remembers it without searching; the history hides meanwhile.
    field->forceActiveFocus();
    screen->type(QStringLiteral("love"));
    EXPECT_FALSE(shown(screen->item(QStringLiteral("searchTabHistory"))));
    // Return puts the new keyword in front of "Blue" and starts no search of its own.
    screen->pressKey(Qt::Key_Return);
    EXPECT_EQ(searchHistory(history), (QStringList{"love", "Blue"}));
    EXPECT_TRUE(seen.isEmpty());

    // Back to an empty field: choosing a chip searches it.
    tab->setKeyword(QString());
    // The history was hidden while the field held text; its chips have to be back before one can
    // be clicked.
    drainEvents();
    screen->click(screen->item(QStringLiteral("searchHistoryChip"), QStringLiteral("Blue")));
    ASSERT_TRUE(waitUntil([&] { return tab->statusName() == QStringLiteral("showing"); }));
    drainEvents();
    EXPECT_EQ(rowTitles(), QStringList{"Blue"});
    EXPECT_FALSE(shown(screen->item(QStringLiteral("searchTabHistory")))) << "a result is applied";
}

// Walks artists, albums, songs and skips what is not shown. None means that nothing lies below, as
// for the songs, which come last.
TEST(SearchTabSections, DownGoesToTheNextSectionShown)
{
    const struct {
        SearchTabSection from;
        bool albums;
        bool songs;
        std::optional<SearchTabSection> below;
    } cases[] = {
        {SearchTabSection::artists, true, true, SearchTabSection::albums},
        {SearchTabSection::artists, false, true, SearchTabSection::songs},
        {SearchTabSection::artists, false, false, std::nullopt},
        {SearchTabSection::albums, true, true, SearchTabSection::songs},
        {SearchTabSection::albums, true, false, std::nullopt},
        {SearchTabSection::songs, true, true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(searchTabSectionBelow(c.from, c.albums, c.songs), c.below) << int(c.from);
    // The form used from QML takes and returns section names; an empty text stands for none.
    EXPECT_EQ(SearchTabModel::sectionBelow(QStringLiteral("artists"), true, true), QStringLiteral("albums"));
    EXPECT_EQ(SearchTabModel::sectionBelow(QStringLiteral("songs"), true, true), QString());
}

TEST(SearchTabFocusMemory, AKeyActsOnlyOnTheControlTheLastKeyWentUpOn)
{
    // Declared before its children, so that they are destroyed first and leave it; in the other
    // order the parent would delete objects that live on the stack.
    QQuickItem group;
    QQuickItem chip(&group);
    QQuickItem other(&group);
    SearchTabFocusMemory memory;

    // With nothing remembered there is nothing to compare with, so the first key is let through.
    EXPECT_TRUE(memory.keyPressed(&chip, -1)) << "before any key went up";
    memory.keyReleased(&group, &chip, -1);
    EXPECT_TRUE(memory.keyPressed(&chip, -1));
    EXPECT_FALSE(memory.keyPressed(&other, -1)) << "the focus moved since";
    EXPECT_FALSE(memory.keyPressed(nullptr, -1));
    // The index is part of the comparison, because a list keeps the focus as one item while its
    // current row changes: the key went up on row 4, so a press on row 5 is refused.
    memory.keyReleased(&group, &other, 4);
    EXPECT_FALSE(memory.keyPressed(&other, 5)) << "another row of the same list";
    // The refused press still updates the remembered row to 5, but presses are compared with the
    // row of the last release, so row 4 is accepted next.
    EXPECT_EQ(memory.rememberedIndex(), 5);
    EXPECT_TRUE(memory.keyPressed(&other, 4));
}

// Covers two memories on the real page: the control on which the last key went up, which decides
// whether a press counts, and the control each group had last, which gets the focus back when the
// group is entered again.
TEST_F(SearchPageTest, TheTabIgnoresAKeyAimedAtTheControlTheFocusLeftAndGivesTheGroupsBackTheirControl)
{
    setHistory({"Blue", "love", "晴天"});
    ASSERT_TRUE(screen->load(QStringLiteral("ui/search/SearchTabPage.qml"),
                             {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)}}))
        << screen->errors().toStdString();
    QQuickItem* field = screen->item(QStringLiteral("searchTabField"));
    ASSERT_NE(field, nullptr);
    const QList<QQuickItem*> chipItems = screen->items(QStringLiteral("searchHistoryChip"));
    ASSERT_EQ(chipItems.size(), 3);
    field->forceActiveFocus();
    // pressKey() sends the press and the release, so each step leaves a key-up on the control that
    // then has the focus.
    screen->pressKey(Qt::Key_Down);
    ASSERT_TRUE(chipItems[0]->hasActiveFocus());

    // The second chip, then Up to the field: Down gives the second chip back.
    screen->pressKey(Qt::Key_Tab);
    ASSERT_TRUE(chipItems[1]->hasActiveFocus());
    screen->pressKey(Qt::Key_Up);
    ASSERT_TRUE(field->hasActiveFocus());
    screen->pressKey(Qt::Key_Down);
    EXPECT_TRUE(chipItems[1]->hasActiveFocus());

    // The focus moved without a key (a click): the next key-down was aimed
    // at the chip and does nothing; once a key went up on the field, Down acts.
    field->forceActiveFocus();
    // Sent to the window in two halves, because the state between press and release is what is
    // checked here. The release lands on the field and makes the next Down count.
    QTest::keyPress(&screen->window(), Qt::Key_Down);
    EXPECT_TRUE(field->hasActiveFocus());
    QTest::keyRelease(&screen->window(), Qt::Key_Down);
    screen->pressKey(Qt::Key_Down);
    EXPECT_TRUE(chipItems[1]->hasActiveFocus());

    // A chip that went away: the history gives its first chip instead.
    setHistory({"Rock"});
    drainEvents();
    field->forceActiveFocus();
    // Shift moves nothing by itself, but its release on the field is needed: without it the
    // following Down would still be taken as aimed at the chip and be ignored.
    screen->pressKey(Qt::Key_Shift);
    screen->pressKey(Qt::Key_Down);
    EXPECT_TRUE(screen->item(QStringLiteral("searchHistoryChip"), QStringLiteral("Rock"))->hasActiveFocus());
}

// "love" finds an artist, an album and songs, so all three sections are there and each Down moves
// exactly one section on.
TEST_F(SearchPageTest, TheTabWalksDownTheResultSectionsAndBringsEachIntoView)
{
    ASSERT_TRUE(screen->load(QStringLiteral("ui/search/SearchTabPage.qml"),
                             {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)}}))
        << screen->errors().toStdString();
    // Low enough that the sections do not all fit, so a section that takes the focus has to be
    // scrolled into view.
    screen->resize(QSize(1000, 260));
    auto* tab = qobject_cast<SearchTabModel*>(screen->root()->property("session").value<QObject*>());
    ASSERT_NE(tab, nullptr);
    tab->selectHistoryEntry(QStringLiteral("love"));
    ASSERT_TRUE(waitUntil([&] { return tab->statusName() == QStringLiteral("showing"); }));
    drainEvents();
    QQuickItem* field = screen->item(QStringLiteral("searchTabField"));
    QQuickItem* artists = screen->item(QStringLiteral("searchTabArtistStrip"));
    QQuickItem* albums = screen->item(QStringLiteral("searchTabAlbumStrip"));
    QQuickItem* rows = screen->item(QStringLiteral("songsList"));
    // All four are used without further checks below, so the test stops here if one is missing.
    ASSERT_TRUE(field && artists && albums && rows);

    // The field's cursor at its end: Down is the field's no more.
    field->forceActiveFocus();
    screen->pressKey(Qt::Key_End);
    screen->pressKey(Qt::Key_Down);
    EXPECT_TRUE(artists->hasActiveFocus());
    // The check after this press compares the strip's lower edge, in the coordinates of the list,
    // with the list's height. Equal within one pixel means it was scrolled just far enough to be
    // seen whole.
    screen->pressKey(Qt::Key_Down);
    EXPECT_TRUE(albums->hasActiveFocus());
    // The album strip ends where the results end.
    EXPECT_NEAR(albums->mapToItem(rows, QPointF(0, albums->height())).y(), rows->height(), 1.0);
    screen->pressKey(Qt::Key_Down);
    EXPECT_TRUE(rows->hasActiveFocus());
    // Up does not retrace the sections: from the songs it skips albums and artists.
    screen->pressKey(Qt::Key_Up);
    EXPECT_TRUE(field->hasActiveFocus()) << "Up from the results goes to the field";
}

// The end of the list leaves room for the bar below it, and gives that room up in multi-select
// mode.
TEST_F(SearchPageTest, FoundSongsEndWithTheListEndKeepingRoomForTheBarOutsideMultiSelect)
{
    SearchPageModel* page = show(QStringLiteral("love"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->statusName() == QStringLiteral("showing"); }));
    drainEvents();
    QQuickItem* end = screen->item(QStringLiteral("songsListEnd"));
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(shown(end));
    EXPECT_TRUE(end->property("withBottomInset").toBool());
    EXPECT_FALSE(end->property("failed").toBool());
    EXPECT_FALSE(end->property("loading").toBool());

    // The same item is read again after the click, so the inset must follow the mode without the
    // list being loaded anew.
    screen->click(screen->item(QStringLiteral("searchMultiSelect")));
    drainEvents();
    EXPECT_FALSE(end->property("withBottomInset").toBool());

    // Albums and artists alone: no songs, no list end.
    page = show(QStringLiteral("Lovebirds"));
    ASSERT_NE(page, nullptr);
    // One artist is enough for "showing"; the status says that something was found, not that there
    // are songs.
    ASSERT_TRUE(waitUntil([&] { return page->statusName() == QStringLiteral("showing"); }));
    drainEvents();
    EXPECT_FALSE(shown(screen->item(QStringLiteral("songsListEnd"))));
}

namespace {

// Not checks: scripts/screenshots.sh draws the search page with its history,
// a result and "No Data", and the search tab, in English and Simplified
// Chinese, light and dark, into VANTELO_SCREENSHOTS_DIR.
class SearchScreenshots : public SearchPageTest {
protected:
    void shoot(const QString& folder, const QString& name, const QString& look)
    {
        // The condition is never true, so this waits out its whole limit while events keep
        // running, which lets loading and animation go on before the picture is taken.
        waitUntil([] { return false; }, 300);
        // Gives names such as search_history-en-light.png.
        const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, name, look);
        EXPECT_TRUE(screen->grab().save(file)) << file.toStdString();
    }
};

} // namespace

TEST_F(SearchScreenshots, PageAndTab)
{
    const QString folder = qEnvironmentVariable("VANTELO_SCREENSHOTS_DIR");
    // Unset in an ordinary run, where this test then reports itself as skipped instead of passing
    // without a picture.
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    QDir().mkpath(folder);
    const struct {
        const char* tag;
        AppLanguage language;
        bool dark;
    } looks[] = {{"en-light", AppLanguage::en, false},
                 {"en-dark", AppLanguage::en, true},
                 {"zh-Hans-light", AppLanguage::zhCn, false},
                 {"zh-Hans-dark", AppLanguage::zhCn, true}};
    setHistory({"晴天", "love", "AC/DC", "A rather long keyword that the user typed once to find a live recording"});
    // Four looks with five pictures each, 20 files in all. Language and theme are set before the
    // pages are loaded.
    for (const auto& look : looks) {
        // The lambda copies the language, because it stays installed after this round of the loop.
        Localization::instance().setLanguageSource([language = look.language] { return language; });
        Localization::instance().refresh();
        Theme::instance().apply(ThemeState{}, look.dark ? ThemeType::darkTheme : ThemeType::lightTheme, std::nullopt);
        const QString tag = QString::fromLatin1(look.tag);
        screen->resize(QSize(1000, 640));

        show(std::nullopt);
        shoot(folder, QStringLiteral("search_history"), tag);
        SearchPageModel* page = show(QStringLiteral("love"));
        ASSERT_NE(page, nullptr);
        // Waits for the result, so that the picture shows the rows and not the loading state; the
        // next search waits for "empty" in the same way.
        waitUntil([&] { return page->statusName() == QStringLiteral("showing"); });
        shoot(folder, QStringLiteral("search_results"), tag);
        page = show(QStringLiteral("zzz"));
        ASSERT_NE(page, nullptr);
        waitUntil([&] { return page->statusName() == QStringLiteral("empty"); });
        shoot(folder, QStringLiteral("search_no_data"), tag);

        // The television frame's backdrop, as the tab is shown there.
        ASSERT_TRUE(screen->loadData(R"(
            import QtQuick
            import Vantelo
            Rectangle {
                property var services
                readonly property var session: tab.session
                color: Theme.tvPageBackground
                SearchTabPage { id: tab; anchors.fill: parent; services: parent.services }
            })",
                                     {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)}}))
            << screen->errors().toStdString();
        shoot(folder, QStringLiteral("search_tab"), tag);
        // The root is the surrounding rectangle here, not the tab; its `session` property passes
        // on the one of the tab, so the lookup works as in the other tests.
        auto* tab = qobject_cast<SearchTabModel*>(screen->root()->property("session").value<QObject*>());
        ASSERT_NE(tab, nullptr);
        tab->selectHistoryEntry(QStringLiteral("love"));
        waitUntil([&] { return tab->statusName() == QStringLiteral("showing"); });
        shoot(folder, QStringLiteral("search_tab_results"), tag);
    }
    // Language and theme belong to the whole process, so they go back to the defaults for the
    // tests that run afterwards.
    Localization::instance().setLanguageSource([] { return AppLanguage::system; });
    Localization::instance().refresh();
    Theme::instance().apply(ThemeState{}, ThemeType::defaultTheme, std::nullopt);
}
