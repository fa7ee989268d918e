/*
 * Pins down the artist filter menu as plain data, with no page or model behind it. The tests pass
 * a current filter, or nullopt for none, to artistFilterMenu and compare the entries it returns by
 * position. They also check which control each server kind gets and which icon that control shows
 * for the filter in force. The tests share no state, so they can run in any order.
 */
#include "ui/artists/ArtistFilterMenu.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Reduces the entries to their texts, so one comparison covers wording, order and count together.
QStringList textsOf(const QList<ArtistFilterEntry>& entries)
{
    QStringList texts;
    for (const ArtistFilterEntry& entry : entries)
        texts << entry.text;
    return texts;
}

} // namespace

TEST(ArtistFilterMenu, EntriesInOrderWithTheirIcons)
{
    const QList<ArtistFilterEntry> entries = artistFilterMenu(std::nullopt);
    EXPECT_EQ(textsOf(entries), (QStringList{"Starred", "Filter by Rating", "Unrated", "1 Stars", "2 Stars", "3 Stars",
                                             "4 Stars", "5 Stars", "Clear Filter"}));
    QStringList icons;
    for (const ArtistFilterEntry& entry : entries)
        icons << entry.icon;
    // Icons pair with the texts by index: the title at 1 has an empty one, "4 Stars" at 6 has
    // "star" and "5 Stars" at 7 has "star_half". A new or moved entry shifts both lists and the
    // indices used below.
    EXPECT_EQ(icons, (QStringList{"favorite", "", "star_border", "star_half", "star_half", "star_half", "star",
                                  "star_half", "filter_alt_off"}));
    EXPECT_TRUE(entries[1].isTitle);
    // Unrated is a real filter with 0 stars, distinct from nullopt, which means no filter.
    EXPECT_EQ(entries[2].choice, artistStarsFilter(0));
    EXPECT_EQ(entries[0].choice, artistFavoriteFilter());
    // Clear Filter carries no choice, the same empty value that stands for an unfiltered list.
    EXPECT_FALSE(entries[8].choice.has_value());
}

// "Starred" is off while the favourites are shown, "Clear Filter" while nothing is filtered.
TEST(ArtistFilterMenu, EntriesEnabledByTheFilterInForce)
{
    struct Case {
        std::optional<ListFilter> current;
        bool starred;
        bool clear;
    };
    // The 0-star row guards against treating zero as unfiltered: Clear Filter must stay enabled
    // there.
    const Case cases[] = {{std::nullopt, true, false},
                          {artistFavoriteFilter(), false, true},
                          {artistStarsFilter(0), true, true}};
    for (const Case& c : cases) {
        const QList<ArtistFilterEntry> entries = artistFilterMenu(c.current);
        // First and last are Starred and Clear Filter, an order the test above fixes.
        EXPECT_EQ(entries.first().enabled, c.starred);
        EXPECT_EQ(entries.last().enabled, c.clear);
    }
}

TEST(ArtistFilterMenu, ControlAndIconByServerKind)
{
    EXPECT_EQ(artistFilterControlOf(MusicServerType::subsonic), ArtistFilterControl::ratingMenu);
    EXPECT_EQ(artistFilterControlOf(MusicServerType::navidrome), ArtistFilterControl::ratingMenu);
    EXPECT_EQ(artistFilterControlOf(MusicServerType::plex), ArtistFilterControl::ratingMenu);
    EXPECT_EQ(artistFilterControlOf(MusicServerType::jellyfin), ArtistFilterControl::favoriteToggle);
    EXPECT_EQ(artistFilterControlOf(MusicServerType::emby), ArtistFilterControl::favoriteToggle);
    EXPECT_EQ(artistFilterControlOf(MusicServerType::audioStation), ArtistFilterControl::none);

    struct Case {
        ArtistFilterControl control;
        std::optional<ListFilter> current;
        const char* icon;
    };
    // No filter and 0 stars share "star_border" under the rating menu, so that icon alone doesn't
    // tell them apart.
    const Case cases[] = {
        {ArtistFilterControl::ratingMenu, std::nullopt, "star_border"},
        {ArtistFilterControl::ratingMenu, artistStarsFilter(0), "star_border"},
        {ArtistFilterControl::ratingMenu, artistStarsFilter(3), "star_half"},
        {ArtistFilterControl::ratingMenu, artistStarsFilter(5), "star"},
        // The favourites hold 5 as well.
        {ArtistFilterControl::ratingMenu, artistFavoriteFilter(), "star"},
        {ArtistFilterControl::favoriteToggle, std::nullopt, "favorite_border"},
        {ArtistFilterControl::favoriteToggle, artistFavoriteFilter(), "favorite"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(artistFilterIcon(c.control, c.current), QString::fromLatin1(c.icon)) << c.icon;
}
