/*
 * Drives the album filter and sort menus while they are attached to a live grid. An entry chosen
 * in a menu takes effect only after 200 ms on the fake clock, when it opens a chooser sheet, sets
 * the grid's filter or stores the sort order. The tests stop at 199 ms to show that nothing
 * happens early, then play the last millisecond and wait for the grid to reload.
 */
#include "tests/ui/albums/AlbumGridFixture.h"

#include "ui/albums/AlbumFilterMenu.h"
#include "ui/albums/AlbumSortMenu.h"

#include <QSignalSpy>
#include <chrono>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class AlbumMenusTest : public test::AlbumGridFixture {
protected:
    void SetUp() override
    {
        AlbumGridFixture::SetUp();
        // The decade chooser takes its newest entry from this clock, so the year has to be fixed:
        // 2026 gives the six decades from 2020 down to 1970.
        clock->setNow(QDateTime(QDate(2026, 12, 17), QTime(8, 0), Qt::UTC));
        AlbumEntity rated = storedAlbum(1, QStringLiteral("Rated"));
        rated.rating = 3;
        storeAlbums({rated, storedAlbum(2, QStringLiteral("Plain"))});
        grid = openGrid();
        filters.setGrid(grid.get());
        sorts.setGrid(grid.get());
    }
    // chooseEntry takes a position, and positions depend on which entries the server kind shows,
    // so they are looked up here. An entry that is not shown gives -1.
    int entryIndex(AlbumFilterEntry entry) const
    {
        const QList<AlbumFilterEntryState> states = filters.entryStates();
        for (int index = 0; index < states.size(); ++index)
            if (states[index].entry == entry)
                return index;
        return -1;
    }
    // Declared before the menus that point to it: members are destroyed in reverse order, so the
    // menus go first.
    std::unique_ptr<AlbumGridModel> grid;
    AlbumFilterMenu filters;
    AlbumSortMenu sorts;
};

TEST_F(AlbumMenusTest, AChooserOpensOnlyOnceTheMenuHasClosed)
{
    QSignalSpy wanted(&filters, &AlbumFilterMenu::sheetWanted);
    // Decade needs a second choice, so it asks for a sheet and does not filter at once.
    filters.chooseEntry(entryIndex(AlbumFilterEntry::decade));
    clock->advance(199ms);
    test::drainEvents();
    EXPECT_EQ(wanted.count(), 0);
    clock->advance(1ms);
    test::drainEvents();
    ASSERT_EQ(wanted.count(), 1);
    // The decades up to the clock's year, newest first.
    EXPECT_EQ(filters.sheetOptions().size(), 6);
    EXPECT_EQ(filters.sheetItems().first().toMap().value(QStringLiteral("label")).toString(),
              QStringLiteral("2020 Decade"));
}

TEST_F(AlbumMenusTest, ARatingChosenFiltersAndIsMarked)
{
    filters.chooseEntry(entryIndex(AlbumFilterEntry::rating));
    clock->advance(200ms);
    test::drainEvents();
    // The sheet counts down from five, so index 2 is three stars, the rating of the one rated
    // album.
    filters.chooseSheetOption(2);  // 5, 4, 3 stars, ...
    settleGrid(*grid);
    EXPECT_EQ(titles(*grid), QStringList{QStringLiteral("Rated")});
    // Read again after the choice, because the mark follows the filter now in force.
    const QVariantList items = filters.sheetItems();
    EXPECT_TRUE(items[2].toMap().value(QStringLiteral("checked")).toBool());
    EXPECT_FALSE(items[0].toMap().value(QStringLiteral("checked")).toBool());
    // Starred replaces it.
    filters.chooseEntry(entryIndex(AlbumFilterEntry::starred));
    clock->advance(200ms);
    settleGrid(*grid);
    EXPECT_EQ(grid->filter(), (ListFilter{FilterType::favorite, true}));
    // The active starred filter can't be chosen again. It is removed through the clear entry,
    // which is now enabled.
    EXPECT_FALSE(filters.entryStates()[entryIndex(AlbumFilterEntry::starred)].enabled);
    EXPECT_TRUE(filters.entryStates()[entryIndex(AlbumFilterEntry::clear)].enabled);
}

TEST_F(AlbumMenusTest, ASortChosenIsStoredAfterTheMenuClosed)
{
    // Index 1 is newest first, the order that the settings still hold until the pause below has
    // run out.
    const QList<AlbumSortEntry> entries = sorts.entryStates();
    // The stored default is in force and shows disabled.
    EXPECT_FALSE(entries[1].enabled);
    sorts.chooseEntry(2);  // album name ascending
    clock->advance(199ms);
    test::drainEvents();
    // One millisecond before the end of the pause the old order must still be stored.
    EXPECT_EQ(settings.sections.sortType.get().albumSortType, SortType::addTimeDesc);
    clock->advance(1ms);
    settleGrid(*grid);
    EXPECT_EQ(settings.sections.sortType.get().albumSortType, SortType::nameAsc);
    EXPECT_EQ(titles(*grid), (QStringList{QStringLiteral("Plain"), QStringLiteral("Rated")}));
    // The states are read afresh, as the order just stored is now the disabled one.
    EXPECT_FALSE(sorts.entryStates()[2].enabled);
}

} // namespace
