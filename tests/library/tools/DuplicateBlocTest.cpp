/*
 * Checks how an artist's songs are gathered into duplicate groups, how the groups react to
 * deletions, and how album counts become a summary text. The bloc tests store songs in the
 * library, send a load event and wait for `updated`, because the bloc answers asynchronously;
 * deletions reach it later over the shared `bus`. The last fixture takes its songs from a
 * synchronised fake server instead of storing them directly, and runs the search for unorganized
 * songs on the same data.
 */
#include "library/tools/DuplicateBloc.h"

#include "core/settings/DataFetchSettings.h"
#include "library/tools/ArtistToolSongs.h"
#include "store/sync/BackgroundTaskEvents.h"
#include "store/sync/ServerSyncRunner.h"

#include "model/events/AppEvents.h"
#include "store/db/SongQueries.h"

#include "tests/library/support/LibraryOpsFixture.h"

using namespace vantelo;

namespace {

// The tests build their songs with song(), store them, and then call load(), which asks for the
// songs of band(). The default artist of song() is the one band() names, so a song takes part
// unless the test passes another artist id.
class DuplicateBlocTest : public test::LibraryOpsFixture {
protected:
    // A song of the artist "ar-1" (or of `artistId`) on album `albumId`.
    SongEntity song(const QString& id, const QString& title, const QString& albumId, int rating = 0,
                    const QString& artistId = QStringLiteral("ar-1")) const
    {
        SongEntity entity = storedSong(id, title);
        // The album name is derived from the id, so "al1" becomes "Album al1" and songs with the
        // same album id agree on the name.
        entity.albumId = albumId;
        entity.album = QStringLiteral("Album ") + albumId;
        entity.artistIds = {artistId};
        entity.artists = {artistId == QLatin1String("ar-1") ? QStringLiteral("Band") : QStringLiteral("Others")};
        entity.rating = rating;
        return entity;
    }
    Artist band() const
    {
        Artist artist;
        artist.serverType = QStringLiteral("subsonic");
        artist.serverId = serverId();
        artist.itemId = QStringLiteral("ar-1");
        artist.name = QStringLiteral("Band");
        return artist;
    }
    void load(DuplicateBloc& bloc)
    {
        bloc.add(LoadDuplicateGroupsEvent{band()});
        // A failed ASSERT here leaves just this helper, and the calling test goes on with whatever
        // state the bloc has. The wait also ends without a server, since `updated` is set for an
        // empty result too.
        ASSERT_TRUE(test::waitUntil([&] { return bloc.state().updated; }));
    }
    static QList<QStringList> songIdsOf(const QList<DuplicateGroup>& groups)
    {
        // Keeps the order of the groups and of the songs inside each group, so one comparison
        // checks both sortings as well as the membership.
        QList<QStringList> ids;
        for (const DuplicateGroup& group : groups) {
            QStringList one;
            for (const Song& s : group.songs)
                one << s.id;
            ids << one;
        }
        return ids;
    }

};

TEST_F(DuplicateBlocTest, LoadGroupsTheArtistsSongsBestRatedFirstAndCountsTheirAlbums)
{
    // a, b and c share one key once the bracketed remark, the blanks and the letter case are
    // ignored; c opens its remark with a full-width bracket and closes it with a plain one. "Alone
    // (" has no closed remark to drop, so f and g do not match and neither forms a group.
    store({song(QStringLiteral("a"), QStringLiteral("Song (Live)"), QStringLiteral("al1"), 2),
           song(QStringLiteral("b"), QStringLiteral("song"), QStringLiteral("al2"), 5),
           song(QStringLiteral("c"), QStringLiteral("So ng（Demo)"), QStringLiteral("al1"), 1),
           song(QStringLiteral("d"), QStringLiteral("Rain"), QStringLiteral("al1"), 4),
           song(QStringLiteral("e"), QStringLiteral("rain"), QStringLiteral("al3"), 3),
           song(QStringLiteral("f"), QStringLiteral("Alone ("), QStringLiteral("al3")),
           song(QStringLiteral("g"), QStringLiteral("Alone"), QStringLiteral("al3")),
           song(QStringLiteral("x"), QStringLiteral("Song"), QStringLiteral("al9"), 5, QStringLiteral("ar-2"))});
    DuplicateBloc bloc(registry, database, bus);
    EXPECT_EQ(printed(bloc.state()), QStringLiteral("DuplicateGroupInitial"));
    load(bloc);

    QStringList titles;
    for (const DuplicateGroup& group : bloc.state().groups)
        titles << group.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("song"), QStringLiteral("Rain")}))
        << "largest first; the title is the first (best rated) song's without its remark";
    EXPECT_EQ(songIdsOf(bloc.state().groups),
              (QList<QStringList>{{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")},
                                  {QStringLiteral("d"), QStringLiteral("e")}}))
        << "another artist's song and a lone \"(\" stay out";
    // Songs that belong to a group are the ones counted: a, c and d give al1 its 3, b gives al2
    // its 1, and e gives al3 its 1. f and g are on al3 as well but are in no group, so they do not
    // raise it to 3.
    const QHash<QString, int> counts{{QStringLiteral("al1"), 3}, {QStringLiteral("al2"), 1}, {QStringLiteral("al3"), 1}};
    EXPECT_EQ(bloc.state().albumCounts, counts);
    EXPECT_EQ(printed(bloc.state()), QStringLiteral("DuplicateGroupUpdated"));
    EXPECT_TRUE(printed(DuplicateEvent{LoadDuplicateGroupsEvent{band()}})
                    .startsWith(QStringLiteral("LoadDuplicateGroupsEvent { artist: Artist{")));
    EXPECT_EQ(printed(DuplicateEvent{UpdateDuplicateGroupEvent{bloc.state().groups}}),
              QStringLiteral("UpdateDuplicateGroupEvent { group: [DuplicateGroup { title: song }, "
                             "DuplicateGroup { title: Rain }] }"));
    // Printing the event does not depend on the loaded groups: index 3 is printed although there
    // are two.
    EXPECT_EQ(printed(DuplicateEvent{VisitDuplicateGroupEvent{3}}), QStringLiteral("VisitDuplicateGroupEvent { index: 3 }"));
}

