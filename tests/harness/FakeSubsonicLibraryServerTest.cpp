/*
 * Checks the fake Subsonic server itself, so that tests built on it can rely on its answers. Each
 * test starts with a small generated library and one user, sends real HTTP requests, and compares
 * the XML or JSON reply or the library's state afterwards. The quirks() switches make the server
 * behave like servers that deviate: refused tokens, missing methods, other forms of an empty list.
 * Library and quirks belong to the fixture's server, so changes end with the test.
 */
#include "EventLoop.h"
#include "core/text/Digest.h"
#include "fakes/FakeSubsonicLibraryServer.h"

#include <QCoroNetworkReply>
#include <QRegularExpression>
#include <QTimeZone>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

using namespace vantelo;
using namespace vantelo::test;

namespace {

struct Answer {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

class FakeSubsonicLibraryServerTest : public ::testing::Test {
protected:
    // Two artists with two albums each and three songs per album: four albums in all, the number
    // the paging test has dates and names for.
    FakeSubsonicLibraryServerTest() : server(FakeSubsonicLibrary::generated(2, 2, 3)) { server.addUser("alice", "s3cret"); }

    // Waits for the reply and returns it with its data copied. The path has no leading slash,
    // since it is joined straight onto hostUrl().
    Answer get(const QString& pathAndQuery)
    {
        auto task = [&]() -> QCoro::Task<Answer> {
            QNetworkReply* reply = co_await manager.get(QNetworkRequest(QUrl(server.hostUrl() + pathAndQuery)));
            Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                          reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
            reply->deleteLater();
            co_return answer;
        };
        return awaitTask(task());
    }

    // The password itself is not sent: the server gets the salt and the MD5 of password plus salt,
    // and has to work out the same digest from the password it knows.
    static QString token(const QString& password, const QString& salt)
    {
        return QStringLiteral("s=%1&t=%2").arg(salt, md5Hex(password + salt));
    }

