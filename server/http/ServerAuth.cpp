/*
 * Turns a server's credentials into what a request authenticates with: headers, URL query items
 * and a login body, each picked by a switch on the server kind. requestExtra starts from
 * requestExtraWithoutRefresh, which looks up the config's current credentials and runs
 * loginBodyFor and serverAuthHeaders on them, then adds the re-login. authQueryFor stands apart:
 * its result is not stored in the extras.
 */
#include "server/http/ServerAuth.h"

#include "core/text/Digest.h"
#include "core/text/RandomText.h"
#include "server/http/SessionRenewal.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"
#include "server/records/ServerCredentials.h"

namespace vantelo {

namespace {

const QString kSubsonicApiVersion = QStringLiteral("1.15.0");
constexpr int kSaltLength = 6;

// Null when the credentials belong to no server or that server has no device, so callers must
// check before reading.
const ClientDevice* deviceOf(const ServerCredentials& credentials)
{
    const ServerConfig* server = credentials.server();
    return server ? server->device() : nullptr;
}

// The field is chosen by member pointer, so one null check covers the identity texts of all kinds.
// Without a device the result is a null QString rather than a failure.
QString identity(const ServerCredentials& credentials, QString ClientDevice::*field)
{
    const ClientDevice* device = deviceOf(credentials);
    return device ? device->*field : QString();
}

QByteArray quotedPair(const char* name, const QString& value)
{
    return QByteArray(name) + "=\"" + value.toUtf8() + '"';
}

HttpHeaders mediaBrowserHeaders(const ServerCredentials& credentials)
{
    QList<QByteArray> pairs = {
        quotedPair("Client", identity(credentials, &ClientDevice::clientName)),
        quotedPair("Device", identity(credentials, &ClientDevice::deviceName)),
        quotedPair("DeviceId", identity(credentials, &ClientDevice::deviceId)),
        quotedPair("Version", identity(credentials, &ClientDevice::clientVersion)),
    };
    // There may be no token yet, as before a login; the header then still carries the four
    // identity pairs.
    if (credentials.token)
        pairs << quotedPair("Token", *credentials.token);
    return {{"authorization", "MediaBrowser " + pairs.join(", ")}};
}

HttpHeaders audioStationHeaders(const ServerCredentials& credentials)
{
    QString cookie = credentials.cookies.value_or(QString());
    const auto& token = credentials.audioStationToken;
    // The did value goes in front unless the cookie text already holds "did=" somewhere, which
    // avoids sending it twice: cookie "id=abc" with did "xyz" becomes "did=xyz; id=abc".
    if (token && token->did && !cookie.contains(QStringLiteral("did=")))
        cookie.prepend(QStringLiteral("did=") + *token->did + QStringLiteral("; "));
    return {{"cookie", cookie.toUtf8()}, {"content-type", "application/x-www-form-urlencoded"}};
}

HttpHeaders plexHeaders(const ServerCredentials& credentials)
{
    HttpHeaders headers = {
        {"X-Plex-Client-Identifier", identity(credentials, &ClientDevice::deviceId).toUtf8()},
        {"X-Plex-Platform", "MacOSX"},
        {"X-Plex-Provides", "player"},
        {"X-Plex-Product", identity(credentials, &ClientDevice::clientName).toUtf8()},
        {"X-Plex-Version", identity(credentials, &ClientDevice::clientVersion).toUtf8()},
        {"X-Plex-Device", identity(credentials, &ClientDevice::device).toUtf8()},
        {"X-Plex-Device-Name", identity(credentials, &ClientDevice::deviceName).toUtf8()},
    };
    if (credentials.token)
        headers.add("X-Plex-Token", credentials.token->toUtf8());
    return headers;
}

} // namespace

// Hex keeps any password within plain ASCII: "abc" becomes "enc:616263", and "é", two bytes in
// UTF-8, becomes "enc:c3a9".
QString legacyPasswordForm(const QString& password)
{
    return QStringLiteral("enc:") + QString::fromLatin1(password.toUtf8().toHex());
}

HttpHeaders serverAuthHeaders(const ServerCredentials& credentials, MusicServerType kind)
{
    switch (kind) {
    case MusicServerType::subsonic: return {};
    case MusicServerType::navidrome:
        if (const auto& token = credentials.navidromeToken)
            return {{"x-nd-authorization", "Bearer " + token->token.toUtf8()},
                    {"x-nd-client-unique-id", token->id.toUtf8()}};
        return {};
    case MusicServerType::jellyfin:
    case MusicServerType::emby: return mediaBrowserHeaders(credentials);
    case MusicServerType::audioStation: return audioStationHeaders(credentials);
    case MusicServerType::plex: return plexHeaders(credentials);
    }
    return {};
}

QueryItems authQueryFor(const ServerCredentials& credentials, MusicServerType kind)
{
    const QString clientName = identity(credentials, &ClientDevice::clientName);
    switch (kind) {
    case MusicServerType::subsonic: {
        QueryItems query = {{QStringLiteral("u"), credentials.username},
                            {QStringLiteral("v"), kSubsonicApiVersion},
                            {QStringLiteral("c"), clientName}};
        if (credentials.useLegacyAuth) {
            query.emplaceBack(QStringLiteral("p"), legacyPasswordForm(credentials.password));
        } else {
            // The same salt must go into "s" and into the digest, since the server repeats the MD5
            // over password then salt to compare. With password "pw" and salt "a1B2c3" the digest
            // input is "pwa1B2c3".
            const QString salt = randomAlphanumeric(kSaltLength);
            query.emplaceBack(QStringLiteral("s"), salt);
            query.emplaceBack(QStringLiteral("t"), md5Hex(credentials.password + salt));
        }
        return query;
    }
    case MusicServerType::navidrome: {
        QueryItems query;
        // The token brings its own user name, digest and salt, so the password is not used here.
        // Without a token the query still holds "f", "v" and "c" but no credentials.
        if (const auto& token = credentials.navidromeToken) {
            query = {{QStringLiteral("u"), token->username},
                     {QStringLiteral("t"), token->subsonicToken},
                     {QStringLiteral("s"), token->subsonicSalt}};
        }
        query.emplaceBack(QStringLiteral("f"), QStringLiteral("json"));
        query.emplaceBack(QStringLiteral("v"), kSubsonicApiVersion);
        query.emplaceBack(QStringLiteral("c"), clientName);
        return query;
    }
    case MusicServerType::jellyfin:
    case MusicServerType::emby:
    case MusicServerType::audioStation:
    case MusicServerType::plex: return {};
    }
    return {};
}

nlohmann::ordered_json loginBodyFor(const ServerCredentials& credentials, MusicServerType kind)
{
    using Json = nlohmann::ordered_json;
    // toStdString gives UTF-8, the encoding nlohmann needs for its strings; other bytes would make
    // dump throw.
    auto text = [](const QString& value) { return value.toStdString(); };
    switch (kind) {
    case MusicServerType::subsonic:
    case MusicServerType::navidrome:
        return Json{{"username", text(credentials.username)}, {"password", text(credentials.password)}};
    case MusicServerType::jellyfin:
    case MusicServerType::emby:
        return Json{{"Username", text(credentials.username)}, {"Pw", text(credentials.password)}};
    case MusicServerType::audioStation: {
        Json body = Json::object();
        body["account"] = text(credentials.username);
        // A token takes the place of the password whenever one is set, even an empty one, as
        // value_or tests presence and not content.
        body["passwd"] = text(credentials.token.value_or(credentials.password));
        body["api"] = "SYNO.API.Auth";
        body["session"] = "audiostation";
        body["version"] = "6";
        body["method"] = "login";
        body["device_name"] = text(identity(credentials, &ClientDevice::deviceName));
        body["enable_device_token"] = "yes";
        if (credentials.otpCode)
            body["otp_code"] = text(*credentials.otpCode);
        if (credentials.audioStationToken && credentials.audioStationToken->did)
            body["device_id"] = text(*credentials.audioStationToken->did);
        return body;
    }
    case MusicServerType::plex: {
        Json body = Json::object();
        body["login"] = text(credentials.username);
        body["password"] = text(credentials.password);
        body["rememberMe"] = true;
        if (credentials.otpCode)
            body["verificationCode"] = text(*credentials.otpCode);
        return body;
    }
    }
    return Json::object();
}

// The kind is set even without credentials, so the reply checks still recognise the request. With
// credentials both fields are filled together; for Subsonic the header field is present but holds
// no headers, which differs from nothing.
RequestExtras requestExtraWithoutRefresh(const ServerConfig& config)
{
    RequestExtras extras;
    extras.type = config.serverType;
    if (const ServerCredentials* credentials = currentCredentials(config)) {
        extras.credentialData = loginBodyFor(*credentials, config.serverType);
        extras.credentialHeader = serverAuthHeaders(*credentials, config.serverType);
    }
    return extras;
}

// The login body doubles as the test for credentials: it is set exactly when they were found, even
// if loginBodyFor returned an empty object. Otherwise the passed re-login is dropped and
// tokenRefresh stays null.
RequestExtras requestExtra(const ServerConfig& config, std::shared_ptr<SessionRenewal> tokenRefresh)
{
    RequestExtras extras = requestExtraWithoutRefresh(config);
    // Without credentials of its current user there is nothing to log in again with.
    if (extras.credentialData)
        extras.tokenRefresh = std::move(tokenRefresh);
    return extras;
}

} // namespace vantelo
