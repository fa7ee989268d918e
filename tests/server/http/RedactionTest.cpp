/*
 * Collects texts that carry known credentials, passes each through the log redactor and searches
 * the result for the secrets. The first texts come from the functions that build the real headers,
 * login bodies and query strings, so a change in those is covered too. The others are fixed
 * samples of addresses and replies. A final comparison guards against redacting too much.
 */
#include "core/logging/LogRedactor.h"
#include "server/http/ServerAuth.h"

#include "fakes/TestServerRecords.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

// Every form in which the request layer's credentials could end up in a text
// that someone logs: addresses, header maps, login bodies and login replies.
TEST(Redaction, NoFormOfTheServerCredentialsSurvives)
{
    ServerCredentials credentials;
    credentials.username = QStringLiteral("ann");
    credentials.password = QStringLiteral("Hunter2x");
    credentials.token = QStringLiteral("TOKEN77");
    credentials.otpCode = QStringLiteral("424242");
    // The type given here does not limit the test, since the loop below passes each server type
    // explicitly with the same credentials.
    auto records = makeTestServer(MusicServerType::plex, QUrl(QStringLiteral("http://127.0.0.1:1/")), credentials);

    QStringList texts;
    for (MusicServerType kind : kAllServerTypes) {
        const HttpHeaders headers = serverAuthHeaders(records.credentials(), kind);
        for (const auto& [name, value] : headers.fields())
            texts << QString::fromUtf8(name + ": " + value);
        texts << QString::fromStdString(loginBodyFor(records.credentials(), kind).dump());
        const QUrl url = withQuery(QUrl(QStringLiteral("http://nas.lan/rest/stream?id=1")),
                                   authQueryFor(records.credentials(), kind));
        // Both spellings are needed: percent-encoding can change how a parameter looks, and the
        // redactor has to recognise either one.
        texts << url.toString() << url.toString(QUrl::FullyEncoded);
    }
    // Set after the loop, so the loop covers the default scheme and this extra address covers the
    // legacy one.
    records.credentials().useLegacyAuth = true;
    texts << withQuery(QUrl(QStringLiteral("http://nas.lan/rest/ping")),
                       authQueryFor(records.credentials(), MusicServerType::subsonic))
                 .toString();
    // The samples differ in how a value is delimited: query parameters, XML attributes, JSON
    // members, a form body and a cookie header. One pattern for "key=value" would miss the quoted
    // forms.
    texts << QStringLiteral("http://nas.lan/webapi/AudioStation/stream.cgi?api=SYNO.AudioStation.Stream&_sid=TOKEN77")
          << QStringLiteral("http://emby.lan/Audio/1/universal?UserId=u&api_key=TOKEN77&PlaySessionId=x")
          << QStringLiteral("http://plex.lan/library/parts/1/file.flac?X-Plex-Token=TOKEN77&X-Plex-Platform=MacOSX")
          << QStringLiteral(R"(<user id="9" username="ann" authToken="TOKEN77" email="a@b"/>)")
          << QStringLiteral(R"(<resource name="x" accessToken="TOKEN77" owned="1"/>)")
          << QStringLiteral(R"({"id":"1","subsonicSalt":"Hunter2x","subsonicToken":"TOKEN77","token":"TOKEN77"})")
          << QStringLiteral(R"({"User":{"Id":"u"},"AccessToken":"TOKEN77"})")
          << QStringLiteral("account=ann&passwd=Hunter2x&otp_code=424242")
          << QStringLiteral("set-cookie: id=TOKEN77; path=/");

    for (const QString& text : texts) {
        const QString redacted = redactCredentials(text);
        // The password is also searched for in its legacy form, because a text can give it away
        // without containing "Hunter2x" literally. The user name is not among the secrets.
        for (const QString& secret : {QStringLiteral("Hunter2x"), QStringLiteral("TOKEN77"), QStringLiteral("424242"),
                                      legacyPasswordForm(QStringLiteral("Hunter2x"))})
            EXPECT_FALSE(redacted.contains(secret)) << redacted.toStdString();
    }
    // What is no secret stays readable.
    EXPECT_EQ(redactCredentials(QStringLiteral("GET /rest/getAlbum?id=al-7&size=20")),
              QStringLiteral("GET /rest/getAlbum?id=al-7&size=20"));
}
