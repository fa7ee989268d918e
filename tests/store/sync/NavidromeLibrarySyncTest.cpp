#include "FakeClock.h"
#include "fakes/FakeNavidromeServer.h"
#include "tests/store/sync/WireSyncFixture.h"

#include <algorithm>

using namespace vantelo;

namespace {

// The Navidrome client against the loopback Navidrome fake (45 artists, 2
// albums each, 50 songs per album: 4,500 songs, more than one pair of
// 2,000-song pages), logged in on the fake clock.
class NavidromeLibrarySync : public test::WireSyncFixture<test::FakeNavidromeServer> {
protected:
    NavidromeLibrarySync()
        : WireSyncFixture(MusicServerType::navidrome, test::FakeSubsonicLibrary::generated(45, 2, 50))
    {
    }
    void SetUp() override
    {
        WireSyncFixture::SetUp();
        ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
        server.clearRequests();
    }

    QStringList songPageStarts() const
    {
        QStringList starts;
        for (const test::RecordedRequest& request : server.requestsOf("GET", QStringLiteral("/api/song")))
            starts << request.query.queryItemValue(QStringLiteral("_start"));
        // The two pages of a pair are asked at once and may arrive in either order.
        std::sort(starts.begin(), starts.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return starts;
    }

    test::ScopedFakeClock clock;
};

} // namespace

TEST_F(NavidromeLibrarySync, CopiesTheLibraryInPagePairsAndLaterOnlyWhatWasAdded)
{
    sync();
    EXPECT_EQ(count("song"), 4500);
    EXPECT_EQ(count("album"), 90);
    EXPECT_EQ(count("artist"), 45);
    // The status asks for one song; then two pairs of pages.
    EXPECT_EQ(songPageStarts(), (QStringList{"0", "0", "2000", "4000", "6000"}));

    server.library().addSong(QStringLiteral("late"), QStringLiteral("Late song"), QStringLiteral("al1"));
    server.clearRequests();
    sync();
    EXPECT_EQ(count("song"), 4501);
    EXPECT_EQ(count("song where item_id = 'late'"), 1);
    EXPECT_EQ(songPageStarts(), (QStringList{"0", "4000", "6000"})) << "only the pair holding the new song";
}

TEST_F(NavidromeLibrarySync, ATokenRunningOutMidRunIsRenewedOnce)
{
    bool expired = false;
    QObject::connect(&server.http(), &test::FakeHttpServer::requestReceived, &server,
                     [&](const test::RecordedRequest& request) {
                         if (!expired && request.path == QStringLiteral("/api/song")
                             && request.query.queryItemValue(QStringLiteral("_start")) == QStringLiteral("4000")) {
                             expired = true;
                             server.expireTokens();
                         }
                     });
    sync();
    EXPECT_TRUE(expired);
    EXPECT_EQ(server.loginCount(), 2) << "the first login and one renewal";
    EXPECT_EQ(count("song"), 4500);
    EXPECT_EQ(count("album"), 90);
    EXPECT_EQ(count("artist"), 45);
}

TEST_F(NavidromeLibrarySync, AlbumsAndArtistsGoneFromTheServerAreSwept)
{
    checkGoneArtistIsSwept();
}
