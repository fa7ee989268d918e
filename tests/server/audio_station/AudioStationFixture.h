#pragma once

#include "server/audio_station/AudioStationApi.h"
#include "server/http/HttpError.h"
#include "server/http/ServerHttpChain.h"
#include "server/records/ServerConfig.h"

#include "EventLoop.h"
#include "FailureOf.h"
#include "FakeClock.h"
#include "fakes/FakeAudioStationServer.h"
#include "fakes/TestServerRecords.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

// The tests name only the fields of a query that matter to them.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vantelo::test {

inline ServerCredentials stationUser()
{
    ServerCredentials credentials;
    credentials.username = QStringLiteral("ann");
    credentials.password = QStringLiteral("s3cret");
    return credentials;
}

// An Audio Station client on the fake clock and a fake station with a small
// library (3 artists, 2 albums each, 4 songs per album) and the user ann.
class StationClientTest : public ::testing::Test {
protected:
    explicit StationClientTest(FakeStationLayout layout = FakeStationLayout::scriptPerApi,
                               FakeSubsonicLibrary library = FakeSubsonicLibrary::generated(3, 2, 4))
        : server(std::move(library), layout),
          http(createServerHttpClients({}, {})),
          records(makeTestServer(MusicServerType::audioStation, QUrl(server.hostUrl()), stationUser())),
          api(std::make_unique<AudioStationApi>(*records.config, http))
    {
        server.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
    }

    void logIn()
    {
        ASSERT_TRUE(awaitTask(api->login()));
        server.clearRequests();
    }

    static QString param(const RecordedRequest& request, const char* key)
    {
        return request.params().queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }
    QList<RecordedRequest> calls(const char* api, const char* method = "") const
    {
        return server.callsOf(QString::fromLatin1(api), QString::fromLatin1(method));
    }

    ScopedFakeClock clock;
    FakeAudioStationServer server;
    ServerHttpClients http;
    TestServerRecords records;
    std::unique_ptr<AudioStationApi> api;
};

} // namespace vantelo::test
