/*
 * Reduces a cover address to a cache key that survives a change of host or session. The remaining
 * parameters keep their order and encoding, so the same ones in another order make another key.
 */
#include "server/covers/CoverCacheKey.h"

#include "core/logging/SecretNames.h"

#include <QUrl>

namespace vantelo {

namespace {

bool isCredential(const QString& encodedName)
{
    // Decoding comes first, so an encoded spelling such as %75 for "u" is dropped too.
    const QString name = QUrl::fromPercentEncoding(encodedName.toUtf8());
    // "u" is the Subsonic user name, sent beside its token.
    return name.compare(QStringLiteral("u"), Qt::CaseInsensitive) == 0
        || secretParameterNames().contains(name, Qt::CaseInsensitive);
}

} // namespace

QString cacheKeyForUrl(const QString& url, MusicServerType kind, const QString& serverId)
{
    QString address = url;
    if (kind == MusicServerType::audioStation) {
        // Everything behind the session goes with it. A session that comes first in the query has
        // no "&" and is left to the filter below.
        const qsizetype session = address.indexOf(QStringLiteral("&_sid="));
        if (session >= 0)
            address.truncate(session);
    }
    const QUrl parsed(address);
    QStringList kept;
    const QString query = parsed.query(QUrl::FullyEncoded);
    // For example, id=7&u=ann&size=300 keeps id=7&size=300.
    for (const QString& item : query.split(u'&', Qt::SkipEmptyParts)) {
        if (!isCredential(item.section(u'=', 0, 0)))
            kept << item;
    }
    QString path = parsed.path(QUrl::FullyEncoded);
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    return serverTypeName(kind) + u'_' + serverId + u'_' + path + u'?' + kept.join(u'&');
}

} // namespace vantelo
