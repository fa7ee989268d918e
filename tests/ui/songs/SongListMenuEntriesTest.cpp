/*
 * Checks which entries the song list menu has and which orders its sort sheet offers, for a given
 * list source, server kind and direct mode. A rule input goes through songListMenuEntries or
 * songSortOptions, and the result must equal the expected list in both content and order. The
 * tests share only the helper that builds the input, so they need no page, database or server.
 */
#include "ui/songs/SongListMenuEntries.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

using Action = SongListMenuAction;
using Kind = MusicServerType;

// The leading flag is true for every case below, so the tables say nothing about input where it is
// false.
SongListRuleInput on(Kind kind, bool directMode, const char* source)
{
    return {true, kind, directMode, QString::fromLatin1(source)};
}

} // namespace

TEST(SongListMenuEntriesTest, ComposedBySourceServerKindAndDirectMode)
{
    // Moving an entry breaks a case just as dropping one does. Some rules change a flag and others
    // the list itself: importPlaylist stays in the playlist menu with its first flag false in
    // direct mode, while Audio Station loses the favorite entry altogether.
    const struct {
        const char* name;
        SongListRuleInput rules;
        QList<SongListMenuEntry> entries;
    } cases[] = {
        {"album page", on(Kind::navidrome, false, "album"),
         {{Action::favorite, true}, {Action::downloadAll}, {Action::sort}, {Action::exportPlaylist},
          {Action::deleteFiles, true, true}}},
        {"album on Audio Station: no favourite entry", on(Kind::audioStation, false, "album"),
         {{Action::downloadAll}, {Action::sort}, {Action::exportPlaylist}, {Action::deleteFiles, true, true}}},
        {"playlist on Subsonic", on(Kind::subsonic, false, "song_list"),
         {{Action::favorite, false}, {Action::downloadAll}, {Action::sort, false}, {Action::rename},
          {Action::importPlaylist, true}, {Action::exportPlaylist}, {Action::deletePlaylist, true, true},
          {Action::deleteFiles, true, true}}},
        {"playlist in direct mode: no import", on(Kind::emby, true, "song_list"),
         {{Action::favorite, false}, {Action::downloadAll}, {Action::sort, true}, {Action::rename},
          {Action::importPlaylist, false}, {Action::exportPlaylist}, {Action::deletePlaylist, true, true},
          {Action::deleteFiles, true, true}}},
        {"recommendation", on(Kind::jellyfin, false, "suggest"),
         {{Action::favorite, false}, {Action::downloadAll}, {Action::sort, false}, {Action::suggestionSize},
          {Action::exportPlaylist}, {Action::deleteFiles, true, true}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(songListMenuEntries(c.rules), c.entries) << c.name;
    // The flag picks the wording: true names the removal, false the adding.
    EXPECT_EQ(songListMenuTitle(Action::favorite, true), QStringLiteral("Remove from Favorites"));
    EXPECT_EQ(songListMenuTitle(Action::favorite, false), QStringLiteral("Add to Favorites"));
}

TEST(SongListMenuEntriesTest, SortSheetOffersWhatTheListCanBeSortedBy)
{
    // Drops the labels, so that the table below compares only the types and their order.
    const auto typesOf = [](const SongListRuleInput& rules) {
        QList<SortType> types;
        for (const SortOption& option : songSortOptions(rules))
            types << option.type;
        return types;
    };
    // The add-time pair leads where it is offered. A playlist has idAsc and idDesc in its place,
    // and favourites on Plex get the star-time pair right after it, which makes 11 orders against
    // 9 on Emby.
    const struct {
        const char* name;
        SongListRuleInput rules;
        QList<SortType> types;
    } cases[] = {
        {"playlist: its own order under the add-time labels", on(Kind::navidrome, false, "song_list"),
         {SortType::idAsc, SortType::idDesc, SortType::trackAsc, SortType::nameAsc, SortType::nameDesc,
          SortType::albumAsc, SortType::albumDesc, SortType::artistAsc, SortType::artistDesc}},
        {"album: no album or artist order", on(Kind::emby, false, "album"),
         {SortType::addTimeAsc, SortType::addTimeDesc, SortType::trackAsc, SortType::nameAsc, SortType::nameDesc}},
        {"Audio Station: no add time", on(Kind::audioStation, false, "album"),
         {SortType::trackAsc, SortType::nameAsc, SortType::nameDesc}},
        {"favourites on Plex: star time", on(Kind::plex, false, "starred_music"),
         {SortType::addTimeAsc, SortType::addTimeDesc, SortType::starTimeAsc, SortType::starTimeDesc,
          SortType::trackAsc, SortType::nameAsc, SortType::nameDesc, SortType::albumAsc, SortType::albumDesc,
          SortType::artistAsc, SortType::artistDesc}},
        {"favourites on Emby: no star time", on(Kind::emby, false, "starred_music"),
         {SortType::addTimeAsc, SortType::addTimeDesc, SortType::trackAsc, SortType::nameAsc, SortType::nameDesc,
          SortType::albumAsc, SortType::albumDesc, SortType::artistAsc, SortType::artistDesc}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typesOf(c.rules), c.types) << c.name;
    // The first playlist option is idAsc, yet its label speaks of add time, which the type
    // comparison above cannot show.
    EXPECT_EQ(songSortOptions(on(Kind::navidrome, false, "song_list")).first().label, QStringLiteral("Sort by Add Time"));
    EXPECT_EQ(recommendationQuantityLabel(150), QStringLiteral("150"));
}
