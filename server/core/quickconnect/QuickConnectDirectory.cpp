#include "server/core/quickconnect/QuickConnectDirectory.h"

namespace vantelo {

namespace {

const QUrl kPublicDirectory(QStringLiteral("https://global.quickconnect.to/"));

QUrl& directoryAddress()
{
    static QUrl address = kPublicDirectory;
    return address;
}

} // namespace

QUrl quickConnectDirectory() { return directoryAddress(); }

void setQuickConnectDirectory(const QUrl& address) { directoryAddress() = address; }

void resetQuickConnectDirectory() { directoryAddress() = kPublicDirectory; }

QUrl quickConnectHost(const QString& host)
{
    const QString scheme =
        directoryAddress().scheme() == QStringLiteral("http") ? QStringLiteral("http") : QStringLiteral("https");
    return QUrl(scheme + QStringLiteral("://") + host + u'/');
}

} // namespace vantelo
