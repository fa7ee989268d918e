/*
 * Checks how an artist edit travels to the server and back, along with two helpers that need no
 * server: stripping tags from a biography and ordering an artist's albums. The edit tests start
 * from one artist, ar-1, rated 2 both on the fake server and in the entity passed in. They send a
 * change, then look at the returned artist, the outcome, and what the server now holds or was
 * asked.
 */
#include "library/artists/ArtistAlbums.h"
#include "library/artists/ArtistBiography.h"
#include "library/artists/ArtistEdits.h"

#include "tests/library/support/LibraryOpsFixture.h"

using namespace vantelo;

namespace {

class ArtistEditsTest : public test::LibraryOpsFixture {
protected:
    ArtistEditsTest() : LibraryOpsFixture(library()) {}

    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library;
        test::FakeSubsonicArtist& band = library.addArtist(QStringLiteral("ar-1"), QStringLiteral("Band"));
        band.userRating = 2;
        library.addAlbum(QStringLiteral("al-1"), QStringLiteral("First"), QStringLiteral("ar-1"));
        return library;
    }
    // Built afresh for each send, so it keeps rating 2 and no star even after an earlier edit has
    // changed the server.
    ArtistEntity band() const
    {
        Artist artist;
        artist.serverType = QStringLiteral("subsonic");
        artist.serverId = serverId();
        artist.sectionId = QStringLiteral("default");
        artist.itemId = QStringLiteral("ar-1");
        artist.name = QStringLiteral("Band");
        artist.rating = 2;
        return buildArtistEntity(artist);
    }
    // Gives the server's live record rather than a copy, so checks see what an edit did. It relies
    // on library() having added ar-1.
    test::FakeSubsonicArtist& served() { return *server.library().artist(QStringLiteral("ar-1")); }
    WithOutcome<std::optional<ArtistEntity>> send(ArtistEdit edit)
    {
        return test::awaitTask(sendArtistEdit(registry, database, band(), edit));
    }
};

// An absent year or sort key stays absent here, which differs from 0 or an empty text. The title
// is how the tests read the order back.
AlbumEntity album(const char* title, std::optional<qint64> year, std::optional<QString> titleAlpha)
{
    AlbumEntity entity;
    entity.title = QString::fromUtf8(title);
    entity.year = year;
    entity.titleAlpha = std::move(titleAlpha);
    return entity;
}

QStringList titlesOf(const QList<AlbumEntity>& albums)
{
    QStringList titles;
    for (const AlbumEntity& entity : albums)
        titles << entity.title;
    return titles;
}

} // namespace

// A matched element goes together with its content, so "<b>one</b> and <i>two</i>" leaves only "
// and ". The span stays because its closing tag has a longer name, and the link broken over two
// lines stays because a match can't cross a line break. Letter case makes no difference, and an
// absent text stays absent instead of turning empty.
TEST(ArtistBiography, OnlyOneLineElementsWithOneLetterClosingTagsGo)
{
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {
        {"Formed by the sea. <a href=\"https://www.last.fm/music/Band\">Read more on Last.fm</a>",
         "Formed by the sea. "},
        {"A <span class=\"x\">kept</span> word", "A <span class=\"x\">kept</span> word"},
        {"<a href=\"u\">across\nlines</a>", "<a href=\"u\">across\nlines</a>"},
        {"<b>one</b> and <i>two</i>", " and "},
        {"<A HREF=\"u\">upper</A>", ""},
        {"a < b > c", "a < b > c"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stripHtmlTags(QString::fromUtf8(c.given)), QString::fromUtf8(c.shown)) << c.given;
    EXPECT_EQ(stripHtmlTags(std::nullopt), std::nullopt);
}

TEST(ArtistAlbumOrder, LaterYearsFirstThenGreaterKeysAndTiesKeepTheirOrder)
{
    QList<AlbumEntity> albums{album("2001", 2001, QStringLiteral("b")), album("none", std::nullopt, QStringLiteral("z")),
                              album("2010", 2010, QStringLiteral("a"))};
    // The album without a year has the greatest key, "z", yet must come last: the year decides
    // before the key does.
    sortArtistAlbums(albums);
    EXPECT_EQ(titlesOf(albums), (QStringList{"2010", "2001", "none"}));

    // A missing key counts as the empty text on either side.
    QList<AlbumEntity> keys{album("no key 1", 2000, std::nullopt), album("m", 2000, QStringLiteral("m")),
                            album("no key 2", 2000, std::nullopt), album("empty", 2000, QString()),
                            album("a", 2000, QStringLiteral("a"))};
    // All years are equal, so keys alone decide, greatest first: "m", "a", then the three blank
    // ones in their given order. An unstable sort could shuffle those three.
    sortArtistAlbums(keys);
    EXPECT_EQ(titlesOf(keys), (QStringList{"m", "a", "no key 1", "no key 2", "empty"}));
}

TEST_F(ArtistEditsTest, RatingsAndStarsReachTheServerAndComeBackFromIt)
{
    const WithOutcome<std::optional<ArtistEntity>> rated = send(ArtistEdit{4, std::nullopt});
    EXPECT_TRUE(rated.outcome.isNone());
    EXPECT_EQ(served().userRating, 4);
    ASSERT_TRUE(rated.value);
    EXPECT_EQ(rated.value->rating, 4);

    const WithOutcome<std::optional<ArtistEntity>> starred = send(ArtistEdit{0, true});
    EXPECT_TRUE(served().starred.has_value());
    ASSERT_TRUE(starred.value);
    EXPECT_TRUE(starred.value->starred.has_value());
    // The entity sent in still said 2, so the 4 can only come from the server's own record.
    EXPECT_EQ(starred.value->rating, 4) << "a star leaves the rating alone";

    const WithOutcome<std::optional<ArtistEntity>> unstarred = send(ArtistEdit{0, false});
    EXPECT_FALSE(served().starred.has_value());
    ASSERT_TRUE(unstarred.value);
    EXPECT_FALSE(unstarred.value->starred.has_value());
    // Three edits lead to one call of each kind: an edit without a star choice sends no star call,
    // and rating 0 beside a star choice sends no rating.
    EXPECT_EQ(server.callsOf(QStringLiteral("setRating")).size(), 1);
    EXPECT_EQ(server.callsOf(QStringLiteral("star")).size(), 1);
    EXPECT_EQ(server.callsOf(QStringLiteral("unstar")).size(), 1);
}

TEST_F(ArtistEditsTest, AFailedChangeAnswersNoArtistAndTheServersMessage)
{
    // The rejected rating never reaches the server's record, which is why it must still read 2
    // below.
    server.answerNext(QStringLiteral("/rest/setRating"), 500);
    const WithOutcome<std::optional<ArtistEntity>> rated = send(ArtistEdit{5, std::nullopt});
    EXPECT_FALSE(rated.value);
    EXPECT_TRUE(rated.outcome.failed());
    EXPECT_EQ(served().userRating, 2);
}

TEST_F(ArtistEditsTest, WithoutACurrentServerNothingIsSent)
{
    registry.detachClientDevice();
    const WithOutcome<std::optional<ArtistEntity>> rated = send(ArtistEdit{5, std::nullopt});
    EXPECT_FALSE(rated.value);
    // No artist together with an outcome of none means nothing was tried; a refused change also
    // gives no artist, but its outcome says failed.
    EXPECT_TRUE(rated.outcome.isNone());
    EXPECT_EQ(server.requestCount(), 0);
}
