/*
 * Follows a cover from its address to a file on disk. `cacheKeyForUrl` turns an address into a key
 * that survives a change of host or session, `downloadCover` fetches a picture and rejects what
 * isn't one, `resolveCover` chooses between the music server and the user's custom API, and
 * `CoverFileCache` keeps the files with a JSON index. The fixture serves pictures from a fake HTTP
 * server, and its recorded requests show whether a cover came from the network or from the cache.
 * Index writes are delayed, so the test for them moves a fake clock.
 */
#include "core/settings/CustomApiConfig.h"
#include "server/covers/CoverCacheKey.h"
#include "server/covers/CoverDownload.h"
#include "server/covers/CoverFileCache.h"
#include "server/covers/CoverResolver.h"
#include "core/text/Digest.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "FakePicture.h"
#include "FakeClock.h"
#include "FakeServerApi.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

TEST(CoverCacheKeyTest, KeysRepeatAcrossAddressesAndSessionsButNeverAcrossServers)
{
    const auto key = [](const char* url, MusicServerType kind = MusicServerType::subsonic, const char* id = "s1") {
        // By default a Subsonic server with id `s1`, so a case names only what it changes.
        return cacheKeyForUrl(QString::fromLatin1(url), kind, QString::fromLatin1(id));
    };
    // The host goes, and so do the user and sign-in parameters `u`, `t` and `s`. Kind and server
    // id are put in front: `subsonic_s1_` and then the path with what is left of the query.
    EXPECT_EQ(key("http://a.lan:4533/rest/getCoverArt?id=al-1&u=me&t=abc&s=salt&v=1.16.1&c=vt"),
              "subsonic_s1_/rest/getCoverArt?id=al-1&v=1.16.1&c=vt");
    // Another scheme, host, token and salt, yet the same key: the cached file is found again after
    // an address switch or a new login.
    EXPECT_EQ(key("https://b.example/rest/getCoverArt?id=al-1&u=me&t=xyz&s=pepper&v=1.16.1&c=vt"),
              key("http://a.lan:4533/rest/getCoverArt?id=al-1&u=me&t=abc&s=salt&v=1.16.1&c=vt"));
    // The same picture id on two servers can mean two pictures, so the server id must keep the
    // keys apart.
    EXPECT_NE(key("http://a/rest/getCoverArt?id=al-1", MusicServerType::subsonic, "s2"),
              key("http://a/rest/getCoverArt?id=al-1"));
    // Here `x=1`, which follows the session id, is missing from the key as well.
    EXPECT_EQ(key("http://nas:5000/webapi/cover.cgi?api=SYNO.AudioStation.Cover&id=9&_sid=SESSION&x=1",
                  MusicServerType::audioStation),
              "audioStation_s1_/webapi/cover.cgi?api=SYNO.AudioStation.Cover&id=9");
    EXPECT_EQ(key("http://j/Items/1/Images/Primary?tag=t1&api_key=K", MusicServerType::jellyfin),
              "jellyfin_s1_/Items/1/Images/Primary?tag=t1");
    // The escaped `%2Fa` stays escaped; only the token is dropped.
    EXPECT_EQ(key("http://p/photo?url=%2Fa&X-Plex-Token=K", MusicServerType::plex), "plex_s1_/photo?url=%2Fa");
    // An address without a path gets `/`, so the key still has a path before its query.
    EXPECT_EQ(key("http://host?id=1"), "subsonic_s1_/?id=1");
}

class CoverFetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cache.clear();
        customApi.set(CustomApiConfig{});
        // The fixed id `s1` makes the record match the owner the tests pass to `downloadCover`.
        // The record has to exist before the client, which is built on a reference to it.
        record = newServerConfig({}, {}, MusicServerType::subsonic, idOptions());
        api = std::make_unique<CoverApi>(*record, ServerHttpClients{});
    }
    static NewServerConfigOptions idOptions()
    {
        NewServerConfigOptions options;
        options.id = QStringLiteral("s1");
        options.username = QStringLiteral("me");
        return options;
    }

    // A client whose cover address the test chooses.
    class CoverApi : public FakeServerApi {
    public:
        using FakeServerApi::FakeServerApi;
        // Ignores the request and returns what the test has set; an empty optional stands for a
        // server with no cover.
        std::optional<QString> coverArtUrl(const CoverArtRequest&) override { return url; }
        std::optional<QString> url;
    };

    // Resolves one fixed item through the client above. The `&` in the title and the `/` in the
    // artist are there to show whether values are escaped when they are put into a query.
    CoverResult resolve(CoverType type, bool forceRefresh = false)
    {
        CoverRequest request;
        request.id = QStringLiteral("al-1");
        request.title = QStringLiteral("Song & Co");
        request.album = QStringLiteral("Album");
        request.artist = QStringLiteral("A/B");
        request.path = QStringLiteral("x/y.flac");
        request.type = type;
        request.server = api.get();
        return awaitTask(resolveCover(cache, servers, request, forceRefresh));
    }

    // Declaration order matters from here on: `cache` is built from `dirs`, `outsideHttp` and
    // `customApi`, so they must come before it and are destroyed after it. In the same way
    // `record` comes before `api`, which refers to it.
    TempAppDirs dirs;
    NativeHttpClientHolder outsideHttp;
    SectionHolder<CustomApiConfig> customApi;
    ServerRegistry servers;
    CoverFileCache cache{dirs.cacheHome() + QStringLiteral("/assets"), outsideHttp, customApi};
    FakeHttpServer images;
    ServerConfigPtr record;
    std::unique_ptr<CoverApi> api;
};

