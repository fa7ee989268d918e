/*
 * Checks how stored credentials become what each server kind receives: query items, headers and
 * the JSON login body, and how these are bundled into a request's extras. No request is sent; the
 * tests call the builders directly and compare the results. Several change the credentials of one
 * record between calls, so the builders have to read the current values each time. Most
 * comparisons are exact, which fixes the order of names as well as their values.
 */
#include "server/http/ServerAuth.h"
#include "server/http/SessionRenewal.h"

#include "core/text/Digest.h"
#include "fakes/TestServerRecords.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

// The expected tokens and login bodies below spell out these defaults, so changing them breaks
// tests that do not name them.
ServerCredentials user(const QString& name = QStringLiteral("ann"), const QString& password = QStringLiteral("s3cr3t"))
{
    ServerCredentials credentials;
    credentials.username = name;
    credentials.password = password;
    return credentials;
}

// The default argument is evaluated anew on each call, so every test starts from unchanged
// credentials.
TestServerRecords server(MusicServerType kind, ServerCredentials credentials = user())
{
    return makeTestServer(kind, QUrl(QStringLiteral("http://127.0.0.1:1/")), std::move(credentials));
}

// Keeps order and repeats, so comparing the list also catches an item that is sent twice or in
// another place.
QStringList names(const QueryItems& items)
{
    QStringList list;
    for (const auto& item : items)
        list << item.first;
    return list;
}

// Returns the first match, or an empty string when there is none. An absent item and an empty one
// look alike here, so the tests compare names() separately.
QString valueOf(const QueryItems& items, const QString& name)
{
    for (const auto& item : items) {
        if (item.first == name)
            return item.second;
    }
    return {};
}

} // namespace

// The token is the MD5 of the password followed by the salt. Two queries built from the same
// record must differ in both.
TEST(ServerAuth, SubsonicSendsAFreshSaltAndTokenWithEveryRequest)
{
    auto records = server(MusicServerType::subsonic);
    const QueryItems first = authQueryFor(records.credentials(), MusicServerType::subsonic);
    const QueryItems second = authQueryFor(records.credentials(), MusicServerType::subsonic);
    EXPECT_EQ(names(first), (QStringList{"u", "v", "c", "s", "t"}));
    EXPECT_EQ(valueOf(first, "u"), QStringLiteral("ann"));
    EXPECT_EQ(valueOf(first, "v"), QStringLiteral("1.15.0"));
    EXPECT_EQ(valueOf(first, "c"), QStringLiteral("Vantelo"));
    // Anchored at both ends, so a longer salt that merely contains six valid characters does not
    // match.
    static const QRegularExpression saltForm(QStringLiteral("^[A-Za-z0-9]{6}$"));
    for (const QueryItems& query : {first, second}) {
        EXPECT_TRUE(saltForm.match(valueOf(query, "s")).hasMatch());
        // Recomputed from the salt actually sent, because the salt cannot be known beforehand.
        EXPECT_EQ(valueOf(query, "t"), md5Hex(QStringLiteral("s3cr3t") + valueOf(query, "s")));
    }
    // Six characters out of 62 allow about 57 billion salts, so two equal ones point to reuse
    // rather than chance.
    EXPECT_NE(valueOf(first, "s"), valueOf(second, "s"));
    EXPECT_NE(valueOf(first, "t"), valueOf(second, "t"));
    EXPECT_TRUE(serverAuthHeaders(records.credentials(), MusicServerType::subsonic).isEmpty());
}

TEST(ServerAuth, SubsonicLegacyFormAfterCodeFortyOne)
{
    auto records = server(MusicServerType::subsonic, user(QStringLiteral("ann"), QStringLiteral("abc")));
    // This flag swaps the salt and token for a single p item; the other items stay as they were.
    records.credentials().useLegacyAuth = true;
    const QueryItems query = authQueryFor(records.credentials(), MusicServerType::subsonic);
    EXPECT_EQ(names(query), (QStringList{"u", "v", "c", "p"}));
    // Each byte becomes two hex digits: a, b and c are 61, 62 and 63.
    EXPECT_EQ(valueOf(query, "p"), QStringLiteral("enc:616263"));
    // Codes below 16 keep two digits; other characters are written as their UTF-8 bytes.
    EXPECT_EQ(legacyPasswordForm(QStringLiteral("a\tZ")), QStringLiteral("enc:61095a"));
    // One character but two bytes in UTF-8, c3 and a9, hence four digits.
    EXPECT_EQ(legacyPasswordForm(QStringLiteral("é")), QStringLiteral("enc:c3a9"));
}