    FakeSubsonicLibraryServer server;
    QNetworkAccessManager manager;
};

} // namespace

TEST_F(FakeSubsonicLibraryServerTest, ChecksAuthenticationAsARealServer)
{
    // Ends with an ampersand so that a case can add its credentials; used bare, it is the request
    // without a password.
    const QString base = QStringLiteral("rest/ping?u=alice&v=1.15.0&c=test&");
    struct Case {
        const char* name;
        QString query;
        const char* expected; // fragment of the reply
    };
    // A wrong token and an unknown user both give 40, so the reply does not tell which was wrong.
    // The two protocol rows have valid credentials, leaving the version as the only cause: 1.17.0
    // gives 30 and 0.9.0 gives 20.
    const QList<Case> cases = {
        {"token", base + token("s3cret", "abc123"), "status=\"ok\""},
        {"wrong token", base + token("wrong", "abc123"), "code=\"40\""},
        {"legacy hex password", base + QStringLiteral("p=enc:") + QString::fromLatin1(QByteArray("s3cret").toHex()),
         "status=\"ok\""},
        {"plain password", base + QStringLiteral("p=s3cret"), "status=\"ok\""},
        {"no password", base, "code=\"10\""},
        {"no client name", QStringLiteral("rest/ping?u=alice&v=1.15.0&p=s3cret"), "code=\"10\""},
        {"unknown user", QStringLiteral("rest/ping?u=bob&v=1.15.0&c=t&p=s3cret"), "code=\"40\""},
        {"newer protocol", QStringLiteral("rest/ping?u=alice&v=1.17.0&c=t&p=s3cret"), "code=\"30\""},
        {"older major protocol", QStringLiteral("rest/ping?u=alice&v=0.9.0&c=t&p=s3cret"), "code=\"20\""},
    };
    for (const Case& c : cases) {
        const Answer answer = get(c.query);
        // Failures also arrive with HTTP status 200; only the body tells them apart. Without a
        // format parameter the body is XML.
        EXPECT_EQ(answer.status, 200) << c.name;
        EXPECT_TRUE(answer.contentType.startsWith("text/xml")) << c.name;
        EXPECT_TRUE(answer.body.contains(c.expected)) << c.name << ": " << answer.body.constData();
    }

    // The switch acts on the next request. Only tokens are refused, so a client can still get in
    // by sending the password.
    server.quirks().tokenAuth = FakeSubsonicQuirks::TokenAuth::refusedWithCode41;
    EXPECT_TRUE(get(base + token("s3cret", "abc123")).body.contains("code=\"41\""));
    EXPECT_TRUE(get(base + QStringLiteral("p=s3cret")).body.contains("status=\"ok\""));
    // The same refusal under the code used above for a missing parameter.
    server.quirks().tokenAuth = FakeSubsonicQuirks::TokenAuth::refusedWithCode10;
    EXPECT_TRUE(get(base + token("s3cret", "abc123")).body.contains("code=\"10\""));
}

TEST_F(FakeSubsonicLibraryServerTest, AnswersJsonForTheFormatParameterAndEmptyListsInBothForms)
{
    const QString auth = QStringLiteral("u=alice&v=1.15.0&c=t&p=s3cret");
    auto json = [&](const QString& query) {
        // The lambda returns by value, which copies the element out of the temporary document; a
        // reference would dangle.
        return nlohmann::json::parse(get(query).body.toStdString())["subsonic-response"];
    };
    const auto albums = json(QStringLiteral("rest/getAlbumList2?type=newest&size=2&f=json&") + auth);
    EXPECT_EQ(albums["status"], "ok");
    ASSERT_EQ(albums["albumList2"]["album"].size(), 2u);
    // Of the four generated albums the last one counts as newest.
    EXPECT_EQ(albums["albumList2"]["album"][0]["id"], "al4");
    EXPECT_EQ(albums["albumList2"]["album"][0]["songCount"], 3);

    // No album is starred, so the list is empty. By default its key stays with an empty array;
    // with the quirk on, the key is dropped and the XML element has no children.
    const QString starred = QStringLiteral("rest/getAlbumList2?type=starred&f=json&") + auth;
    EXPECT_EQ(json(starred)["albumList2"].dump(), R"({"album":[]})");
    server.quirks().emptyListsWithoutKey = true;
    EXPECT_EQ(json(starred)["albumList2"].dump(), "{}");
    EXPECT_TRUE(get(QStringLiteral("rest/getAlbumList2?type=starred&") + auth).body.contains("<albumList2/>"));

    const auto failed = json(QStringLiteral("rest/getAlbum?id=nope&f=json&") + auth);
    EXPECT_EQ(failed["status"], "failed");
    // In JSON the code is a number, while the XML replies carry it as quoted text.
    EXPECT_EQ(failed["error"]["code"], 70);
}

TEST_F(FakeSubsonicLibraryServerTest, MissingMethodsAndAlbumListLimit)
{
    const QString auth = QStringLiteral("&u=alice&v=1.15.0&c=t&p=s3cret");
    server.quirks().missingMethods = {QStringLiteral("getArtistInfo2")};
    // A missing method gives HTTP 404 by default; the quirk below turns that into a Subsonic error
    // reply with code 0.
    EXPECT_EQ(get(QStringLiteral("rest/getArtistInfo2?id=ar1") + auth).status, 404);
    server.quirks().missingMethodAsError0 = true;
    EXPECT_TRUE(get(QStringLiteral("rest/getArtistInfo2?id=ar1") + auth).body.contains("code=\"0\""));

    // Has 600 albums without songs, more than the 500 the server returns at once even when asked
    // for 1000.
    FakeSubsonicLibraryServer big(FakeSubsonicLibrary::generated(1, 600, 0));
    big.addUser("alice", "s3cret");
    server.quirks() = {};
    // Written out here because get() talks only to the fixture's own server.
    const QByteArray body = [&] {
        auto task = [&]() -> QCoro::Task<QByteArray> {
            QNetworkReply* reply = co_await manager.get(
                QNetworkRequest(QUrl(big.hostUrl() + QStringLiteral("rest/getAlbumList2?type=newest&size=1000") + auth)));
            const QByteArray all = reply->readAll();
            reply->deleteLater();
            co_return all;
        };
        return awaitTask(task());
    }();
    // The space after the name keeps the enclosing albumList2 element out of the count.
    EXPECT_EQ(body.count("<album "), 500);
}

TEST_F(FakeSubsonicLibraryServerTest, RemovesPositionsInOrderOrAgainstTheListAsFound)
{
    const QString auth = QStringLiteral("&u=alice&v=1.15.0&c=t&p=s3cret");
    server.library().addPlaylist("p1", "Mix", {"s1", "s2", "s3", "s4", "s5"});
    get(QStringLiteral("rest/updatePlaylist?playlistId=p1&songIndexToRemove=1&songIndexToRemove=2") + auth);
    // Position 2 was s4 once s2 had gone.
    EXPECT_EQ(server.library().playlistEntries("p1"), QStringList({"s1", "s3", "s5"}));

    server.library().playlist("p1")->entries = {"s1", "s2", "s3", "s4", "s5"};
    // Now both positions refer to the list as it was before the request: 1 and 2 are s2 and s3, so
    // s4 stays and s3 goes, the reverse of the result above.
    server.quirks().removalsAppliedInOrder = false;
    get(QStringLiteral("rest/updatePlaylist?playlistId=p1&songIndexToRemove=1&songIndexToRemove=2") + auth);
    EXPECT_EQ(server.library().playlistEntries("p1"), QStringList({"s1", "s4", "s5"}));

    // The list has three entries, so position 9 does not exist. The request fails with code 0 and
    // the list must stay untouched.
    const Answer outOfRange = get(QStringLiteral("rest/updatePlaylist?playlistId=p1&songIndexToRemove=9") + auth);
    EXPECT_TRUE(outOfRange.body.contains("code=\"0\""));
    EXPECT_EQ(server.library().playlistEntries("p1"), QStringList({"s1", "s4", "s5"}));
}

TEST_F(FakeSubsonicLibraryServerTest, OthersPlaylistsAreListedWhenPublicAndNeverEdited)
{
    const QString auth = QStringLiteral("&u=alice&v=1.15.0&c=t&p=s3cret");
    server.addUser("bob", "b0b");
    // Listing and editing are separate rights: a public playlist of another user is visible yet
    // refuses changes.
    const struct {
        const char* id;
        const char* owner;
        bool isPublic;
        bool listed;
        bool editable;
    } cases[] = {
        {"own", "alice", false, true, true},
        {"bobs-public", "bob", true, true, false},
        {"bobs-private", "bob", false, false, false},
        {"unowned", "admin", false, true, true}, // no such user: everybody's
    };
    for (const auto& c : cases) {
        // Owner and visibility are set through the returned reference, before the next playlist is
        // added.
        FakeSubsonicPlaylist& playlist = server.library().addPlaylist(c.id, c.id, {"s1"});
        playlist.owner = QString::fromLatin1(c.owner);
        playlist.isPublic = c.isPublic;
    }
    // The auth text starts with an ampersand, so a filler parameter has to come first.
    const QByteArray listing = get(QStringLiteral("rest/getPlaylists?x=1") + auth).body;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The quotes around the id matter: without them own would also be found inside unowned.
        EXPECT_EQ(listing.contains(QByteArray("id=\"") + c.id + '"'), c.listed);
        const Answer edit = get(QStringLiteral("rest/updatePlaylist?playlistId=%1&songIdToAdd=s2").arg(c.id) + auth);
        EXPECT_EQ(edit.body.contains("code=\"50\""), !c.editable);
        // Looks at the library too, since a refusal must not only be reported: the playlist still
        // has its one song, or two after a permitted edit.
        EXPECT_EQ(server.library().playlistEntries(c.id).size(), c.editable ? 2 : 1);
    }
}