TEST_F(CoverFetchTest, ATextReplyIsFetchedOnceMoreAndTextAgainGivesNoCover)
{
    int served = 0;
    images.route("GET", QStringLiteral("/cover"), [&](const RecordedRequest&) {
        // The first reply is text and later ones are a picture, so only a second request can
        // succeed.
        return ++served == 1 ? FakeReply::text("not found") : FakeReply::bytes(fakePicture("png", QStringLiteral("cover")), "image/png");
    });
    const std::optional<QString> file =
        awaitTask(downloadCover(cache, images.url(QStringLiteral("/cover")), CoverOwner{MusicServerType::subsonic, "s1"}));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->endsWith(QStringLiteral(".png")));
    // The file name starts with the kind of server taken from the owner.
    EXPECT_TRUE(QFileInfo(*file).fileName().startsWith(QStringLiteral("subsonic_")));
    EXPECT_EQ(served, 2);

    images.route("GET", QStringLiteral("/text"), FakeReply::json("{}"));
    EXPECT_FALSE(
        awaitTask(downloadCover(cache, images.url(QStringLiteral("/text")), CoverOwner{MusicServerType::subsonic, "s1"})));
    // One try and one repeat, then it gives up: text again doesn't lead to a third request.
    EXPECT_EQ(images.requestsTo(QStringLiteral("/text")).size(), 2);
}

TEST_F(CoverFetchTest, OnlyHttpAddressesAreRead)
{
    QTemporaryDir local;
    const QString picture = local.filePath(QStringLiteral("private.png"));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A picture that would pass as a cover, so the refusal below must come from the kind of
    // address and not from the content.
    file.write(fakePicture("png", QStringLiteral("a local file")));
    file.close();
    const CoverOwner owner{MusicServerType::plex, QStringLiteral("s1")};
    for (const QString& address : {QUrl::fromLocalFile(picture).toString(), QStringLiteral("qrc:/Vantelo/resources/app/app_icon.svg"),
                                   QStringLiteral("ftp://example.org/cover.png")})
        EXPECT_FALSE(awaitTask(downloadCover(cache, address, owner))) << address.toStdString();
}

