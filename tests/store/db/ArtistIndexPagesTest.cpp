/*
 * Checks reading a library's artists in index order a page at a time, counting them per letter and
 * filtering them by rating. The tests store their rows through the ArtistQueries member of one
 * fixture, which works on the database of the LibraryFixture base, then compare item ids with the
 * unpaged list or with ids written out by hand. Queries come back as tasks that test::awaitTask
 * waits for.
 */
#include "store/db/ArtistQueries.h"
#include "model/records/Artist.h"

#include "tests/store/support/LibraryFixture.h"

#include <optional>

using namespace vantelo;

namespace {

ArtistEntity artist(int n, const QString& name, const QString& index, std::optional<qint64> rating = std::nullopt)
{
    Artist artist;
    artist.serverType = QStringLiteral("subsonic");
    artist.serverId = QStringLiteral("S1");
    artist.sectionId = QStringLiteral("default");
    // This id is what idsOf gives back, so a test can name an artist by its number: artist(3, ...)
    // is "ar-3".
    artist.itemId = QStringLiteral("ar-%1").arg(n);
    artist.name = name;
    artist.indexType = index;
    artist.rating = rating;
    return buildArtistEntity(artist);
}

QStringList idsOf(const QList<ArtistEntity>& artists)
{
    QStringList ids;
    for (const ArtistEntity& entry : artists)
        ids << entry.itemId;
    return ids;
}

class ArtistIndexPages : public test::LibraryFixture {
protected:
    // 250 artists over five letters, every name twice, so pages end inside
    // runs of equal letters and names.
    void storeTwoHundredFifty()
    {
        QList<ArtistEntity> rows;
        // Stored out of index order (the expected order is #, A, B, C, D), so rows that came back
        // as inserted would fail.
        const QStringList letters{QStringLiteral("D"), QStringLiteral("A"), QStringLiteral("#"), QStringLiteral("C"),
                                  QStringLiteral("B")};
        // Integer division gives neighbours one name and the remainder gives them different
        // letters: 6 and 7 are both "Name 003", under A and #. Padding to three digits keeps text
        // order equal to number order.
        for (int n = 0; n < 250; ++n)
            rows << artist(n, QStringLiteral("Name %1").arg(n / 2, 3, 10, QLatin1Char('0')), letters.at(n % 5));
        test::awaitTask(artists.saveArtists(rows));
    }
    QList<ArtistEntity> page(qint64 number, int size = 100, const ListFilters& filters = {},
                             MusicServerType kind = MusicServerType::subsonic)
    {
        return test::awaitTask(artists.queryArtistIndexPage(filters, kind, number, size));
    }

    ArtistQueries artists{database};
};

} // namespace

// The pages read one after the other (each continuing from the last row of
// the one before) and one read alone (by position) are the whole list in
// its order, with nothing twice and nothing left out at the edges.
TEST_F(ArtistIndexPages, PagesCoverTheIndexOrderExactly)
{
    storeTwoHundredFifty();
    const QStringList whole = idsOf(test::awaitTask(artists.queryArtistIndexes({}, MusicServerType::subsonic)));
    ASSERT_EQ(whole.size(), 250);

    QStringList walked;
    QList<qsizetype> sizes;
    // Page 4 lies past the end: 250 rows fill two pages of 100 and one of 50, and reading on gives
    // an empty page, not an error.
    for (qint64 number = 1; number <= 4; ++number) {
        const QList<ArtistEntity> rows = page(number);
        sizes << rows.size();
        walked << idsOf(rows);
    }
    EXPECT_EQ(sizes, (QList<qsizetype>{100, 100, 50, 0}));
    EXPECT_EQ(walked, whole);

    // A page reached without its predecessor (a letter jump) is found by position.
    const QList<ArtistEntity> third = test::awaitTask(
        artists.queryArtistIndexPage({{FilterType::keyword, QStringLiteral("name")}}, MusicServerType::subsonic, 3, 100));
    // The keyword is in every stored name, so the filter drops nothing and page 3 holds the rows
    // from position 200 on.
    EXPECT_EQ(idsOf(third), whole.mid(200));
    // With one row to a page, page n is position n - 1: page 250 is the last row and 251 is past
    // the end. Numbering starts at 1, so page 0 is empty.
    EXPECT_EQ(idsOf(page(250, 1)), whole.mid(249));
    EXPECT_TRUE(page(251, 1).isEmpty());
    EXPECT_TRUE(page(0).isEmpty());
}

