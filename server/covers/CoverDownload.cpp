#include "server/covers/CoverDownload.h"

#include "core/text/Digest.h"
#include "server/covers/CoverCacheKey.h"
#include "server/covers/CoverFileCache.h"

#include <QFile>

namespace vantelo {

namespace {

bool isTextFile(const QString& path)
{
    for (const char* ending : {".txt", ".html", ".json", ".xml"}) {
        if (path.endsWith(QLatin1String(ending)))
            return true;
    }
    return false;
}

bool isPlaceholder(const QString& path, const QStringList& placeholders)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return placeholders.contains(md5Hex(file.readAll()));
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
    const QString key = cacheKeyForUrl(url, owner.kind, owner.serverId);
    const QString file = co_await cache.getSingleFile(key, QUrl(url), headers);
    if (isPlaceholder(file, placeholders))
        co_return std::nullopt;
    if (!isTextFile(file))
        co_return file;
    cache.removeFile(key);
    const QString again = co_await cache.getSingleFile(key, QUrl(url), headers);
    if (isTextFile(again))
        co_return std::nullopt;
    co_return again;
}

} // namespace vantelo
