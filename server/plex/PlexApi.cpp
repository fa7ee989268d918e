/*
 * Signs in at the Plex account service, turns the chosen server's connections into the record's
 * hosts, and asks that server for its status and sections. The steps hand over through the
 * ServerConfig record: takeSignIn stores the token that plexHeaders reads, signInAndListServers
 * stores the server list and a selection, and connectChosenServer makes hosts of the selected
 * entry. A first login therefore ends in a thrown request to pick a server, and the next login or
 * ping goes on from what was stored. Each change to the record is followed by notifyChanged.
 */
#include "server/plex/PlexApi.h"
#include "server/plex/PlexContainerWindow.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/text/RandomText.h"
#include "server/clients/ServerApiFactory.h"
#include "server/core/addresses/LineChoice.h"
#include "server/http/HttpError.h"
#include "server/http/ServerAuth.h"
#include "server/http/ServerHttpClient.h"
#include "server/readers/PlexAccountReaders.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"

namespace vantelo {

PlexApi::PlexApi(ServerConfig& config, ServerHttpClients http) : MusicServerApi(config, std::move(http)) {}

PlexApi::~PlexApi() = default;

void installPlexApi(ServerApiFactories& factories)
{
    factories.set(MusicServerType::plex, [](ServerConfig& config, const ServerHttpClients& http) {
        return std::make_unique<PlexApi>(config, http);
    });
}

// ---- request forms

HttpHeaders PlexApi::plexHeaders() const
{
    // Read from the record on every call and never kept, so a token stored by takeSignIn is in the
    // very next request. Without credentials the headers are empty.
    const ServerCredentials* credentials = currentCredentials(config());
    return credentials ? serverAuthHeaders(*credentials, MusicServerType::plex) : HttpHeaders();
}

HttpHeaders PlexApi::streamHeaders() const { return plexHeaders(); }

HttpRequest PlexApi::serverRequest(const QByteArray& method, const QString& path, const QueryItems& query)
{
    // Address and path are joined as plain text with no slash put between them. The paths passed
    // in this client have no leading slash, as the addresses from plexConnectionUrls already end
    // with one.
    HttpRequest request = HttpRequest::make(method, withQuery(QUrl(baseUrl() + path), query));
    request.headers = plexHeaders();
    request.extras = requestExtra(config(), sessionRenewal());
    return request;
}

QCoro::Task<HttpResponse> PlexApi::send(HttpRequest request)
{
    co_return co_await guarded(http().main->send(std::move(request)));
}

QCoro::Task<XmlReply> PlexApi::getXml(QString path, QueryItems query)
{
    HttpRequest request = serverRequest("GET", path, query);
    const HttpResponse reply = co_await send(std::move(request));
    co_return XmlReply(reply.body);
}

QString PlexApi::sectionId() const { return currentSectionId(); }

QString PlexApi::serverId() const { return config().id(); }

void PlexApi::notifyChanged() const
{
    // A record without a device has nobody to tell; the change is then in the record only.
    if (const ClientDevice* device = config().device())
        device->notifyChanged();
}

// ---- sign-in

namespace {

QUrl accountUrl(const ServerHttpClients& http, const QString& path)
{
    // The paths are relative, so the usual URL rules apply: a service address whose path ends in a
    // slash is kept whole, while one without it loses its last segment.
    return http.plexAccountService.resolved(QUrl(path));
}

} // namespace

HttpRequest PlexApi::signInRequest() const
{
    const ServerCredentials* credentials = currentCredentials(config());
    HttpRequest request =
        HttpRequest::post(accountUrl(http(), QStringLiteral("api/v2/users/signin")),
                          RequestBody::json(credentials ? loginBodyFor(*credentials, MusicServerType::plex)
                                                        : nlohmann::ordered_json::object()));
    request.headers = plexHeaders();
    return request;
}

void PlexApi::takeSignIn(const HttpResponse& reply, bool keepAvatar)
{
    PlexUser user = plexUserFromXml(reply.body);
    // Looked up anew instead of being passed in, because the record may have changed while the
    // reply was awaited. If the credentials are gone by now, the account is still kept in
    // `m_user`.
    if (ServerCredentials* credentials = currentCredentials(config())) {
        credentials->token = user.authToken;
        if (!keepAvatar)
            credentials->avatar = user.thumb;
        // A code is good for one sign-in only.
        credentials->otpCode.reset();
    }
    // Moved last, since the token and the avatar above are copied out of `user`.
    m_user = std::move(user);
    notifyChanged();
}

// Without credentials the result is false and nothing is sent. Otherwise the record decides: no
// hosts but a token and a matching selection goes straight to connecting; hosts and a server list
// need just the new token; anything else goes on to list the servers.
QCoro::Task<bool> PlexApi::login()
{
    const ServerCredentials* credentials = currentCredentials(config());
    if (!credentials)
        co_return false;
    // The answer to the server choice: the account signed in a moment ago
    // (a one-time code would not pass a second time); only the connection
    // to the chosen server is left.
    if (config().hosts.isEmpty() && credentials->token && selectedPlexResource(config()))
        co_return co_await connectChosenServer();
    HttpRequest signIn = signInRequest();
    signIn.extras.type = MusicServerType::plex;
    const HttpResponse reply = co_await send(std::move(signIn));
    takeSignIn(reply, false);
    if (!config().hosts.isEmpty() && config().plexResources)
        co_return true;
    // This never yields true: it gives false when the account has no server and otherwise throws,
    // so that a choice is made before the next login.
    co_return co_await signInAndListServers();
}

QCoro::Task<bool> PlexApi::signInAndListServers()
{
    HttpRequest listing = HttpRequest::get(withQuery(accountUrl(http(), QStringLiteral("api/v2/resources")),
                                                     {{QStringLiteral("includeHttps"), QStringLiteral("1")},
                                                      {QStringLiteral("includeRelay"), QStringLiteral("1")}}));
    listing.headers = plexHeaders();
    listing.extras.type = MusicServerType::plex;
    const HttpResponse reply = co_await send(listing);
    const XmlReply document(reply.body);
    QList<PlexResource> servers;
    for (XmlNode element : document.root().children("resource")) {
        PlexResource resource = plexResourceFromElement(element);
        if (resource.provides.contains(QStringLiteral("server")))
            servers.append(std::move(resource));
    }
    if (servers.isEmpty())
        co_return false;
    // Without an earlier choice the first server is preselected, so a following login or ping
    // finds a match even if nobody picked one. The name has to be read before the list is moved
    // into the record.
    if (!config().selectedPlexResourceName)
        config().selectedPlexResourceName = servers.first().name;
    config().plexResources = std::move(servers);
    notifyChanged();
    // Thrown even when there is just one server. The list, the selection and the token are in the
    // record by then, so whoever catches this can show the choice at once.
    throw HttpError::refusal(reply.request, reply, MSErrorInfo(MSExceptionType::pleaseSelectPlexServer),
                             QStringLiteral("Please select the Plex server to connect"));
}

TokenRefresher PlexApi::tokenRefresher()
{
    // The closure holds a bare `this`, so it may be called only while this client exists.
    return [this]() { return refreshToken(); };
}

QCoro::Task<std::optional<AuthHeaders>> PlexApi::refreshToken()
{
    if (!currentCredentials(config()))
        co_return std::nullopt;
    // Through the retry client: no interceptor, so no renewal of a renewal.
    HttpRequest signIn = signInRequest();
    const HttpResponse reply = co_await guarded(http().retry->send(std::move(signIn)));
    takeSignIn(reply, true);
    AuthHeaders headers;
    // Built after takeSignIn so that they carry the new token; taken earlier they would repeat the
    // old one.
    const HttpHeaders renewed = plexHeaders();
    for (const auto& [name, value] : renewed.fields())
        headers.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    co_return headers;
}

// ---- addresses

std::optional<PlexResource> selectedPlexResource(const ServerConfig& config)
{
    if (!config.plexResources || !config.selectedPlexResourceName)
        return std::nullopt;
    // Names are compared exactly, and with two servers of the same name the first in the list
    // wins.
    for (const PlexResource& resource : *config.plexResources) {
        if (resource.name == *config.selectedPlexResourceName)
            return resource;
    }
    return std::nullopt;
}

QStringList plexConnectionUrls(const PlexResource& resource)
{
    // The order of these values is the order of preference: the buckets are joined in it at the
    // end, whatever order the server listed its connections in.
    enum Bucket { localHttps, localHttp, remoteHttps, remoteHttp, relayHttps, relayHttp, bucketCount };
    std::array<QStringList, bucketCount> buckets;
    for (const PlexConnection& connection : resource.connections) {
        if (connection.local && !resource.owned)
            continue;
        // Relay is tested first, so a connection marked both relay and local is ranked with the
        // relays.
        const Bucket https = connection.relay ? relayHttps : connection.local ? localHttps : remoteHttps;
        const QUrl uri(connection.uri);
        // Beyond the local network only an encrypted address: a plain one
        // would carry the token in the clear.
        if (!connection.uri.isEmpty() && (connection.local || uri.scheme() == QStringLiteral("https")))
            buckets[https].append(connection.uri + QLatin1Char('/'));
        // A local connection can give two addresses, its own `uri` and a plain one made from
        // address and port, which ranks behind the local `uri` entries.
        if (https == localHttps && connection.port > 0 && !connection.address.isEmpty())
            buckets[localHttp].append(connection.httpUrl() + QLatin1Char('/'));
    }
    // An owned server with one local, one remote and one relay connection, all with https uris,
    // gives four addresses: local uri, local plain, remote uri, relay uri. An address met twice
    // keeps its earlier, better place.
    QStringList urls;
    for (const QStringList& bucket : buckets) {
        for (const QString& url : bucket) {
            if (!urls.contains(url))
                urls.append(url);
        }
    }
    return urls;
}

QCoro::Task<bool> PlexApi::connectChosenServer()
{
    const std::optional<PlexResource> resource = selectedPlexResource(config());
    if (!resource)
        co_return false;
    QList<HostInfo> hosts;
    for (const QString& address : plexConnectionUrls(*resource))
        hosts.append(hostInfoFromUrl(address));
    // The hosts go into the record before the line is chosen, since choosePreferredLine gets
    // nothing but this client and can learn the addresses only through it.
    mergeHosts(config(), hosts);
    notifyChanged();
    const std::optional<QString> chosen = co_await guarded(choosePreferredLine(*this));
    if (!chosen)
        co_return false;
    // Set only once a line was found; the hosts merged above stay in the record even when none
    // was.
    setLineChosen(true);
    co_return true;
}

QCoro::Task<bool> PlexApi::ping(std::optional<QString> url)
{
    try {
        if (url) {
            HttpRequest request = HttpRequest::get(QUrl(*url));
            request.headers = plexHeaders();
            request.extras = requestExtra(config(), sessionRenewal());
            // The reply is not looked at: a send that does not throw counts as reachable.
            co_await send(std::move(request));
            co_return true;
        }
        // With no server known, login usually throws after storing the list and preselecting the
        // first server. That failure is only logged, and connectChosenServer below then finds the
        // selection. After a failed sign-in there is still no selection, so it returns false.
        if (!selectedPlexResource(config())) {
            std::exception_ptr failure;
            try {
                if (!co_await login())
                    co_return false;
            } catch (const OwnerGone&) {
                // Has to come before the catch-all, which would take this for a failed login and
                // carry on using the client.
                throw;
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure)
                logDebug(QStringLiteral("loginError: ") + errorText(failure));
        }
        co_return co_await connectChosenServer();
    } catch (const OwnerGone&) {
        throw;
    } catch (const std::exception& error) {
        logDebug(QStringLiteral("ping failed: ") + QString::fromUtf8(error.what()));
        co_return false;
    }
}

// ---- server status and sections

QCoro::Task<QList<MSSection>> PlexApi::loadPlexSections(bool refresh)
{
    if (!refresh && config().sections && !config().sections->isEmpty()) {
        const QList<MSSection> known = *config().sections; // a copy: co_return would move from the record
        co_return known;
    }
    const XmlReply reply = co_await getXml(QStringLiteral("library/sections"));
    QList<MSSection> sections;
    for (XmlNode directory : reply.root().children("Directory")) {
        if (XmlReplyFields(directory).equals("type", "artist"))
            sections.append(sectionFromPlexDirectory(directory));
    }
    // Without a music section the record stays as it was, and no change is announced.
    if (sections.isEmpty())
        co_return sections;
    config().sections = sections;
    const auto& key = config().selectedSectionKey;
    // A selection that is no longer among the sections falls back to the first: with keys "3" and
    // "5", a stored "9" becomes "3", while a stored "5" stays.
    const bool known = key && std::any_of(sections.begin(), sections.end(),
                                          [&](const MSSection& section) { return section.key == *key; });
    if (!known)
        config().selectedSectionKey = sections.first().key;
    notifyChanged();
    co_return sections;
}

QCoro::Task<MusicServerInfo> PlexApi::getServerStatus()
{
    const XmlReply identity = co_await getXml(QString());
    m_serverInfo = plexServerInfoFromXml(identity.root());
    // Always asks the server, because the scan state below is taken from the section and a stored
    // one could be outdated. It also settles the selected key that the loop compares with.
    const QList<MSSection> sections = co_await loadPlexSections(true);
    std::optional<MSSection> selected;
    for (const MSSection& section : sections) {
        if (config().selectedSectionKey == section.key)
            selected = section;
    }
    MusicServerInfo info;
    // A fixed text: a failed request above would have thrown before this point.
    info.status = QStringLiteral("ok");
    info.type = QStringLiteral("Plex Media Server");
    info.serverVersion = m_serverInfo->version;
    ScanStatus scan;
    scan.count = 0;
    if (selected) {
        scan.scanning = selected->refreshing;
        scan.lastScan = selected->scannedAt;
        QueryItems query{{QStringLiteral("type"), QStringLiteral("10")}};
        query += plexContainerWindow(0, 1);
        // Only `totalSize` is read from this reply, not the songs in it, so a window of one is
        // enough. A missing value counts as 0.
        const XmlReply songs =
            co_await getXml(QStringLiteral("library/sections/") + selected->key + QStringLiteral("/all"), query);
        scan.count = XmlReplyFields(songs.root()).integer("totalSize", 0);
    }
    info.scanStatus = scan;
    config().info = info;
    notifyChanged();
    co_return info;
}

// ---- addresses of streams and covers

namespace {

QString musicBitrate(AudioQuality quality)
{
    switch (quality) {
    case AudioQuality::high: return QStringLiteral("320");
    case AudioQuality::low: return QStringLiteral("128");
    case AudioQuality::higher: return QStringLiteral("256");
    case AudioQuality::origin:
    case AudioQuality::standard:
    case AudioQuality::unknown: break;
    }
    // What `standard` and `unknown` get. `origin` ends here too, but streamUrl handles it before
    // asking for a bitrate.
    return QStringLiteral("192");
}

// The part key: the first piece of a track's media key text.
QString partKeyOf(const std::optional<QString>& mediaKeys)
{
    // "a,b" gives "a", a text without a comma is returned whole, and none gives an empty text.
    return mediaKeys.value_or(QString()).section(u',', 0, 0);
}

} // namespace

QString PlexApi::streamUrl(const StreamRequest& stream)
{
    if (stream.quality == AudioQuality::origin) {
        const QString part = partKeyOf(stream.mediaSourceId);
        // The slash is dropped because the part is appended to the server address, which brings
        // its own.
        const QString path = part.startsWith(u'/') ? part.mid(1) : part;
        return withQuery(QUrl(baseUrl() + path), {{QStringLiteral("X-Plex-Platform"), QStringLiteral("MacOSX")}})
            .toString(QUrl::FullyEncoded);
    }
    // The random session makes each call return a different address, even for the same song and
    // quality, so the address cannot serve as a key for it. The slash in front of `path` stays, as
    // this one is a query value and not joined to the address.
    const QueryItems query{{QStringLiteral("path"), QStringLiteral("/library/metadata/") + stream.itemId.text()},
                           {QStringLiteral("directPlay"), QStringLiteral("0")},
                           {QStringLiteral("musicBitrate"), musicBitrate(stream.quality)},
                           {QStringLiteral("session"), randomAlphanumeric(16)},
                           {QStringLiteral("X-Plex-Platform"), QStringLiteral("iOS")}};
    return withQuery(QUrl(baseUrl() + QStringLiteral("music/:/transcode/universal/start")), query)
        .toString(QUrl::FullyEncoded);
}

std::optional<QString> PlexApi::coverArtUrl(const CoverArtRequest& cover)
{
    // A missing cover id and an empty one are treated alike: no address, rather than one that asks
    // for a picture of nothing.
    const QString thumb = cover.coverId.value_or(QString());
    if (thumb.isEmpty())
        return std::nullopt;
    const QueryItems query{{QStringLiteral("width"), QStringLiteral("1000")},
                           {QStringLiteral("height"), QStringLiteral("1000")},
                           {QStringLiteral("minSize"), QStringLiteral("1")},
                           {QStringLiteral("upscale"), QStringLiteral("1")},
                           {QStringLiteral("url"), thumb}};
    return withQuery(QUrl(baseUrl() + QStringLiteral("photo/:/transcode")), query).toString(QUrl::FullyEncoded);
}

} // namespace vantelo