TEST_F(DuplicateBlocTest, DeletedSongsLeaveTheirGroupsWhichStayWithVisitsAndCounts)
{
    store({song(QStringLiteral("a"), QStringLiteral("Song"), QStringLiteral("al1")),
           song(QStringLiteral("b"), QStringLiteral("song"), QStringLiteral("al1")),
           song(QStringLiteral("c"), QStringLiteral("Rain"), QStringLiteral("al2")),
           song(QStringLiteral("d"), QStringLiteral("Rain"), QStringLiteral("al2"))});
    DuplicateBloc bloc(registry, database, bus);
    load(bloc);
    // Index 1 is the "Rain" group. The visit is stored as a position, so it stays right after the
    // deletion just because the shrunken group before it keeps its place.
    bloc.add(VisitDuplicateGroupEvent{1});
    test::drainEvents();
    // Copied before the deletion to compare with later. al1 counts 2 here, and a recount after b
    // is gone would give 1.
    const QHash<QString, int> countsBefore = bloc.state().albumCounts;

    // "elsewhere" is in no group and must be passed over without touching the others.
    bus.publishEvent(SongsDeletedEvent{{}, {QStringLiteral("b"), QStringLiteral("elsewhere")}});
    test::drainEvents();
    EXPECT_EQ(songIdsOf(bloc.state().groups),
              (QList<QStringList>{{QStringLiteral("a")}, {QStringLiteral("c"), QStringLiteral("d")}}))
        << "a group of one stays listed";
    EXPECT_EQ(bloc.state().visitedIndices, QSet<int>{1});
    EXPECT_EQ(bloc.state().albumCounts, countsBefore) << "no recount";
}

TEST_F(DuplicateBlocTest, WithoutAServerTheListIsEmpty)
{
    store({song(QStringLiteral("a"), QStringLiteral("Song"), QStringLiteral("al1")),
           song(QStringLiteral("b"), QStringLiteral("song"), QStringLiteral("al1"))});
    // The two stored songs would form a group, so the empty result comes from the missing server
    // and not from an empty library. The client is detached before the bloc exists, so the load
    // finds no server from the start.
    registry.detachClientDevice();
    DuplicateBloc bloc(registry, database, bus);
    load(bloc);
    EXPECT_TRUE(bloc.state().groups.isEmpty());
    EXPECT_TRUE(bloc.state().albumCounts.isEmpty());
}

