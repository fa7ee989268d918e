#pragma once

#include "server/http/HttpError.h"
#include "server/http/ServerHttpChain.h"
#include "server/navidrome/NavidromeApi.h"
#include "server/records/ServerConfig.h"

#include "EventLoop.h"
#include "FailureOf.h"
#include "FakeClock.h"
#include "fakes/FakeNavidromeServer.h"
#include "fakes/TestServerRecords.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

// The tests name only the fields of a query that matter to them.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vantelo::test {

inline ServerCredentials navidromeUser(const QString& password = QStringLiteral("s3cret"))
{
    ServerCredentials credentials;
    credentials.username = QStringLiteral("alice");
    credentials.password = password;
    return credentials;
}

// A Navidrome client on the fake clock and a fake server with a small
// library (3 artists, 2 albums each, 4 songs per album) and the user alice.
class NavidromeClientTest : public ::testing::Test {
protected:
    explicit NavidromeClientTest(FakeSubsonicLibrary library = FakeSubsonicLibrary::generated(3, 2, 4),
                                 const QString& password = QStringLiteral("s3cret"))
        : server(std::move(library)),
          http(createServerHttpClients({}, {})),
          records(makeTestServer(MusicServerType::navidrome, QUrl(server.hostUrl()), navidromeUser(password))),
          api(std::make_unique<NavidromeApi>(*records.config, http))
    {
        server.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    }

    // Logs in, learns the server's version and forgets those requests.
    void logIn()
    {
        ASSERT_TRUE(awaitTask(api->login()));
        awaitTask(api->getServerStatus());
        server.clearRequests();
    }


    static QString param(const RecordedRequest& request, const char* key)
    {
        return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }
    QList<RecordedRequest> calls(const QByteArray& method, const QString& path) const
    {
        return server.requestsOf(method, path);
    }

    ScopedFakeClock clock;
    FakeNavidromeServer server;
    ServerHttpClients http;
    TestServerRecords records;
    std::unique_ptr<NavidromeApi> api;
};

} // namespace vantelo::test
