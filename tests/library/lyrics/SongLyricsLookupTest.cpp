/*
 * Runs lookUpLyrics against two fake HTTP servers, the music server of the fixture and a second
 * one standing in for the custom lyrics interface. A table row is turned into server content and
 * settings by configure(), lookUp() then runs the lookup to its end, and the test compares the
 * answering source, the first lyric and the number of requests at both servers. The rows share one
 * fixture, so lyrics, recorded requests and settings have to be reset before configure() is
 * called.
 */
#include "library/lyrics/SongLyricsLookup.h"

#include "core/settings/CustomApiConfig.h"
#include "playback/queue/QueueSong.h"
#include "server/http/NativeHttpClientHolder.h"

#include "FakeHttpServer.h"
#include "tests/library/support/LibraryOpsFixture.h"

using namespace vantelo;

namespace {

// State of the custom interface: no address at all, an empty candidate list, one candidate of
// spaces, or a real lyric.
enum class Custom { unset, empty, blank, found };

// Rows are filled by position, so a field moved or inserted here silently shifts the values in the
// table.
struct LookupCase {
    const char* name;
    bool serverHasLyrics;
    Custom custom;
    bool preferServer;
    // Without a value, preferServer decides which source goes first.
    std::optional<LyricsSource> asked;
    LyricsSource answeredBy;
    QString firstLyric; // empty: no candidates
    int serverRequests;
    int customRequests;
};

class SongLyricsLookupTest : public test::LibraryOpsFixture {
protected:
    SongLyricsLookupTest() : LibraryOpsFixture(oneSongLibrary()) {}
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        sections.customApi.set(CustomApiConfig{});
        SongEntity song = storedSong(QStringLiteral("s1"), QStringLiteral("Song"));
        song.artists = {QStringLiteral("Band")};
        store({song});
    }
    void TearDown() override
    {
        LibraryOpsFixture::TearDown();
    }
    void configure(const LookupCase& c)
    {
        if (c.serverHasLyrics)
            server.library().song(QStringLiteral("s1"))->lyrics = QStringLiteral("[00:01.000]from server");
        // A reference into the settings section, so the assignments below change what the lookup
        // reads.
        CustomApiConfig& config = sections.customApi.get();
        config.preferServerApi = c.preferServer;
        // The preference is already written here, so rows without an address still carry it. A
        // route left by an earlier row stays, but nothing points to it.
        if (c.custom == Custom::unset)
            return;
        config.lyricUrl = custom.url(QStringLiteral("/lyrics"));
        const char* reply = c.custom == Custom::empty   ? "[]"
                            : c.custom == Custom::blank ? R"([{"lyrics": "  "}])"
                                                        : R"([{"lyrics": "[00:01.000]from custom"}])";
        custom.route("GET", QStringLiteral("/lyrics"), test::FakeReply::json(reply));
    }
    // Counts by the end of the path, so other calls to the music server do not disturb the
    // expected numbers.
    int serverLyricsRequests() const
    {
        int count = 0;
        for (const test::RecordedRequest& request : server.requests())
            count += request.path.endsWith(QStringLiteral("getLyrics")) ? 1 : 0;
        return count;
    }
    LyricsLookupResult lookUp(std::optional<LyricsSource> source)
    {
        QueueSong song;
        song.serverId = serverId();
        song.itemId = ItemId(QStringLiteral("s1"));
        song.title = QStringLiteral("Song");
        song.artist = QStringLiteral("Band");
        LyricsQuery query;
        query.source = source;
        return test::awaitTask(lookUpLyrics(registry, database, http, sections.customApi, song, query));
    }

    // Members are destroyed in reverse order: the HTTP client goes before the server it talks to.
    test::FakeHttpServer custom;
    NativeHttpClientHolder http;
};

} // namespace

TEST_F(SongLyricsLookupTest, EachSourceIsAskedInItsTurn)
{
    const LyricsSource serverSource = LyricsSource::server, customSource = LyricsSource::custom;
    const QString fromServer = QStringLiteral("[00:01.000]from server");
    const QString fromCustom = QStringLiteral("[00:01.000]from custom");
    // When both sources come up empty, the one asked last is named as the answer. With the custom
    // source preferred and blank, custom gets one request, its spaces count as nothing, and the
    // server gets one request and is named, with or without lyrics.
    const LookupCase cases[] = {
        {"server lyrics: the custom interface is not asked", true, Custom::found, true, {}, serverSource, fromServer, 1, 0},
        {"nothing on the server, no custom address", false, Custom::unset, true, {}, serverSource, {}, 1, 0},
        {"nothing on the server: the custom answer", false, Custom::found, true, {}, customSource, fromCustom, 1, 1},
        {"nothing anywhere: the custom source answers", false, Custom::empty, true, {}, customSource, {}, 1, 1},
        {"custom preferred and found", true, Custom::found, false, {}, customSource, fromCustom, 0, 1},
        {"custom preferred, blank: the server's answer", true, Custom::blank, false, {}, serverSource, fromServer, 1, 1},
        {"custom preferred, blank, empty server", false, Custom::blank, false, {}, serverSource, {}, 1, 1},
        {"custom preferred but no address", true, Custom::unset, false, {}, serverSource, fromServer, 1, 0},
        {"server asked for although custom preferred", true, Custom::found, false, serverSource, serverSource, fromServer, 1, 0},
        {"custom asked for although server preferred", true, Custom::found, true, customSource, customSource,
         fromCustom, 0, 1},
        {"source none asks nothing", true, Custom::found, true, LyricsSource::none, LyricsSource::none, {}, 0, 0},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // configure() sets lyrics but does not remove them, so a row with an empty server would
        // otherwise find the previous row's text.
        server.library().song(QStringLiteral("s1"))->lyrics.clear();
        server.clearRequests();
        custom.clearRequests();
        // Drops the address written by the previous row; "custom preferred but no address" comes
        // right after two rows that set one.
        sections.customApi.set(CustomApiConfig{});
        configure(c);

        const LyricsLookupResult result = lookUp(c.asked);
        EXPECT_EQ(result.first, c.answeredBy);
        // No lyrics may come back as an empty list or as a blank first candidate. In the other
        // branch value(0) gives a default element for an empty list, so a missing answer fails the
        // comparison instead of reading out of range.
        if (c.firstLyric.isEmpty())
            EXPECT_TRUE(result.second.isEmpty() || result.second.first().lyric.trimmed().isEmpty());
        else
            EXPECT_EQ(result.second.value(0).lyric.trimmed(), c.firstLyric);
        EXPECT_EQ(serverLyricsRequests(), c.serverRequests);
        EXPECT_EQ(int(custom.requests().size()), c.customRequests);
    }
}

TEST_F(SongLyricsLookupTest, WithoutACurrentServerNothingIsAsked)
{
    // Both sources could answer here, so an empty result can only come from the missing server.
    // configure() reads just the first four fields; the rest are fillers.
    configure({"", true, Custom::found, false, {}, LyricsSource::none, {}, 0, 0});
    registry.detachClientDevice();
    const LyricsLookupResult result = lookUp(std::nullopt);
    EXPECT_EQ(result.first, LyricsSource::none);
    EXPECT_TRUE(result.second.isEmpty());
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(custom.requests().isEmpty());
    EXPECT_TRUE(toasts().isEmpty());
}
