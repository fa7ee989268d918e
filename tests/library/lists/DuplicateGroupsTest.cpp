/*
 * Groups songs whose titles are equal once bracketed parts, blanks and case are ignored, and
 * checks the groups' titles, sizes and order. A table of titles runs through groupSongsByTitle and
 * hasDuplicateTitles, which have to agree. A further test follows the songs inside one group by
 * their ids.
 */
#include "library/lists/DuplicateGroups.h"

#include "server/registry/ServerRegistry.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

QList<Song> songsTitled(const QStringList& titles)
{
    QList<Song> songs;
    for (const QString& title : titles) {
        Song song;
        // The id is the position in the list, read before the song is added, so the first title
        // gets 0.
        song.id = QString::number(songs.size());
        song.title = title;
        songs << song;
    }
    return songs;
}

TEST(DuplicateGroupsTest, TitlesDifferingInBracketsBlanksAndCaseGroup)
{
    struct Case {
        const char* name;
        QStringList titles;
        QStringList groupTitles;  // largest group first
        QList<int> sizes;
    };
    // The shown title comes from the first song of the group. Song (Live) loses its bracket and
    // the blank at the end and is shown as Song, while the comparison also drops inner blanks and
    // case, so S o n g joins it.
    const QList<Case> cases = {
        {"brackets, case, blanks and full-width brackets",
         {QStringLiteral("Song (Live)"), QStringLiteral("song"), QStringLiteral("S o n g（Remix）")},
         {QStringLiteral("Song")},
         {3}},
        {"mixed bracket kinds", {QStringLiteral("Tune (a）"), QStringLiteral("Tune")}, {QStringLiteral("Tune")}, {2}},
        {"an unclosed bracket stays part of the title",
         {QStringLiteral("Song (Live"), QStringLiteral("Song")},
         {},
         {}},
        {"inner blanks stay in the shown title",
         {QStringLiteral("A (x) B (y)"), QStringLiteral("ab")},
         {QStringLiteral("A  B")},
         {2}},
        {"the larger group comes first",
         {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("y")},
         {QStringLiteral("y"), QStringLiteral("x")},
         {3, 2}},
        {"a full-width blank is a blank", {QStringLiteral("A\u3000B"), QStringLiteral("ab")}, {QStringLiteral("A\u3000B")}, {2}},
    };
    ServerRegistry servers;
    for (const Case& c : cases) {
        const QList<DuplicateGroup> groups = groupSongsByTitle(songsTitled(c.titles), servers);
        QStringList titles;
        QList<int> sizes;
        for (const DuplicateGroup& group : groups) {
            titles << group.title;
            sizes << int(group.songs.size());
        }
        EXPECT_EQ(titles, c.groupTitles) << c.name;
        EXPECT_EQ(sizes, c.sizes) << c.name;
        // The quick check must say yes exactly when grouping yields at least one group.
        EXPECT_EQ(hasDuplicateTitles(songsTitled(c.titles)), !c.sizes.isEmpty()) << c.name;
    }
}

TEST(DuplicateGroupsTest, GroupsKeepTheGivenOrderOfTheirSongs)
{
    ServerRegistry servers;
    const QList<DuplicateGroup> groups =
        groupSongsByTitle(songsTitled({QStringLiteral("b (1)"), QStringLiteral("a"), QStringLiteral("B")}), servers);
    // The song titled a has no partner, so it forms no group, and the ids 0 and 2 remain in their
    // given order.
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].songs[0].id, QStringLiteral("0"));
    EXPECT_EQ(groups[0].songs[1].id, QStringLiteral("2"));
    EXPECT_EQ(groups[0].toString(), QStringLiteral("DuplicateGroup { title: b }"));
}

} // namespace