TEST_F(FakeSubsonicLibraryServerTest, RefusesTheCallsItIsToldTo)
{
    const QString auth = QStringLiteral("&u=alice&v=1.15.0&c=t&p=s3cret");
    // The set holds call numbers counted from 1 for this method, so the second ping fails and the
    // third works again.
    server.quirks().refusedCalls[QStringLiteral("ping")] = {2};
    QList<bool> refused;
    for (int call = 1; call <= 3; ++call)
        refused << get(QStringLiteral("rest/ping?x=1") + auth).body.contains("status=\"failed\"");
    EXPECT_EQ(refused, (QList<bool>{false, true, false}));
}

TEST_F(FakeSubsonicLibraryServerTest, ASongOfItsOwnArtistAndPathKeepsItsAlbumsArtist)
{
    const QString auth = QStringLiteral("&u=alice&v=1.15.0&c=t&f=json&p=s3cret");
    // The song is filed under al1, an album of ar1, and is then given another artist and a path of
    // its own.
    FakeSubsonicSong& guest = server.library().addSong("s-guest", "Duet", "al1");
    guest.artistId = QStringLiteral("ar2");
    guest.path = QStringLiteral("Various/Duet.flac");
    auto json = [&](const QString& query) {
        return nlohmann::json::parse(get(query + auth).body.toStdString())["subsonic-response"];
    };

    const auto song = json(QStringLiteral("rest/getSong?id=s-guest"))["song"];
    EXPECT_EQ(song["artistId"], "ar2");
    // Only the artist id was set above; the name in the reply follows from it.
    EXPECT_EQ(song["artist"], "Artist 002");
    EXPECT_EQ(song["path"], "Various/Duet.flac");
    const auto album = json(QStringLiteral("rest/getAlbum?id=al1"))["album"];
    EXPECT_EQ(album["artistId"], "ar1");
    // Three generated songs and the added one.
    EXPECT_EQ(album["song"].size(), 4u);
    EXPECT_EQ(album["song"][0]["path"], "s1.flac") << "a song without a path of its own is filed by id";
    EXPECT_EQ(album["song"][0]["artistId"], "ar1");
}

