/*
 * Runs a whole library synchronisation over HTTP against a loopback Audio Station fake and checks
 * the rows it leaves in the database. The typed suite repeats this for two layouts of the fake, so
 * one set of expectations holds for both. A second, untyped suite drops the login session in the
 * middle of the song listing and expects the run to finish with the same counts.
 */
#include "FakeClock.h"
#include "fakes/FakeAudioStationServer.h"
#include "tests/store/sync/WireSyncFixture.h"

#include <QSqlQuery>

using namespace vantelo;

namespace {

// The station fake with every API behind one shared script.
class SharedScriptStation : public test::FakeAudioStationServer {
public:
    explicit SharedScriptStation(test::FakeSubsonicLibrary library)
        : FakeAudioStationServer(std::move(library), test::FakeStationLayout::sharedScript)
    {
    }
};

// The Audio Station client against the loopback station fake (45 artists, 2
// albums each, 50 songs per album: 4,500 songs, more than one pair of
// 2,000-song pages), logged in on the fake clock.
template<typename Station = test::FakeAudioStationServer>
class AudioStationLibrarySync : public test::WireSyncFixture<Station> {
protected:
    using Fixture = test::WireSyncFixture<Station>;
    using Fixture::count;
    using Fixture::database;
    using Fixture::records;
    using Fixture::server;
    using Fixture::sync;

    AudioStationLibrarySync()
        : Fixture(MusicServerType::audioStation, test::FakeSubsonicLibrary::generated(45, 2, 50))
    {
    }
    void SetUp() override
    {
        // The login needs the records that the base fixture provides, so that SetUp comes first.
        // The request log is cleared last, so callsOf sees only what the run itself asks.
        Fixture::SetUp();
        ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
        server.clearRequests();
    }
    QStringList albumsByTime()
    {
        return test::awaitTask(database.run([](QSqlDatabase& db) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("select title from album order by create_time"));
            QStringList titles;
            while (query.next())
                titles << query.value(0).toString();
            return titles;
        }));
    }

    test::ScopedFakeClock clock;
};

using StationLayouts = ::testing::Types<test::FakeAudioStationServer, SharedScriptStation>;
TYPED_TEST_SUITE(AudioStationLibrarySync, StationLayouts);

// TEST_F needs one concrete class, so this takes the default station; the session test runs on
// that layout alone.
class AudioStationSessionSync : public AudioStationLibrarySync<> {};

} // namespace

TYPED_TEST(AudioStationLibrarySync, CopiesSongsAlbumsAndArtistsInListingOrder)
{
    auto& server = this->server;
    this->sync();
    EXPECT_EQ(this->count("song"), 4500);
    EXPECT_EQ(this->count("album"), 90);
    EXPECT_EQ(this->count("artist"), 45);
    const QStringList albums = this->albumsByTime();
    ASSERT_EQ(albums.size(), 90);
    EXPECT_EQ(albums.first(), QStringLiteral("Album 0001")) << "album times follow the oldest-first listing";
    EXPECT_EQ(albums.last(), QStringLiteral("Album 0090"));
    EXPECT_FALSE(server.callsOf(QStringLiteral("SYNO.AudioStation.Search")).isEmpty()) << "artists come from the search";
    EXPECT_TRUE(server.callsOf(QStringLiteral("SYNO.AudioStation.Artist")).isEmpty());
}

TEST_F(AudioStationSessionSync, ASessionLostMidRunIsRenewedOnce)
{
    bool expired = false;
    QObject::connect(&server.http(), &test::FakeHttpServer::requestReceived, &server,
                     [&](const test::RecordedRequest& request) {
                         // Offset 2000 starts the second 2,000-song page. The flag is set before
                         // the tokens expire, so the same offset asked again after the renewal
                         // does not end the new session too.
                         if (!expired && request.params().queryItemValue(QStringLiteral("offset")) == QStringLiteral("2000")) {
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
