/*
 * Checks the rules that decide which toolbar controls, filters, sort orders and chooser options an
 * album page offers. They are plain functions of an AlbumPageInput, so no database, screen or
 * event loop is needed. Each test builds an input from a server kind, direct mode and genre, and
 * compares the outcome, often including its order, because other code addresses entries by index.
 */
#include "ui/albums/AlbumMenuRules.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Describes a connected server. A default AlbumPageInput stands for no server at all, as the first
// toolbar case uses it.
AlbumPageInput serverInput(MusicServerType kind, bool direct = false, bool genre = false)
{
    AlbumPageInput input;
    input.server.connected = true;
    input.server.kind = kind;
    input.server.directMode = direct;
    input.server.source = QStringLiteral("album");
    input.genre = genre;
    return input;
}

// Keeps only which entries are present and in what order. Whether they are enabled is left out,
// and no filter is active.
QList<AlbumFilterEntry> shownEntries(const AlbumPageInput& input)
{
    QList<AlbumFilterEntry> entries;
    for (const AlbumFilterEntryState& state : albumFilterEntries(input, std::nullopt))
        entries << state.entry;
    return entries;
}

// One page situation with the three answers expected for it.
struct ToolbarCase {
    const char* name;
    AlbumPageInput input;
    bool search;
    bool filter;
    bool decade;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// ToolbarCase. A failing case is then reported by its name.
void PrintTo(const ToolbarCase& c, std::ostream* out) { *out << c.name; }

class AlbumToolbarRules : public testing::TestWithParam<ToolbarCase> {};

TEST_P(AlbumToolbarRules, FollowKindAndDirectMode)
{
    const ToolbarCase& c = GetParam();
    EXPECT_EQ(albumSearchShown(c.input), c.search);
    EXPECT_EQ(albumFilterShown(c.input), c.filter);
    EXPECT_EQ(albumDecadeFilterEnabled(c.input), c.decade);
}

// A genre overrides the kind: Jellyfin hides everything with a genre but shows everything in
// direct mode. In direct mode the kinds differ step by step: Subsonic offers nothing, Audio
// Station only the search, Navidrome also the filter but no decades, Emby and Jellyfin all three.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AlbumToolbarRules,
    testing::Values(ToolbarCase{"no server", AlbumPageInput{}, false, false, false},
                    ToolbarCase{"local copy", serverInput(MusicServerType::subsonic), true, true, true},
                    ToolbarCase{"genre", serverInput(MusicServerType::jellyfin, false, true), false, false, false},
                    ToolbarCase{"direct subsonic", serverInput(MusicServerType::subsonic, true), false, false, false},
                    ToolbarCase{"direct audio station", serverInput(MusicServerType::audioStation, true), true,
                                false, false},
                    ToolbarCase{"direct navidrome", serverInput(MusicServerType::navidrome, true), true, true, false},
                    ToolbarCase{"direct emby", serverInput(MusicServerType::emby, true), true, true, true},
                    ToolbarCase{"direct jellyfin", serverInput(MusicServerType::jellyfin, true), true, true, true}));

TEST(AlbumFilterEntries, AudioStationHasNoStarredAndRatingOnlyOnRatedKinds)
{
    using E = AlbumFilterEntry;
    // Clear closes the list for each kind, even where starred and rating are missing.
    EXPECT_EQ(shownEntries(serverInput(MusicServerType::audioStation)),
              (QList<E>{E::decade, E::albumType, E::clear}));
    EXPECT_EQ(shownEntries(serverInput(MusicServerType::plex)),
              (QList<E>{E::starred, E::rating, E::decade, E::albumType, E::clear}));
    EXPECT_EQ(shownEntries(serverInput(MusicServerType::emby)), (QList<E>{E::starred, E::decade, E::albumType, E::clear}));
}

TEST(AlbumFilterEntries, ActiveStarredDisablesItselfAndEnablesClear)
{
    // Navidrome has both starred and rating, so its entries run starred, rating, decade, album
    // type, clear. That puts the album type at index 3, which the last check relies on.
    const AlbumPageInput input = serverInput(MusicServerType::navidrome);
    const QList<AlbumFilterEntryState> none = albumFilterEntries(input, std::nullopt);
    EXPECT_TRUE(none.first().enabled);
    // With no filter set there is nothing to clear, so the entry is shown but disabled.
    EXPECT_FALSE(none.last().enabled);
    const QList<AlbumFilterEntryState> starred = albumFilterEntries(input, ListFilter{FilterType::favorite, true});
    EXPECT_EQ(starred.first(), (AlbumFilterEntryState{AlbumFilterEntry::starred, false}));
    EXPECT_EQ(starred.last(), (AlbumFilterEntryState{AlbumFilterEntry::clear, true}));
    // In direct mode the album type needs the local copy.
    EXPECT_FALSE(albumFilterEntries(serverInput(MusicServerType::navidrome, true), std::nullopt)[3].enabled);
}