// A write between two pages makes the next page follow the rows as they now are.
TEST_F(ArtistIndexPages, AWriteBetweenPagesIsSeenByTheNextPage)
{
    storeTwoHundredFifty();
    ASSERT_EQ(page(1).size(), 100);
    // "#" is the first letter and holds 50 rows, so the new artist lands within the first 51 and
    // pushes every row of page 2 back by one.
    test::awaitTask(artists.saveArtist(artist(999, QStringLiteral("AAA"), QStringLiteral("#"))));
    const QStringList whole = idsOf(test::awaitTask(artists.queryArtistIndexes({}, MusicServerType::subsonic)));
    EXPECT_EQ(idsOf(page(2)), whole.mid(100, 100));
}

TEST_F(ArtistIndexPages, LettersAreCountedInIndexOrder)
{
    storeTwoHundredFifty();
    EXPECT_EQ(test::awaitTask(artists.countArtistLetters({}, MusicServerType::subsonic)),
              (QList<ArtistLetterCount>{{QStringLiteral("#"), 50},
                                        {QStringLiteral("A"), 50},
                                        {QStringLiteral("B"), 50},
                                        {QStringLiteral("C"), 50},
                                        {QStringLiteral("D"), 50}}));
    // Matching ignores case. "Name 010" to "Name 019" come from n = 20 to 39, which is 20 artists,
    // 4 under each of the five letters.
    EXPECT_EQ(test::awaitTask(artists.countArtistLetters({{FilterType::keyword, QStringLiteral("NAME 01")}},
                                                         MusicServerType::subsonic)),
              (QList<ArtistLetterCount>{{QStringLiteral("#"), 4},
                                        {QStringLiteral("A"), 4},
                                        {QStringLiteral("B"), 4},
                                        {QStringLiteral("C"), 4},
                                        {QStringLiteral("D"), 4}}));
    // A letter without matches is left out, not listed with a count of 0.
    EXPECT_TRUE(test::awaitTask(artists.countArtistLetters({{FilterType::keyword, QStringLiteral("none")}},
                                                           MusicServerType::subsonic))
                    .isEmpty());
}

// "Unrated" is a stored rating of 0, never a missing one; servers rated out
// of ten match twice the stars.
TEST_F(ArtistIndexPages, RatingFiltersMatchTheStoredScale)
{
    test::awaitTask(artists.saveArtists({artist(1, QStringLiteral("Zero"), QStringLiteral("Z"), 0),
                                         artist(2, QStringLiteral("Never"), QStringLiteral("N")),
                                         artist(3, QStringLiteral("Three"), QStringLiteral("T"), 3),
                                         artist(4, QStringLiteral("Six"), QStringLiteral("S"), 6)}));
    struct Case {
        qint64 stars;
        MusicServerType kind;
        QStringList ids;
    };
    // The kind passed in sets the scale, not the server type stored with the rows, which is
    // subsonic for all four: 3 stars look for 3 on subsonic and navidrome and for 6 on plex and
    // jellyfin. 0 doubled is still 0, so ar-1 matches on both scales.
    const Case cases[] = {
        {0, MusicServerType::subsonic, {QStringLiteral("ar-1")}},
        {0, MusicServerType::plex, {QStringLiteral("ar-1")}},
        {3, MusicServerType::subsonic, {QStringLiteral("ar-3")}},
        {3, MusicServerType::navidrome, {QStringLiteral("ar-3")}},
        {3, MusicServerType::plex, {QStringLiteral("ar-4")}},
        {3, MusicServerType::jellyfin, {QStringLiteral("ar-4")}},
    };
    for (const Case& c : cases) {
        const ListFilters stars{{FilterType::stars, c.stars}};
        EXPECT_EQ(idsOf(page(1, 100, stars, c.kind)), c.ids) << c.stars << " stars, kind " << int(c.kind);
        qint64 counted = 0;
        // The letter counts must add up to the rows of the page, so both queries have to apply the
        // filter alike.
        for (const ArtistLetterCount& letter : test::awaitTask(artists.countArtistLetters(stars, c.kind)))
            counted += letter.count;
        EXPECT_EQ(counted, c.ids.size());
    }
}