TEST_F(CoverFetchTest, APictureCutOffIsFetchedOnceMoreAndCutAgainIsNeitherShownNorKept)
{
    const QByteArray whole = fakePicture("jpg", QStringLiteral("cover"));
    // The first half of the bytes: it begins like the real picture and is sent as `image/jpeg`, so
    // neither its start nor its content type gives it away.
    const QByteArray cut = whole.first(whole.size() / 2);
    int served = 0;
    images.route("GET", QStringLiteral("/flaky"), [&](const RecordedRequest&) {
        return FakeReply::bytes(++served == 1 ? cut : whole, "image/jpeg");
    });
    images.route("GET", QStringLiteral("/cut"), FakeReply::bytes(cut, "image/jpeg"));
    const CoverOwner owner{MusicServerType::subsonic, QStringLiteral("s1")};

    const std::optional<QString> file = awaitTask(downloadCover(cache, images.url(QStringLiteral("/flaky")), owner));
    ASSERT_TRUE(file);
    QFile kept(*file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The bytes on disk must be those of the second reply, with nothing left from the cut one.
    EXPECT_EQ(kept.readAll(), whole);
    EXPECT_EQ(served, 2);

    for (int round = 0; round < 2; ++round)
        EXPECT_FALSE(awaitTask(downloadCover(cache, images.url(QStringLiteral("/cut")), owner))) << round;
    // Two rounds with two requests each make 4. Had the first round kept the cut file, the second
    // would have sent none.
    EXPECT_EQ(images.requestsTo(QStringLiteral("/cut")).size(), 4) << "a cut picture is never served from the cache";
}

TEST_F(CoverFetchTest, APlaceholderImageGivesNoCoverAndItsFileStaysCached)
{
    const QByteArray placeholder = fakePicture("png", QStringLiteral("the server's no-cover image"));
    images.route("GET", QStringLiteral("/none"), FakeReply::bytes(placeholder, "image/png"));
    images.route("GET", QStringLiteral("/cover"), FakeReply::bytes(fakePicture("png", QStringLiteral("a cover")), "image/png"));
    // Placeholders are recognized by the MD5 of their bytes, so a picture that differs at all
    // counts as a cover.
    const QStringList placeholders{md5Hex(placeholder)};
    const CoverOwner owner{MusicServerType::subsonic, QStringLiteral("s1")};
    for (int round = 0; round < 2; ++round)
        EXPECT_FALSE(awaitTask(downloadCover(cache, images.url(QStringLiteral("/none")), owner, {}, placeholders)));
    // One request for two rounds: a placeholder is a sound picture, so it is neither fetched again
    // like a text reply nor dropped from the cache.
    EXPECT_EQ(images.requestsTo(QStringLiteral("/none")).size(), 1) << "kept in the cache, not fetched again";
    EXPECT_TRUE(awaitTask(downloadCover(cache, images.url(QStringLiteral("/cover")), owner, {}, placeholders)));
}

TEST_F(CoverFetchTest, AFreshCoverIsServedFromTheCacheUnlessRefreshIsForcedOrItsFileWasCleaned)
{
    images.route("GET", QStringLiteral("/cover"), FakeReply::bytes(fakePicture("jpg", QStringLiteral("album")), "image/jpeg"));
    api->url = images.url(QStringLiteral("/cover"));
    const CoverResult first = resolve(CoverType::album);
    ASSERT_TRUE(first.file);
    EXPECT_TRUE(first.file->endsWith(QStringLiteral(".jpg")));
    // The whole result is equal, file included, and the request count stays at 1.
    EXPECT_EQ(resolve(CoverType::album), first);
    EXPECT_EQ(images.requests().size(), 1);
    // A forced refresh goes to the network although the cached file is still fresh.
    EXPECT_EQ(resolve(CoverType::album, true).url, first.url);
    EXPECT_EQ(images.requests().size(), 2);
    // Deletes the file without telling the cache. The next lookup must notice that it is gone and
    // fetch it a third time, not return a path to nothing.
    QFile::remove(*first.file);
    EXPECT_TRUE(resolve(CoverType::album).file);
    EXPECT_EQ(images.requests().size(), 3);
}

TEST_F(CoverFetchTest, SourcesAreAskedInTheOrderTheUserPrefers)
{
    images.route("GET", QStringLiteral("/server"), FakeReply::bytes(fakePicture("png", QStringLiteral("server image")), "image/png"));
    images.route("GET", QStringLiteral("/custom"), FakeReply::bytes(fakePicture("png", QStringLiteral("custom image")), "image/png"));
    const QString serverUrl = images.url(QStringLiteral("/server"));
    // Has a query of its own, which must survive when the item's details are added to it.
    const QString customUrl = images.url(QStringLiteral("/custom?size=big"));
    struct Case {
        const char* name;
        bool preferServer;
        std::optional<QString> coverUrl;
        bool requestAlbumCover;
        bool serverHasCover;
        CoverType type;
        QString expectedPath; // "" for no file
    };
    // Each row sets the preference, the custom address and what the server offers, then names the
    // path that should be fetched. The blank address in the first row counts as none, so the
    // server is asked. In the last row the server has no cover, and a playlist must not fall back
    // to the custom API as the song above it does.
    const Case cases[] = {
        {"custom first, no custom address", false, QStringLiteral(" "), true, true, CoverType::album, "/server"},
        {"custom first, albums not asked", false, customUrl, false, true, CoverType::album, "/server"},
        {"custom first", false, customUrl, true, true, CoverType::song, "/custom"},
        {"server first", true, customUrl, true, true, CoverType::song, "/server"},
        {"server first without server cover", true, customUrl, true, false, CoverType::song, "/custom"},
        {"playlists never custom", false, customUrl, true, false, CoverType::playlist, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share the same two addresses. Without an empty cache a later row could be
        // answered from disk, and the check on the last request would find none.
        cache.clear();
        images.clearRequests();
        customApi.get().preferServerApi = c.preferServer;
        customApi.get().coverUrl = c.coverUrl;
        customApi.get().requestAlbumCover = c.requestAlbumCover;
        customApi.get().authentication = QStringLiteral("Bearer k");
        api->url = c.serverHasCover ? std::optional<QString>(serverUrl) : std::nullopt;
        const CoverResult result = resolve(c.type);
        // No source is left, so nothing may be sent either.
        if (c.expectedPath.isEmpty()) {
            EXPECT_FALSE(result.file);
            EXPECT_TRUE(images.requests().isEmpty());
            continue;
        }
        ASSERT_TRUE(result.url);
        EXPECT_EQ(QUrl(*result.url).path(), c.expectedPath);
        ASSERT_FALSE(images.requests().isEmpty());
        const RecordedRequest& last = images.requests().last();
        EXPECT_EQ(last.path, c.expectedPath);
        if (c.expectedPath == QStringLiteral("/custom")) {
            // The custom API gets the configured authentication as its `authorization` header.
            EXPECT_EQ(last.header("authorization"), "Bearer k");
            EXPECT_EQ(last.query.queryItemValue(QStringLiteral("size")), QStringLiteral("big"));
            // Compared after decoding. An unescaped `&` would end the title early, leaving "Song "
            // as its value.
            EXPECT_EQ(last.query.queryItemValue(QStringLiteral("artist"), QUrl::FullyDecoded), QStringLiteral("A/B"));
            EXPECT_EQ(last.query.queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded), QStringLiteral("Song & Co"));
            EXPECT_EQ(last.query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded), QStringLiteral("x/y.flac"));
        }
    }
}

