#pragma once

#include "server/emby_jellyfin/MediaBrowserApi.h"
#include "server/http/HttpError.h"
#include "server/http/ServerHttpChain.h"
#include "server/records/ServerConfig.h"

#include "EventLoop.h"
#include "FailureOf.h"
#include "FakeClock.h"
#include "fakes/FakeMediaBrowserServer.h"
#include "fakes/TestServerRecords.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

// The tests name only the fields of a query that matter to them.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vantelo::test {

inline std::unique_ptr<FakeMediaBrowserServer> fakeServerOf(MusicServerType kind, FakeSubsonicLibrary library)
{
    if (kind == MusicServerType::emby)
        return std::make_unique<FakeEmbyServer>(std::move(library));
    return std::make_unique<FakeJellyfinServer>(std::move(library));
}

inline std::string kindName(const ::testing::TestParamInfo<MusicServerType>& info)
{
    return serverTypeName(info.param).toStdString();
}

// The client of the kind under test against the kind's loopback fake with a
// small library (3 artists, 2 albums each, 4 songs per album), the user
// alice and the administrator root, on the fake clock; the client logs in as
// `user`. Each test runs once per kind.
class MediaBrowserClientTest : public ::testing::TestWithParam<MusicServerType> {
protected:
    MediaBrowserClientTest() { useLibrary(FakeSubsonicLibrary::generated(3, 2, 4)); }

    MusicServerType kind() const { return GetParam(); }
    bool isEmby() const { return kind() == MusicServerType::emby; }

    void useLibrary(FakeSubsonicLibrary library)
    {
        api.reset();
        server = fakeServerOf(kind(), std::move(library));
        server->addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
        server->addUser(QStringLiteral("root"), QStringLiteral("s3cret"), true);
        ServerCredentials credentials;
        credentials.username = user;
        credentials.password = QStringLiteral("s3cret");
        records = makeTestServer(kind(), QUrl(server->hostUrl()), credentials);
        records.device->onChanged = [this] { ++changes; };
        api = kind() == MusicServerType::emby ? std::unique_ptr<MediaBrowserApi>(std::make_unique<EmbyApi>(*records.config, http))
                                              : std::make_unique<JellyfinApi>(*records.config, http);
    }

    // Logs in, learns the libraries and forgets those requests.
    void logIn()
    {
        ASSERT_TRUE(awaitTask(api->login()));
        awaitTask(api->getMusicLibraries());
        server->clearRequests();
        changes = 0;
    }

    static QString param(const RecordedRequest& request, const char* key)
    {
        return request.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }
    static bool hasParam(const RecordedRequest& request, const char* key)
    {
        return request.query.hasQueryItem(QString::fromLatin1(key));
    }
    QList<RecordedRequest> calls(const QByteArray& method, const QString& path) const
    {
        return server->requestsOf(method, path);
    }
    QString userItems() const { return QStringLiteral("/Users/") + server->userIdOf(QStringLiteral("alice")) + QStringLiteral("/Items"); }
    QString wire(const QString& id) const { return server->wireId(id); }

    ScopedFakeClock clock;
    ServerHttpClients http = createServerHttpClients({}, {});
    std::unique_ptr<FakeMediaBrowserServer> server;
    TestServerRecords records;
    std::unique_ptr<MediaBrowserApi> api;
    int changes = 0;
    QString user = QStringLiteral("alice");
};

} // namespace vantelo::test