TEST_F(FakeSubsonicLibraryServerTest, AlbumListPagesFollowOneStableOrder)
{
    // Equal dates and names, so ties must come in library order on every page.
    FakeSubsonicLibrary& library = server.library();
    const QDateTime day = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    // By position in the library, newest first is 1, 3, 0, 2, where 0 and 2 share a date. By name
    // without case it is 1, 2, 0, 3, with A before a and b before B only because of their
    // positions.
    const QList<int> ageInDays = {2, 0, 2, 1};
    const QStringList names = {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("B")};
    for (qsizetype i = 0; i < library.albums.size(); ++i) {
        library.albums[i].created = day.addDays(-ageInDays[i]);
        library.albums[i].name = names[i];
    }
    struct Case {
        const char* type;
        std::function<bool(const FakeSubsonicAlbum&, const FakeSubsonicAlbum&)> less;
    };
    const QList<Case> cases = {
        {"newest", [](const auto& a, const auto& b) { return a.created > b.created; }},
        {"alphabeticalByName", [](const auto& a, const auto& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; }},
    };
    // The space after album skips the albumList2 element, and the word boundary keeps longer
    // attribute names that end in id from matching.
    const QRegularExpression albumId(QStringLiteral("<album [^>]*\\bid=\"([^\"]+)\""));
    // Sorted for each page, then with every order sorted once and kept.
    for (const bool kept : {false, true}) {
        if (kept)
            server.keepAlbumOrders();
        for (const Case& c : cases) {
            QList<FakeSubsonicAlbum> expected = library.albums;
            // A stable sort leaves ties in library order, which is what the server must do;
            // std::sort makes no such promise.
            std::stable_sort(expected.begin(), expected.end(), c.less);
            QStringList expectedIds;
            for (const FakeSubsonicAlbum& album : expected)
                expectedIds << album.id;
            for (int size : {1, 2, 3, 4}) {
                QStringList ids;
                // Runs past the end, so at least one page beyond the last album is fetched and has
                // to be empty. With size 3 the offsets are 0, 3 and 6: three albums, one, then
                // none.
                for (int offset = 0; offset < expectedIds.size() + size; offset += size) {
                    const Answer answer = get(QStringLiteral("rest/getAlbumList2?u=alice&v=1.15.0&c=t&p=s3cret&type=%1&size=%2&offset=%3")
                                                  .arg(QLatin1String(c.type))
                                                  .arg(size)
                                                  .arg(offset));
                    for (auto match = albumId.globalMatch(QString::fromUtf8(answer.body)); match.hasNext();)
                        ids << match.next().captured(1);
                }
                // Comparing the joined pages as a whole shows an album that is repeated or lost at
                // a page border as well as a wrong order.
                EXPECT_EQ(ids, expectedIds) << c.type << " in pages of " << size << (kept ? ", orders kept" : "");
            }
        }
    }
}
