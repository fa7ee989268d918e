/*
 * Tests the filter menu of a song list: which entries are offered and enabled for a given server,
 * list and active filter, and how choosing one reloads the list. The fixture stores three songs
 * that the filters tell apart, then opens a page with a filter panel over it. A fake clock drives
 * the menu's delay, so a test must advance it before an entry acts. Rating, decade and file type
 * lead to a second sheet whose options set the filter, and the last test walks that path by clicks
 * in QML.
 */
#include "ui/songs/SongFilterPanel.h"

#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "ui/songs/SongListMenu.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include "FakeClock.h"
#include "QmlScreen.h"
#include "tests/ui/songs/SongListMenusFrame.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/library/support/ScriptedPlaylistDialogs.h"
#include "tests/ui/support/TestSettings.h"

#include <QSignalSpy>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

using Entry = SongFilterEntry;

class SongFilterPanelTest : public test::LibraryOpsFixture {
protected:
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        // The page reads these sections, so each test starts from default sorting and transforms.
        settings.sections.sortType.set(SortTypeSettings{});
        settings.sections.transform.set(TransformSettings{});
        // The decade sheet is checked against this date: in 2026 its first row is the 2020 decade.
        clock->setNow(QDateTime(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC));
        // Each filter used below has exactly one match among the three songs. Starred and five
        // stars find "s2"; multiple versions, the 2020 decade and FLAC find "s1". "s3" has no
        // star, rating or year, so it shows up just in the unfiltered list.
        SongEntity live = storedSong(QStringLiteral("s1"), QStringLiteral("Song (Live)"));
        live.suffix = QStringLiteral("flac");
        live.year = 2021;
        SongEntity starred = storedSong(QStringLiteral("s2"), QStringLiteral("Song"));
        starred.starred = QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
        starred.rating = 5;
        starred.suffix = QStringLiteral("mp3");
        starred.year = 1994;
        SongEntity remastered = storedSong(QStringLiteral("s3"), QStringLiteral("Song (Live) Remastered"));
        remastered.suffix = QStringLiteral("mp3");
        store({live, starred, remastered});
    }
    void TearDown() override
    {
        page.reset();
        LibraryOpsFixture::TearDown();
    }
    // Loads the first page before building the panel, so a test starts with a filled list. The
    // returned reference is valid only as long as the fixture keeps this panel; a second call
    // replaces it.
    SongFilterPanel& openPage(const char* source = "all_music")
    {
        page = std::make_unique<SongListPageBase>(registry, database, settings.sections,
                                                  SongListSource(SongListPageInfo{QString::fromLatin1(source), {}, {}}), bus);
        test::awaitTask(page->loadNextPage());
        panel = std::make_unique<SongFilterPanel>(registry, *page);
        return *panel;
    }
    QStringList listedIds() const { return idsOf(page->songs()); }
    // Taps entry `index`; it acts once the menu has had its 200 ms to close.
    void chooseEntry(int index)
    {
        panel->chooseEntry(index);
        // Checks both sides of the delay: after 199 ms no load may have begun, and the next
        // millisecond makes the full 200. This helper suits entries that reload the list; those
        // that open a sheet are chosen on the panel directly. A failed ASSERT leaves just this
        // helper, and the test goes on.
        clock->advance(199ms);
        EXPECT_FALSE(page->listLoading());
        clock->advance(1ms);
        ASSERT_TRUE(test::waitUntil([&] { return !page->listLoading(); }));
    }

    test::TestSettings settings;
    // Lives as long as the fixture, so the menu delay passes by advance() instead of real waiting.
    test::ScopedFakeClock clock;
    std::unique_ptr<SongListPageBase> page;
    std::unique_ptr<SongFilterPanel> panel;
};

// The leading true is fixed here; the "no server" case skips this helper and uses a default-built
// input.
SongListRuleInput rulesOf(MusicServerType kind, bool directMode, const char* source)
{
    return {true, kind, directMode, QString::fromLatin1(source)};
}

} // namespace

