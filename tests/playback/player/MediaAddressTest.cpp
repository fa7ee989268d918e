/*
 * Checks which address StreamMediaAddresses gives for one song, depending on the files on disk and
 * the save-when-streaming setting. The fixture sets up server S1 with fake APIs, a cache folder
 * and the song; addressWith() asks a new address source each time, and its proxy hook records the
 * request. An existing download wins over the proxy, the proxy serves streams that are to be
 * saved, and otherwise a cached copy is preferred to the server.
 */
#include "core/settings/TransformSettings.h"
#include "core/platform/Connectivity.h"
#include "core/bus/AppEventBus.h"
#include "playback/player/MediaAddressSource.h"
#include "server/records/ClientDevice.h"
#include "server/registry/ServerRegistry.h"

#include "EventLoop.h"
#include "FakeServerApi.h"
#include "TempAppDirs.h"
#include "fakes/TestServerRecords.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

// Where the player opens a song from, with the proxy's hooks recording
// what they were asked.
class MediaAddressTest : public ::testing::Test {
protected:
    // The ids here must agree with cachedCopy and streamUrl below: the row id plus the extension
    // gives subsonic_S1_s7.flac, and the item id ends the stream address.
    MediaAddressTest()
    {
        TransformSettings transform;
        transform.wifiOnlineAudioQuality = AudioQuality::origin;
        transform.songCachePath = songCache;
        transformSection.set(transform);
        // touch() creates files but no folders, so the cache folder has to exist first.
        QDir().mkpath(songCache);
        HostInfo host;
        host.url = QStringLiteral("http://music.example/");
        NewServerConfigOptions options;
        options.id = QStringLiteral("S1");
        options.username = QStringLiteral("ann");
        ServerConfigPtr server = newServerConfig({}, {host}, MusicServerType::subsonic, options);
        installFakeServerApis(servers.apiFactories());
        servers.attachClientDevice(newClientDevice(testDeviceIdentity(), {server}, QStringLiteral("S1")));
        song.serverId = QStringLiteral("S1");
        song.rowId = RowKey(QStringLiteral("subsonic_S1_s7"));
        song.itemId = ItemId(QStringLiteral("s7"));
        song.extension = QStringLiteral("flac");
    }
    // Runs while the members are still alive, so the registry lets go of the device before
    // anything is destroyed.
    ~MediaAddressTest() override
    {
        servers.detachClientDevice();
    }

    QString addressWith(bool saveWhenStreaming)
    {
        transformSection.get().saveWhenStreaming = saveWhenStreaming;
        StreamMediaAddresses::ProxyHooks hooks;
        // A coroutine, so it takes its arguments by value: they then live in its frame. Each call
        // adds three entries to proxyAsked.
        hooks.addressFor = [this](QueueSong asked, QString streamUrl, QString cacheFile) -> QCoro::Task<QString> {
            proxyAsked << asked.rowId.text() << streamUrl << cacheFile;
            co_return QStringLiteral("http://127.0.0.1:1/id/x");
        };
        StreamMediaAddresses addresses(servers, transformSection, connectivity, hooks);
        return awaitTask(addresses.addressFor(song));
    }

    // An empty file is enough, as these tests depend on its existence alone. The assertion leaves
    // only this function, not the calling test.
    static void touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The order matters: songCache is built from dirs, cachedCopy from songCache, and connectivity
    // from bus.
    TempAppDirs dirs;
    QString songCache = QDir(dirs.root()).filePath(QStringLiteral("cache"));
    QString cachedCopy = QDir(songCache).filePath(QStringLiteral("subsonic_S1_s7.flac"));
    QString streamUrl = QStringLiteral("http://music.example/stream/s7");
    AppEventBus bus;
    ConnectivityState connectivity{bus};
    ServerRegistry servers;
    SectionHolder<TransformSettings> transformSection;
    QueueSong song;
    QStringList proxyAsked;
};

TEST_F(MediaAddressTest, StreamingWithSaveGoesThroughTheProxyWithTheSongsCacheFile)
{
    song.cachedFilePath = QDir(dirs.root()).filePath(QStringLiteral("gone.flac")); // recorded, since deleted
    EXPECT_EQ(addressWith(true), QStringLiteral("http://127.0.0.1:1/id/x"));
    // Exactly three entries, so the proxy was asked once.
    EXPECT_EQ(proxyAsked, (QStringList{song.rowId.text(), streamUrl, cachedCopy}));
}

TEST_F(MediaAddressTest, ADownloadedFilePlaysFromDiskEvenWhenStreamingSaves)
{
    const QString downloaded = QDir(dirs.root()).filePath(QStringLiteral("Artist - Tone.flac"));
    touch(downloaded);
    song.cachedFilePath = downloaded;
    for (bool save : {true, false})
        EXPECT_EQ(addressWith(save), QUrl::fromLocalFile(downloaded).toString()) << save;
    EXPECT_TRUE(proxyAsked.isEmpty());
}

TEST_F(MediaAddressTest, WithoutSavingACachedCopyPlaysFromDiskElseFromTheServer)
{
    // Asked before the copy exists, then again after: only the file on disk changes the answer.
    EXPECT_EQ(addressWith(false), streamUrl);
    touch(cachedCopy);
    EXPECT_EQ(addressWith(false), QUrl::fromLocalFile(cachedCopy).toString());
    EXPECT_TRUE(proxyAsked.isEmpty());
}

TEST_F(MediaAddressTest, ARadioStationIsNeverProxied)
{
    // A stream address of its own makes the song a station. It is returned unchanged even with
    // saving on.
    song.streamUrl = QStringLiteral("http://radio.example/live");
    EXPECT_EQ(addressWith(true), QStringLiteral("http://radio.example/live"));
    EXPECT_TRUE(proxyAsked.isEmpty());
}

} // namespace
} // namespace vantelo::test
