#include "server/core/quickconnect/QuickConnectDirectory.h"

namespace vantelo {

namespace {
QUrl& directory()
{
    static QUrl value(QStringLiteral("https://global.quickconnect.to"));
    return value;
}
} // namespace

QUrl quickConnectDirectory() { return directory(); }

void setQuickConnectDirectory(const QUrl& value) { directory() = value; }

QUrl quickConnectServiceUrl(const QString& host)
{
    return QUrl(directory().scheme() + QStringLiteral("://") + host + QStringLiteral("/Serv.php"));
}

QString quickConnectDirectoryHost() { return directory().authority(); }

} // namespace vantelo
