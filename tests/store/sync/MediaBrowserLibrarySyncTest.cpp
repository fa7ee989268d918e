/*
 * Runs the library sync of the Emby and Jellyfin clients over HTTP against their loopback fakes.
 * Each test calls sync() one or more times, then checks two things: the rows that reached the
 * database, and the requests the fake recorded on the way. SetUp() logs in and clears the recorded
 * requests, so page lists and counts start with the first sync. TearDown() then looks through what
 * is recorded for leaked credentials.
 */
#include "FakeClock.h"
#include "fakes/FakeMediaBrowserServer.h"
#include "tests/server/http/CredentialLogWatch.h"
#include "tests/store/sync/WireSyncFixture.h"

#include <algorithm>

using namespace vantelo;

namespace {

// Every type but FakeEmbyServer maps to jellyfin, so a third fake added to Kinds needs a case of
// its own here.
template<typename Server>
constexpr MusicServerType kindOf()
{
    return std::is_same_v<Server, test::FakeEmbyServer> ? MusicServerType::emby : MusicServerType::jellyfin;
}

// The Emby or Jellyfin client against its loopback fake (45 artists, 2 albums
// each, 50 songs per album: 4,500 songs, more than one pair of 2,000-song
// pages), logged in, with a debug log that must never show the token.
template<typename Server>
class MediaBrowserLibrarySync : public test::WireSyncFixture<Server> {
protected:
    using Base = test::WireSyncFixture<Server>;
    MediaBrowserLibrarySync() : Base(kindOf<Server>(), test::FakeSubsonicLibrary::generated(45, 2, 50)) {}

    // The login has to succeed before lastToken() can give the token to watch for, and the
    // requests are cleared last so that those of the login stay out of the page lists.
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(test::awaitTask(this->records.config->api()->login()));
        logWatch.addSecret(this->server.lastToken());
        logWatch.addSecret(QStringLiteral("s3cret"));
        this->server.clearRequests();
    }
    // Checks the requests recorded since the last clearRequests(), so a test that cleared them at
    // its end would leave nothing to look at.
    void TearDown() override
    {
        // No request carried the token or the password in its address.
        for (const test::RecordedRequest& request : this->server.requests()) {
            EXPECT_FALSE(request.query.toString().contains(this->server.lastToken())) << request.path.toStdString();
            EXPECT_FALSE(request.query.toString().contains(QStringLiteral("s3cret")));
        }
        Base::TearDown();
    }

    // Songs, albums and artists can share the user's Items path, so the item type picks out the
    // song pages. The starts are sorted as numbers, since as text "10000" would come before
    // "2000".
    QStringList songPageStarts() const
    {
        const QString items = QStringLiteral("/Users/") + this->server.userIdOf(QStringLiteral("alice"))
                              + QStringLiteral("/Items");
        QStringList starts;
        for (const test::RecordedRequest& request : this->server.requestsOf("GET", items)) {
            if (request.query.queryItemValue(QStringLiteral("IncludeItemTypes")) == QStringLiteral("Audio"))
                starts << request.query.queryItemValue(QStringLiteral("StartIndex"));
        }
        // The two pages of a pair are asked at once and may arrive in either order.
        std::sort(starts.begin(), starts.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return starts;
    }

    test::ScopedFakeClock clock;
    test::CredentialLogWatch logWatch;
};

using Kinds = ::testing::Types<test::FakeEmbyServer, test::FakeJellyfinServer>;
// Each TYPED_TEST below runs once per type in Kinds. The base class depends on that type, which is
// why inherited members are reached through this->.
TYPED_TEST_SUITE(MediaBrowserLibrarySync, Kinds);

} // namespace

TYPED_TEST(MediaBrowserLibrarySync, CopiesTheLibraryAndLaterOnlyWhatWasAdded)
{
    this->sync();
    EXPECT_EQ(this->count("song"), 4500);
    EXPECT_EQ(this->count("album"), 90);
    EXPECT_EQ(this->count("artist"), 45);
    const QString kind = serverTypeName(kindOf<TypeParam>());
    EXPECT_EQ(this->count(QStringLiteral("song where server_type = '%1'").arg(kind)), 4500);
    // The status asks for one song; then two pairs of pages.
    EXPECT_EQ(this->songPageStarts(), (QStringList{"0", "0", "2000", "4000", "6000"}));

    // Moves the server's song count from 4,500 to 4,501, which is what lets the next run start.
    this->server.library().addSong(QStringLiteral("late"), QStringLiteral("Late song"), QStringLiteral("al1"));
    this->server.clearRequests();
    this->sync();
    EXPECT_EQ(this->count("song"), 4501);
    // The row holds the id in the form the server sends, so the library's own "late" goes through
    // wireId() first.
    EXPECT_EQ(this->count(QStringLiteral("song where item_id = '%1'").arg(this->server.wireId(QStringLiteral("late")))), 1);
    // The first "0" is the status request. A pair spans 4,000 songs and the new one sits at index
    // 4500, so the run resumes at 4000 and leaves out the pair at 0 and 2000. The page at 6000 is
    // empty but is asked along with its partner.
    EXPECT_EQ(this->songPageStarts(), (QStringList{"0", "4000", "6000"})) << "only the pair holding the new song";
}

// The token expires as the second pair of pages is being asked, when the run is already under way.
// Both pages of that pair may be refused, yet a login count of 2 allows just one renewal for them.
TYPED_TEST(MediaBrowserLibrarySync, ATokenRunningOutMidRunIsRenewedOnce)
{
    bool expired = false;
    QObject::connect(&this->server.http(), &test::FakeHttpServer::requestReceived, &this->server,
                     [&](const test::RecordedRequest& request) {
                         // The page at 4000 is asked again after the renewal. Without the flag
                         // that repeat would expire the new token too.
                         if (!expired && request.query.queryItemValue(QStringLiteral("StartIndex")) == QStringLiteral("4000")) {
                             expired = true;
                             this->server.expireTokens();
                         }
                     });
    this->sync();
    EXPECT_TRUE(expired);
    EXPECT_EQ(this->server.loginCount(), 2) << "the first login and one renewal";
    // The renewal issued a second token that SetUp() could not have registered.
    this->logWatch.addSecret(this->server.lastToken());
    EXPECT_EQ(this->count("song"), 4500);
    EXPECT_EQ(this->count("album"), 90);
}

// Artist ar45 has the albums al89 and al90, so 90 albums become 88 and 45 artists become 44. Its
// songs stay in the fake's song list; the sweep is driven by the missing albums and artists.
TYPED_TEST(MediaBrowserLibrarySync, AlbumsAndArtistsGoneFromTheServerAreSwept)
{
    this->sync();
    ASSERT_EQ(this->count("album"), 90);
    const QString goneAlbum = this->server.wireId(QStringLiteral("al89"));
    auto& library = this->server.library();
    library.albums.removeIf([](const test::FakeSubsonicAlbum& album) { return album.artistId == QStringLiteral("ar45"); });
    library.artists.removeIf([](const test::FakeSubsonicArtist& artist) { return artist.id == QStringLiteral("ar45"); });
    // A run starts only when the song count moved.
    library.addSong(QStringLiteral("late"), QStringLiteral("Late song"), QStringLiteral("al1"));
    this->sync();
    EXPECT_EQ(this->count("album"), 88);
    EXPECT_EQ(this->count("artist"), 44);
    EXPECT_EQ(this->count(QStringLiteral("album where item_id = '%1'").arg(goneAlbum)), 0);
}
