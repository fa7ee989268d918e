/*
 * Feeds the client raw replies and checks what comes out: data, an error record with type, code
 * and message, or a failure that carries no record. Most replies are put in place of the answer to
 * getGenres after a normal login, so the login itself is not disturbed. The last test instead
 * makes the fake server answer in JSON from the login on, and reads albums, an artist and a
 * playlist through it.
 */
#include "SubsonicFixture.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

class SubsonicReplyCheckTest : public SubsonicClientTest {};

// The arguments are inserted as they are, without escaping, so they must not hold quotes,
// ampersands or angle brackets.
QByteArray xmlError(const char* code, const char* message)
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?><subsonic-response xmlns="http://subsonic.org/restapi" )"
                      R"(status="failed" version="1.16.1"><error code=")")
           + code + R"(" message=")" + message + R"("/></subsonic-response>)";
}

// The code goes in as a bare number, unlike the quoted attribute of the XML form. It must not be
// empty, or the reply would not be valid JSON, and the message must not hold quotes or
// backslashes.
QByteArray jsonError(const char* code, const char* message)
{
    return QByteArray(R"({"subsonic-response":{"status":"failed","version":"1.16.1","error":{"code":)") + code
           + R"(,"message":")" + message + R"("}}})";
}

// The loop below expects exactly this one genre, Rock with 3 songs. The JSON row spells out the
// same content, so a change here has to be made there too.
const QByteArray kGenres = R"(<subsonic-response status="ok" version="1.16.1"><genres>)"
                           R"(<genre songCount="3" albumCount="1">Rock</genre></genres></subsonic-response>)";

} // namespace

// Every reply of the server passes one check: the failures of the protocol
// and of the web servers in front of it become error records.
TEST_F(SubsonicReplyCheckTest, TurnsEveryReplyIntoDataOrAnErrorRecord)
{
    struct Case {
        const char* name;
        FakeReply reply;
        std::optional<MSExceptionType> type; // none: the genres are read
        // The client's own code, not the server's. Server codes with a meaning of their own get a
        // fixed one, such as 40 giving CU_0002. Others are appended to "SU_", so 70 gives SU_70
        // and an empty code just SU_.
        QString code;
        QString message;
    };
    using T = MSExceptionType;
    // The content type decides how a body is read: the same genres that pass as text/xml are a
    // parse error when no type is given. For an HTML error page the message is taken from its
    // heading or, without one, its paragraph, while a 404 gets a fixed text whatever the page
    // says.
    const QList<Case> cases = {
        {"xml reply", FakeReply::xml(kGenres), {}, {}, {}},
        {"application/xml", FakeReply::text(kGenres, "application/xml"), {}, {}, {}},
        {"text/xml with charset", FakeReply::text(kGenres, "text/xml;charset=UTF-8"), {}, {}, {}},
        {"json reply", FakeReply::json(R"({"subsonic-response":{"status":"ok","version":"1.16.1",)"
                                       R"("genres":{"genre":[{"songCount":3,"albumCount":1,"value":"Rock"}]}}})"),
         {}, {}, {}},
        {"code 10", FakeReply::xml(xmlError("10", "Required parameter is missing.")), T::missingParameter, "CT_0003",
         "Required parameter is missing."},
        {"code 20", FakeReply::xml(xmlError("20", "Client must upgrade")), T::clientVersionTooLow, "CU_0004",
         "Client must upgrade"},
        {"code 30", FakeReply::xml(xmlError("30", "Server must upgrade")), T::serverVersionTooLow, "SU_0002",
         "Server must upgrade"},
        {"code 40", FakeReply::xml(xmlError("40", "Wrong username or password.")), T::invalidUsernameOrPassword,
         "CU_0002", "Wrong username or password."},
        {"code 41", FakeReply::xml(xmlError("41", "Token authentication not supported")),
         T::unsupportedAuthenticationMethod, "CU_0005", "Token authentication not supported"},
        {"code 50", FakeReply::xml(xmlError("50", "Not authorized")), T::insufficientPermissions, "CU_0006",
         "Not authorized"},
        {"code 60", FakeReply::xml(xmlError("60", "Trial expired")), T::trialExpired, "SU_0003", "Trial expired"},
        {"code 70", FakeReply::xml(xmlError("70", "Data not found")), T::serverError, "SU_70", "Data not found"},
        {"code 0", FakeReply::xml(xmlError("0", "Generic error")), T::serverError, "SU_0", "Generic error"},
        {"empty code", FakeReply::xml(xmlError("", "Odd")), T::serverError, "SU_", "Odd"},
        {"json code 40", FakeReply::json(jsonError("40", "Wrong username or password.")),
         T::invalidUsernameOrPassword, "CU_0002", "Wrong username or password."},
        {"json code 70", FakeReply::json(jsonError("70", "Gone")), T::serverError, "SU_70", "Gone"},
        {"plain text", FakeReply::text("ok", "text/plain"), T::responseParseError, "CU_0001", "Response parse error"},
        {"no content type", FakeReply::text(kGenres, ""), T::responseParseError, "CU_0001", "Response parse error"},
        {"other root", FakeReply::xml("<response status=\"ok\"/>"), T::responseParseError, "CU_0001",
         "Response parse error"},
        {"failed without error", FakeReply::xml("<subsonic-response status=\"failed\"/>"), T::responseParseError,
         "CU_0001", "Response parse error"},
        {"json without envelope", FakeReply::json(R"({"status":"ok"})"), T::responseParseError, "CU_0001",
         "Response parse error"},
        {"http 404", FakeReply::text("<html><body><h1>404 Not Found</h1></body></html>", "text/html", 404),
         T::notFound, "SU_0004", "Not found"},
        {"html heading", FakeReply::text("<html><body><h1>Bad Gateway</h1><hr/></body></html>", "text/html", 502),
         T::unknown, "SU_0001", "Bad Gateway"},
        {"html paragraph", FakeReply::text("<html><p>Service is down</p></html>", "text/html", 503), T::unknown,
         "SU_0001", "Service is down"},
    };
    // Comes before the overrides, though these replace getGenres alone and would leave the login's
    // ping as it is.
    logIn();
    for (const Case& c : cases) {
        // Refers to the current row, which lives as long as its request does. The next pass puts
        // its own override in place.
        server.overrideMethod(QStringLiteral("getGenres"), [&](const RecordedRequest&) { return c.reply; });
        if (!c.type) {
            const QList<Genre> genres = awaitTask(api->getGenres());
            ASSERT_EQ(genres.size(), 1) << c.name;
            EXPECT_EQ(genres.first().name, QStringLiteral("Rock")) << c.name;
            EXPECT_EQ(genres.first().songCount, 3) << c.name;
            continue;
        }
        const HttpError error = failureOf(api->getGenres());
        // Ends the test if there is no record, because the checks below dereference it.
        ASSERT_TRUE(error.error().has_value()) << c.name;
        EXPECT_EQ(error.error()->type(), *c.type) << c.name;
        EXPECT_EQ(error.error()->code(), c.code) << c.name;
        EXPECT_EQ(error.message(), c.message) << c.name;
    }
}