TEST(ServerAuth, NavidromeBearerAndSubsonicTokenFromItsLogin)
{
    auto records = server(MusicServerType::navidrome);
    // Before a login there is no token, so no header goes out, and the query holds only the items
    // that need no credentials.
    EXPECT_TRUE(serverAuthHeaders(records.credentials(), MusicServerType::navidrome).isEmpty());
    EXPECT_EQ(names(authQueryFor(records.credentials(), MusicServerType::navidrome)), (QStringList{"f", "v", "c"}));

    // Filled by position. The two spellings tell the names apart: the final "ann" is sent as u,
    // while the earlier "Ann" appears in neither the headers nor the query.
    records.credentials().navidromeToken =
        NavidromeToken{"client-9", false, "Ann", "salt12", "tok34", "jwt.value", "ann"};
    EXPECT_EQ(serverAuthHeaders(records.credentials(), MusicServerType::navidrome),
              (HttpHeaders{{"x-nd-authorization", "Bearer jwt.value"}, {"x-nd-client-unique-id", "client-9"}}));
    // Salt and token go out exactly as the login delivered them. Unlike plain Subsonic, nothing is
    // computed from the password here.
    const QueryItems query = authQueryFor(records.credentials(), MusicServerType::navidrome);
    EXPECT_EQ(query, (QueryItems{{"u", "ann"}, {"t", "tok34"}, {"s", "salt12"}, {"f", "json"}, {"v", "1.15.0"},
                                 {"c", "Vantelo"}}));
}

TEST(ServerAuth, MediaBrowserHeaderOfEmbyAndJellyfin)
{
    // Both kinds must produce the same header, so one expected value serves for the two.
    for (MusicServerType kind : {MusicServerType::emby, MusicServerType::jellyfin}) {
        auto records = server(kind);
        const QByteArray withoutToken =
            R"(MediaBrowser Client="Vantelo", Device="Ann's Mac", DeviceId="dev-4f2a", Version="1.2.3")";
        EXPECT_EQ(serverAuthHeaders(records.credentials(), kind), (HttpHeaders{{"authorization", withoutToken}}));
        // Once a token is set it is appended as the last part, and the rest of the header stays
        // unchanged.
        records.credentials().token = QStringLiteral("abcdef0123");
        EXPECT_EQ(serverAuthHeaders(records.credentials(), kind),
                  (HttpHeaders{{"authorization", withoutToken + R"(, Token="abcdef0123")"}}));
        // The password never goes into an address.
        EXPECT_TRUE(authQueryFor(records.credentials(), kind).isEmpty());
    }
}

TEST(ServerAuth, AudioStationCookieCarriesTheDeviceIdOnce)
{
    auto records = server(MusicServerType::audioStation);
    // Captures the records by reference, so each call sees the latest change. The fallback
    // "absent" separates a missing header from one that is present but empty.
    auto cookie = [&] {
        return serverAuthHeaders(records.credentials(), MusicServerType::audioStation).valueOr("cookie", "absent");
    };
    EXPECT_EQ(cookie(), "");
    records.credentials().audioStationToken = AudioStationToken{QStringLiteral("sid1"), QStringLiteral("D1")};
    // The separator follows the device id even when no cookies are stored, and the session id sid1
    // is not part of the header.
    EXPECT_EQ(cookie(), "did=D1; ");
    records.credentials().cookies = QStringLiteral("id=sess;smid=x;");
    EXPECT_EQ(cookie(), "did=D1; id=sess;smid=x;");
    records.credentials().cookies = QStringLiteral("did=OLD;id=sess;");
    // Stored cookies that already hold a did are sent untouched: OLD stays, and D1 is not put in
    // front of it.
    EXPECT_EQ(cookie(), "did=OLD;id=sess;");
    EXPECT_EQ(serverAuthHeaders(records.credentials(), MusicServerType::audioStation).valueOr("content-type"),
              "application/x-www-form-urlencoded");
    EXPECT_TRUE(authQueryFor(records.credentials(), MusicServerType::audioStation).isEmpty());
}

TEST(ServerAuth, PlexIdentityHeadersAndToken)
{
    auto records = server(MusicServerType::plex);
    // These headers identify the player and are sent even before sign-in; the token is only added
    // to them later.
    const HttpHeaders identity = {{"X-Plex-Client-Identifier", "dev-4f2a"}, {"X-Plex-Platform", "MacOSX"},
                                  {"X-Plex-Provides", "player"},           {"X-Plex-Product", "Vantelo"},
                                  {"X-Plex-Version", "1.2.3"},             {"X-Plex-Device", "MacBookPro"},
                                  {"X-Plex-Device-Name", "Ann's Mac"}};
    EXPECT_EQ(serverAuthHeaders(records.credentials(), MusicServerType::plex), identity);
    records.credentials().token = QStringLiteral("plx-token");
    HttpHeaders withToken = identity;
    withToken.add("X-Plex-Token", "plx-token");
    EXPECT_EQ(serverAuthHeaders(records.credentials(), MusicServerType::plex), withToken);
    EXPECT_TRUE(authQueryFor(records.credentials(), MusicServerType::plex).isEmpty());
}

