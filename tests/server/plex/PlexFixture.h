#pragma once

#include "server/http/HttpError.h"
#include "server/http/ServerHttpChain.h"
#include "server/plex/PlexApi.h"
#include "server/records/ServerConfig.h"

#include "EventLoop.h"
#include "FailureOf.h"
#include "FakeClock.h"
#include "fakes/FakePlexServer.h"
#include "fakes/TestServerRecords.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vantelo::test {

inline ServerCredentials plexUser(const QString& password = QStringLiteral("s3cret"))
{
    ServerCredentials credentials;
    credentials.username = QStringLiteral("ann");
    credentials.password = password;
    return credentials;
}

// Shared HTTP objects whose Plex clients sign in at `accountService`.
inline ServerHttpClients clientsSigningInAt(const QUrl& accountService)
{
    ServerHttpClients clients = createServerHttpClients({}, {});
    clients.plexAccountService = accountService;
    return clients;
}

// A Plex client of a new record (no hosts yet), the loopback account service
// holding the user ann and her server "Den", which serves `library`.
class PlexClientTest : public ::testing::Test {
protected:
    explicit PlexClientTest(FakeSubsonicLibrary library = FakeSubsonicLibrary::generated(3, 2, 4))
        : media(account, std::move(library)),
          http(clientsSigningInAt(account.baseUrl())),
          records(makeTestServer(MusicServerType::plex, media.baseUrl(), plexUser())),
          api(std::make_unique<PlexApi>(*records.config, http))
    {
        account.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
        account.addServer(media, QStringLiteral("Den"));
        records.config->hosts.clear();
    }

    // The first login stops at the server choice; the choice of "Den" and a
    // ping give the record its hosts and a line.
    void connect()
    {
        const HttpError choice = failureOf(api->login());
        ASSERT_TRUE(choice.error());
        ASSERT_EQ(choice.error()->type(), MSExceptionType::pleaseSelectPlexServer);
        records.config->selectedPlexResourceName = QStringLiteral("Den");
        ASSERT_TRUE(awaitTask(api->ping()));
        ASSERT_TRUE(api->lineChosen());
        media.clearRequests();
    }

    static QString param(const RecordedRequest& request, const char* key)
    {
        return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }
    QList<RecordedRequest> calls(const QByteArray& method, const QString& path) const
    {
        return media.requestsOf(method, path);
    }

    ScopedFakeClock clock;
    FakePlexAccountService account;
    FakePlexServer media;
    ServerHttpClients http;
    TestServerRecords records;
    std::unique_ptr<PlexApi> api;
};

} // namespace vantelo::test