TEST_F(SubsonicReplyCheckTest, FailuresWithoutAReadableBodyPassUnchanged)
{
    logIn();
    server.overrideMethod(QStringLiteral("getGenres"),
                          [](const RecordedRequest&) { return FakeReply::text("upstream timed out", "text/plain", 504); });
    const HttpError plain = failureOf(api->getGenres());
    // In the table above plain text became a parse error. Here the HTTP status has already failed,
    // so the status is what the caller gets, with no record made up from the text.
    EXPECT_FALSE(plain.error().has_value());
    EXPECT_EQ(plain.statusCode(), 504);

    // A body that claims to be XML but is not fails as such, without a record.
    server.overrideMethod(QStringLiteral("getGenres"),
                          [](const RecordedRequest&) { return FakeReply::xml("<subsonic-response status=\"ok\">"); });
    // The root element is never closed. This differs from the "other root" row, which is
    // well-formed XML with the wrong element and does get a record.
    const HttpError malformed = failureOf(api->getGenres());
    EXPECT_FALSE(malformed.error().has_value());
}

// A server that ignores the missing "f" and answers JSON throughout is read
// like an XML one, empty lists included.
TEST_F(SubsonicReplyCheckTest, JsonServerIsReadLikeAnXmlOne)
{
    // The quirks are set before the login, so its ping is answered in JSON as well.
    server.quirks().jsonWithoutFormatParameter = true;
    // An empty list then leaves its key out altogether, and the client has to tell that apart from
    // a broken reply.
    server.quirks().emptyListsWithoutKey = true;
    server.library().addPlaylist(QStringLiteral("p0"), QStringLiteral("Empty"), {});
    server.library().artist(QStringLiteral("ar1"))->biography = QStringLiteral("Formed in 1999.");
    server.library().artist(QStringLiteral("ar1"))->similarArtistIds = {QStringLiteral("ar2")};
    logIn();

    const auto albums = awaitTask(api->getAlbums(AlbumsQuery{.pageSize = 4}));
    ASSERT_EQ(albums.items.size(), 4);
    EXPECT_EQ(albums.items.first().id, QStringLiteral("al6"));
    EXPECT_EQ(albums.items.first().songCount, 4);

    // Nothing matches this query, so the reply lacks the list. It must come back as an empty page,
    // not as a failure.
    const auto starred = awaitTask(api->getAlbums(AlbumsQuery{.sorts = {{Sort::rating, true}}}));
    EXPECT_TRUE(starred.items.isEmpty());

    const auto artist = awaitTask(api->getArtist(QStringLiteral("ar1")));
    ASSERT_TRUE(artist.has_value());
    EXPECT_EQ(artist->name, QStringLiteral("Artist 001"));
    EXPECT_EQ(artist->biography, QStringLiteral("Formed in 1999."));
    // Comes from the similar artist set on ar1 above. A list of one entry must still be read as a
    // list.
    ASSERT_EQ(artist->similarArtists->size(), 1u);
    EXPECT_EQ(artist->similarArtists->front().itemId, QStringLiteral("ar2"));

    // The songs are stored in reverse, so position and id differ: s1 is the second entry and its
    // removal id is "1", the zero-based position, not a number taken from the id.
    server.library().addPlaylist(QStringLiteral("p1"), QStringLiteral("Mix"), {QStringLiteral("s2"), QStringLiteral("s1")});
    const auto entries = awaitTask(api->getPlaylistSongs(PlaylistSongsQuery{.playlistId = QStringLiteral("p1")}));
    ASSERT_EQ(entries.items.size(), 2);
    EXPECT_EQ(entries.items[1].id, QStringLiteral("s1"));
    EXPECT_EQ(entries.items[1].removeId, QStringLiteral("1"));
}
