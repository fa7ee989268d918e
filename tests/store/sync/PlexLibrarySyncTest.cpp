/*
 * Runs the Plex library sync against two loopback fakes, an account service that issues tokens and
 * a media server that holds the library. SetUp() takes a record through sign-in, server choice and
 * the search for a line, so each test starts with a usable connection. The tests then compare
 * database rows with the requests the media server received, and count sign-ins at the account
 * service.
 */
#include "server/plex/PlexApi.h"

#include "FailureOf.h"
#include "FakeClock.h"
#include "fakes/FakePlexServer.h"
#include "tests/server/http/CredentialLogWatch.h"
#include "tests/store/sync/WireSyncFixture.h"

using namespace vantelo;

namespace {

// A new Plex record signed in at the loopback account service, its server
// chosen and a line found: 45 artists, 2 albums each, 50 songs per album
// (4,500 songs, more than one pair of 2,000-song pages).
class PlexLibrarySync : public test::WireSyncFixture<test::FakePlexServers> {
protected:
    PlexLibrarySync() : WireSyncFixture(MusicServerType::plex, test::FakeSubsonicLibrary::generated(45, 2, 50)) {}

    void SetUp() override
    {
        // The Plex factory and the loopback account address must be in place before the record's
        // client is used, or the sign-in would not reach the fake.
        installPlexApi(registry.apiFactories());
        plexAccountService = server.account.baseUrl();
        WireSyncFixture::SetUp();
        MusicServerApi& api = *records.config->api();
        // Puts the record back to having no known address and no chosen line, so that ping() below
        // has to find one.
        records.config->hosts.clear();
        api.setLineChosen(false);
        // This login is meant to fail: the sign-in works, but the client asks for a server to be
        // picked. The first assertion also keeps the next one from reading an absent error.
        const HttpError choice = test::failureOf(api.login());
        ASSERT_TRUE(choice.error());
        ASSERT_EQ(choice.error()->type(), MSExceptionType::pleaseSelectPlexServer);
        // Answers that request by name; ping() then succeeds only if a line to the chosen server
        // is found.
        records.config->selectedPlexResourceName = QStringLiteral("Den");
        ASSERT_TRUE(test::awaitTask(api.ping()));
        log.addSecret(server.account.lastToken());
        // Only the media server's requests are cleared. The account service keeps counting this
        // sign-in, which is why the renewal test expects 2.
        server.media.clearRequests();
    }

    // The section's path can serve several kinds of item, so only requests with type 10, the
    // songs, are kept.
    QStringList songPageStarts() const
    {
        QStringList starts;
        for (const test::RecordedRequest& request : server.media.requestsOf("GET", QStringLiteral("/library/sections/1/all"))) {
            if (request.query.queryItemValue(QStringLiteral("type")) == QStringLiteral("10"))
                starts << request.query.queryItemValue(QStringLiteral("X-Plex-Container-Start"));
        }
        // Both pages of a pair are under way at once, so arrival order is not fixed; the starts
        // are compared as numbers.
        std::sort(starts.begin(), starts.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return starts;
    }

    test::ScopedFakeClock clock;
    test::CredentialLogWatch log;
};

} // namespace

TEST_F(PlexLibrarySync, CopiesTheChosenServersLibraryAndLaterOnlyWhatWasAdded)
{
    sync();
    EXPECT_EQ(count("song"), 4500);
    EXPECT_EQ(count("album"), 90);
    EXPECT_EQ(count("artist"), 45);
    // Every row must carry the section it came from as well as the server type, hence the full
    // 4,500 again.
    EXPECT_EQ(count("song where section_id = '1' and server_type = 'plex'"), 4500);
    EXPECT_EQ(songPageStarts(), (QStringList{"0", "0", "2000", "4000", "6000"})) << "the status asks for one song";

    server.library().addSong(QStringLiteral("late"), QStringLiteral("Late song"), QStringLiteral("al1"));
    server.media.clearRequests();
    sync();
    EXPECT_EQ(count("song"), 4501);
    EXPECT_EQ(count("song where item_id = 'late'"), 1);
    // The new song is at index 4500, inside the pair that covers 4000 to 7999, so the pair at 0
    // and 2000 is not asked again. The leading "0" is the status request.
    EXPECT_EQ(songPageStarts(), (QStringList{"0", "4000", "6000"})) << "only the pair holding the new song";

    // Looks at the second run's requests, as the list was cleared before it.
    for (const test::RecordedRequest& request : server.media.requests())
        EXPECT_FALSE(request.query.hasQueryItem(QStringLiteral("X-Plex-Token"))) << request.path.toStdString();
}

// Tokens are expired at the account service while the media server is receiving a page, so the
// renewal has to go back to the first and the page then be asked again at the second.
TEST_F(PlexLibrarySync, ATokenRunningOutMidRunIsRenewedOnce)
{
    bool expired = false;
    QObject::connect(&server.media.http(), &test::FakeHttpServer::requestReceived, &server.media,
                     [&](const test::RecordedRequest& request) {
                         // Limits the expiry to the first request for this page; its repeat must
                         // find the renewed token valid.
                         if (!expired && request.query.queryItemValue(QStringLiteral("X-Plex-Container-Start"))
                                             == QStringLiteral("4000")) {
                             expired = true;
                             server.account.expireTokens();
                         }
                     });
    sync();
    EXPECT_TRUE(expired);
    EXPECT_EQ(server.account.signInCount(), 2) << "the first sign-in and one renewal";
    log.addSecret(server.account.lastToken());
    EXPECT_EQ(count("song"), 4500);
}

TEST_F(PlexLibrarySync, AlbumsAndArtistsGoneFromTheServerAreSwept)
{
    checkGoneArtistIsSwept();
}
