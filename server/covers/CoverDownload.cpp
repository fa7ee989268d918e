/*
 * Gets a cover through the file cache and judges the stored file before handing out its path. Each
 * file is a picture, a placeholder or a reason to retry, and downloadCover makes at most two
 * rounds under one key. Only a picture that passes the check yields a path.
 */
#include "server/covers/CoverDownload.h"

#include "core/text/Digest.h"
#include "server/covers/CoverCacheKey.h"
#include "server/covers/CoverFileCache.h"
#include "server/covers/PictureCheck.h"

#include <QFile>
#include <QUrl>

namespace vantelo {

namespace {

bool isTextFile(const QString& path)
{
    // The ending alone decides, and its letter case counts; the file is not opened.
    for (const char* ending : {".txt", ".html", ".json", ".xml"}) {
        if (path.endsWith(QLatin1String(ending)))
            return true;
    }
    return false;
}

QByteArray contentsOf(const QString& path)
{
    // A file that cannot be opened reads as empty bytes, so it is judged by its contents like any
    // other instead of raising an error.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a fetched file is: a picture to keep, the server's placeholder, or
// something to fetch once more (a text reply, a picture cut off).
enum class Fetched { picture, placeholder, again };

Fetched judge(const QString& path, const QStringList& placeholders)
{
    if (isTextFile(path))
        return Fetched::again;
    const QByteArray bytes = contentsOf(path);
    // The digest is tested before wholeness, because a placeholder can itself be a whole picture
    // and would otherwise be returned as the cover.
    if (placeholders.contains(md5Hex(bytes)))
        return Fetched::placeholder;
    return PictureCheck::isWholePicture(bytes) ? Fetched::picture : Fetched::again;
}

} // namespace

const QStringList& placeholderCoverDigests()
{
    static const QStringList digests{QStringLiteral("7aa122cd523ed1f6a77aa512df21644d"),
                                     QStringLiteral("fcec14e686ad5159a8ed7c51936116d7")};
    return digests;
}

QCoro::Task<std::optional<QString>> downloadCover(CoverFileCache& cache, QString url, CoverOwner owner,
                                                  HttpHeaders headers, QStringList placeholders)
{
    const QString scheme = QUrl(url).scheme().toLower();
    // An address without a scheme has an empty one here and gives none as well.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        co_return std::nullopt;
    // The key leaves out credentials while the fetch uses the full address, so a new session finds
    // the file an earlier one stored.
    const QString key = cacheKeyForUrl(url, owner.kind, owner.serverId);
    const QString file = co_await cache.getSingleFile(key, QUrl(url), headers);
    switch (judge(file, placeholders)) {
    case Fetched::picture:
        co_return file;
    case Fetched::placeholder:
        co_return std::nullopt;
    case Fetched::again:
        break;
    }
    // Without this eviction the second request could be answered with the same unusable file.
    cache.removeFile(key);
    const QString again = co_await cache.getSingleFile(key, QUrl(url), headers);
    switch (judge(again, placeholders)) {
    case Fetched::picture:
        co_return again;
    case Fetched::placeholder:
        co_return std::nullopt;
    case Fetched::again:
        break;
    }
    // A picture cut off twice is not kept: the cache would show it broken.
    if (!isTextFile(again))
        cache.removeFile(key);
    // A text reply is still in the cache at this point. If a later call is handed that file, its
    // first judgement evicts it and fetches again.
    co_return std::nullopt;
}

} // namespace vantelo
