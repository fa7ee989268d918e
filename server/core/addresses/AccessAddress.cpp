#include "server/core/addresses/AccessAddress.h"

#include "core/logging/Log.h"

#include <QRegularExpression>

namespace vantelo {

namespace {

// "scheme://" at the start, the way a typed address names its protocol.
bool hasAnyScheme(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(text).hasMatch();
}

// Appends `uri` to its scheme's list, followed by the host on the kind's
// default port when the address relies on the scheme's standard port.
void addCandidate(const QUrl& uri, MusicServerType kind, QList<QUrl>& plain, QList<QUrl>& secure)
{
    if (!uri.isValid() || uri.host().isEmpty())
        return;
    const QString scheme = uri.scheme();
    const bool isPlain = scheme == QLatin1String("http");
    if (!isPlain && scheme != QLatin1String("https"))
        return;
    QList<QUrl>& list = isPlain ? plain : secure;
    const int standardPort = isPlain ? 80 : 443;
    const int defaultPort = isPlain ? defaultHttpPort(kind) : defaultHttpsPort(kind);
    list.append(uri);
    if (uri.port() != -1 || defaultPort == standardPort)
        return;
    // The same address on the kind's port: a reverse-proxied server keeps its path.
    QUrl onDefaultPort = uri;
    onDefaultPort.setPort(defaultPort);
    list.append(onDefaultPort);
}

} // namespace

bool hasHttpScheme(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString accessAddressFromInput(const QString& text)
{
    QString result = hasHttpScheme(text) ? text : QStringLiteral("http://") + text;
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    logInfo(QStringLiteral("组装访问地址：") + result);
    return result;
}

QList<QUrl> normalizeServerAddress(const QString& input, MusicServerType kind)
{
    QList<QUrl> plain;
    QList<QUrl> secure;
    if (hasAnyScheme(input)) {
        addCandidate(QUrl(input, QUrl::StrictMode), kind, plain, secure);
    } else {
        addCandidate(QUrl(QStringLiteral("http://") + input, QUrl::StrictMode), kind, plain, secure);
        addCandidate(QUrl(QStringLiteral("https://") + input, QUrl::StrictMode), kind, plain, secure);
    }
    return plain + secure;
}

} // namespace vantelo