TEST(AlbumTypeChooser, SongCountKindsOnlyOnSubsonicNavidromeAndJellyfin)
{
    // Gives the enabled flag of each option in sheet order. An option that a kind can't use stays
    // in the list as false, so the positions are the same for every kind tested.
    auto enabled = [](MusicServerType kind) {
        QList<bool> states;
        for (const FilterSheetOption& option : albumTypeSheetOptions(serverInput(kind)))
            states << option.enabled;
        return states;
    };
    EXPECT_EQ(enabled(MusicServerType::emby), (QList<bool>{true, false, false}));
    EXPECT_EQ(enabled(MusicServerType::jellyfin), (QList<bool>{true, true, true}));
    EXPECT_EQ(enabled(MusicServerType::subsonic), (QList<bool>{true, true, true}));
    EXPECT_EQ(enabled(MusicServerType::plex), (QList<bool>{true, false, false}));
    EXPECT_EQ(albumTypeSheetOptions(serverInput(MusicServerType::subsonic))[1].value,
              (ListFilter{FilterType::albumType, AlbumType::track}));
}

TEST(AlbumSortMenu, SubsonicInDirectModeOffersThreeOrders)
{
    // Lists the orders that can be chosen while `current` is in force.
    auto enabled = [](const AlbumPageInput& input, SortType current) {
        QList<SortType> types;
        for (const AlbumSortEntry& entry : albumSortEntries(input, current))
            if (entry.enabled)
                types << entry.type;
        return types;
    };
    const AlbumPageInput direct = serverInput(MusicServerType::subsonic, true);
    // Random is not among the three orders that direct Subsonic offers, so none of them is taken
    // out. With name ascending in force, two of the three remain.
    EXPECT_EQ(enabled(direct, SortType::random),
              (QList<SortType>{SortType::addTimeDesc, SortType::nameAsc, SortType::artistAsc}));
    // The order in force shows disabled.
    EXPECT_EQ(enabled(direct, SortType::nameAsc), (QList<SortType>{SortType::addTimeDesc, SortType::artistAsc}));
    // Seven agrees with the eight menu entries counted below, less the one in force.
    EXPECT_EQ(enabled(serverInput(MusicServerType::subsonic), SortType::addTimeDesc).size(), 7);
    // Without a server the supported orders are not narrowed down. The menu shows far fewer than
    // these 22.
    EXPECT_EQ(supportedAlbumSortTypes(AlbumPageInput{}).size(), 22);
    // Orders that the server can't deliver are disabled and not removed: eight entries are listed
    // although only three can be chosen here.
    EXPECT_EQ(albumSortEntries(direct, SortType::random).size(), 8);
}

TEST(DecadeChooser, NewestDecadeFirstDownToThe1970s)
{
    QList<qint64> starts;
    // The year is rounded down to its decade, so 2026 starts the list at 2020, and steps of ten
    // down to 1970 give six entries.
    for (const FilterSheetOption& option : decadeSheetOptions(QDate(2026, 3, 1)))
        starts << std::get<DecadeRange>(option.value.value).firstYear;
    EXPECT_EQ(starts, (QList<qint64>{2020, 2010, 2000, 1990, 1980, 1970}));
    // On the first day of a decade the new one is already offered, and its range covers all ten
    // years, including those still ahead.
    EXPECT_EQ(decadeSheetOptions(QDate(2020, 1, 1)).first().value,
              (ListFilter{FilterType::decade, DecadeRange{2020, 2029}}));
}

TEST(RatingChooser, FiveStarsFirstUnratedLast)
{
    const QList<FilterSheetOption> options = ratingSheetOptions();
    // Five stars down to zero make six options, so the option at index i stands for 5 − i stars:
    // index 2 is three stars, and the last one, with 0, means unrated.
    ASSERT_EQ(options.size(), 6);
    EXPECT_EQ(options.first().value, (ListFilter{FilterType::stars, qint64(5)}));
    EXPECT_EQ(options[2].value, (ListFilter{FilterType::stars, qint64(3)}));
    EXPECT_EQ(options.last().value, (ListFilter{FilterType::stars, qint64(0)}));
}

} // namespace
