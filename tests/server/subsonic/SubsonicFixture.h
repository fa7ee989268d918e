#pragma once

#include "EventLoop.h"
#include "FailureOf.h"
#include "fakes/FakeSubsonicLibraryServer.h"
#include "fakes/TestServerRecords.h"
#include "server/http/HttpError.h"
#include "server/http/ServerHttpChain.h"
#include "server/subsonic/SubsonicApi.h"

#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>

// The tests name only the fields of a query that matter to them.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vantelo::test {

inline ServerCredentials subsonicUser(const QString& name = QStringLiteral("alice"),
                                      const QString& password = QStringLiteral("s3cret"))
{
    ServerCredentials credentials;
    credentials.username = name;
    credentials.password = password;
    return credentials;
}

// A Subsonic client and a fake server with a small library (3 artists, 2
// albums each, 4 songs per album) and the user alice.
class SubsonicClientTest : public ::testing::Test {
protected:
    explicit SubsonicClientTest(FakeSubsonicLibrary library = FakeSubsonicLibrary::generated(3, 2, 4))
        : server(std::move(library)),
          http(createServerHttpClients({}, {})),
          records(makeTestServer(MusicServerType::subsonic, QUrl(server.hostUrl()), subsonicUser())),
          api(std::make_unique<SubsonicApi>(*records.config, http))
    {
        server.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    }

    // Logs in and forgets the login's requests.
    void logIn()
    {
        ASSERT_TRUE(awaitTask(api->login()));
        server.clearRequests();
    }

    ServerCredentials& credentials() { return records.credentials(); }


    static QString param(const RecordedRequest& request, const char* key)
    {
        return request.params().queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }

    FakeSubsonicLibraryServer server;
    ServerHttpClients http;
    TestServerRecords records;
    std::unique_ptr<SubsonicApi> api;
};

} // namespace vantelo::test
