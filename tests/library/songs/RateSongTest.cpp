/*
 * Runs rateSong against a fake music server and checks three things together: the ratings the row
 * callback receives, the setRating requests that reach the server, and the notices in the returned
 * outcome. The song starts at rating 2, so a callback value of 2 can be told from the new choice.
 * Success leaves one callback value, failure leaves two.
 */
#include "library/songs/SongRating.h"

#include "tests/library/support/LibraryOpsFixture.h"

using namespace vantelo;

namespace {

class RateSongTest : public test::LibraryOpsFixture {
protected:
    RateSongTest() : LibraryOpsFixture(oneSongLibrary()) {}
    // Picks the rating parameter out of the setRating requests in the order the server recorded
    // them, so an empty list means no rating was sent.
    QStringList sentRatings() const
    {
        QStringList sent;
        for (const test::RecordedRequest& request : server.requests())
            if (request.path.endsWith(QStringLiteral("setRating")))
                sent << request.params().queryItemValue(QStringLiteral("rating"));
        return sent;
    }
};

TEST_F(RateSongTest, TheRowShowsTheChoiceAtOnceAndKeepsItWhenTheServerTakesIt)
{
    Song song = storedSong(QStringLiteral("s1"), QStringLiteral("Song"));
    song.rating = 2;
    QList<qint64> shown;
    const WithOutcome<bool> rated = test::awaitTask(rateSong(registry, database, bus, song, 4.0, [&](qint64 r) { shown << r; }));
    EXPECT_TRUE(rated.value);
    // A single value also shows that the callback is not called again once the server has accepted
    // the rating.
    EXPECT_EQ(shown, (QList<qint64>{4}));
    EXPECT_EQ(sentRatings(), QStringList{QStringLiteral("4")});
    EXPECT_EQ(rated.outcome, Outcome::success(QStringLiteral("Operation successful")));
}

TEST_F(RateSongTest, ARefusedOrUnsentRatingGivesThePreviousOneBack)
{
    const struct {
        const char* name;
        std::optional<MusicServerType> kind; // none: no server connected
        double stars;
        QStringList sent;
        Outcome::Kind firstKind; // why, before "Operation failed"
    } cases[] = {
        // A ten-point server is sent three stars as 6.
        {"refused on a ten-point scale", MusicServerType::plex, 3.0, {QStringLiteral("6")}, Outcome::Kind::error},
        {"no server", std::nullopt, 3.0, {}, Outcome::Kind::warning},
    };
    server.overrideMethod(QStringLiteral("setRating"), [](const test::RecordedRequest&) {
        return test::FakeReply::text("down", "text/plain", 500);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToastCenter::instance().clear();
        server.clearRequests();
        // The order of the cases matters: detaching the device is not undone, so a case that needs
        // the server has to come before the one without it.
        if (c.kind)
            records.config->serverType = *c.kind;
        else
            registry.detachClientDevice();
        Song song = storedSong(QStringLiteral("s1"), QStringLiteral("Song"));
        song.rating = 2;
        QList<qint64> shown;
        const WithOutcome<bool> rated =
            test::awaitTask(rateSong(registry, database, bus, song, c.stars, [&](qint64 r) { shown << r; }));
        EXPECT_FALSE(rated.value);
        // The callback ends on the old rating 2, after one earlier call for the choice.
        EXPECT_EQ(shown.last(), 2);
        EXPECT_EQ(shown.size(), 2);
        EXPECT_EQ(sentRatings(), c.sent);
        const QList<Outcome::Notice>& notices = rated.outcome.notices();
        ASSERT_EQ(notices.size(), 2);
        EXPECT_EQ(notices.first().kind, c.firstKind);
        EXPECT_EQ(notices.last(), (Outcome::Notice{Outcome::Kind::error, QStringLiteral("Operation failed")}));
        EXPECT_TRUE(toasts().isEmpty());
    }
}

} // namespace
