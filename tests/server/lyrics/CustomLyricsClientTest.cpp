/*
 * Runs the custom lyrics client against a fake HTTP server and checks both directions: the query
 * or JSON body that goes out, and the candidates, success flag and log lines that come back. A
 * test first registers a reply with server.route, then calls search or confirm, which wait for the
 * coroutine to finish, and then reads the recorded requests. The fixture is built anew for each
 * test, so requests and log lines do not carry over from one test to the next.
 */
#include "server/lyrics/CustomLyricsClient.h"
#include "server/http/NativeHttpClientHolder.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "tests/server/core/LoggedLines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vantelo;

namespace {

// The ampersand in the title and the space in the path both need encoding in a query string, so a
// client that joins raw text would fail the search test. Passing std::nullopt gives a song without
// a path.
LyricsSong song(std::optional<QString> path = QStringLiteral("/music/a b.flac"))
{
    return LyricsSong{QStringLiteral("Blue & Gold"), QStringLiteral("Ann"), QStringLiteral("Sea"), std::move(path)};
}

// Keeps the order in which the items were sent, so comparing the result pins order as well as
// presence, and a key sent twice would show up twice.
QStringList queryKeys(const test::RecordedRequest& request)
{
    QStringList keys;
    for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded))
        keys << key;
    return keys;
}

class CustomLyricsTest : public ::testing::Test {
protected:
    QList<LyricsInfo> search(std::optional<QString> authentication, LyricsSong target)
    {
        // The last two numbers reappear in the request as duration=215 and limit=5.
        return test::awaitTask(
            searchCustomLyrics(http, server.url(QStringLiteral("/lyrics")), std::move(authentication), std::move(target), 215, 5));
    }
    bool confirm(std::optional<QString> lyricsId, std::optional<QString> path = QStringLiteral("/music/a b.flac"))
    {
        return test::awaitTask(confirmCustomLyrics(http, server.url(QStringLiteral("/confirm")), QStringLiteral("Bearer k"),
                                                   song(std::move(path)), QStringLiteral("[00:01.00]la"),
                                                   std::move(lyricsId)));
    }

    // Members are destroyed in reverse order, so the log outlives the server and the client.
    test::LoggedLines log;
    test::FakeHttpServer server;
    NativeHttpClientHolder http;
};

} // namespace

TEST_F(CustomLyricsTest, SearchSendsTheSongAndReadsTheJsonCandidates)
{
    // Each entry has gaps on purpose: the first lacks a title, the second an id and an artist.
    server.route("GET", QStringLiteral("/lyrics"),
                 test::FakeReply::json(R"([{"id": 42, "lyrics": "[00:01.00]one", "artist": "Bo"},
                                          {"title": "T2", "lyrics": "two"}])"));
    const QList<LyricsInfo> found = search(QStringLiteral("Bearer k"), song());

    // Must be fatal, because first() may not be called on an empty list.
    ASSERT_EQ(server.requests().size(), 1);
    const test::RecordedRequest& sent = server.requests().first();
    EXPECT_EQ(queryKeys(sent), (QStringList{"title", "artist", "album", "offset", "limit", "path", "duration"}));
    // Without FullyDecoded, Qt would leave the ampersand as %26 and the comparison would fail.
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded), QStringLiteral("Blue & Gold"));
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("offset")), QStringLiteral("0"));
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("5"));
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded), QStringLiteral("/music/a b.flac"));
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("duration")), QStringLiteral("215"));
    EXPECT_EQ(sent.header("authorization"), QByteArray("Bearer k"));

    const QString plugin = QStringLiteral("Custom API");
    // Gaps are filled from the song that was searched for: the title becomes "Blue & Gold", the
    // artist "Ann", and the path stands in for a missing id. The numeric id 42 arrives as the text
    // "42".
    EXPECT_EQ(found, (QList<LyricsInfo>{
                         {QStringLiteral("Blue & Gold"), QStringLiteral("Bo"), QStringLiteral("42"), plugin,
                          QStringLiteral("[00:01.00]one")},
                         {QStringLiteral("T2"), QStringLiteral("Ann"), QStringLiteral("/music/a b.flac"), plugin,
                          QStringLiteral("two")},
                     }));
}