TEST(AlbumSummaryTextTest, AlbumsByTheirCountsAtMostFiveLines)
{
    const auto songOn = [](const char* albumId, const char* name) {
        Song song;
        song.albumId = QString::fromLatin1(albumId);
        song.album = QString::fromLatin1(name);
        return song;
    };
    struct Case {
        const char* name;
        QList<Song> songs;
        QHash<QString, int> counts;
        QString expected;
    };
    // In the first case B with 4 and E with 2 lead, then the albums with 1 follow in song order as
    // A, C, D; F would be the sixth line and is cut. In the second case both albums count 2, so
    // album 1 stays first because its first song comes first, while its name comes from the third
    // song.
    const QList<Case> cases = {
        {"six albums give five lines, highest first, ties in song order",
         {songOn("1", "A"), songOn("2", "B"), songOn("3", "C"), songOn("4", "D"), songOn("5", "E"), songOn("6", "F")},
         {{"1", 1}, {"2", 4}, {"3", 1}, {"4", 1}, {"5", 2}, {"6", 1}},
         QStringLiteral("B: 4\nE: 2\nA: 1\nC: 1\nD: 1")},
        {"a repeated album keeps its first place and takes the later name",
         {songOn("1", "A"), songOn("2", "B"), songOn("1", "A2")},
         {{"1", 2}, {"2", 2}},
         QStringLiteral("A2: 2\nB: 2")},
        {"albums without a count are left out", {songOn("1", "A"), songOn("7", "G")}, {{"1", 3}}, QStringLiteral("A: 3")},
        {"no songs", {}, {}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(albumSummaryText(c.songs, c.counts), c.expected) << c.name;
}

} // namespace

namespace {

// An artist's songs as the Subsonic fake reports them, copied into the
// library by a real synchronisation: remarks in brackets, other letter case,
// blanks, and files at mixed folder depths written with either separator.
class SyncedArtistToolsTest : public test::LibraryOpsFixture {
protected:
    // library() is static because it supplies the base class's argument, at a time when this
    // object's own part is not constructed yet.
    SyncedArtistToolsTest() : LibraryOpsFixture(library()) {}
    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar-1"), QStringLiteral("Band"));
        library.addAlbum(QStringLiteral("al-1"), QStringLiteral("First"), QStringLiteral("ar-1"));
        // The row order fixes the ids: the first row becomes s1 and "Loose", the tenth, becomes
        // s10. "Loose" is the one file directly under Band; the others are one folder deeper, s2
        // with backslashes. The titles are read as UTF-8 because of the full-width bracket in the
        // fourth row.
        const struct {
            const char* title;
            const char* path;
        } songs[] = {
            {"Song (Live)", "Band/First/01.flac"}, {"song", "Band\\First\\02.flac"}, {"So ng", "Band/First/03.flac"},
            {"Rain（Demo)", "Band/First/04.flac"},  {"rain", "Band/First/05.flac"},   {"Alone (", "Band/First/06.flac"},
            {"Alone", "Band/First/07.flac"},        {"Sun", "Band/First/08.flac"},    {"Moon", "Band/First/09.flac"},
            {"Loose", "Band/10.flac"},
        };
        int n = 0;
        for (const auto& song : songs)
            library.addSong(QStringLiteral("s%1").arg(++n), QString::fromUtf8(song.title), QStringLiteral("al-1")).path =
                QString::fromUtf8(song.path);
        return library;
    }
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        // The settings are written before the runner is built, since it is handed this section.
        // The runner is a local object, so the synchronisation has to be awaited before SetUp
        // returns.
        sections.dataFetch.set(DataFetchSettings{});
        ServerSyncRunner runner(registry, database, sections.dataFetch);
        test::awaitTask(runner.startServerDataSync([](BackgroundTaskEvent) {}, true, nullptr));
    }
    // The item id alone is enough for both tools to find the songs.
    static Artist band()
    {
        Artist artist;
        artist.itemId = QStringLiteral("ar-1");
        return artist;
    }
};

} // namespace

TEST_F(SyncedArtistToolsTest, BothToolsWorkOnASynchronisedLibrary)
{
    DuplicateBloc bloc(registry, database, bus);
    bloc.add(LoadDuplicateGroupsEvent{band()});
    ASSERT_TRUE(test::waitUntil([&] { return bloc.state().updated; }));
    QStringList titles;
    QList<qsizetype> sizes;
    for (const DuplicateGroup& group : bloc.state().groups) {
        titles << group.title;
        sizes << group.songs.size();
    }
    // s1 to s3 form the group of three, s4 and s5 the group of two. No ratings are set, so the
    // test checks the number of titles and leaves open which spelling leads.
    EXPECT_EQ(sizes, (QList<qsizetype>{3, 2}));
    EXPECT_EQ(titles.size(), 2);
    // All ten songs are on al-1, but the count is 5 because the five songs outside the groups are
    // not included.
    EXPECT_EQ(bloc.state().albumCounts.value(QStringLiteral("al-1")), 5);

    const QList<SongEntity> unorganized = test::awaitTask(loadUnorganizedSongs(registry, database, band()));
    // Nine files lie in Band/First and one lies directly in Band. If the backslashes of s2 were
    // not taken as separators, its path would look like a bare file name and s2 would be listed
    // too.
    EXPECT_EQ(idsOf(unorganized), QStringList{QStringLiteral("s10")}) << "the backslash path sits with the others";
}