TEST(SongFilterEntriesTest, FollowTheServerTheListAndTheActiveFilter)
{
    const ListFilter starred{FilterType::favorite, true};
    // Each pair is an entry and whether it can be chosen. Jellyfin lacks the rating entry
    // altogether, while direct Plex keeps all entries but disables versions, decade and file type,
    // unless the list is the device's own songs. An active starred filter disables its own entry,
    // and "clear" is enabled exactly when some filter is active.
    const struct {
        const char* name;
        SongListRuleInput rules;
        std::optional<ListFilter> active;
        QList<SongFilterEntryState> entries;
    } cases[] = {
        {"no rating entry on Jellyfin", rulesOf(MusicServerType::jellyfin, false, "all_music"), {},
         {{Entry::starred, true}, {Entry::multipleVersions, true}, {Entry::decade, true}, {Entry::fileType, true},
          {Entry::clear, false}}},
        {"direct Plex, all songs", rulesOf(MusicServerType::plex, true, "all_music"), {},
         {{Entry::starred, true}, {Entry::multipleVersions, false}, {Entry::rating, true}, {Entry::decade, false},
          {Entry::fileType, false}, {Entry::clear, false}}},
        {"direct Plex, device songs", rulesOf(MusicServerType::plex, true, "local_music"), {},
         {{Entry::starred, true}, {Entry::multipleVersions, true}, {Entry::rating, true}, {Entry::decade, true},
          {Entry::fileType, true}, {Entry::clear, false}}},
        {"starred active", rulesOf(MusicServerType::subsonic, false, "all_music"), starred,
         {{Entry::starred, false}, {Entry::multipleVersions, true}, {Entry::rating, true}, {Entry::decade, true},
          {Entry::fileType, true}, {Entry::clear, true}}},
        {"no server", SongListRuleInput{}, ListFilter{FilterType::multipleVersions, true},
         {{Entry::starred, true}, {Entry::multipleVersions, false}, {Entry::rating, true}, {Entry::decade, false},
          {Entry::fileType, false}, {Entry::clear, true}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(songFilterEntries(c.rules, c.active), c.entries) << c.name;
}

TEST_F(SongFilterPanelTest, EntriesActAfterTheMenuClosedAndReloadTheList)
{
    // On the fixture's Subsonic server the menu has six entries: starred 0, multiple versions 1,
    // rating 2, decade 3, file type 4, clear 5. The numbers below rely on that order; a server
    // without the rating entry would shift the later ones.
    SongFilterPanel& filters = openPage();
    EXPECT_EQ(listedIds().size(), 3);
    chooseEntry(0); // Starred
    EXPECT_EQ(listedIds(), QStringList{QStringLiteral("s2")});
    EXPECT_TRUE(filters.filterActive());
    EXPECT_FALSE(filters.entries()[0].toMap()[QStringLiteral("enabled")].toBool());

    chooseEntry(1); // Multiple Versions replaces it
    // "s1" is not starred, so if the two filters were combined the list would be empty.
    EXPECT_EQ(listedIds(), QStringList{QStringLiteral("s1")});

    chooseEntry(5); // Clear Filter
    EXPECT_EQ(listedIds().size(), 3);
    EXPECT_FALSE(filters.filterActive());
    EXPECT_FALSE(filters.entries()[5].toMap()[QStringLiteral("enabled")].toBool());
}

TEST_F(SongFilterPanelTest, SheetsOfferRatingsDecadesAndFileTypesWithTheActiveOneTicked)
{
    SongFilterPanel& filters = openPage();
    QSignalSpy wanted(&filters, &SongFilterPanel::sheetWanted);
    // Called on the panel and not through the fixture's helper, since this entry opens a sheet and
    // loads nothing yet. The signal comes once the 200 ms are over.
    filters.chooseEntry(2);
    clock->advance(200ms);
    ASSERT_EQ(wanted.size(), 1);
    EXPECT_EQ(filters.sheetTitle(), QStringLiteral("Filter by Rating"));
    QStringList labels;
    for (const QVariant& item : filters.sheetItems())
        labels << item.toMap()[QStringLiteral("label")].toString();
    EXPECT_EQ(labels, (QStringList{"5 Stars", "4 Stars", "3 Stars", "2 Stars", "1 Stars", "Unrated"}));
    // Values run parallel to the labels, so the last one belongs to "Unrated" and is a stars
    // filter with 0.
    EXPECT_EQ(filters.sheetValues().last(), (ListFilter{FilterType::stars, qint64(0)}));
    // Option 0 is "5 Stars", which only "s2" has. No clock step is needed here: the sheet's choice
    // isn't held back like a menu entry, so polling for the new list is enough.
    filters.chooseSheetOption(0);
    ASSERT_TRUE(test::waitUntil([&] { return listedIds() == QStringList{QStringLiteral("s2")}; }));
    EXPECT_TRUE(filters.sheetItems()[0].toMap()[QStringLiteral("checked")].toBool());

    // The same panel now fills its sheet with decades, replacing the rating rows read above.
    filters.chooseEntry(3);
    clock->advance(200ms);
    labels.clear();
    for (const QVariant& item : filters.sheetItems())
        labels << item.toMap()[QStringLiteral("label")].toString();
    // Six decades counted back from the fake clock's year: 2026 falls in 2020, and five steps of
    // ten end at 1970.
    EXPECT_EQ(labels, (QStringList{"2020 Decade", "2010 Decade", "2000 Decade", "1990 Decade", "1980 Decade",
                                   "1970 Decade"}));
    filters.chooseSheetOption(0);
    ASSERT_TRUE(test::waitUntil([&] { return listedIds() == QStringList{QStringLiteral("s1")}; }));
    // The range includes both ends, 2020 to 2029. "s1" from 2021 fits, "s2" from 1994 doesn't, and
    // "s3" has no year. As "s1" has no five-star rating, the decade must have replaced the rating
    // filter.
    EXPECT_EQ(page->source().filter, (ListFilter{FilterType::decade, DecadeRange{2020, 2029}}));
}

TEST_F(SongFilterPanelTest, TheMenuAndTheSheetWorkOnScreen)
{
    SongFilterPanel& filters = openPage();
    test::ScriptedDialogs dialogs;
    // The QML frame takes the models of both menus, so this one is built too even though the test
    // only uses the filter.
    SongListMenu more(SongListMenu::Services{registry, database, dialogs, settings.sections.dataFetch}, *page);
    test::QmlScreen screen(bus, QSize(800, 600));
    ASSERT_TRUE(screen.loadData(test::kSongListMenusFrame,
                                {{QStringLiteral("filterPanel"), QVariant::fromValue<QObject*>(&filters)},
                                 {QStringLiteral("listMenu"), QVariant::fromValue<QObject*>(&more)}}))
        << screen.errors().toStdString();
    // Untyped parameters of a QML function are QVariant to Qt, so the argument has to be wrapped
    // as one for the call to match.
    QMetaObject::invokeMethod(screen.root(), "open", Q_ARG(QVariant, true));
    screen.grab();
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("songFilterEntry"), QStringLiteral("Filter by File Type"))));
    // The click just starts the menu's delay; the sheet can't be found on screen until the fake
    // clock has moved on.
    clock->advance(200ms);
    screen.grab();
    ASSERT_NE(screen.item(QStringLiteral("songFilterSheet")), nullptr);
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("choiceRow"), QStringLiteral("FLAC"))));
    ASSERT_TRUE(test::waitUntil([&] { return listedIds() == QStringList{QStringLiteral("s1")}; }));
    // The filter value is the upper-case label while "s1" stores its suffix as "flac", so the
    // match must not depend on case.
    EXPECT_EQ(page->source().filter, (ListFilter{FilterType::fileType, QStringLiteral("FLAC")}));
}