TEST_F(CoverFetchTest, ABurstOfCoversWritesTheIndexOnceAfterTheDelayAndTheLastChangesOnClose)
{
    using namespace std::chrono_literals;
    // Time moves only through `advance`, so the delay can be tested to the millisecond without
    // waiting.
    ScopedFakeClock clock;
    images.route("GET", QStringLiteral("/c"), FakeReply::bytes(fakePicture("jpg", QStringLiteral("c")), "image/jpeg"));
    const QString folder = dirs.root() + QStringLiteral("/batched");
    const QString index = folder + QStringLiteral("/cover_index.json");
    // The downloads below share one address; the differing key alone makes them separate entries.
    const auto key = [](int i) { return QStringLiteral("subsonic_s1_/c?id=%1").arg(i); };
    // Opens a second cache on the same folder, so it counts the entries that have reached the
    // disk, not those the writer still holds in memory.
    const auto storedKeys = [&] {
        CoverFileCache reader{folder, outsideHttp, customApi};
        int found = 0;
        for (int i = 0; i < 4; ++i)
            found += reader.freshFile(key(i)) ? 1 : 0;
        return found;
    };
    {
        CoverFileCache writer{folder, outsideHttp, customApi};
        for (int i = 0; i < 3; ++i)
            awaitTask(writer.getSingleFile(key(i), QUrl(images.url(QStringLiteral("/c")))));
        // One millisecond short of the delay, there must be no index file at all.
        clock->advance(CoverFileCache::kIndexWriteDelay - 1ms);
        EXPECT_FALSE(QFile::exists(index)) << "still gathering changes";
        clock->advance(1ms);
        // The last millisecond triggers the write, which holds all three covers.
        EXPECT_EQ(storedKeys(), 3);
        // Changes the index after that write, and the clock doesn't move again. Only the writer's
        // destructor, at the end of this block, can still store it.
        awaitTask(writer.getSingleFile(key(3), QUrl(images.url(QStringLiteral("/c")))));
    }
    EXPECT_EQ(storedKeys(), 4) << "written when the cache goes away";
    // No temporary files may stay behind in the folder.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
}

TEST_F(CoverFetchTest, ATornIndexReadsAsAnEmptyCache)
{
    const QString folder = dirs.root() + QStringLiteral("/torn");
    // `QFile` doesn't create missing folders, so opening the index would fail without this.
    QDir().mkpath(folder);
    QFile index(folder + QStringLiteral("/cover_index.json"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // The text stops inside a string, as after an interrupted write, so it isn't valid JSON.
    index.write(R"({"0cc175b9c0f1b6a831c399e269772661":{"file":"subsonic_0cc1)");
    index.close();
    CoverFileCache reader{folder, outsideHttp, customApi};
    EXPECT_FALSE(reader.freshFile(QStringLiteral("a")));
    // Nothing is taken over from the torn file, not even the key that is still readable; the cache
    // simply starts empty.
    EXPECT_EQ(reader.entryCount(), 0);
}

TEST_F(CoverFetchTest, NoServerMeansNoCoverAndNoRequest)
{
    // `server` is left unset and the registry holds no device, so there is nobody to ask. The
    // outcome is a default `CoverResult`, not an exception.
    CoverRequest request;
    request.id = QStringLiteral("1");
    EXPECT_EQ(awaitTask(resolveCover(cache, servers, request)), CoverResult{});
    EXPECT_TRUE(images.requests().isEmpty());
}

} // namespace
} // namespace vantelo::test
