/*
 * Finds the cover of one item by trying up to two addresses, one built by the item's server and
 * one from the user's own pattern. resolveCover() settles the order and prepares both addresses
 * and their headers before its first wait, then passes them one by one to fetchCover(). The second
 * address is asked only when the first gives no file; an exception from the first ends the whole
 * look-up.
 */
#include "server/covers/CoverResolver.h"

#include "core/settings/CustomApiConfig.h"
#include "server/clients/MusicServerApi.h"
#include "server/covers/CoverCacheKey.h"
#include "server/covers/CoverDownload.h"
#include "server/covers/CoverFileCache.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"

#include <QUrl>
#include <QUrlQuery>

namespace vantelo {

namespace {

// Songs may always use the custom address, albums and artists only when their setting is on, and
// playlists never.
bool customServes(CoverType type, const CustomApiConfig& config)
{
    switch (type) {
    case CoverType::song: return true;
    case CoverType::album: return config.requestAlbumCover;
    case CoverType::artist: return config.requestArtistImage;
    case CoverType::playlist: return false;
    }
    return false;
}

// A missing value becomes an empty string, so its parameter is still sent, as "album=".
QString encoded(const std::optional<QString>& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value.value_or(QString())));
}

// The template's own parameters stay; the item's are set (replacing any of
// the same name), each value encoded as a query value.
QString customCoverUrl(const QString& pattern, const CoverRequest& request)
{
    QUrl url(pattern.trimmed());
    QList<std::pair<QString, std::optional<QString>>> values{{QStringLiteral("artist"), request.artist}};
    if (request.type == CoverType::album)
        values.append({QStringLiteral("album"), request.album});
    if (request.type == CoverType::song) {
        values.append({QStringLiteral("title"), request.title});
        values.append({QStringLiteral("album"), request.album});
        values.append({QStringLiteral("path"), request.path});
    }
    QStringList items;
    // The query is split while still encoded, so an "&" inside a value ("%26") does not cut it in
    // two. For a song titled "A&B" with nothing else known, "size=big&title=old" becomes
    // "size=big&artist=&title=A%26B&album=&path=".
    for (const QString& item : url.query(QUrl::FullyEncoded).split(u'&', Qt::SkipEmptyParts)) {
        const QString name = QUrl::fromPercentEncoding(item.section(u'=', 0, 0).toUtf8());
        const bool replaced = std::any_of(values.begin(), values.end(), [&](const auto& value) { return value.first == name; });
        if (!replaced)
            items << item;
    }
    for (const auto& [name, value] : values)
        items << name + u'=' + encoded(value);
    url.setQuery(items.join(u'&'), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

// The address, owner and headers are copies that live as long as the coroutine; the cache is a
// reference and must outlive the wait.
QCoro::Task<std::optional<QString>> fetchCover(CoverFileCache& cache, QString url, CoverOwner owner,
                                               HttpHeaders headers, bool forceRefresh)
{
    if (forceRefresh)
        cache.removeFile(cacheKeyForUrl(url, owner.kind, owner.serverId));
    const std::optional<QString> file = co_await downloadCover(cache, url, owner, headers);
    co_return file;
}

} // namespace

QCoro::Task<CoverResult> resolveCover(CoverFileCache& cache, const ServerRegistry& servers, CoverRequest request,
                                     bool forceRefresh)
{
    // A server named in the request wins over the registry's current one.
    MusicServerApi* server = request.server ? request.server : currentServerEntry(servers);
    if (!server)
        co_return CoverResult{};
    CoverOwner owner;
    owner.kind = server->serverType();
    owner.serverId = server->config().id();
    // This refers to the live settings, so what is needed from it is copied into locals before the
    // first wait.
    const CustomApiConfig& custom = cache.customApi().get();
    const bool customAllowed = customServes(request.type, custom);
    const bool hasCustomUrl = custom.coverUrl && !custom.coverUrl->trimmed().isEmpty();
    // Also true without a custom address. The custom-first path below therefore runs only when
    // customUrl has a value, which is why it may dereference it unchecked.
    const bool serverFirst = custom.preferServerApi || !hasCustomUrl;
    const std::optional<QString> customUrl =
        hasCustomUrl ? std::optional<QString>(customCoverUrl(*custom.coverUrl, request)) : std::nullopt;
    HttpHeaders customHeaders;
    customHeaders.set("Authorization", custom.authentication.value_or(QString()).toUtf8());

    // Asked before the first wait: the client may be gone after it.
    CoverArtRequest art;
    art.itemId = ItemId(request.id.value_or(QString()));
    art.coverId = request.coverArtId;
    art.albumTitle = request.album;
    // The joined artist names go in as a single list element; they are not split at "/".
    if (request.artist)
        art.artistNames = QStringList{*request.artist};
    art.type = request.type;
    const std::optional<QString> serverUrl = server->coverArtUrl(art);
    const HttpHeaders serverHeaders = server->streamHeaders();

    if (serverFirst) {
        if (serverUrl) {
            if (std::optional<QString> file = co_await fetchCover(cache, *serverUrl, owner, serverHeaders, forceRefresh))
                co_return CoverResult{serverUrl, file};
        }
        if (customUrl && customAllowed) {
            // The custom address is the last one to try here, so it is returned even when no file
            // came of it.
            const std::optional<QString> file = co_await fetchCover(cache, *customUrl, owner, customHeaders, forceRefresh);
            co_return CoverResult{customUrl, file};
        }
        // Reached when the custom address is missing or not allowed for this type. The server's
        // address, if there is one, is still reported without a file.
        co_return CoverResult{serverUrl, std::nullopt};
    }
    if (customAllowed) {
        if (std::optional<QString> file = co_await fetchCover(cache, *customUrl, owner, customHeaders, forceRefresh))
            co_return CoverResult{customUrl, file};
    }
    if (!serverUrl)
        co_return CoverResult{};
    // The server is the fallback here, and its address is returned with or without a file.
    const std::optional<QString> file = co_await fetchCover(cache, *serverUrl, owner, serverHeaders, forceRefresh);
    co_return CoverResult{serverUrl, file};
}

} // namespace vantelo