TEST(ServerAuth, LoginBodiesPerKind)
{
    struct Case {
        MusicServerType kind;
        // Compared with the dumped JSON text, so the order of the keys counts too.
        std::string body;
    };
    const Case cases[] = {
        {MusicServerType::subsonic, R"({"username":"ann","password":"s3cr3t"})"},
        {MusicServerType::navidrome, R"({"username":"ann","password":"s3cr3t"})"},
        {MusicServerType::jellyfin, R"({"Username":"ann","Pw":"s3cr3t"})"},
        {MusicServerType::emby, R"({"Username":"ann","Pw":"s3cr3t"})"},
        {MusicServerType::audioStation,
         R"({"account":"ann","passwd":"s3cr3t","api":"SYNO.API.Auth","session":"audiostation","version":"6",)"
         R"("method":"login","device_name":"Ann's Mac","enable_device_token":"yes"})"},
        {MusicServerType::plex, R"({"login":"ann","password":"s3cr3t","rememberMe":true})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loginBodyFor(server(c.kind).credentials(), c.kind).dump(), c.body) << serverTypeName(c.kind).toStdString();

    // After a two-step refusal: the pending token replaces the password, the
    // typed code and the known device id go along.
    auto station = server(MusicServerType::audioStation);
    // The pending token sits in the same field as an ordinary one. For Audio Station it takes the
    // place of the password under passwd, so the password itself is not sent.
    station.credentials().token = QStringLiteral("pending");
    station.credentials().otpCode = QStringLiteral("123456");
    // Only the device id, D1, reaches the login body; the session id is left out.
    station.credentials().audioStationToken = AudioStationToken{QStringLiteral("sid"), QStringLiteral("D1")};
    EXPECT_EQ(loginBodyFor(station.credentials(), MusicServerType::audioStation).dump(),
              R"({"account":"ann","passwd":"pending","api":"SYNO.API.Auth","session":"audiostation","version":"6",)"
              R"("method":"login","device_name":"Ann's Mac","enable_device_token":"yes","otp_code":"123456",)"
              R"("device_id":"D1"})");
    // Plex keeps the password in the body and adds the typed code under its own key.
    auto plex = server(MusicServerType::plex);
    plex.credentials().otpCode = QStringLiteral("654321");
    EXPECT_EQ(loginBodyFor(plex.credentials(), MusicServerType::plex).dump(),
              R"({"login":"ann","password":"s3cr3t","rememberMe":true,"verificationCode":"654321"})");
}

TEST(ServerAuth, RequestExtrasNameTheKindAndTheCurrentCredentials)
{
    auto records = server(MusicServerType::jellyfin);
    // The renewal does nothing when run. The test only checks that this same object is passed on.
    auto renewal = std::make_shared<SessionRenewal>([]() -> QCoro::Task<std::optional<HttpHeaders>> { co_return std::nullopt; });
    const RequestExtras extras = requestExtra(*records.config, renewal);
    EXPECT_EQ(extras.type, MusicServerType::jellyfin);
    EXPECT_EQ(extras.tokenRefresh, renewal);
    EXPECT_EQ(extras.credentialData->dump(), R"({"Username":"ann","Pw":"s3cr3t"})");
    EXPECT_TRUE(extras.credentialHeader->contains("authorization"));
    // Same record, but no renewal attached, for requests that must not trigger one.
    EXPECT_FALSE(requestExtraWithoutRefresh(*records.config).tokenRefresh);

    // A record whose current user has no credentials sends none.
    NewServerConfigOptions options;
    // The only stored user is ann, so this name matches nobody and the record has no current
    // credentials.
    options.username = QStringLiteral("nobody");
    std::vector<ServerCredentials> users{user()};
    const ServerConfigPtr stranger = newServerConfig(std::move(users), {}, MusicServerType::emby, options);
    const RequestExtras bare = requestExtraWithoutRefresh(*stranger);
    EXPECT_EQ(bare.type, MusicServerType::emby);
    EXPECT_FALSE(bare.credentialData);
    EXPECT_FALSE(bare.credentialHeader);
    // The renewal is dropped even though the caller supplied one, because there are no credentials
    // to log in with.
    EXPECT_FALSE(requestExtra(*stranger, renewal).tokenRefresh) << "nothing to renew the session with";
}
