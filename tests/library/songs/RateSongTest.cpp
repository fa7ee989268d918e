#include "library/songs/SongRating.h"

#include "tests/library/support/LibraryOpsFixture.h"

using namespace vantelo;

namespace {

class RateSongTest : public test::LibraryOpsFixture {
protected:
    RateSongTest() : LibraryOpsFixture(oneSongLibrary()) {}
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
    EXPECT_TRUE(test::awaitTask(rateSong(registry, database, bus, song, 4.0, [&](qint64 r) { shown << r; })));
    EXPECT_EQ(shown, (QList<qint64>{4}));
    EXPECT_EQ(sentRatings(), QStringList{QStringLiteral("4")});
    ASSERT_FALSE(toasts().isEmpty());
    EXPECT_EQ(toasts().last(), std::pair(ToastKind::success, QStringLiteral("Operation successful")));
}

TEST_F(RateSongTest, ARefusedOrUnsentRatingGivesThePreviousOneBack)
{
    const struct {
        const char* name;
        std::optional<MusicServerType> kind; // none: no server connected
        double stars;
        QStringList sent;
    } cases[] = {
        // A ten-point server is sent three stars as 6.
        {"refused on a ten-point scale", MusicServerType::plex, 3.0, {QStringLiteral("6")}},
        {"no server", std::nullopt, 3.0, {}},
    };
    server.overrideMethod(QStringLiteral("setRating"), [](const test::RecordedRequest&) {
        return test::FakeReply::text("down", "text/plain", 500);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToastCenter::instance().clear();
        server.clearRequests();
        if (c.kind)
            records.config->serverType = *c.kind;
        else
            registry.detachClientDevice();
        Song song = storedSong(QStringLiteral("s1"), QStringLiteral("Song"));
        song.rating = 2;
        QList<qint64> shown;
        EXPECT_FALSE(test::awaitTask(rateSong(registry, database, bus, song, c.stars, [&](qint64 r) { shown << r; })));
        EXPECT_EQ(shown.last(), 2);
        EXPECT_EQ(shown.size(), 2);
        EXPECT_EQ(sentRatings(), c.sent);
        ASSERT_FALSE(toasts().isEmpty());
        EXPECT_EQ(toasts().last(), std::pair(ToastKind::error, QStringLiteral("Operation failed")));
    }
}

} // namespace
