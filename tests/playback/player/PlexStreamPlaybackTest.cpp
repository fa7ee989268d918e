/*
 * Plays one short WAV from a fake Plex server through a real headless engine and checks where the
 * account's token travels. It may go to the server as a request header, but not in the address.
 * The first test lets the engine fetch directly with the headers, the second puts the local proxy
 * between them so that the engine needs none, and the third checks which addresses are given
 * headers at all. The server's recorded requests are the evidence.
 */
#include "playback/mpv/MpvEngine.h"
#include "core/platform/Connectivity.h"
#include "core/bus/AppEventBus.h"
#include "core/settings/TransformSettings.h"
#include "playback/player/MediaAddressSource.h"
#include "server/registry/ServerRegistry.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/proxy/CachingStreamSource.h"
#include "server/proxy/LocalStreamProxy.h"

#include "GeneratedAudio.h"
#include "TempAppDirs.h"
#include "tests/server/http/CredentialLogWatch.h"
#include "tests/server/plex/PlexFixture.h"

#include <QDir>

using namespace vantelo;
using namespace vantelo::test;

namespace {

// A signed-in Plex client whose server holds one song as a real WAV file,
// and a headless engine that plays it to its end.
class PlexStreamPlayback : public PlexClientTest {
protected:
    // The base is built before this class's own members, so the library has to come from a static
    // function that uses none of them.
    PlexStreamPlayback() : PlexClientTest(oneSong()) {}

    static FakeSubsonicLibrary oneSong()
    {
        FakeSubsonicLibrary library = FakeSubsonicLibrary::generated(1, 1, 1);
        FakeSubsonicSong& song = library.songs.first();
        // Suffix, content type and bytes are replaced together so that they agree; the half second
        // of sound keeps playing to the end short.
        song.suffix = QStringLiteral("wav");
        song.contentType = QStringLiteral("audio/wav");
        song.audio = generatedWav(0.5);
        return library;
    }

    void SetUp() override
    {
        // Comes first because the token and the `api` used below exist once the client is signed
        // in.
        connect();
        log.addSecret(account.lastToken());
        played = awaitTask(api->getSong(QStringLiteral("s1"))).value();
        // Drops the requests of signing in and loading the song, leaving the record to the
        // playback under test.
        media.clearRequests();
    }

    QString directUrl() const
    {
        StreamRequest request;
        request.itemId = ItemId(played.id);
        request.mediaSourceId = played.mediaSourceId;
        return api->streamUrl(request);
    }
    QList<QByteArray> headerFields() const
    {
        QList<QByteArray> fields;
        // Kept in a local variable: looping directly over a call chained on the temporary could
        // leave `fields()` referring to a destroyed object.
        const HttpHeaders headers = api->streamHeaders();
        for (const auto& [name, value] : headers.fields())
            fields << name + ": " + value;
        return fields;
    }
    // Plays `address` to its end.
    void playToTheEnd(const QString& address, const QList<QByteArray>& fields)
    {
        // The null output without timing consumes sound as fast as it is decoded, so no device is
        // needed and the end comes sooner than in real time.
        MpvEngine engine({{"ao", "null"}, {"ao-null-untimed", "yes"}});
        ASSERT_TRUE(engine.isValid());
        engine.open(address, true, std::nullopt, fields);
        EXPECT_TRUE(waitUntil([&] { return engine.completed(); })) << address.toStdString();
    }
    QList<RecordedRequest> partRequests() const
    {
        return media.requestsOf("GET", QStringLiteral("/library/parts/s1/file.wav"));
    }

    TempAppDirs dirs;
    CredentialLogWatch log;
    Song played;
};

} // namespace

TEST_F(PlexStreamPlayback, TheEngineSendsTheTokenAsAHeader)
{
    playToTheEnd(directUrl(), headerFields());
    const auto parts = partRequests();
    // An empty list would let the loop below pass without checking anything. The engine may fetch
    // the file in several requests, and every one needs the token.
    ASSERT_FALSE(parts.isEmpty());
    for (const RecordedRequest& request : parts) {
        EXPECT_EQ(request.header("x-plex-token"), account.lastToken().toUtf8());
        EXPECT_FALSE(request.query.hasQueryItem(QStringLiteral("X-Plex-Token")));
    }
    EXPECT_EQ(media.refusedCount(), 0);
}

TEST_F(PlexStreamPlayback, TheProxyFetchesWithTheTokenAndTheEnginePlaysFromIt)
{
    NativeHttpClientHolder outsideHttp;
    LocalStreamProxy proxy;
    awaitTask(proxy.ensureRunning());
    const QString cacheFile = QDir(dirs.cacheHome()).filePath(QStringLiteral("plex_s1_song.wav"));
    QDir().mkpath(QFileInfo(cacheFile).absolutePath());
    auto source = CachingStreamSource::create(outsideHttp, QStringLiteral("plex_s1_song"), QUrl(directUrl()), cacheFile,
                                              {}, api->streamHeaders());
    // The headers were handed to the source above, so the address given to the engine can stay
    // free of the token.
    const QString proxied = proxy.registerSource(source);
    EXPECT_FALSE(proxied.contains(account.lastToken()));

    playToTheEnd(proxied, {});
    const auto parts = partRequests();
    ASSERT_FALSE(parts.isEmpty());
    for (const RecordedRequest& request : parts)
        EXPECT_EQ(request.header("x-plex-token"), account.lastToken().toUtf8());
    EXPECT_TRUE(waitUntil([&] {
        // The rename waits on the test clock, which real waiting does not move, so each poll
        // pushes it on by the full delay.
        clock->advance(CachingStreamSource::kRenameDelay);
        return QFile::exists(cacheFile);
    }, 5000)) << "the finished download becomes the cache file";
    awaitTask(proxy.stop());
}

TEST_F(PlexStreamPlayback, OnlyAddressesOnTheSongsServerGetItsHeaders)
{
    ServerRegistry registry;
    installPlexApi(registry.apiFactories());
    registry.setHttpClients(http);
    registry.attachClientDevice(records.device);
    SectionHolder<TransformSettings> transform; // headers read no transform setting
    AppEventBus bus;
    const ConnectivityState connectivity(bus);
    const StreamMediaAddresses addresses(registry, transform, connectivity);
    QueueSong song;
    // The server id leads to the registered server whose address and headers are compared with the
    // address asked about.
    song.serverId = records.config->id();
    song.itemId = ItemId(played.id);

    const QList<QByteArray> fields = addresses.headerFieldsFor(song, directUrl());
    EXPECT_TRUE(fields.contains("X-Plex-Token: " + account.lastToken().toUtf8()));
    EXPECT_TRUE(fields.contains("X-Plex-Client-Identifier: " + testDeviceIdentity().deviceId.toUtf8()));
    EXPECT_TRUE(addresses.headerFieldsFor(song, QStringLiteral("http://127.0.0.1:1/id/proxied")).isEmpty());
    EXPECT_TRUE(addresses.headerFieldsFor(song, QStringLiteral("file:///tmp/s1.wav")).isEmpty());
    // Same server and same address as the song that got headers; the stream address alone makes
    // the difference.
    QueueSong radio = song;
    radio.streamUrl = directUrl();
    EXPECT_TRUE(addresses.headerFieldsFor(radio, directUrl()).isEmpty()) << "a station is no song of the server";
    registry.detachClientDevice();
}
