/*
 * Gives a named host the directory's own scheme, so an http directory leads to http hosts;
 * anything else becomes https.
 */
#include "server/core/quickconnect/QuickConnectDirectory.h"

namespace vantelo {

QUrl quickConnectHost(const QUrl& directory, const QString& host)
{
    const QString scheme = directory.scheme() == QStringLiteral("http") ? QStringLiteral("http") : QStringLiteral("https");
    return QUrl(scheme + QStringLiteral("://") + host + u'/');
}

} // namespace vantelo