TEST_F(CustomLyricsTest, SearchWithoutPathOrAuthenticationAndAPlainTextReply)
{
    // A body that is not JSON becomes a single candidate as it stands, with the title and artist
    // of the song. Its id is empty because there is no path to fall back on.
    server.route("GET", QStringLiteral("/lyrics"),
                 test::FakeReply::text("[00:01.00]plain", "text/plain; charset=utf-8"));
    const QList<LyricsInfo> found = search(std::nullopt, song(std::nullopt));

    const test::RecordedRequest& sent = server.requests().first();
    EXPECT_EQ(queryKeys(sent), (QStringList{"title", "artist", "album", "offset", "limit", "duration"}));
    EXPECT_TRUE(sent.headers.contains("authorization")) << "sent, with an empty value";
    EXPECT_EQ(sent.header("authorization"), QByteArray());
    EXPECT_EQ(found, (QList<LyricsInfo>{{QStringLiteral("Blue & Gold"), QStringLiteral("Ann"), QString(),
                                         QStringLiteral("Custom API"), QStringLiteral("[00:01.00]plain")}}));
}

TEST_F(CustomLyricsTest, UnreadableRepliesAndFailedRequestsGiveNothing)
{
    // logged is the text the log must contain: one for a reply that arrives but cannot be parsed,
    // another for a request that fails.
    struct Case {
        const char* name;
        test::FakeReply reply;
        const char* logged;
    };
    // In "entry without lyrics" the first entry is good, yet the result must be empty: one bad
    // entry discards the whole list.
    const std::vector<Case> cases = {
        {"not a list", test::FakeReply::json(R"({"lyrics": "x"})"), "解析歌词失败："},
        {"entry without lyrics", test::FakeReply::json(R"([{"lyrics": "a"}, {"title": "b"}])"), "解析歌词失败："},
        {"lyrics not a text", test::FakeReply::json(R"([{"lyrics": 7}])"), "解析歌词失败："},
        {"broken JSON", test::FakeReply::json("[{"), "解析歌词失败："},
        {"server error", test::FakeReply::text("boom", "text/plain", 500), "获取歌词失败："},
    };
    for (const Case& c : cases) {
        server.route("GET", QStringLiteral("/lyrics"), c.reply);
        EXPECT_TRUE(search(QStringLiteral("Bearer k"), song()).isEmpty()) << c.name;
        EXPECT_TRUE(log.text().contains(QString::fromUtf8(c.logged))) << c.name;
    }
    EXPECT_FALSE(log.text().contains(QStringLiteral("Bearer k"))) << "the authentication never reaches the log";
}

TEST_F(CustomLyricsTest, ConfirmationPostsTheChoiceAndCountsOnlyA2xxReply)
{
    // A 204 reply has no body, so success has to rest on the status alone.
    server.route("POST", QStringLiteral("/confirm"), test::FakeReply::statusOnly(204));
    EXPECT_TRUE(confirm(std::nullopt));
    const test::RecordedRequest& sent = server.requests().last();
    EXPECT_EQ(sent.header("authorization"), QByteArray("Bearer k"));
    // ordered_json compares members in sequence, so this also fixes the field order and shows that
    // no lyricsId is sent when there is none.
    EXPECT_EQ(nlohmann::ordered_json::parse(sent.body.toStdString()),
              (nlohmann::ordered_json{{"title", "Blue & Gold"},
                                      {"artist", "Ann"},
                                      {"album", "Sea"},
                                      {"lyrics", "[00:01.00]la"},
                                      {"path", "/music/a b.flac"}}));
    EXPECT_TRUE(log.text().contains(QStringLiteral("歌词确认成功")));

    EXPECT_TRUE(confirm(QStringLiteral("L-9"), std::nullopt));
    const nlohmann::json withId = nlohmann::json::parse(server.requests().last().body.toStdString());
    EXPECT_EQ(withId["lyricsId"], "L-9");
    // A missing path leaves the key out; a null value would still count as contained.
    EXPECT_FALSE(withId.contains("path"));

    // A redirect is among the failures: 302 must not be taken for a confirmation.
    for (int status : {302, 404, 500}) {
        server.route("POST", QStringLiteral("/confirm"), test::FakeReply::text("no", "text/plain", status));
        EXPECT_FALSE(confirm(std::nullopt)) << status;
    }
    EXPECT_TRUE(log.text().contains(QStringLiteral("歌词确认失败：")));
}
